#include "engine/base/Array.h"
#include "engine/base/Data.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Number.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/String.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/Log.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vorlen::engine;
using Definition = ParticleSystem::Definition;

constexpr float kDt = 1.0f / 64.0f;

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        Director::purgeShared();
        TextureCache::purgeShared();
        ReleasePool::current().drain();
    }

    // A system of the definition, held by the test (released by the pool at the end).
    static ParticleSystem* make(const Definition& d, long seed = ParticleSystem::kDefaultSeed) {
        ParticleSystem* system = ParticleSystem::create(d);
        system->setSeed(seed);
        return system;
    }
    static void steps(ParticleSystem* system, int n) {
        for (int i = 0; i < n; ++i)
            system->update(kDt);
    }
    // Particles that live for ever, one emitted at every step.
    static Definition oneEachStep() {
        Definition d;
        d.maxParticles = 1000;
        d.emissionRate = 64.0f;
        d.life = 1000.0f;
        return d;
    }
    // A definition with every random spread in use.
    static Definition spread(ParticleSystem::EmitterType type) {
        Definition d;
        d.emitterType = type;
        d.maxParticles = 300;
        d.emissionRate = 100.0f;
        d.life = 2.0f;
        d.lifeVariance = 0.5f;
        d.angleVariance = 180.0f;
        d.positionVariance = {10.0f, 5.0f};
        d.speed = 50.0f;
        d.speedVariance = 20.0f;
        d.gravity = {0.0f, -30.0f};
        d.radialAccelerationVariance = 10.0f;
        d.tangentialAccelerationVariance = 10.0f;
        d.startRadius = 20.0f;
        d.startRadiusVariance = 5.0f;
        d.endRadius = 40.0f;
        d.rotatePerSecondVariance = 90.0f;
        d.startSizeVariance = 4.0f;
        d.startSpinVariance = 30.0f;
        d.startColorVariance = {0.2f, 0.2f, 0.2f, 0.2f};
        return d;
    }
};

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameParticles(const std::vector<ParticleSystem::Particle>& a,
                   const std::vector<ParticleSystem::Particle>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& p = a[i];
        const auto& q = b[i];
        const float fp[] = {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.angle,
                            p.radius,     p.color.r,    p.color.g,    p.color.b,    p.color.a,
                            p.size,       p.spin,       p.timeToLive};
        const float fq[] = {q.position.x, q.position.y, q.velocity.x, q.velocity.y, q.angle,
                            q.radius,     q.color.r,    q.color.g,    q.color.b,    q.color.a,
                            q.size,       q.spin,       q.timeToLive};
        for (std::size_t k = 0; k < std::size(fp); ++k)
            if (!sameBits(fp[k], fq[k]))
                return false;
    }
    return true;
}

// --- Determinism -------------------------------------------------------------------------------

TEST_F(ParticleTest, SameSeedGivesTheSameParticlesAndAnotherSeedDiffers) {
    for (auto type : {ParticleSystem::EmitterType::Gravity, ParticleSystem::EmitterType::Radial}) {
        SCOPED_TRACE(static_cast<int>(type));
        ParticleSystem* a = make(spread(type), 42);
        ParticleSystem* b = make(spread(type), 42);
        ParticleSystem* c = make(spread(type), 43);
        steps(a, 150);
        steps(b, 150);
        steps(c, 150);
        ASSERT_GT(a->getParticleCount(), 100u);
        EXPECT_TRUE(sameParticles(a->getParticles(), b->getParticles()));
        EXPECT_FALSE(sameParticles(a->getParticles(), c->getParticles()));
    }
}

