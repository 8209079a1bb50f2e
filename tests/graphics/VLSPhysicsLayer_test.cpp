// Physics layers: where their bodies start and what shape they get, the node and body sync
// around each step, moving actions that make a dynamic body follow its node, a dropped body
// that lands when and where the scale says and rests, runs that repeat to the bit, and input
// the world cannot take.

#include "engine/system/Log.h"
#include "tests/graphics/PhysicsTestSupport.h"
#include "tests/graphics/SymbolTestSupport.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSPhysicsController.h"
#include "vorlen/graphics/VLSPhysicsLayer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::boolean;
using test::dict;
using test::id;
using test::num;
using test::real;
using test::str;
using test::symbolDict;

// The step length the direct step() calls below share with the page tests, where it also serves as
// the length of one frame.
constexpr float kDt = test::kDt;

// A physics layer's dictionary at that id.
VLSCodeDictionary* layerDict(std::uint32_t zeroBased, const std::string& name,
                             std::initializer_list<std::pair<std::uint32_t, VLSObject*>> codes) {
    // The caller's codes go in first, then the three written here, so a test should not pass 1010,
    // 101 or 100 itself. The id is zero-based: the first layer of a page is 1, because 0 is left
    // for the page.
    VLSCodeDictionary* d = dict(codes);
    d->setObjectForKey(num(1010), 1);
    d->setObjectForKey(id(zeroBased), 101);
    d->setObjectForKey(str(name), 100);
    return d;
}

// Builds small pages from dictionaries and drives their physics by calling step() directly, so a
// test decides the length and number of steps. PhysicsPageTest further down runs whole frames of a
// loaded page instead.
class PhysicsLayerTest : public test::SymbolTest {
protected:
    // A page with physics whose children are the layers at ids 1 onward; its nodes and bodies
    // are built.
    VLSPage* physicsPage(std::initializer_list<VLSObject*> layers,
                         const std::vector<std::pair<std::uint32_t, VLSObject*>>& codes = {}) {
        // The child list is text with one-based ids, while layerDict and layerAt count from zero.
        // The layer at zero-based id 1 is therefore written as 2: two layers give "2,3", and no
        // layers give an empty list.
        std::string children;
        for (std::size_t i = 0; i < layers.size(); ++i)
            children += (i ? "," : "") + std::to_string(i + 2);
        // 407 is one more than the number of layers, which equals the highest one-based id in the
        // child list: 3 for two layers. Layers must therefore be numbered 1, 2 and so on without
        // gaps, in the order they are passed.
        VLSCodeDictionary* d = symbolDict(
            1011,
            {{407, num(static_cast<int>(layers.size()) + 1)}, {402, str("")}, {501, boolean(true)}},
            layers);
        // The page's own codes are added last, after the fixed ones and the child list, so each
        // test states just what differs from a plain page with physics.
        d->setObjectForKey(str(children), 301);
        for (const auto& [code, value] : codes)
            d->setObjectForKey(value, code);
        auto* page = make<VLSPage>(d);
        // Asking for the node is what builds the bodies, so tests can call getBody() right after
        // this helper. A page that could not be made comes back as null and is caught by the
        // test's own assertion.
        if (page)
            page->getNode();
        return page;
    }
    // Gives null when the resource at that id is missing or is not a physics layer. Several tests
    // use the result without checking it, so the id has to be one the test put on the page.
    static VLSPhysicsLayer* layerAt(VLSPage* page, std::uint32_t zeroBased) {
        return dynamic_cast<VLSPhysicsLayer*>(page->getResource(zeroBased));
    }
};

