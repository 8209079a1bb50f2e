/*
 * Checks clipping from the bottom up: the stack of clip rects that sets the GL scissor box, the
 * rect a clip layer's node computes in world space, and the drawing of nested layers, which pushes
 * and pops that stack around their content. The stack and the scissor state are shared by the
 * process, so each test has to leave them empty and off. Layers are built from dictionaries, and
 * their values take effect in the node through initNode.
 */
#include "engine/render/GlShim.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "tests/graphics/GraphicTestSupport.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/graphics/VLSCCClipedNode.h"
#include "vorlen/graphics/VLSClipLayer.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {
namespace {

using test::boolean;
using test::dict;
using test::str;

bool scissorOn() {
    return engine::GlShim::shared().isEnabled(engine::GlShim::Capability::ScissorTest);
}

engine::ScissorBox box(int x, int y, int w, int h) {
    engine::ScissorBox b;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    return b;
}

class ClipLayerTest : public test::GraphicTest {
protected:
    void TearDown() override {
        // A failed test must not leave its clipping behind for the next one.
        while (!VLSGraphic::getClippingStack().empty())
            VLSGraphic::popClipRect();
        // The base class comes last, since popping a rect still changes the scissor state.
        test::GraphicTest::TearDown();
    }
};

// A node that records, when drawn, the scissor state it draws under.
class ScissorProbe : public engine::Node {
public:
    // Runs once per visit that reaches the node, so the number of entries also tells whether it
    // was drawn at all.
    void draw(engine::Renderer*, const engine::Affine&) override {
        enabled.push_back(scissorOn());
        boxes.push_back(engine::GlShim::shared().getScissorBox());
    }
    std::vector<bool> enabled;
    // Entry i belongs to the same draw as entry i of the flags above.
    std::vector<engine::ScissorBox> boxes;
};

TEST_F(ClipLayerTest, NestedClipRectsIntersectAndPoppingRestoresTheOuterBoxThenTurnsClippingOff) {
    // Origin and size are cut separately: the width 100.9 becomes 100 and the box ends at 110,
    // although the rect itself reaches to 111.6.
    VLSGraphic::pushClipRect({10.7f, 20.2f, 100.9f, 80.5f});
    EXPECT_TRUE(scissorOn());
    // Values are truncated, not converted to pixels.
    EXPECT_EQ(engine::GlShim::shared().getScissorBox(), box(10, 20, 100, 80));

    VLSGraphic::pushClipRect({50.0f, 0.0f, 200.0f, 50.0f});
    // Origin (50, 20.2), far corner (111.6, 50).
    EXPECT_EQ(engine::GlShim::shared().getScissorBox(), box(50, 20, 61, 29));
    ASSERT_EQ(VLSGraphic::getClippingStack().size(), 2u);
    // The stack holds the intersection and not the rect that was pushed, whose y was 0. A pop can
    // then restore the box from the new top alone.
    EXPECT_EQ(VLSGraphic::getClippingStack().back().origin, engine::Vec2(50.0f, 20.2f));

    // Disjoint from the top: a zero-size box at the far origin.
    VLSGraphic::pushClipRect({500.0f, 500.0f, 10.0f, 10.0f});
    // The outer rect ends at 111.6, left of 500, so the plain difference would be negative. It is
    // held at zero because GL rejects a negative scissor size.
    EXPECT_EQ(engine::GlShim::shared().getScissorBox(), box(500, 500, 0, 0));
    // Anything inside a zero-size rect stays zero-size.
    VLSGraphic::pushClipRect({0.0f, 0.0f, 1000.0f, 1000.0f});
    EXPECT_EQ(engine::GlShim::shared().getScissorBox(), box(500, 500, 0, 0));

    VLSGraphic::popClipRect();
    // Two pops remove the full-size rect and the disjoint one, which both showed the same empty
    // box.
    VLSGraphic::popClipRect();
    EXPECT_EQ(engine::GlShim::shared().getScissorBox(), box(50, 20, 61, 29));
    VLSGraphic::popClipRect();
    EXPECT_TRUE(scissorOn());
    EXPECT_EQ(engine::GlShim::shared().getScissorBox(), box(10, 20, 100, 80));
    VLSGraphic::popClipRect();
    EXPECT_FALSE(scissorOn());
    EXPECT_TRUE(VLSGraphic::getClippingStack().empty());
    // An unmatched pop changes nothing.
    VLSGraphic::popClipRect();
    EXPECT_FALSE(scissorOn());
}

TEST_F(ClipLayerTest, ClipRectIsReadOrDefaultsToTheSizeAndInitNodeCopiesItIntoTheNode) {
    // With a size and no clip rect of its own, the layer clips to its full size from (0, 0).
    VLSClipLayer sized(dict({{206, str("40,30")}}));
    EXPECT_EQ(sized.getClipRect(), engine::Rect(0.0f, 0.0f, 40.0f, 30.0f));
    EXPECT_FALSE(sized.getClipInParentSpace());

    VLSClipLayer layer(dict({{206, str("40,30")}, {401, str("1,2,3,4")}, {402, boolean(true)}}));
    EXPECT_EQ(layer.getClipRect(), engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));
    auto* node = dynamic_cast<VLSCCClipedNode*>(layer.getNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getOwner(), &layer);
    EXPECT_EQ(node->getClipRect(), engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));

    layer.setClipRect({5.0f, 6.0f, 7.0f, 8.0f});
    layer.initNode();
    // The node pointer was taken before the change, so initNode updates the existing node and does
    // not make a new one.
    EXPECT_EQ(node->getClipRect(), engine::Rect(5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_TRUE(node->getUseParentSpace());
}

TEST_F(ClipLayerTest, WorldClipRectIsTheConvertedRectWidenedByOnePointOnEverySide) {
    struct Case {
        const char* what;
        const char* position;
        const char* scale;
        // When true, the node's own position is left out of the conversion: at (30, 5) the rect
        // still starts from (0, 0).
        bool parentSpace;
        // The extra point is added after the conversion: with scale 2 the width is 10 * 2 + 2 =
        // 22, not 24. Mirrored, x runs from -10 to 0, so the result starts at -11 and is 12 wide,
        // with the corners put back in order.
        engine::Rect expected;
    };
    // Clip rect (0, 0, 10, 10), anchor (0, 0).
    const Case cases[] = {
        {"own space follows the position", "30,5", "1,1", false, {29.0f, 4.0f, 12.0f, 12.0f}},
        {"parent space ignores it", "30,5", "1,1", true, {-1.0f, -1.0f, 12.0f, 12.0f}},
        {"scaled", "0,0", "2,3", false, {-1.0f, -1.0f, 22.0f, 32.0f}},
        {"mirrored", "0,0", "-1,1", false, {-11.0f, -1.0f, 12.0f, 12.0f}},
    };
    for (const Case& c : cases) {
        VLSClipLayer layer(dict({{205, str(c.position)},
                                 {206, str("10,10")},
                                 {207, str("0,0")},
                                 {208, str(c.scale)},
                                 {402, boolean(c.parentSpace)}}));
        layer.initNode();
        auto* node = dynamic_cast<VLSCCClipedNode*>(layer.getNode());
        ASSERT_NE(node, nullptr);
        // An identity parent transform leaves only the layer's own position and scale in the
        // result.
        EXPECT_EQ(node->getWorldClipRect(engine::Affine::identity()), c.expected) << c.what;
    }
}

TEST_F(ClipLayerTest, NestedClipLayersDrawTheirContentInsideTheIntersection) {
    struct Case {
        const char* what;
        const char* innerPosition;
        // At (50, 50) the inner rect widens to start at 49, and the outer one ends at -1 + 102 =
        // 101, which leaves 101 - 49 = 52. At (200, 200) it starts at 199, past 101, so the size
        // is zero.
        engine::ScissorBox expected;
    };
    // Outer: (0, 0, 100, 100) widened to (-1, -1, 102, 102). Inner 100 x 100 at its position.
    const Case cases[] = {
        {"overlapping", "50,50", box(49, 49, 52, 52)},
        {"disjoint", "200,200", box(199, 199, 0, 0)},
    };
    for (const Case& c : cases) {
        VLSClipLayer outer(dict({{206, str("100,100")}, {207, str("0,0")}}));
        VLSClipLayer inner(
            dict({{205, str(c.innerPosition)}, {206, str("100,100")}, {207, str("0,0")}}));
        // The inner layer is added before the nodes are made, so that the outer layer's two calls
        // below cover it as well.
        outer.getChildren()->pushBack(&inner);
        outer.createNode();
        outer.initNode();
        auto* probe = new ScissorProbe();
        inner.getNode()->addChild(probe);
        // The parent node holds its own reference, so the probe stays valid as long as the layer's
        // node does.
        probe->release();

        outer.getNode()->visit(&engine::Renderer::shared(), engine::Affine::identity());
        // Even the disjoint case draws once: an empty box cuts off the pixels, not the visit.
        ASSERT_EQ(probe->boxes.size(), 1u) << c.what;
        EXPECT_TRUE(probe->enabled[0]) << c.what;
        EXPECT_EQ(probe->boxes[0], c.expected) << c.what;
        // After the outer pop the scissor test is off and nothing is left on the stack.
        EXPECT_FALSE(scissorOn()) << c.what;
        EXPECT_TRUE(VLSGraphic::getClippingStack().empty()) << c.what;
    }
}

TEST_F(ClipLayerTest, InvisibleClipLayerNeitherDrawsNorTouchesTheScissor) {
    VLSClipLayer layer(dict({{206, str("100,100")}, {212, boolean(false)}}));
    layer.initNode();
    auto* probe = new ScissorProbe();
    layer.getNode()->addChild(probe);
    probe->release();
    layer.getNode()->visit(&engine::Renderer::shared(), engine::Affine::identity());
    // This is the check that counts, since a visible layer also leaves the scissor off once its
    // visit is over.
    EXPECT_TRUE(probe->boxes.empty());
    EXPECT_FALSE(scissorOn());
}

TEST_F(ClipLayerTest, ReplicaOfAClipLayerClipsLikeItsOriginal) {
    VLSClipLayer original(dict({{206, str("40,30")}, {401, str("1,2,3,4")}, {402, boolean(true)}}));
    VLSResource* made = original.replicate(nullptr);
    // The replica comes with a reference that belongs to the caller. The deleter gives it back
    // even when the ASSERT below leaves the test early.
    std::unique_ptr<VLSResource, void (*)(VLSResource*)> owned(
        made, [](VLSResource* r) { r->release(); });
    auto* copy = dynamic_cast<VLSClipLayer*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getClipRect(), engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(copy->getClipInParentSpace());
}

} // namespace
} // namespace vorlen