TEST_F(ParticleTest, VariancesSpreadValuesWithinTheirBounds) {
    Definition d = spread(ParticleSystem::EmitterType::Gravity);
    d.speed = 0.0f;
    d.speedVariance = 0.0f;
    d.gravity = {};
    d.radialAccelerationVariance = 0.0f;
    d.tangentialAccelerationVariance = 0.0f;
    ParticleSystem* system = make(d);
    system->update(kDt * 64); // one step of a second: 100 particles, not yet moved
    ASSERT_EQ(system->getParticleCount(), 100u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : system->getParticles()) {
        EXPECT_LE(std::fabs(p.position.x), 10.0f);
        EXPECT_LE(std::fabs(p.position.y), 5.0f);
        EXPECT_GE(p.life, 1.5f);
        EXPECT_LE(p.life, 2.5f);
        EXPECT_GE(p.size, 4.0f);
        EXPECT_LE(p.size, 12.0f);
        EXPECT_GE(p.color.a, 0.8f);
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // Spread over most of the range, not stuck at one value.
    EXPECT_LT(minX, -5.0f);
    EXPECT_GT(maxX, 5.0f);
}

// --- Emission and lifetimes ----------------------------------------------------------------------

TEST_F(ParticleTest, EmittedCountIsTheRateTimesTheTimeRoundedDown) {
    struct Case {
        float rate;
        int steps;
    };
    for (const Case c : {Case{10.0f, 64}, Case{10.0f, 7}, Case{10.0f, 200}, Case{64.0f, 33},
                         Case{0.5f, 300}, Case{1000.0f, 3}, Case{0.0f, 100}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " per s, " << c.steps << " steps");
        Definition d = oneEachStep();
        d.maxParticles = 10000;
        d.emissionRate = c.rate;
        ParticleSystem* system = make(d);
        steps(system, c.steps);
        const auto expected = static_cast<std::size_t>(std::floor(c.rate * c.steps / 64.0));
        EXPECT_EQ(system->getParticleCount(), expected);
        EXPECT_EQ(system->getEmittedCount(), expected);
    }
}

TEST_F(ParticleTest, AFullSystemDropsEmissionsInsteadOfSavingThemUp) {
    Definition d = oneEachStep();
    d.maxParticles = 5;
    d.life = 0.25f; // 16 steps
    ParticleSystem* system = make(d);
    system->update(5 * kDt); // five at once
    EXPECT_EQ(system->getParticleCount(), 5u);
    steps(system, 15); // full: one emission a step dropped
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_EQ(system->getEmittedCount(), 5u);
    // All five die together; only this step's one emission follows, not the fifteen dropped.
    steps(system, 1);
    EXPECT_EQ(system->getParticleCount(), 1u);
    EXPECT_EQ(system->getEmittedCount(), 6u);
}

TEST_F(ParticleTest, ParticlesDieWhenTheirLifeHasPassed) {
    // One particle per step, half a second of life: after n steps min(n, 32) are alive.
    Definition d = oneEachStep();
    d.life = 0.5f;
    ParticleSystem* system = make(d);
    for (int n = 1; n <= 80; ++n) {
        system->update(kDt);
        ASSERT_EQ(system->getParticleCount(), static_cast<std::size_t>(std::min(n, 32))) << n;
    }
    // The oldest has 31 steps behind it.
    EXPECT_FLOAT_EQ(system->getParticles().front().timeToLive, 0.5f - 31 * kDt);
}

TEST_F(ParticleTest, AFiniteDurationEmitsRateTimesDurationThenStops) {
    Definition d = oneEachStep();
    d.emissionRate = 10.0f;
    d.duration = 1.0f;
    d.life = 0.5f;
    ParticleSystem* system = make(d);
    steps(system, 64);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getEmittedCount(), 10u);
    steps(system, 64);
    EXPECT_EQ(system->getEmittedCount(), 10u);
    EXPECT_EQ(system->getParticleCount(), 0u);
    // A step that runs past the end emits only for the part before it.
    d.duration = 0.55f;
    ParticleSystem* late = make(d);
    late->update(1.0f);
    EXPECT_EQ(late->getEmittedCount(), 5u);
    EXPECT_DOUBLE_EQ(late->getElapsed(), static_cast<double>(0.55f));
}

TEST_F(ParticleTest, DefaultRateKeepsTheSystemFull) {
    Definition d;
    d.maxParticles = 50;
    d.life = 2.0f;
    EXPECT_EQ(d.effectiveEmissionRate(), 25.0f);
    d.life = 0.0f;
    EXPECT_EQ(d.effectiveEmissionRate(), 50.0f);
    d.emissionRate = 3.0f;
    EXPECT_EQ(d.effectiveEmissionRate(), 3.0f);
}