TEST_F(PhysicsLayerTest, ABodyStartsAtTheStoredPlaceIn32PointsAMetreWithTheAngleReversed) {
    // The inputs are as stored, with the position in points and the rotation in degrees; the
    // expected values are the body's, in metres and radians.
    struct Case {
        const char* what;
        const char* position;
        double rotation;
        b2Vec2 body;
        float angle;
        b2BodyType type;
    };
    // A stored angle counts clockwise and a body's counter-clockwise, hence the changed sign: -45
    // degrees becomes -(-45) x pi / 180 = pi / 4. The static case also shows that both kinds of
    // body are placed by the same conversion: (64, 32) / 32 = (2, 1).
    const Case cases[] = {
        {"(320, 480) is (10, 15)", "320,480", 0.0, {10.0f, 15.0f}, 0.0f, b2_dynamicBody},
        {"90 degrees clockwise is -pi/2",
         "0,0",
         90.0,
         {0.0f, 0.0f},
         -std::numbers::pi_v<float> / 2,
         b2_dynamicBody},
        {"a static layer",
         "64,32",
         -45.0,
         {2.0f, 1.0f},
         std::numbers::pi_v<float> / 4,
         b2_staticBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The static flag written into the dictionary comes from the expected body type, so a case
        // cannot contradict itself.
        const bool isStatic = c.type == b2_staticBody;
        VLSPage* page = physicsPage({layerDict(1, "l",
                                               {{205, str(c.position)},
                                                {206, str("32,32")},
                                                {210, real(c.rotation)},
                                                {401, boolean(isStatic)}})});
        ASSERT_NE(page, nullptr);
        VLSPhysicsLayer* layer = layerAt(page, 1);
        ASSERT_NE(layer, nullptr);
        b2Body* body = layer->getBody();
        ASSERT_NE(body, nullptr);
        // The link has to work in both directions: the layer knows its body, and the body leads
        // back to the same layer.
        EXPECT_EQ(VLSPhysicsLayer::layerOfBody(body), layer);
        EXPECT_EQ(body->GetWorld(), page->getWorld());
        EXPECT_EQ(body->GetType(), c.type);
        EXPECT_NEAR(body->GetPosition().x, c.body.x, 1e-6);
        EXPECT_NEAR(body->GetPosition().y, c.body.y, 1e-6);
        EXPECT_NEAR(body->GetAngle(), c.angle, 1e-6);
        // Dynamic bodies never sleep; static ones may.
        EXPECT_EQ(body->IsSleepingAllowed(), isStatic);
    }
}

TEST_F(PhysicsLayerTest, TheShapeIsTheBodyRectAroundTheAnchorScaledWithTheLayersFixtureValues) {
    // The box has no anchor code, and its expected centre counts from the middle of its 64 x 32
    // size, (32, 16). The ball sets 207 to the corner and 307 to 1, which selects the circle; it
    // has no body rect, so its whole size counts.
    VLSPage* page = physicsPage(
        {layerDict(1, "box",
                   {{206, str("64,32")},
                    {208, str("2,1")},
                    {308, str("16,0,32,16")},
                    {402, real(0.25)},
                    {403, real(2.0)},
                    {404, real(0.5)}}),
         layerDict(2, "ball", {{206, str("40,40")}, {207, str("0,0")}, {307, num(1)}})});
    ASSERT_NE(page, nullptr);
    // Box: centre (16 + 16 - 32) x 2 / 32 = 0, (0 + 8 - 16) / 32 = -0.25; half extents
    // 32 x 0.5 x 2 / 32 = 1 and 16 x 0.5 / 32 = 0.25.
    b2Fixture* fixture = layerAt(page, 1)->getBody()->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    // One layer makes exactly one fixture, so the values read below describe the whole body.
    EXPECT_EQ(fixture->GetNext(), nullptr);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    // The cast is valid because the type was asserted just above; a circle read as a polygon would
    // give meaningless members.
    auto* box = static_cast<b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(box->m_count, 4);
    EXPECT_NEAR(box->m_centroid.x, 0.0f, 1e-6);
    EXPECT_NEAR(box->m_centroid.y, -0.25f, 1e-6);
    // Vertices 0 and 2 of a Box2D box are opposite corners, so their difference is the full
    // extent, twice the half extents worked out above: 2 x 1 and 2 x 0.25.
    EXPECT_NEAR(box->m_vertices[2].x - box->m_vertices[0].x, 2.0f, 1e-6);
    EXPECT_NEAR(box->m_vertices[2].y - box->m_vertices[0].y, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.25f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 2.0f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.5f);
    EXPECT_FALSE(fixture->IsSensor());
    // Category 1 and mask 0xFFFF are Box2D's own defaults, with which layers collide with one
    // another.
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    // Ball: radius 40 x 0.5 / 32; the anchor at the corner puts the centre at (20, 20) / 32.
    b2Fixture* round = layerAt(page, 2)->getBody()->GetFixtureList();
    ASSERT_EQ(round->GetType(), b2Shape::e_circle);
    auto* circle = static_cast<b2CircleShape*>(round->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 0.625f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 0.625f);
    EXPECT_FLOAT_EQ(circle->m_p.y, 0.625f);
}

TEST_F(PhysicsLayerTest, AReplicaKeepsTheFixtureValuesAndGetsABodyOfItsOwn) {
    VLSPage* page = physicsPage({layerDict(1, "l",
                                           {{205, str("64,64")},
                                            {206, str("32,32")},
                                            {401, boolean(true)},
                                            {402, real(0.25)},
                                            {403, real(2.0)},
                                            {404, real(0.5)}})});
    ASSERT_NE(page, nullptr);
    // The fixture values are compared before the copy is asked for its node, so they have to come
    // across with replicate() itself.
    auto* copy = dynamic_cast<VLSPhysicsLayer*>(layerAt(page, 1)->replicate(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isStatic());
    EXPECT_FLOAT_EQ(copy->getFriction(), 0.25f);
    EXPECT_FLOAT_EQ(copy->getDensity(), 2.0f);
    EXPECT_FLOAT_EQ(copy->getRestitution(), 0.5f);
    // The replica gets its body when its node is built, as the layers of the page do.
    copy->getNode();
    ASSERT_NE(copy->getBody(), nullptr);
    EXPECT_NE(copy->getBody(), layerAt(page, 1)->getBody());
    // The new body must lead to the copy. If it still pointed to the source layer, anything that
    // looks up a layer from its body would act on the wrong one.
    EXPECT_EQ(VLSPhysicsLayer::layerOfBody(copy->getBody()), copy);
}

TEST_F(PhysicsLayerTest, APageWhoseGravityFollowsTheAccelerometerStartsWithoutGravity) {
    // The page does give a downward direction, which in the tests below means -9.8 along y. With
    // 502 set it is not applied at the start, so both components are exactly zero.
    VLSPage* page = physicsPage({}, {{502, boolean(true)}, {504, str("0,-1")}});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getWorld()->GetGravity().x, 0.0f);
    EXPECT_EQ(page->getWorld()->GetGravity().y, 0.0f);
}

TEST_F(PhysicsLayerTest, StaticAndAnimatedLayersLeadTheirBodiesAndDynamicOnesFollowThem) {
    // The page's gravity direction is zero, so the dynamic body stays where the test puts it and
    // no fall mixes into the positions compared below.
    VLSPage* page =
        physicsPage({layerDict(1, "dynamic", {{206, str("32,32")}}),
                     layerDict(2, "static", {{206, str("32,32")}, {401, boolean(true)}})},
                    {{504, str("0,0")}});
    ASSERT_NE(page, nullptr);
    VLSPhysicsLayer* dynamicLayer = layerAt(page, 1);
    VLSPhysicsLayer* staticLayer = layerAt(page, 2);
    // A body turned by pi/2 shows as -90 degrees; a static node moved takes its body along.
    dynamicLayer->getBody()->SetTransform(b2Vec2(3.0f, 4.0f), std::numbers::pi_v<float> / 2);
    staticLayer->getNode()->setPosition({64.0f, 96.0f});
    staticLayer->getNode()->setRotation(90.0f);
    // A step of no time moves nothing by itself, so the changes come from the sync alone. The
    // static node's (64, 96) becomes (2, 3) in its body, and the dynamic body's (3, 4) becomes
    // (96, 128) in its node.
    page->getPhysics()->step(0.0f);
    EXPECT_NEAR(dynamicLayer->getNode()->getPosition().x, 96.0f, 1e-4);
    EXPECT_NEAR(dynamicLayer->getNode()->getPosition().y, 128.0f, 1e-4);
    EXPECT_NEAR(dynamicLayer->getNode()->getRotation(), -90.0f, 1e-4);
    EXPECT_NEAR(staticLayer->getBody()->GetPosition().x, 2.0f, 1e-6);
    EXPECT_NEAR(staticLayer->getBody()->GetPosition().y, 3.0f, 1e-6);
    EXPECT_NEAR(staticLayer->getBody()->GetAngle(), -std::numbers::pi_v<float> / 2, 1e-6);
    // A dynamic node moved by hand does not move its body: the body puts it back.
    dynamicLayer->getNode()->setPosition({0.0f, 0.0f});
    // Only y and x of the node were overwritten, not the body, so the same 3 x 32 = 96 comes back.
    page->getPhysics()->step(0.0f);
    EXPECT_NEAR(dynamicLayer->getNode()->getPosition().x, 96.0f, 1e-4);
}

// A move action: kind 2, nothing to run on the node.
class MoveKindAction : public VLSAction {
public:
    // Reports the move type and overrides nothing else. The test sets the node's position itself,
    // which keeps the path exact and leaves just the layer's handling of the body to be checked.
    MoveKindAction() : VLSAction(nullptr) {}
    unsigned getActionType() const override { return kActionTypeMove; }
};

TEST_F(PhysicsLayerTest, WhileAMoveRunsTheBodyFollowsTheNodeAndStartsAtRestWhenItStops) {
    VLSPage* page = physicsPage({layerDict(1, "l", {{205, str("64,320")}, {206, str("32,32")}})},
                                {{504, str("0,-1")}});
    ASSERT_NE(page, nullptr);
    VLSPhysicsLayer* layer = layerAt(page, 1);
    b2Body* body = layer->getBody();
    // The body first falls freely and gains speed. Without that, the zero velocity expected after
    // runAction() would prove nothing, since a body that had never moved would show it too.
    for (int i = 0; i < 10; ++i)
        page->getPhysics()->step(kDt);
    ASSERT_LT(body->GetLinearVelocity().y, -1.0f);
    MoveKindAction move;
    // Starting the move raises the count of running moves to 1 and clears the falling speed at
    // once, before another step runs.
    layer->runAction(&move);
    EXPECT_EQ(layer->getAnimated(), 1);
    EXPECT_EQ(body->GetLinearVelocity().y, 0.0f);
    // The node is moved as an action would; the body follows it and does not fall.
    for (int i = 1; i <= 30; ++i) {
        // The height is set to 200 before each step and must still be 200 after it: with gravity
        // on, a body that led its node would pull it lower.
        layer->getNode()->setPosition({64.0f + i, 200.0f});
        page->getPhysics()->step(kDt);
        EXPECT_NEAR(body->GetPosition().x, (64.0f + i) / 32.0f, 1e-5);
        EXPECT_FLOAT_EQ(layer->getNode()->getPosition().y, 200.0f);
    }
    // The node is moved once more with no step in between, so stopAction() itself has to carry the
    // body over: (128, 160) / 32 = (4, 5). Otherwise the body would still be at the loop's last
    // place, (94, 200) / 32, and would drag the node back there.
    layer->getNode()->setPosition({128.0f, 160.0f});
    layer->stopAction(&move);
    EXPECT_EQ(layer->getAnimated(), 0);
    EXPECT_NEAR(body->GetPosition().x, 4.0f, 1e-6);
    EXPECT_NEAR(body->GetPosition().y, 5.0f, 1e-6);
    EXPECT_EQ(body->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(body->GetLinearVelocity().y, 0.0f);
    // A second stop of the same action does not make the layer lead a body it no longer has.
    layer->stopAction(&move);
    EXPECT_EQ(layer->getAnimated(), 0);
    // With the count at 0 the body leads again and falls from rest, taking the node below 160. A
    // count that had dropped to -1 could pass for a running move and hold the layer in the air.
    page->getPhysics()->step(kDt);
    EXPECT_LT(layer->getNode()->getPosition().y, 160.0f);
}

TEST_F(PhysicsLayerTest, BadSizesDensitiesAndGravityAreMendedWithOneLineAndNoNumberGoesNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case adds codes to the layer or to the page and names a fragment of the log line it
    // must cause.
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, VLSObject*>> layer;
        std::vector<std::pair<std::uint32_t, VLSObject*>> page;
        const char* line;
    };
    const Case cases[] = {
        {"zero size", {{206, str("0,0")}, {403, real(1.0)}}, {}, "below 1 points"},
        {"negative size", {{206, str("-20,-10")}, {403, real(1.0)}}, {}, "below 1 points"},
        {"zero scale",
         {{206, str("32,32")}, {208, str("0,0")}, {403, real(1.0)}},
         {},
         "below 1 points"},
        {"NaN density", {{206, str("32,32")}, {403, real(nan)}}, {}, "density nan"},
        {"negative friction", {{206, str("32,32")}, {402, real(-1.0)}}, {}, "friction -1"},
        {"gravity 1e30", {{206, str("32,32")}, {403, real(1.0)}}, {{503, real(1e30)}}, "cut to it"},
        {"gravity NaN",
         {{206, str("32,32")}, {403, real(1.0)}},
         {{503, real(nan)}},
         "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the lines counted below come from building this page alone;
        // the stepping starts after the count.
        engine::Log::clear();
        VLSCodeDictionary* layer = layerDict(1, "l", {{205, str("64,64")}});
        for (const auto& [code, value] : c.layer)
            layer->setObjectForKey(value, code);
        // Something to land on: the ground is centred at y 0 and 32 points high, so its top is at
        // 16, below the layer that starts at 64. Contacts bring size, density and friction into
        // the solver, where a bad number would spread to the position.
        VLSCodeDictionary* ground =
            layerDict(2, "g", {{205, str("64,0")}, {206, str("128,32")}, {401, boolean(true)}});
        std::vector<std::pair<std::uint32_t, VLSObject*>> pageCodes = c.page;
        pageCodes.emplace_back(504, str("0,-1"));
        VLSPage* page = physicsPage({layer, ground}, pageCodes);
        ASSERT_NE(page, nullptr);
        int lines = 0;
        // Counts the lines that mention this problem, so other lines may appear, but the same one
        // twice fails the case.
        for (const std::string& line : engine::Log::lines())
            lines += line.find(c.line) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1) << (engine::Log::lines().empty() ? "" : engine::Log::lines().back());
        // The input counts as mended only if the simulation stays finite over a long run, not just
        // at the moment the body is created.
        for (int i = 0; i < 120; ++i)
            page->getPhysics()->step(kDt);
        const engine::Vec2 p = layerAt(page, 1)->getNode()->getPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
        EXPECT_TRUE(std::isfinite(layerAt(page, 1)->getNode()->getRotation()));
    }
}

// The smallest body extent and the strongest gravity are kept as they are; just beyond them the
// input is mended with one line.
TEST_F(PhysicsLayerTest, ExtentAndGravityAtTheirLimitsAreKeptAndJustBeyondThemMended) {
    // Sizes are stored as text, so the limits are turned into strings. With a least extent of 1
    // they read "1.000000" and "0.990000".
    const std::string least = std::to_string(kVLSPhysicsMinExtent);
    const std::string under = std::to_string(kVLSPhysicsMinExtent * 0.99f);
    struct Case {
        std::string size;
        double gravity;
        const char* line; // nullptr: nothing mended
        float width;      // the body's box, points
        float gravityY;   // the world's gravity
    };
    // The cases come in pairs, at the limit and just beyond it, first for the extent and then for
    // gravity. The beyond case expects the same body or gravity as the case at the limit, so only
    // the log line tells them apart.
    const Case cases[] = {
        {least + "," + least, 9.8, nullptr, kVLSPhysicsMinExtent, -9.8f},
        {under + "," + least, 9.8, "below 1 points", kVLSPhysicsMinExtent, -9.8f},
        {"32,32", kVLSPhysicsMaxGravity, nullptr, 32.0f, -kVLSPhysicsMaxGravity},
        {"32,32", kVLSPhysicsMaxGravity + 0.5, "cut to it", 32.0f, -kVLSPhysicsMaxGravity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at gravity " << c.gravity);
        engine::Log::clear();
        VLSCodeDictionary* layer =
            layerDict(1, "l", {{205, str("64,64")}, {206, str(c.size)}, {403, real(1.0)}});
        VLSPage* page = physicsPage({layer}, {{503, real(c.gravity)}, {504, str("0,-1")}});
        ASSERT_NE(page, nullptr);
        int lines = 0;
        // The pointer is tested first because searching for a null string is undefined; a case
        // without a line counts 0.
        for (const std::string& line : engine::Log::lines())
            lines += c.line && line.find(c.line) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, c.line ? 1 : 0);
        // The total is checked as well as the matches, so a value at its limit has to pass without
        // any message at all.
        EXPECT_EQ(engine::Log::lines().size(), c.line ? 1u : 0u)
            << (engine::Log::lines().empty() ? "" : engine::Log::lines().back());
        EXPECT_FLOAT_EQ(page->getWorld()->GetGravity().y, c.gravityY);
        b2Body* body = layerAt(page, 1)->getBody();
        ASSERT_NE(body, nullptr);
        const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        // Vertices 0 and 1 are the ends of the box's bottom edge, so their distance is the full
        // width in metres: 32 points give 1.
        EXPECT_NEAR(box->m_vertices[1].x - box->m_vertices[0].x, c.width / 32.0f, 1e-6);
    }
}

// Steps up to the longest one run as given; longer ones run as the longest.
TEST_F(PhysicsLayerTest, AStepUpToTheLongestRunsAsGivenAndALongerOneAsTheLongest) {
    // Each row holds the step asked for and the step that should have run.
    const float cases[][2] = {{kVLSPhysicsMaxStep * 0.99f, kVLSPhysicsMaxStep * 0.99f},
                              {kVLSPhysicsMaxStep, kVLSPhysicsMaxStep},
                              {kVLSPhysicsMaxStep * 1.01f, kVLSPhysicsMaxStep}};
    for (const auto& [step, ran] : cases) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        VLSPage* page = physicsPage({layerDict(1, "l", {{205, str("0,0")}, {206, str("32,32")}})},
                                    {{504, str("0,-1")}});
        ASSERT_NE(page, nullptr);
        page->getPhysics()->step(step);
        // A body starting at rest gains gravity times time, so its speed shows how long the step
        // really was. With a longest step of 0.25 that is -2.45; 1.01 times as long would give
        // about -2.47, well outside the tolerance.
        EXPECT_NEAR(layerAt(page, 1)->getBody()->GetLinearVelocity().y, -9.8f * ran, 1e-4);
    }
}

