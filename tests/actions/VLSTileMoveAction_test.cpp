// Tile moves: whole units with the fraction carried, wrapping in each direction, the default
// target, and an engine action that runs past its ticking period until it is interrupted.

#include "tests/actions/TransformTestSupport.h"
#include "vorlen/actions/VLSTileMoveAction.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSResourceArray.h"

namespace {

using namespace transform_test;

// Tests tile moves on one child of the target graphic in two ways. Where single steps matter,
// updateTick is called directly with a chosen time, so no engine frame takes part and the sums are
// exact to follow. Where running, pausing and interrupting matter, the action is triggered and
// frames are advanced, the first of them counting 0 s.
class TileMoveTest : public TransformTest {
protected:
    static constexpr std::uint32_t kChild = 2;

    void SetUp() override {
        TransformTest::SetUp();
        m_child = place(new VLSGraphic(nullptr), kChild, dict({{100, str("child")}}));
        // The move shifts the children of its target and not the target itself, so the child has
        // to be listed there by its id.
        m_target->getChildren()->pushBack(kChild);
    }

    // The rect is written as x, y, width, height. Every call places its action at id 5, and a new
    // action starts with no carried fraction.
    VLSTileMoveAction* tileMove(int direction, const char* rect, float speed = 20.0f) {
        return make<VLSTileMoveAction>(
            5, 2006, dict({{301, num(direction)}, {302, real(speed)}, {303, str(rect)}}));
    }
    engine::Node* child() { return m_child->getNode(); }

    VLSGraphic* m_child = nullptr;
};

TEST_F(TileMoveTest, FractionsOfAUnitAreCarriedToTheNextTick) {
    // The rect is far wider than the distance moved, so no wrap disturbs the sums.
    VLSTileMoveAction* move = tileMove(VLSTileMoveAction::kDirectionLeft, "-1000,0,2000,50");
    child()->setPosition({10.0f, 0.0f});
    for (int tick = 1; tick <= 3; ++tick) {
        // 20 units per second · 0.016 s = 0.32 a tick: 0.32, 0.64 and 0.96 are all short of a
        // whole unit, so the child stays put. The fourth tick makes 1.28, which moves it by 1 and
        // carries 0.28 on.
        move->updateTick(0.016f, nullptr);
        EXPECT_FLOAT_EQ(child()->getPositionX(), 10.0f) << "tick " << tick;
    }
    EXPECT_NEAR(move->getCarry(), 0.96f, 1e-5);
    move->updateTick(0.016f, nullptr);
    EXPECT_FLOAT_EQ(child()->getPositionX(), 9.0f);
    EXPECT_NEAR(move->getCarry(), 0.28f, 1e-5);
}

TEST_F(TileMoveTest, AChildLeavingTheRectJumpsBackByItsSize) {
    struct Case {
        int direction;
        engine::Vec2 from;
        engine::Vec2 to;
    };
    // Rect (0, 0, 100, 50); one unit per tick.
    const Case cases[] = {
        {VLSTileMoveAction::kDirectionLeft, {0, 10}, {99, 10}},
        {VLSTileMoveAction::kDirectionLeft, {1, 10}, {0, 10}},
        {VLSTileMoveAction::kDirectionRight, {100, 10}, {1, 10}},
        {VLSTileMoveAction::kDirectionRight, {99, 10}, {100, 10}},
        {VLSTileMoveAction::kDirectionUp, {10, 50}, {10, 1}},
        {VLSTileMoveAction::kDirectionDown, {10, 0}, {10, 49}},
        {7, {10, 10}, {10, 10}}, // not a direction: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction) + " from " +
                     std::to_string(c.from.x) + "," + std::to_string(c.from.y));
        VLSTileMoveAction* move = tileMove(c.direction, "0,0,100,50", 1.0f);
        child()->setPosition(c.from);
        move->updateTick(1.0f, nullptr);
        EXPECT_FLOAT_EQ(child()->getPositionX(), c.to.x);
        EXPECT_FLOAT_EQ(child()->getPositionY(), c.to.y);
    }
}

TEST_F(TileMoveTest, ReadsItsCodesAndTargetsTheContainerSymbolByDefault) {
    // An empty dictionary shows the values used when nothing is given, including the container
    // symbol as target.
    auto* plain = place(new VLSTileMoveAction(nullptr), 6, dict({}));
    EXPECT_EQ(plain->getTargetGraphic(), m_symbol);
    EXPECT_EQ(plain->getDirection(), VLSTileMoveAction::kDirectionLeft);
    EXPECT_FLOAT_EQ(plain->getSpeed(), 20.0f);
    EXPECT_EQ(plain->getActionType(), VLSAction::kActionTypeGeneral);
    VLSTileMoveAction* move = tileMove(VLSTileMoveAction::kDirectionUp, "1,2,3,4", 8.0f);
    EXPECT_EQ(move->getTargetGraphic(), m_target);
    EXPECT_EQ(move->getDirection(), VLSTileMoveAction::kDirectionUp);
    EXPECT_FLOAT_EQ(move->getSpeed(), 8.0f);
    EXPECT_FLOAT_EQ(move->getTileRect().size.height, 4.0f);
}

// 64 units per second at 1/64 s frames: one unit per frame, for longer than a ticking period.
TEST_F(TileMoveTest, RunsOnPastItsTickingPeriodUntilInterrupted) {
    VLSTileMoveAction* move = tileMove(VLSTileMoveAction::kDirectionRight, "0,0,100000,50", 64.0f);
    child()->setPosition({0.0f, 0.0f});
    move->trigger();
    frames(1);
    seconds(kVLSTileMoveTickDuration + 1.0f);
    EXPECT_TRUE(move->isRunning());
    const float x = child()->getPositionX();
    // The margin of 2 units is two frames of movement; the check after the next frame is exact
    // again.
    EXPECT_NEAR(x, 64.0f * (kVLSTileMoveTickDuration + 1.0f), 2.0f);
    frames(1);
    EXPECT_FLOAT_EQ(child()->getPositionX(), x + 1.0f);
    move->interrupt();
    EXPECT_FALSE(move->isRunning());
    // After the interrupt no frame may move the child any further.
    frames(3);
    EXPECT_FLOAT_EQ(child()->getPositionX(), x + 1.0f);
}

// The endless repeat is no pausable engine action: the tile move holds its children itself.
TEST_F(TileMoveTest, APausedTileMoveHoldsItsChildrenUntilResumed) {
    VLSTileMoveAction* move = tileMove(VLSTileMoveAction::kDirectionRight, "0,0,100000,50", 64.0f);
    child()->setPosition({0.0f, 0.0f});
    move->trigger();
    // One frame of 0 s and ten of one unit each.
    frames(11);
    EXPECT_FLOAT_EQ(child()->getPositionX(), 10.0f);
    move->pause();
    frames(20);
    EXPECT_FLOAT_EQ(child()->getPositionX(), 10.0f);
    move->resume();
    // Five frames give five units at once: resuming costs no extra frame of 0 s, and the 20 held
    // frames are not made up for.
    frames(5);
    EXPECT_FLOAT_EQ(child()->getPositionX(), 15.0f);
    // A new start begins unpaused.
    move->pause();
    move->interrupt();
    move->trigger();
    // A fresh start has its frame of 0 s again, so three frames add 2 units to 15. A pause left
    // over from before would keep the child at 15.
    frames(3);
    EXPECT_FLOAT_EQ(child()->getPositionX(), 17.0f);
}

} // namespace