TEST_F(ParticleTest, StopStartAndResetActAsDocumented) {
    Definition d = oneEachStep();
    d.life = 0.25f;
    ParticleSystem* system = make(d);
    ASSERT_TRUE(system->isActive());
    steps(system, 8);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    steps(system, 4);
    EXPECT_EQ(system->getEmittedCount(), 8u);
    EXPECT_EQ(system->getParticleCount(), 8u); // still alive, ageing
    steps(system, 12);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->startSystem();
    steps(system, 4);
    EXPECT_EQ(system->getParticleCount(), 4u);
    system->startSystem(); // keeps the living
    steps(system, 1);
    EXPECT_EQ(system->getParticleCount(), 5u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    steps(system, 2);
    EXPECT_EQ(system->getParticleCount(), 2u);
    EXPECT_EQ(system->getEmittedCount(), 8u + 4u + 1u + 2u);
}

TEST_F(ParticleTest, NonPositiveOrNonFiniteStepsChangeNothing) {
    ParticleSystem* system = make(oneEachStep());
    steps(system, 3);
    for (float dt : {0.0f, -1.0f, NAN, INFINITY})
        system->update(dt);
    EXPECT_EQ(system->getParticleCount(), 3u);
    EXPECT_FLOAT_EQ(system->getParticles().front().timeToLive, 1000.0f - 2 * kDt);
}

// --- Interpolation and motion ------------------------------------------------------------------

TEST_F(ParticleTest, ColourSizeAndSpinMoveLinearlyFromStartToEndOverTheLife) {
    Definition d = oneEachStep();
    d.maxParticles = 1;
    d.life = 1.0f;
    d.startColor = {1.0f, 0.0f, 0.5f, 1.0f};
    d.endColor = {0.0f, 1.0f, 0.5f, 0.0f};
    d.startSize = 10.0f;
    d.endSize = 30.0f;
    d.startSpin = 0.0f;
    d.endSpin = 90.0f;
    ParticleSystem* system = make(d);
    system->update(kDt); // emitted
    for (int k = 1; k < 64; ++k) {
        system->update(kDt);
        const auto& p = system->getParticles().at(0);
        const float t = k / 64.0f;
        ASSERT_NEAR(p.color.r, 1.0f - t, 1e-5f) << k;
        ASSERT_NEAR(p.color.g, t, 1e-5f) << k;
        ASSERT_NEAR(p.color.b, 0.5f, 1e-6f) << k;
        ASSERT_NEAR(p.color.a, 1.0f - t, 1e-5f) << k;
        ASSERT_NEAR(p.size, 10.0f + 20.0f * t, 1e-4f) << k;
        ASSERT_NEAR(p.spin, 90.0f * t, 1e-4f) << k;
    }
}

TEST_F(ParticleTest, EndSizeMinusOneKeepsTheStartSize) {
    Definition d = oneEachStep();
    d.startSize = 12.0f;
    d.life = 1.0f;
    ParticleSystem* system = make(d);
    steps(system, 40);
    for (const auto& p : system->getParticles())
        EXPECT_EQ(p.size, 12.0f);
}

TEST_F(ParticleTest, ColoursSetOnARunningSystemApplyToLaterParticlesOnly) {
    Definition d = oneEachStep();
    d.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    d.endColor = {1.0f, 1.0f, 1.0f, 1.0f};
    ParticleSystem* system = make(d);
    system->update(kDt);
    Color4F start = system->getStartColor();
    start.a = 0.25f;
    system->setStartColor(start);
    Color4F end = system->getEndColor();
    end.a = 0.25f;
    system->setEndColor(end);
    system->update(kDt);
    ASSERT_EQ(system->getParticleCount(), 2u);
    EXPECT_EQ(system->getParticles()[0].color.a, 1.0f);
    EXPECT_EQ(system->getParticles()[1].color.a, 0.25f);
    EXPECT_EQ(system->getParticles()[1].colorDelta.a, 0.0f);
}

TEST_F(ParticleTest, GravityParticlesFollowTheSemiImplicitEulerSteps) {
    Definition d = oneEachStep();
    d.maxParticles = 1;
    d.angle = 0.0f;
    d.speed = 32.0f;
    d.gravity = {0.0f, -64.0f};
    ParticleSystem* system = make(d);
    system->update(kDt); // emitted at the origin
    for (int k = 1; k <= 64; ++k) {
        system->update(kDt);
        const auto& p = system->getParticles().at(0);
        // v_k = v_0 + g k dt; x_k = sum of v_i dt for i = 1..k.
        const double x = 32.0 * kDt * k;
        const double y = -64.0 * kDt * kDt * k * (k + 1) / 2.0;
        ASSERT_NEAR(p.position.x, x, 1e-4) << k;
        ASSERT_NEAR(p.position.y, y, 1e-4) << k;
        ASSERT_NEAR(p.velocity.y, -64.0 * kDt * k, 1e-4) << k;
    }
}

TEST_F(ParticleTest, RadialAccelerationPushesOutwardAndTangentialTurnsCounterClockwise) {
    Definition d = oneEachStep();
    d.maxParticles = 1;
    d.angle = 0.0f;
    d.speed = 10.0f;
    d.radialAcceleration = 100.0f;
    d.tangentialAcceleration = 50.0f;
    ParticleSystem* system = make(d);
    system->update(kDt); // emitted at the origin, moving along +x
    system->update(kDt); // at the origin: no direction yet, so only the velocity counts
    const auto& p1 = system->getParticles().at(0);
    EXPECT_FLOAT_EQ(p1.position.x, 10.0f * kDt);
    EXPECT_FLOAT_EQ(p1.position.y, 0.0f);
    system->update(kDt); // direction +x: radial along +x, tangential along +y
    const auto& p2 = system->getParticles().at(0);
    EXPECT_FLOAT_EQ(p2.velocity.x, 10.0f + 100.0f * kDt);
    EXPECT_FLOAT_EQ(p2.velocity.y, 50.0f * kDt);
    EXPECT_FLOAT_EQ(p2.position.x, 10.0f * kDt + (10.0f + 100.0f * kDt) * kDt);
    EXPECT_FLOAT_EQ(p2.position.y, 50.0f * kDt * kDt);
}

TEST_F(ParticleTest, RadialParticlesCircleTheirEmissionPointWithAGrowingRadius) {
    Definition d = oneEachStep();
    d.emitterType = ParticleSystem::EmitterType::Radial;
    d.maxParticles = 1;
    d.life = 1.0f;
    d.angle = 0.0f;
    d.startRadius = 10.0f;
    d.endRadius = 20.0f;
    d.rotatePerSecond = 90.0f;
    ParticleSystem* system = make(d);
    system->update(kDt);
    EXPECT_FLOAT_EQ(system->getParticles().at(0).position.x, 10.0f);
    steps(system, 32); // half its life: radius 15, a quarter turn's half
    const auto& p = system->getParticles().at(0);
    EXPECT_NEAR(p.radius, 15.0f, 1e-4f);
    EXPECT_NEAR(p.position.x, 15.0f * std::cos(M_PI / 4), 1e-3);
    EXPECT_NEAR(p.position.y, 15.0f * std::sin(M_PI / 4), 1e-3);
}

// --- Definitions -------------------------------------------------------------------------------

Number* real(double v) {
    return Number::createReal(v);
}
Number* integer(long long v) {
    return Number::createInteger(v);
}
Array* numbers(std::initializer_list<double> values) {
    Array* array = Array::create();
    for (double v : values)
        array->addObject(real(v));
    return array;
}

TEST_F(ParticleTest, EveryDocumentedKeyReachesItsField) {
    struct Case {
        const char* key;
        Object* value;
        std::function<bool(const Definition&)> check;
    };
    const std::vector<Case> cases = {
        {"emitterType", String::create("radial"),
         [](auto& d) { return d.emitterType == ParticleSystem::EmitterType::Radial; }},
        {"maxParticles", integer(77), [](auto& d) { return d.maxParticles == 77; }},
        // The largest count accepted (one more is refused, below).
        {"maxParticles", integer(10000), [](auto& d) { return d.maxParticles == 10000; }},
        {"emissionRate", real(12.5), [](auto& d) { return d.emissionRate == 12.5f; }},
        {"duration", real(3), [](auto& d) { return d.duration == 3.0f; }},
        {"life", real(4), [](auto& d) { return d.life == 4.0f; }},
        {"lifeVariance", real(0.5), [](auto& d) { return d.lifeVariance == 0.5f; }},
        {"angle", real(45), [](auto& d) { return d.angle == 45.0f; }},
        {"angleVariance", real(5), [](auto& d) { return d.angleVariance == 5.0f; }},
        {"positionVarianceX", real(6), [](auto& d) { return d.positionVariance.x == 6.0f; }},
        {"positionVarianceY", real(7), [](auto& d) { return d.positionVariance.y == 7.0f; }},
        {"speed", real(8), [](auto& d) { return d.speed == 8.0f; }},
        {"speedVariance", real(9), [](auto& d) { return d.speedVariance == 9.0f; }},
        {"gravityX", real(1), [](auto& d) { return d.gravity.x == 1.0f; }},
        {"gravityY", real(-2), [](auto& d) { return d.gravity.y == -2.0f; }},
        {"radialAcceleration", real(3), [](auto& d) { return d.radialAcceleration == 3.0f; }},
        {"radialAccelerationVariance", real(4),
         [](auto& d) { return d.radialAccelerationVariance == 4.0f; }},
        {"tangentialAcceleration", real(5),
         [](auto& d) { return d.tangentialAcceleration == 5.0f; }},
        {"tangentialAccelerationVariance", real(6),
         [](auto& d) { return d.tangentialAccelerationVariance == 6.0f; }},
        {"startRadius", real(11), [](auto& d) { return d.startRadius == 11.0f; }},
        {"startRadiusVariance", real(12), [](auto& d) { return d.startRadiusVariance == 12.0f; }},
        {"endRadius", real(13), [](auto& d) { return d.endRadius == 13.0f; }},
        {"endRadiusVariance", real(14), [](auto& d) { return d.endRadiusVariance == 14.0f; }},
        {"rotatePerSecond", real(15), [](auto& d) { return d.rotatePerSecond == 15.0f; }},
        {"rotatePerSecondVariance", real(16),
         [](auto& d) { return d.rotatePerSecondVariance == 16.0f; }},
        {"startSize", real(17), [](auto& d) { return d.startSize == 17.0f; }},
        {"startSizeVariance", real(18), [](auto& d) { return d.startSizeVariance == 18.0f; }},
        {"endSize", real(19), [](auto& d) { return d.endSize == 19.0f; }},
        {"endSizeVariance", real(20), [](auto& d) { return d.endSizeVariance == 20.0f; }},
        {"startSpin", real(21), [](auto& d) { return d.startSpin == 21.0f; }},
        {"startSpinVariance", real(22), [](auto& d) { return d.startSpinVariance == 22.0f; }},
        {"endSpin", real(23), [](auto& d) { return d.endSpin == 23.0f; }},
        {"endSpinVariance", real(24), [](auto& d) { return d.endSpinVariance == 24.0f; }},
        {"startColor", numbers({0.1, 0.2, 0.3, 0.4}),
         [](auto& d) { return d.startColor == Color4F(0.1f, 0.2f, 0.3f, 0.4f); }},
        {"startColorVariance", numbers({0.5, 0.6, 0.7}),
         [](auto& d) { return d.startColorVariance == Color4F(0.5f, 0.6f, 0.7f, 1.0f); }},
        {"endColor", numbers({0.9, 0.8, 0.7, 0.6}),
         [](auto& d) { return d.endColor == Color4F(0.9f, 0.8f, 0.7f, 0.6f); }},
        {"endColorVariance", numbers({0, 0, 0, 0.5}),
         [](auto& d) { return d.endColorVariance == Color4F(0, 0, 0, 0.5f); }},
        {"blendAdditive", Number::createBoolean(true), [](auto& d) { return d.blendAdditive; }},
        {"texture", String::create("spark.png"),
         [](auto& d) { return d.textureFile == "spark.png"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Dictionary* dictionary = Dictionary::create();
        dictionary->setObject(c.value, c.key);
        Definition d;
        ASSERT_TRUE(ParticleSystem::readDefinition(dictionary, &d, "fx.plist"));
        EXPECT_TRUE(c.check(d));
        EXPECT_FALSE(c.check(Definition{})) << "the case must differ from the default";
    }
}

TEST_F(ParticleTest, NumbersAndBooleansAlsoReadFromTheirTextForms) {
    Dictionary* dictionary = Dictionary::create();
    dictionary->setObject(String::create("12.5"), "life");
    dictionary->setObject(String::create(" -3"), "gravityY");
    dictionary->setObject(String::create("YES"), "blendAdditive");
    dictionary->setObject(integer(1), "emitterType");
    Definition d;
    ASSERT_TRUE(ParticleSystem::readDefinition(dictionary, &d, "fx.plist"));
    EXPECT_EQ(d.life, 12.5f);
    EXPECT_EQ(d.gravity.y, -3.0f);
    EXPECT_TRUE(d.blendAdditive);
    EXPECT_EQ(d.emitterType, ParticleSystem::EmitterType::Radial);
}

TEST_F(ParticleTest, BadValuesFailWithTheFileTheKeyAndTheProblem) {
    struct Case {
        const char* key;
        Object* value;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"emitterType", String::create("spiral"), "expected \"gravity\""},
        {"emitterType", integer(2), "expected \"gravity\""},
        {"maxParticles", integer(-1), "must be 0 to 10000"},
        {"maxParticles", integer(10001), "must be 0 to 10000"},
        {"life", String::create("long"), "expected a finite number"},
        {"life", real(-1), "must not be below 0"},
        {"emissionRate", real(-5), "must not be below 0"},
        {"speed", real(INFINITY), "expected a finite number"},
        {"gravityX", String::create("1.5x"), "expected a finite number"},
        {"startSize", real(-2), "must not be below 0"},
        {"startColor", numbers({1, 0}), "expected an array of 3 or 4 numbers"},
        {"endColor", String::create("red"), "expected an array of 3 or 4 numbers"},
        {"blendAdditive", Array::create(), "expected a boolean"},
        {"texture", integer(3), "expected a string"},
        {"textureData", String::create("x"), "expected data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Dictionary* dictionary = Dictionary::create();
        dictionary->setObject(c.value, c.key);
        std::string error;
        EXPECT_EQ(ParticleSystem::create(dictionary, {}, "fx/fire.plist", &error), nullptr);
        EXPECT_NE(error.find(std::string("fx/fire.plist: ") + c.key + ": "), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(ParticleSystem::create(static_cast<Dictionary*>(nullptr), {}, "none.plist", &error),
              nullptr);
    EXPECT_NE(error.find("none.plist"), std::string::npos);
}

// --- Files and textures ------------------------------------------------------------------------

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "particles-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    const std::string& path() const { return m_path; }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string file = m_path + "/" + name;
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return file;
    }

private:
    std::string m_path;
};

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

TEST_F(ParticleTest, AFileNamesItsTextureBesideIt) {
    TempDir dir;
    // A 4 x 2 picture of opaque green.
    std::vector<std::uint8_t> pixels(4 * 2 * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i + 1] = 255;
        pixels[i + 3] = 255;
    }
    ASSERT_TRUE(Image::writePngFile(dir.path() + "/spark.png", pixels.data(), 4, 2, 0));
    const std::string file =
        dir.write("fire.plist", plist("<key>maxParticles</key><integer>7</integer>"
                                      "<key>texture</key><string>spark.png</string>"));
    ParticleSystem* system = ParticleSystem::createWithFile(file);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getDefinition().maxParticles, 7);
    EXPECT_FALSE(system->usesDefaultTexture());
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(system->getTexture()->getPixelsHigh(), 2);
}

TEST_F(ParticleTest, AMissingOrBrokenPictureFallsBackToTheRoundParticleWithALogLine) {
    TempDir dir;
    dir.write("broken.png", "not a picture");
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        Log::clear();
        Definition d;
        d.textureFile = name;
        ParticleSystem* system = ParticleSystem::create(d, dir.path());
        EXPECT_TRUE(system->usesDefaultTexture());
        EXPECT_EQ(system->getTexture(), ParticleSystem::defaultTexture());
        bool logged = false;
        for (const auto& line : Log::lines())
            logged = logged || line.find(name) != std::string::npos;
        EXPECT_TRUE(logged);
    }
    Definition embedded;
    embedded.textureData = {'G', 'I', 'F', '8'};
    EXPECT_TRUE(ParticleSystem::create(embedded)->usesDefaultTexture());
}