TEST_F(PhysicsLayerTest, AStepOfNoNumberOrOfMinutesIsHeldToTheLongestStep) {
    VLSPage* page = physicsPage({layerDict(1, "l", {{205, str("0,0")}, {206, str("32,32")}})},
                                {{504, str("0,-1")}});
    ASSERT_NE(page, nullptr);
    b2Body* body = layerAt(page, 1)->getBody();
    // Neither a step that is not a number nor a negative one may advance the world, so the speed
    // is still exactly zero although gravity is on.
    page->getPhysics()->step(std::numeric_limits<float>::quiet_NaN());
    page->getPhysics()->step(-1.0f);
    EXPECT_EQ(body->GetLinearVelocity().y, 0.0f);
    // Ten minutes taken as given would leave the body at -5880 metres a second.
    page->getPhysics()->step(600.0f);
    // One step of at most a quarter second: v = -9.8 x 0.25.
    EXPECT_NEAR(body->GetLinearVelocity().y, -9.8f * 0.25f, 1e-4);
}

class PhysicsPageTest : public test::PhysicsTest {
protected:
    // Every layer's node position and rotation, frame after frame, as bits.
    std::vector<std::uint32_t> trace(int frameCount) {
        // Bits are kept instead of floats so that comparing two runs is exact. Each frame adds
        // nine values, three for each of the three layers, with the newest frame last; the golden
        // hash below relies on that layout.
        std::vector<std::uint32_t> bits;
        auto push = [&bits](float value) {
            std::uint32_t b;
            // Copying the bytes is the well-defined way to read a float's bits as an integer.
            std::memcpy(&b, &value, sizeof b);
            bits.push_back(b);
        };
        for (int i = 0; i < frameCount; ++i) {
            frames(1);
            for (const char* name : {"box", "crate", "ball"}) {
                engine::Node* node = layer(name)->getNode();
                push(node->getPosition().x);
                push(node->getPosition().y);
                push(node->getRotation());
            }
        }
        return bits;
    }
};

