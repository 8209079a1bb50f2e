#include "engine/scene/GLView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/engine/SceneTestSupport.h"

namespace {

using namespace scene_test;

class LayerColorTest : public EngineTest {};

TEST_F(LayerColorTest, ColourSplitsIntoNodeColourAndOpacity) {
    LayerColor* layer = LayerColor::create({10, 20, 30, 40});
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(layer->getColor4B(), Color4B(10, 20, 30, 40));
    layer->setOpacity(0);
    EXPECT_EQ(layer->getColor4B(), Color4B(10, 20, 30, 0));
}

TEST_F(LayerColorTest, FillsTheWindowAndIsPositionedByItsCorner) {
    director().setOpenGLView(GLView::create({300, 200}));
    LayerColor* layer = LayerColor::create({0, 0, 0, 255});
    EXPECT_EQ(layer->getContentSize(), Size(300, 200));
    layer->setPosition({5, 5});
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
    layer->setTouchEnabled(false);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isAccelerometerEnabled());
}

} // namespace

namespace {

using namespace scene_test;

struct SampleLayer : LayerColor {
    std::vector<double> xs;
    void didAccelerate(const Acceleration& a) override { xs.push_back(a.x); }
};

class LayerAccelerometer : public EngineTest {
protected:
    SampleLayer* layerOnStage() {
        Scene* scene = Scene::create();
        auto* layer = new SampleLayer();
        layer->init();
        scene->addChild(layer);
        layer->release();
        director().runWithScene(scene);
        frames(1);
        return layer;
    }
    void sample(double x) {
        director().queueAcceleration({x, 0.0, 0.0, 0.0});
        frames(1);
    }
};

TEST_F(LayerAccelerometer, SamplesReachAnOnStageLayerOnlyWhileItsSwitchIsOn) {
    SampleLayer* layer = layerOnStage();
    sample(1.0);
    layer->setAccelerometerEnabled(true);
    sample(2.0);
    layer->setAccelerometerEnabled(false);
    sample(3.0);
    EXPECT_EQ(layer->xs, (std::vector<double>{2.0}));
}

TEST_F(LayerAccelerometer, SwitchedOnLayerRegistersWhenItEntersAndLeavesWithItsScene) {
    Scene* scene = Scene::create();
    auto* layer = new SampleLayer();
    layer->init();
    layer->setAccelerometerEnabled(true);
    layer->retain(); // looked at after its scene is gone
    scene->addChild(layer);
    layer->release();
    director().runWithScene(scene);
    sample(1.0); // delivered before the scene comes on stage in this frame
    sample(2.0);
    director().replaceScene(Scene::create());
    sample(3.0); // delivered before this frame's scene change
    sample(4.0);
    EXPECT_EQ(layer->xs, (std::vector<double>{2.0, 3.0}));
    EXPECT_FALSE(director().getAccelerometer().hasDelegate(layer));
    layer->release();
}

TEST_F(LayerAccelerometer, EndingTheDirectorUnregistersDelegates) {
    SampleLayer* layer = layerOnStage();
    layer->setAccelerometerEnabled(true);
    EXPECT_EQ(director().getAccelerometer().getDelegateCount(), 1u);
    director().end();
    EXPECT_EQ(director().getAccelerometer().getDelegateCount(), 0u);
}

} // namespace
