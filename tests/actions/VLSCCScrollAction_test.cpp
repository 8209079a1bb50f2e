// The fling of a scrolled node: each axis slows down by the deceleration, an axis outside its
// bounds slows down harder and goes back to the nearest bound at the back speed, and the fling
// ends (and says so) once both axes are done. Pausing holds it.

#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCScrollAction.h"

#include <cmath>

namespace {

using namespace action_test;
using vorlen::VLSCCScrollAction;

class ScrollActionTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        node = keep(Node::create());
    }
    // Runs frames until the action is done, at most ten seconds; the frames it took.
    int runToEnd(VLSCCScrollAction* action) {
        node->runAction(action);
        for (int i = 1; i <= 640; ++i) {
            frames(1);
            if (!action->isScheduledOnRunner())
                return i;
        }
        return -1;
    }
    Node* node = nullptr;
};

TEST_F(ScrollActionTest, AFlingInsideTheBoundsTravelsAboutVSquaredOverTwoAAndEnds) {
    int finished = 0;
    VLSCCScrollAction* fling =
        keep(VLSCCScrollAction::create({-1000, 0}, {-1000, -1000}, {0, 0}, 4000.0f, 400.0f));
    fling->setFinishCall([&] { ++finished; });
    const int taken = runToEnd(fling);
    // 1000 / 4000 = 0.25 s of slowing down: 16 frames, and one that finds the speed at 0.
    EXPECT_GE(taken, 16);
    EXPECT_LE(taken, 18);
    EXPECT_NEAR(node->getPositionX(), -125.0f, 10.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0.0f);
    EXPECT_EQ(finished, 1);
}

TEST_F(ScrollActionTest, AnAxisFlungPastItsBoundComesBackToItAtTheBackSpeed) {
    node->setPosition({-50, 0});
    VLSCCScrollAction* fling =
        keep(VLSCCScrollAction::create({0, 0}, {-100, -100}, {0, 0}, 4000.0f, 400.0f));
    // No speed but outside in x: straight back, 50 points at 400 points per second.
    node->setPosition({-150, -20});
    const int taken = runToEnd(fling);
    EXPECT_FLOAT_EQ(node->getPositionX(), -100.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), -20.0f);
    EXPECT_NEAR(taken, 8, 1); // 0.125 s

    VLSCCScrollAction* out =
        keep(VLSCCScrollAction::create({3000, 0}, {-100, -100}, {0, 0}, 4000.0f, 400.0f));
    node->setPosition({-10, 0});
    EXPECT_GT(runToEnd(out), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(ScrollActionTest, WithoutBackSpeedAnAxisOutsideEndsOnItsBoundAtOnce) {
    // A back speed of 0 would make the way back endless.
    VLSCCScrollAction* fling =
        keep(VLSCCScrollAction::create({500, 0}, {-100, -100}, {0, 0}, 4000.0f, 0.0f));
    node->setPosition({-5, 0});
    EXPECT_GT(runToEnd(fling), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(ScrollActionTest, PausedItHoldsStoppedItDoesNotSayItFinished) {
    int finished = 0;
    VLSCCScrollAction* fling =
        keep(VLSCCScrollAction::create({800, 0}, {-1000, -1000}, {1000, 0}, 4000.0f, 400.0f));
    fling->setFinishCall([&] { ++finished; });
    node->runAction(fling);
    frames(2);
    const float x = node->getPositionX();
    EXPECT_GT(x, 0.0f);
    fling->pause();
    frames(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    fling->resume();
    frames(1);
    EXPECT_GT(node->getPositionX(), x);
    node->stopAction(fling);
    EXPECT_EQ(finished, 0);
}

TEST_F(ScrollActionTest, SpeedsAndBoundsThatAreNotNumbersMoveNothingToNaN) {
    const float nan = std::nanf("");
    VLSCCScrollAction* fling =
        keep(VLSCCScrollAction::create({nan, 100}, {nan, -100}, {0, nan}, nan, nan));
    EXPECT_GT(runToEnd(fling), 0);
    EXPECT_TRUE(std::isfinite(node->getPositionX()));
    EXPECT_TRUE(std::isfinite(node->getPositionY()));
}

} // namespace
