/*
 * Checks how a graphic turns a dictionary of numbered properties into stored values, a running
 * state and an engine node. The constructor reads the dictionary, initNode copies the stored
 * values to the node and to the running state, and later calls such as hide or setRunningOpacity
 * change the running side. Accumulated opacity is derived from running opacity by
 * updateAccOpacity, from parent to child. In the other direction, a VLSCCNode reports property
 * changes back to its owning graphic. The content scale factor sits on the shared director, and
 * tests that expect points equal to the pixels given need it to be 1.
 */
#include "engine/scene/Node.h"
#include "tests/graphics/GraphicTestSupport.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/graphics/VLSCCNode.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::boolean;
using test::dict;
using test::num;
using test::real;
using test::str;

class GraphicTest : public test::GraphicTest {};

TEST_F(GraphicTest, GraphicWithoutPropertiesHasTheDocumentedDefaults) {
    // A null dictionary is accepted and leaves each property at its default.
    VLSGraphic graphic(nullptr);
    EXPECT_EQ(graphic.getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(graphic.getScale(), engine::Vec2(1.0f, 1.0f));
    EXPECT_EQ(graphic.getOpacity(), 255u);
    EXPECT_EQ(graphic.getRunningOpacity(), 255u);
    EXPECT_TRUE(graphic.isVisible());
    EXPECT_EQ(graphic.getTouchFlags(), 5u);
    EXPECT_TRUE(graphic.getRetainsTouch());
    EXPECT_FALSE(graphic.getAcceptsTouchMoveEnter());
    EXPECT_TRUE(graphic.getAcceptsTouchOnlyVisible());
    EXPECT_TRUE(graphic.isTouchEnabled());
    EXPECT_EQ(graphic.getZOrder(), 0.0f);
    EXPECT_EQ(graphic.getParentId(), VLSResource::kNoIndex);
    // Constructing a graphic makes no node, and this getter returns null rather than creating one.
    EXPECT_EQ(graphic.getNodeIfAny(), nullptr);
    // Events 0 to 3 have a slot and 4 is one past the last. Both kinds give null here, because
    // this getter does not create arrays.
    for (unsigned event = 0; event < 5; ++event)
        EXPECT_EQ(graphic.getLinkersForEvent(event), nullptr) << event;
}

TEST_F(GraphicTest, PropertiesAreReadWithPixelsConvertedToPointsAndWrongTypesIgnored) {
    // The factor has to be set before the values are read. At 2, the position "100,60" becomes
    // (50, 30) points and the size "40,20" becomes 20 by 10, while anchor, scale and skew are
    // ratios or angles and stay as given.
    engine::Director::shared().setContentScaleFactor(2.0f);
    VLSGraphic graphic(dict({{201, num(4)},
                             {205, str("100,60")},
                             {206, str("40,20")},
                             {207, str("0,1")},
                             {208, str("2,3")},
                             {209, str("10,20")},
                             {210, real(45.5)},
                             {211, num(128)},
                             {212, boolean(false)},
                             {213, num(2)},
                             {214, str("7")},
                             {215, boolean(false)}}));
    // Parent ids are stored 1-based like the linker ids, so 4 names index 3.
    EXPECT_EQ(graphic.getParentId(), 3u);
    EXPECT_EQ(graphic.getPosition(), engine::Vec2(50.0f, 30.0f));
    EXPECT_EQ(graphic.getSize(), engine::Size(20.0f, 10.0f));
    // The pixel getters multiply the points by the factor again: 50 x 2 gives back 100.
    EXPECT_EQ(graphic.getPositionInPixels(), engine::Vec2(100.0f, 60.0f));
    EXPECT_EQ(graphic.getSizeInPixels(), engine::Size(40.0f, 20.0f));
    EXPECT_EQ(graphic.getAnchorPoint(), engine::Vec2(0.0f, 1.0f));
    EXPECT_EQ(graphic.getScale(), engine::Vec2(2.0f, 3.0f));
    EXPECT_EQ(graphic.getSkew(), engine::Vec2(10.0f, 20.0f));
    EXPECT_EQ(graphic.getRotation(), 45.5f);
    EXPECT_EQ(graphic.getOpacity(), 128u);
    // The running opacity already starts from the stored one at construction, before any initNode.
    EXPECT_EQ(graphic.getRunningOpacity(), 128u);
    EXPECT_FALSE(graphic.isVisible());
    EXPECT_EQ(graphic.getTouchFlags(), 2u);
    // A text where a number belongs counts as absent.
    EXPECT_EQ(graphic.getZOrder(), 0.0f);
    EXPECT_FALSE(graphic.isTouchEnabled());
}

TEST_F(GraphicTest, LinkerIdsFillTheSlotsOfTheirEventsAndOnlyEventsZeroToThreeHaveArrays) {
    VLSGraphic graphic(dict({{202, str("1,2")}, {203, str("3")}, {204, str("4,5,6")}}));
    struct Case {
        unsigned event;
        std::vector<std::uint32_t> indexes;
    };
    // 202 is touch began (0), 203 moved (2), 204 ended (1); ids are stored 1-based.
    const Case cases[] = {{0, {0, 1}}, {2, {2}}, {1, {3, 4, 5}}};
    for (const Case& c : cases) {
        // The lookup goes by event number and not by key order: key 203 lands in slot 2 and key
        // 204 in slot 1, so swapping the two would send moved linkers to ended touches.
        VLSResourceArray* array = graphic.getLinkersForEvent(c.event);
        ASSERT_NE(array, nullptr) << c.event;
        std::vector<std::uint32_t> got;
        // positionAt gives the 0-based resource index, so "4,5,6" reads back as 3, 4, 5 in the
        // order of the text.
        for (unsigned i = 0; i < array->count(); ++i)
            got.push_back(array->positionAt(i));
        EXPECT_EQ(got, c.indexes) << c.event;
    }
    // Nothing fills the cancelled slot; creating it gives an empty array, other events none.
    EXPECT_EQ(graphic.getLinkersForEvent(3), nullptr);
    VLSResourceArray* cancelled = graphic.getLinkersForEventWithCreation(3);
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(cancelled->count(), 0u);
    // An array made on demand belongs to the graphic that made it.
    EXPECT_EQ(cancelled->getOwner(), &graphic);
    EXPECT_EQ(graphic.getLinkersForEventWithCreation(4), nullptr);
    // The largest unsigned value is what -1 becomes when passed as an event. It has to fail the
    // range check instead of being used as an index.
    EXPECT_EQ(graphic.getLinkersForEventWithCreation(0xFFFFFFFFu), nullptr);
}

TEST_F(GraphicTest, InitNodeAppliesStoredValuesWithZOrderTruncatedTowardZero) {
    struct Case {
        float stored;
        int applied;
    };
    // The negative cases tell truncation from rounding down: -1.5 becomes -1 where floor would
    // give -2. 2.7 and 0.9 tell it from rounding to nearest, which would give 3 and 1.
    const Case cases[] = {{2.7f, 2}, {-1.5f, -1}, {0.9f, 0}, {-0.9f, 0}, {3.0f, 3}};
    for (const Case& c : cases) {
        VLSGraphic graphic(dict({{205, str("10,20")},
                                 {206, str("30,40")},
                                 {207, str("0.25,0.75")},
                                 {208, str("2,3")},
                                 {209, str("5,6")},
                                 {210, real(90)},
                                 {212, boolean(false)},
                                 {214, real(c.stored)}}));
        // The node exists once initNode has succeeded. Both checks are assertions because the
        // lines below dereference the node.
        ASSERT_TRUE(graphic.initNode());
        engine::Node* node = graphic.getNodeIfAny();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getZOrder(), c.applied) << c.stored;
        EXPECT_EQ(node->getPosition(), engine::Vec2(10.0f, 20.0f));
        EXPECT_EQ(node->getContentSize(), engine::Size(30.0f, 40.0f));
        EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
        EXPECT_EQ(node->getScaleX(), 2.0f);
        EXPECT_EQ(node->getScaleY(), 3.0f);
        EXPECT_EQ(node->getSkewX(), 5.0f);
        EXPECT_EQ(node->getSkewY(), 6.0f);
        EXPECT_EQ(node->getRotation(), 90.0f);
        EXPECT_FALSE(node->isVisible());
    }
}