TEST_F(ParticleTest, EmbeddedPictureBytesAreDecoded) {
    std::vector<std::uint8_t> pixels(3 * 3 * 4, 255);
    std::vector<unsigned char> png;
    ASSERT_TRUE(Image::encodePng(pixels.data(), 3, 3, 0, &png));
    Dictionary* dictionary = Dictionary::create();
    auto* data = new Data(png);
    dictionary->setObject(data, "textureData");
    data->release();
    ParticleSystem* system = ParticleSystem::create(dictionary);
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->usesDefaultTexture());
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 3);
}

TEST_F(ParticleTest, TheRoundParticleIsOpaqueInTheMiddleAndClearAtTheCorners) {
    const PixelSource image = ParticleSystem::defaultTexture()->getPixelSource();
    const int side = ParticleSystem::kDefaultImageSide;
    ASSERT_EQ(image.width, side);
    ASSERT_EQ(image.height, side);
    auto alpha = [&](int x, int y) { return image.pixels[(y * side + x) * 4 + 3]; };
    EXPECT_EQ(alpha(side / 2, side / 2), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(side - 1, side - 1), 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Symmetric, white premultiplied (every channel equals alpha), falling outwards.
            ASSERT_EQ(alpha(x, y), alpha(side - 1 - x, y));
            ASSERT_EQ(alpha(x, y), alpha(y, x));
            ASSERT_EQ(image.pixels[(y * side + x) * 4], alpha(x, y));
            if (x < side / 2) {
                ASSERT_LE(alpha(x, y), alpha(x + 1, y));
            }
        }
    }
}

