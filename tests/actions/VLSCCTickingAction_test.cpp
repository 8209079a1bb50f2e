// The ticking action hands its handler the running time since the previous tick: every frame the
// frame time, 0 at a start, and endTick when a run ends (every period when repeated for ever).

#include "engine/actions/RepeatForever.h"
#include "tests/engine/ActionTestSupport.h"
#include "vorlen/actions/VLSCCTickingAction.h"
#include "vorlen/graphics/VLSTickHandler.h"

#include <string>
#include <vector>

namespace {

using namespace action_test;
using vorlen::VLSCCTickingAction;

// Records "t<dt>" for each tick and "end" for each endTick, with the action each came from.
class RecordingHandler : public vorlen::VLSTickHandler {
public:
    std::vector<float> ticks;
    std::vector<std::string> log;
    std::vector<vorlen::engine::Action*> from;
    double total = 0.0;
    void updateTick(float dt, vorlen::engine::Action* action) override {
        ticks.push_back(dt);
        log.push_back(dt == 0.0f ? "t0" : (dt == kDt ? "tdt" : "t?"));
        from.push_back(action);
        total += dt;
    }
    void endTick(vorlen::engine::Action* action) override {
        log.push_back("end");
        from.push_back(action);
    }
    void clear() {
        ticks.clear();
        log.clear();
        from.clear();
    }
};

class TickingAction : public ActionTest {};

TEST_F(TickingAction, TicksTheFrameTimeEveryFrameAndZeroAtTheStart) {
    RecordingHandler handler;
    NodeHolder n(new RecordingNode());
    VLSCCTickingAction* ticking = keep(VLSCCTickingAction::actionWithHandler(&handler, 1.0f));
    ASSERT_NE(ticking, nullptr);
    n.node->runAction(ticking);
    EXPECT_EQ(handler.log, (std::vector<std::string>{"t0"}));
    frames(1); // the runner's first step counts 0 s
    handler.clear();
    frames(10);
    EXPECT_EQ(handler.log, std::vector<std::string>(10, "tdt"));
    for (vorlen::engine::Action* a : handler.from)
        EXPECT_EQ(a, ticking);
}

TEST_F(TickingAction, PausedTicksNothingAndResumesWithTheFrameTimeNotThePausedTime) {
    RecordingHandler handler;
    NodeHolder n(new RecordingNode());
    VLSCCTickingAction* ticking = keep(VLSCCTickingAction::actionWithHandler(&handler, 1.0f));
    n.node->runAction(ticking);
    frames(5);
    ticking->pause();
    handler.clear();
    frames(20);
    EXPECT_TRUE(handler.log.empty());
    ticking->resume();
    frames(1);
    EXPECT_EQ(handler.log, (std::vector<std::string>{"tdt"}));
}

TEST_F(TickingAction, StopTellsTheHandlerEndTick) {
    RecordingHandler handler;
    NodeHolder n(new RecordingNode());
    VLSCCTickingAction* ticking = keep(VLSCCTickingAction::actionWithHandler(&handler, 1.0f));
    n.node->runAction(ticking);
    frames(3);
    handler.clear();
    n.node->stopAction(ticking);
    EXPECT_EQ(handler.log, (std::vector<std::string>{"end"}));
    EXPECT_EQ(handler.from.back(), ticking);
}

TEST_F(TickingAction, RepeatedForEverTicksEveryFrameAndEndsEvery512Seconds) {
    RecordingHandler handler;
    NodeHolder n(new RecordingNode());
    n.node->runAction(
        RepeatForever::create(VLSCCTickingAction::actionWithHandler(&handler, 512.0f)));
    const int framesPerPeriod = 512 * 64;
    frames(1 + 2 * framesPerPeriod + 3);

    int ends = 0;
    int unexpected = 0;
    for (const std::string& entry : handler.log) {
        ends += entry == "end" ? 1 : 0;
        unexpected += entry == "t?" ? 1 : 0;
    }
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(unexpected, 0);
    // The time handed out is the running time, to the frame.
    EXPECT_DOUBLE_EQ(handler.total, (2.0 * framesPerPeriod + 3) * kDt);
    // At each boundary: the last frame's tick, the end of the run, the new run's tick of 0.
    std::size_t firstEnd = 0;
    while (handler.log[firstEnd] != "end")
        ++firstEnd;
    ASSERT_GE(firstEnd, 1u);
    EXPECT_EQ(handler.log[firstEnd - 1], "tdt");
    ASSERT_LT(firstEnd + 1, handler.log.size());
    EXPECT_EQ(handler.log[firstEnd + 1], "t0");
}

TEST_F(TickingAction, NoHandlerGivesNone) {
    EXPECT_EQ(VLSCCTickingAction::actionWithHandler(nullptr, 1.0f), nullptr);
}

} // namespace