TEST_F(PhysicsPageTest, ADroppedBoxLandsWhenAndWhereTheScaleSaysAndRests) {
    // The box's bottom falls 256 points (8 metres) onto the ground's top at y 32:
    // t = sqrt(2 h / g).
    const double fall = std::sqrt(2.0 * 8.0 / 9.8);
    // A negative time means not seen yet. The loop ends at the landing or after 200 frames, so a
    // box that never falls or never lands fails the assertions below and does not hang the test.
    double started = -1.0, landed = -1.0;
    for (int i = 0; i < 200 && landed < 0.0; ++i) {
        frames(1);
        const float y = nodePosition("box").y;
        if (started < 0.0 && y < 304.0f)
            started = test::now() - kDt; // the first step moved it
        // 48 is the ground's top at 32 plus half the box's height, 16. The extra point allows for
        // the first contact being seen slightly above the resting height.
        if (y <= 48.0f + 1.0f)
            landed = test::now();
    }
    ASSERT_GE(started, 0.0);
    ASSERT_GE(landed, 0.0) << "the box never reached the ground";
    EXPECT_NEAR(landed - started, fall, kDt);
    seconds(2.0);
    const engine::Vec2 rest = nodePosition("box");
    EXPECT_NEAR(rest.x, 100.0f, 0.5f);
    EXPECT_NEAR(rest.y, 48.0f, 1.0f);
    EXPECT_NEAR(layer("box")->getNode()->getRotation(), 0.0f, 0.1f);
    // Another second shows that the box neither creeps nor jitters. Dynamic bodies are not allowed
    // to sleep here, so the stillness has to come from the solver itself.
    seconds(1.0);
    EXPECT_NEAR(nodePosition("box").y, rest.y, 0.01f);
    EXPECT_NEAR(layer("box")->getBody()->GetLinearVelocity().Length(), 0.0f, 0.01f);
    // The ground did not move.
    EXPECT_EQ(nodePosition("ground").y, 16.0f);
}