// --- On stage and drawing ----------------------------------------------------------------------

TEST_F(ParticleTest, ASystemOnStageIsSteppedEveryFrameAndNotAfterItLeaves) {
    Director& director = Director::shared();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.stepFrame(kDt);
    ParticleSystem* system = make(oneEachStep());
    scene->addChild(system);
    for (int i = 0; i < 10; ++i)
        director.stepFrame(kDt);
    const std::uint64_t emitted = system->getEmittedCount();
    EXPECT_GE(emitted, 9u);
    EXPECT_LE(emitted, 10u);
    system->retain();
    system->removeFromParent();
    for (int i = 0; i < 10; ++i)
        director.stepFrame(kDt);
    EXPECT_EQ(system->getEmittedCount(), emitted);
    system->release();
}

class ParticleDrawTest : public ParticleTest {
protected:
    // Draws the system at (50, 50) into a fresh 100 x 100 target.
    Color4B drawAndRead(ParticleSystem* system, int x, int yFromTop) {
        RenderTarget target(100, 100);
        Renderer renderer;
        renderer.pushTarget(&target);
        system->setPosition({50.0f, 50.0f});
        SceneRenderer(renderer).visitNode(system);
        renderer.popTarget();
        return target.pixelAt(x, yFromTop);
    }
    static Definition still(float alpha, int count, bool additive) {
        Definition d;
        d.maxParticles = count;
        d.emissionRate = 64.0f * count;
        d.life = 10.0f;
        d.startSize = 16.0f;
        d.startColor = {1.0f, 0.0f, 0.0f, alpha};
        d.endColor = d.startColor;
        d.blendAdditive = additive;
        return d;
    }
};

