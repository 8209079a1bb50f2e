/*
 * Checks a colour layer's state through its getters, without drawing a frame: how an RGBA colour
 * is split and rejoined, which size and origin the layer takes, and how its input switches behave.
 */
#include "SceneTestSupport.h"
#include "engine/GLView.h"
#include "engine/LayerColor.h"

namespace {

using namespace scene_test;

class LayerColorTest : public EngineTest {};

TEST_F(LayerColorTest, ColourSplitsIntoNodeColourAndOpacity) {
    LayerColor* layer = LayerColor::create({10, 20, 30, 40});
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(layer->getColor4B(), Color4B(10, 20, 30, 40));
    // Only the alpha of the joined colour follows the opacity; red, green and blue stay.
    layer->setOpacity(0);
    EXPECT_EQ(layer->getColor4B(), Color4B(10, 20, 30, 0));
}

TEST_F(LayerColorTest, FillsTheWindowAndIsPositionedByItsCorner) {
    // The view must be set before the layer is created, since the size-less create takes its 300 ×
    // 200 from it.
    director().setOpenGLView(GLView::create({300, 200}));
    LayerColor* layer = LayerColor::create({0, 0, 0, 255});
    EXPECT_EQ(layer->getContentSize(), Size(300, 200));
    layer->setPosition({5, 5});
    // An offset by a centred anchor would give (-145, -95) here.
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(5, 5));
    LayerColor* small = LayerColor::create({0, 0, 0, 255}, {10, 20});
    EXPECT_EQ(small->getContentSize(), Size(10, 20));
}

TEST_F(LayerColorTest, SwitchesStartOffAndAreStoredState) {
    LayerColor* layer = LayerColor::create({0, 0, 0, 0});
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isAccelerometerEnabled());
    layer->setTouchEnabled(true);
    layer->setAccelerometerEnabled(true);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isAccelerometerEnabled());
    // Switching one off must leave the other on.
    layer->setTouchEnabled(false);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isAccelerometerEnabled());
}

} // namespace
