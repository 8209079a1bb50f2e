#include "engine/scene/ParticleSystem.h"
#include "tests/graphics/SpriteTestSupport.h"
#include "vorlen/graphics/VLSParticleSprite.h"
#include "vorlen/resources/VLSParticleHolder.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::boolean;
using test::dict;
using test::num;
using test::str;

// A definition whose start colour has alpha 0.5 and end colour alpha 0.25.
const char* const kDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>20</integer>
<key>startColor</key><array><real>1</real><real>0</real><real>0</real><real>0.5</real></array>
<key>endColor</key><array><real>0</real><real>0</real><real>1</real><real>0.25</real></array>
</dict></plist>
)";

class ParticleSpriteTest : public test::SpriteTest {
protected:
    void SetUp() override {
        test::SpriteTest::SetUp();
        project({holder(3004, 1, "fx/spark.plist")});
        test::writeFile(m_project + "/fx/spark.plist", kDefinition);
    }
    static VLSCodeDictionary*
    particleDict(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes = {}) {
        VLSCodeDictionary* d = dict({{1, num(1007)}, {206, str("40,20")}, {301, test::id(0)}});
        for (const auto& [key, value] : codes)
            d->setObjectForKey(value, key);
        return d;
    }
    struct Built {
        VLSSymbol* symbol;
        VLSGraphicGroup* group;
        VLSParticleSprite* sprite;
    };
    Built build(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> groupCodes,
                VLSCodeDictionary* leaf) {
        VLSSymbol* symbol = leafSymbol(groupCodes, leaf);
        symbol->getNode();
        return {symbol, at<VLSGraphicGroup>(symbol, kGroupId),
                at<VLSParticleSprite>(symbol, kLeafId)};
    }
};

TEST_F(ParticleSpriteTest, HolderOfTheParticleIdIsTheProjectsParticleHolder) {
    Built b = build({}, particleDict());
    ASSERT_NE(b.sprite, nullptr);
    EXPECT_EQ(b.sprite->getParticleHolder(), manager->getResource(0));
    EXPECT_EQ(dynamic_cast<VLSParticleHolder*>(manager->getResource(0))->getUseCount(), 1);
}

// The system is made stopped. On a visible group the showing's opacity update starts it; on a
// hidden group it stays stopped, also through further showings, until the group's show; the
// group's hide stops it again.
TEST_F(ParticleSpriteTest, HiddenGroupKeepsTheEffectStoppedUntilShow) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        Built b = build({{212, boolean(visible)}}, particleDict());
        engine::ParticleSystem* system = b.sprite->getParticleSystem();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->isActive(), visible);
        b.symbol->initNode();
        EXPECT_EQ(system->isActive(), visible);
        b.group->show();
        EXPECT_TRUE(system->isActive());
        b.group->hide();
        EXPECT_FALSE(system->isActive());
        // Hidden by hide(), its node stays visible for the particles to fade out; an opacity
        // update does not start the effect again.
        b.group->updateAccOpacity();
        EXPECT_FALSE(system->isActive());
    }
}

// Both colour alphas follow the accumulated opacity; while the group is visible, 0 stops the
// effect and any other value restarts it. A hidden group is not restarted by opacity.
TEST_F(ParticleSpriteTest, OpacityFadesTheColoursAndStopsAtZero) {
    Built b = build({{211, num(128)}}, particleDict());
    engine::ParticleSystem* system = b.sprite->getParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(b.sprite->getStartAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(b.sprite->getEndAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(system->getStartColor().a, 128.0f * 0.5f / 255.0f);
    EXPECT_FLOAT_EQ(system->getEndColor().a, 128.0f * 0.25f / 255.0f);
    EXPECT_FLOAT_EQ(system->getStartColor().r, 1.0f);

    b.group->show();
    b.sprite->setRunningOpacity(0);
    b.sprite->updateAccOpacity();
    EXPECT_FALSE(system->isActive());
    EXPECT_FLOAT_EQ(system->getStartColor().a, 0.0f);
    b.sprite->setRunningOpacity(255);
    b.sprite->updateAccOpacity();
    EXPECT_TRUE(system->isActive());
}

// The system sits in the middle of the graphic's size, inside the leaf's own node or, sharing
// the group's node, as the node itself.
TEST_F(ParticleSpriteTest, SystemSitsInTheMiddleUnderEitherNodeRule) {
    for (bool share : {false, true}) {
        Built b = build({{304, boolean(share)}}, particleDict({{205, str("5,6")}}));
        engine::ParticleSystem* system = b.sprite->getParticleSystem();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getPosition(), engine::Vec2(20, 10)) << share;
        EXPECT_EQ(b.sprite->getNodeIfAny() == system, share);
        EXPECT_EQ(system->getParent(), share ? b.group->getNodeIfAny() : b.sprite->getNodeIfAny());
        if (!share) {
            EXPECT_EQ(b.sprite->getNodeIfAny()->getPosition(), engine::Vec2(5, 6));
        }
    }
}

// Without a holder, or with a definition that cannot be read, there is no effect; the group
// still shows and hides.
TEST_F(ParticleSpriteTest, MissingOrBrokenDefinitionGivesNoEffect) {
    Built missing = build({}, particleDict({{301, test::id(9)}}));
    EXPECT_EQ(missing.sprite->getParticleSystem(), nullptr);
    test::writeFile(m_project + "/fx/spark.plist", "<plist><dict><key>maxParticles</key>");
    Built broken = build({}, particleDict());
    EXPECT_EQ(broken.sprite->getParticleSystem(), nullptr);
    for (const Built& b : {missing, broken}) {
        ASSERT_NE(b.group->getNodeIfAny(), nullptr);
        b.group->show();
        b.group->hide();
        b.sprite->updateAccOpacity();
    }
    EXPECT_FALSE(logLinesWith("spark.plist").empty());
}

TEST_F(ParticleSpriteTest, ReplicaKeepsTheParticleId) {
    VLSParticleSprite original(particleDict({{301, test::id(4)}}));
    VLSResource* copy = original.replicate(nullptr);
    auto* replica = dynamic_cast<VLSParticleSprite*>(copy);
    ASSERT_NE(replica, nullptr);
    EXPECT_EQ(replica->getParticleId(), 4u);
    copy->release();
}

} // namespace
} // namespace vorlen