void expectNear(const Color4B& got, const Color4B& want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

TEST_F(ParticleDrawTest, AParticleIsItsTintedPictureCentredOnIt) {
    ParticleSystem* system = make(still(1.0f, 1, false));
    system->update(kDt);
    expectNear(drawAndRead(system, 50, 50), {255, 0, 0, 255});
    expectNear(drawAndRead(system, 47, 52), {255, 0, 0, 255});   // inside the opaque middle
    EXPECT_EQ(drawAndRead(system, 50, 60), Color4B(0, 0, 0, 0)); // beyond the 16-point square
    EXPECT_EQ(drawAndRead(system, 40, 50), Color4B(0, 0, 0, 0));
}

TEST_F(ParticleDrawTest, AdditiveParticlesAddUpWhereOthersCoverEachOther) {
    // Two particles on one spot, red at alpha 0.4: premultiplied (0.4, 0, 0, 0.4) each.
    // Added: 0.8. Over: 0.4 + 0.4 x (1 - 0.4) = 0.64.
    ParticleSystem* additive = make(still(0.4f, 2, true));
    additive->update(kDt);
    ASSERT_EQ(additive->getParticleCount(), 2u);
    expectNear(drawAndRead(additive, 50, 50), {204, 0, 0, 204});
    ParticleSystem* over = make(still(0.4f, 2, false));
    over->update(kDt);
    expectNear(drawAndRead(over, 50, 50), {163, 0, 0, 163});
}

TEST_F(ParticleDrawTest, TheNodesOpacityScalesEveryParticle) {
    ParticleSystem* system = make(still(1.0f, 1, false));
    system->update(kDt);
    system->setOpacity(128);
    expectNear(drawAndRead(system, 50, 50), {128, 0, 0, 128});
}

} // namespace