TEST_F(GraphicTest, InitNodeResetsTheRunningStateFromTheStoredValues) {
    VLSGraphic graphic(dict({{211, num(100)}, {212, boolean(true)}, {215, boolean(true)}}));
    // Each running value is set to differ from its stored one, so a value that initNode failed to
    // reset would show.
    graphic.setRunningOpacity(3);
    graphic.setRunningVisible(false);
    graphic.setRunningTouchEnabled(false);
    graphic.initNode();
    EXPECT_EQ(graphic.getRunningOpacity(), 100u);
    EXPECT_TRUE(graphic.isRunningVisible());
    EXPECT_TRUE(graphic.isRunningTouchEnabled());
    // The stored values are not what the page changed.
    graphic.getNodeIfAny()->setPosition({99.0f, 99.0f});
    // With no 205 property the stored position is (0, 0), and the second initNode puts it back
    // over the (99, 99) set on the node. The node is fetched again afterwards, so the check holds
    // whether initNode keeps the node or replaces it.
    graphic.initNode();
    EXPECT_EQ(graphic.getNodeIfAny()->getPosition(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(GraphicTest, ShowAndHideSetTheRunningAndTheNodeVisibility) {
    VLSGraphic graphic(nullptr);
    // No initNode precedes this call. Since initNode resets visibility from the stored value,
    // which is true here, a node initialised after the hidden flag was written would show the
    // graphic again.
    graphic.hide();
    EXPECT_FALSE(graphic.isRunningVisible());
    EXPECT_FALSE(graphic.getNode()->isVisible());
    EXPECT_FALSE(graphic.isNodeVisible());
    graphic.show();
    EXPECT_TRUE(graphic.isRunningVisible());
    EXPECT_TRUE(graphic.isNodeVisible());
    // A node with an accumulated opacity of 0 does not count as visible.
    graphic.setRunningOpacity(0);
    // Accumulated opacity follows the running one through this call. The node's own visible flag
    // stays true, so isNodeVisible has to combine the flag with the opacity.
    graphic.updateAccOpacity();
    EXPECT_TRUE(graphic.getNode()->isVisible());
    EXPECT_FALSE(graphic.isNodeVisible());
}

TEST_F(GraphicTest, NotifyingNodeReportsEachSetterWithItsKindAfterApplyingIt) {
    struct Case {
        const char* setter;
        std::function<void(VLSCCNode&)> call;
        // Expected reports in order; the comparison fails on a missing, extra or swapped kind.
        std::vector<unsigned> kinds;
    };
    // Setters of two parts report each part, x before y: setPosition gives 0 then 1, setScale
    // gives 2 then 3. The three rotation setters share kind 4, and setOpacity reports nothing.
    const Case cases[] = {
        {"position",
         [](VLSCCNode& n) {
             n.setPosition({1.0f, 2.0f});
         },
         {0, 1}},
        {"position x", [](VLSCCNode& n) { n.setPositionX(1.0f); }, {0}},
        {"position y", [](VLSCCNode& n) { n.setPositionY(1.0f); }, {1}},
        {"scale x", [](VLSCCNode& n) { n.setScaleX(2.0f); }, {2}},
        {"scale y", [](VLSCCNode& n) { n.setScaleY(2.0f); }, {3}},
        {"scale", [](VLSCCNode& n) { n.setScale(2.0f); }, {2, 3}},
        {"skew x", [](VLSCCNode& n) { n.setSkewX(2.0f); }, {6}},
        {"skew y", [](VLSCCNode& n) { n.setSkewY(2.0f); }, {7}},
        {"rotation", [](VLSCCNode& n) { n.setRotation(2.0f); }, {4}},
        {"rotation x", [](VLSCCNode& n) { n.setRotationX(2.0f); }, {4}},
        {"rotation y", [](VLSCCNode& n) { n.setRotationY(2.0f); }, {4}},
        {"z-order", [](VLSCCNode& n) { n.setZOrder(3); }, {8}},
        {"opacity", [](VLSCCNode& n) { n.setOpacity(3); }, {}},
    };
    for (const Case& c : cases) {
        // A fresh owner for each case keeps the reports of earlier setters out of the list.
        test::RecordingGraphic owner;
        VLSCCNode* node = VLSCCNode::create(&owner);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getOwner(), &owner);
        c.call(*node);
        EXPECT_EQ(owner.kinds, c.kinds) << c.setter;
    }
    // Without an owner every setter still applies its value.
    VLSCCNode* orphan = VLSCCNode::create(nullptr);
    orphan->setRotation(30.0f);
    orphan->setZOrder(2);
    orphan->setPosition({4.0f, 5.0f});
    EXPECT_EQ(orphan->getRotation(), 30.0f);
    EXPECT_EQ(orphan->getZOrder(), 2);
    EXPECT_EQ(orphan->getPosition(), engine::Vec2(4.0f, 5.0f));
}

// Checks, when told of a position change, that the node already holds the new position.
class PositionWatcher : public VLSGraphic {
public:
    PositionWatcher() : VLSGraphic(nullptr) {}
    void didChangeNodeProperty(unsigned kind) override {
        // setPosition reports x and y separately. Taking just the x report gives one entry per
        // move.
        if (kind == kNodePropertyPositionX)
            seenX.push_back(getNodeIfAny()->getPositionX());
    }
    std::vector<float> seenX;
};

TEST_F(GraphicTest, NotifyingNodeTellsTheOwnerOnlyAfterTheValueIsApplied) {
    PositionWatcher owner;
    VLSCCNode* node = VLSCCNode::create(&owner);
    node->retain();
    // create tells the node its owner, while setNode tells the owner its node. The callback reads
    // the node through getNodeIfAny, which is null until then, so this must come before the first
    // setter.
    owner.setNode(node);
    node->setPositionX(12.0f);
    node->setPosition({34.0f, 0.0f});
    // A report sent before the value was applied would record the previous positions, 0 and 12.
    EXPECT_EQ(owner.seenX, (std::vector<float>{12.0f, 34.0f}));
}

TEST_F(GraphicTest, OriginPositionIsTheCornerWhereTheNodeDrawsItsLowerLeft) {
    // Degrees, turned the way the node turns: the origin equals the node's image of its own
    // (0, 0). Rotation 0 leaves the anchor offset unchanged.
    const float rotations[] = {0.0f, 30.0f, 90.0f, 180.0f, -45.0f};
    for (float rotation : rotations) {
        VLSGraphic graphic(dict({{205, str("100,50")},
                                 {206, str("40,20")},
                                 {207, str("0.5,0.25")},
                                 {208, str("2,3")},
                                 {210, real(rotation)}}));
        graphic.initNode();
        // Applying the transform to (0, 0) gives the lower left corner in parent coordinates. The
        // scaled anchor offset is 0.5 x 40 x 2 = 40 and 0.25 x 20 x 3 = 15, so the corner is (60,
        // 35) unrotated and (140, 65) at 180 degrees.
        const engine::Vec2 corner = graphic.getNodeIfAny()->getNodeToParentTransform().apply({});
        const engine::Vec2 origin = graphic.getOriginPosition();
        EXPECT_NEAR(origin.x, corner.x, 1e-3) << rotation;
        EXPECT_NEAR(origin.y, corner.y, 1e-3) << rotation;
    }
    // The anchor defaults to the centre, so the offset is half the scaled size: 40 and 30, giving
    // (60, 20). No initNode call is needed first.
    VLSGraphic straight(dict({{205, str("100,50")}, {206, str("40,20")}, {208, str("2,3")}}));
    EXPECT_EQ(straight.getOriginPosition(), engine::Vec2(100.0f - 40.0f, 50.0f - 30.0f));
}

TEST_F(GraphicTest, AccumulatedOpacityMultipliesDownTheParentChainInIntegers) {
    struct Case {
        std::uint32_t parent;
        std::uint32_t child;
        std::uint32_t expected;
    };
    // The product is divided by 255 and the remainder dropped: 128 x 128 / 255 is 64.25 and gives
    // 64, and 1 x 254 / 255 falls just below 1 and gives 0.
    const Case cases[] = {{255, 255, 255}, {128, 128, 64}, {255, 0, 0}, {0, 200, 0}, {1, 254, 0}};
    for (const Case& c : cases) {
        VLSGraphicGroup parent(nullptr);
        VLSGraphic child(nullptr);
        child.setParent(&parent);
        // The link is made in both directions, from child to parent and from parent to child.
        parent.getChildren()->pushBack(&child);
        parent.setRunningOpacity(c.parent);
        child.setRunningOpacity(c.child);
        // The update is called on the parent alone and has to reach the child through the children
        // array.
        parent.updateAccOpacity();
        EXPECT_EQ(parent.getAccOpacity(), c.parent);
        EXPECT_EQ(child.getAccOpacity(), c.expected) << c.parent << " x " << c.child;
    }
}

TEST_F(GraphicTest, ReplicaCopiesTheStoredValuesIsVisibleAndOfTheSameClass) {
    // The values differ from the defaults, so a property the replica failed to copy would show.
    VLSGraphic original(dict({{100, str("star")},
                              {201, num(2)},
                              {205, str("1,2")},
                              {206, str("3,4")},
                              {207, str("0,0")},
                              {208, str("5,6")},
                              {209, str("7,8")},
                              {210, real(9)},
                              {211, num(10)},
                              {212, boolean(false)},
                              {213, num(3)},
                              {214, real(11)},
                              {215, boolean(false)}}));
    VLSResource* made = original.replicate(nullptr);
    // The caller owns the replica and must release it. The deleter does so even when the assertion
    // below leaves the test early.
    std::unique_ptr<VLSResource, void (*)(VLSResource*)> owned(
        made, [](VLSResource* r) { r->release(); });
    auto* copy = dynamic_cast<VLSGraphic*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getClassName(), "VLSGraphic");
    EXPECT_EQ(copy->getName(), "star");
    EXPECT_EQ(copy->getParentId(), 1u);
    EXPECT_EQ(copy->getPosition(), original.getPosition());
    EXPECT_EQ(copy->getSize(), original.getSize());
    EXPECT_EQ(copy->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(copy->getScale(), original.getScale());
    EXPECT_EQ(copy->getSkew(), original.getSkew());
    EXPECT_EQ(copy->getRotation(), 9.0f);
    EXPECT_EQ(copy->getOpacity(), 10u);
    EXPECT_EQ(copy->getTouchFlags(), 3u);
    EXPECT_EQ(copy->getZOrder(), 11.0f);
    // Visibility and touch are not copied: both are false in the original and true in the replica.
    EXPECT_TRUE(copy->isVisible());
    EXPECT_TRUE(copy->isTouchEnabled());
}

TEST_F(GraphicTest, FactoryMakesGraphicsGroupsAndClipLayersByTheirCodes) {
    struct Case {
        std::uint32_t code;
        const char* name;
    };
    const Case cases[] = {{1002, "VLSGraphic"}, {1003, "VLSGraphicGroup"}, {1009, "VLSClipLayer"}};
    for (const Case& c : cases) {
        VLSResource* made = VLSClassFactory::allocForClassCode(c.code);
        ASSERT_NE(made, nullptr) << c.code;
        // Groups and clip layers are graphics too, so the cast succeeds for each code.
        EXPECT_NE(dynamic_cast<VLSGraphic*>(made), nullptr);
        EXPECT_EQ(made->getClassName(), c.name);
        EXPECT_EQ(VLSClassFactory::classCodeForClassName(c.name), c.code);
        // The factory hands over a reference that the caller releases. The checks after the null
        // test do not stop the test, so this line is reached even when one fails.
        made->release();
    }
}

} // namespace
} // namespace vorlen