TEST_F(PhysicsPageTest, TwoRunsOfThePageGiveTheSamePositionsToTheBit) {
    const std::vector<std::uint32_t> first = trace(240);
    // The first run is stopped and the engine reset before the page starts again; otherwise the
    // second trace would carry on from the settled bodies and not from their starting places.
    controller->stop();
    resetEngine();
    start();
    const std::vector<std::uint32_t> second = trace(240);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
}

TEST_F(PhysicsPageTest, BodyPositionsAfter300StepsMatchTheirGoldenHash) {
    const std::vector<std::uint32_t> bits = trace(300);
    // FNV-1a over the last frame's positions and rotations.
    std::uint64_t hash = 14695981039346656037ull;
    // The last nine values are the final frame: 300 frames give 2700 values, and the loop starts
    // at 2691.
    for (std::size_t i = bits.size() - 9; i < bits.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            // Bytes are taken from the lowest up by shifting, so the hash does not depend on the
            // machine's byte order. The multiplication is meant to wrap at 64 bits.
            hash ^= (bits[i] >> shift) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    std::string where;
    for (const char* name : {"box", "crate", "ball"})
        where += std::string(name) + " (" + std::to_string(nodePosition(name).x) + ", " +
                 std::to_string(nodePosition(name).y) + ") ";
    // The ball has bounced and come to rest on the ground, the box too.
    EXPECT_NEAR(nodePosition("ball").y, 42.0f, 1.0f) << where;
    // The slightest difference in any of the nine values changes the hash. The positions are
    // printed with it, so a failure shows whether the bodies are somewhere else or differ only in
    // their last bits.
    EXPECT_EQ(hash, 0x73329d158b521805ull) << std::hex << hash << " " << where;
}

} // namespace
} // namespace vorlen
