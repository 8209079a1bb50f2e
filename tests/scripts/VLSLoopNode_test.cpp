/*
 * Builds small statement trees, evaluates them, and reads global script variables to see which
 * statements ran and how often. Children are made before their parents and joined by id, so a
 * break is created with a placeholder target and aimed once its loop or switch exists. The rounds
 * limit is observed through the shared log.
 */
#include "tests/scripts/TreeTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/scripts/VLSBreakNode.h"

#include <gtest/gtest.h>

namespace scripts_test {
namespace {

class VLSLoopNodeTest : public TreeTest {
protected:
    // Points a break at the loop or switch that is made after it.
    void aim(int breakId, int targetId) {
        // A break stores its target as one less than the id used by these tests, so a loop with id
        // 7 is stored as 6.
        static_cast<VLSBreakNode*>(nodeAt(breakId))
            ->setTargetId(static_cast<std::uint32_t>(targetId - 1));
    }
};

// Rounds with i from 0 to 4 add to count, which gives 5. The break leaves the body at i = 5, but
// the update still runs, so i ends at 6.
TEST_F(VLSLoopNodeTest, ForLoopThatBreaksAtFiveRunsTheUpdateOnceMore) {
    // for (i = 0; i < 10; i = i + 1) { if (i == 5) break; count = count + 1; }
    run(assign(var("i"), number(0)));
    run(assign(var("count"), number(0)));
    const int condition = op(10, var("i"), number(10));
    const int breakId = brk(0);
    const int check = node(4014, {op(19, var("i"), number(5)), breakId});
    const int count = assign(var("count"), op(0, var("count"), number(1)));
    const int update = assign(var("i"), op(0, var("i"), number(1)));
    const int body = block({check, count});
    const int loopId = loop(condition, body, update);
    aim(breakId, loopId);
    VLSCommitResult result = nodeAt(loopId)->evaluate();
    EXPECT_EQ(result.code, VLSCommitResult::kNormal) << "a break of this loop ends it normally";
    EXPECT_EQ(global("i"), "Number:6");
    EXPECT_EQ(global("count"), "Number:5");
}

TEST_F(VLSLoopNodeTest, ContinueSkipsTheRestOfTheRound) {
    // for (i = 0; i < 4; i = i + 1) { if (i % 2) continue; even = even + 1; }
    run(assign(var("i"), number(0)));
    run(assign(var("even"), number(0)));
    // Rounds 1 and 3 continue, so only 0 and 2 are counted. The update must still run after a
    // continue, or i would stay at 1 and the condition would never turn false.
    const int body = block({node(4014, {op(4, var("i"), number(2)), node(4011, {})}),
                            assign(var("even"), op(0, var("even"), number(1)))});
    run(loop(op(10, var("i"), number(4)), body, assign(var("i"), op(0, var("i"), number(1)))));
    EXPECT_EQ(global("even"), "Number:2");
}

TEST_F(VLSLoopNodeTest, DoWhileRunsTheBodyFirstAndNeverTheUpdate) {
    run(assign(var("n"), number(10)));
    run(assign(var("u"), number(0)));
    // The final argument asks for a do-while. The false condition still allows one round, 10 + 1 =
    // 11, and the supplied update is ignored, so u keeps 0.
    run(loop(truth(false), assign(var("n"), op(0, var("n"), number(1))),
             assign(var("u"), number(1)), true));
    EXPECT_EQ(global("n"), "Number:11");
    EXPECT_EQ(global("u"), "Number:0");
}

TEST_F(VLSLoopNodeTest, BreakOfAnOuterLoopPassesThroughTheInnerOne) {
    const int breakId = brk(0);
    const int inner = loop(truth(true), breakId);
    const int outer = loop(truth(true), block({inner, assign(var("after"), number(1))}));
    // The break sits in the inner loop but names the outer one. The inner loop must end and hand
    // the break on, and only the outer loop may turn it into a normal result.
    aim(breakId, outer);
    VLSCommitResult result = nodeAt(outer)->evaluate();
    EXPECT_EQ(result.code, VLSCommitResult::kNormal);
    EXPECT_EQ(global("after"), "Null:null") << "the statement after the inner loop never ran";
}

TEST_F(VLSLoopNodeTest, LoopThatNeverEndsStopsAtTheRoundsLimitWithOneLogLine) {
    run(loop(truth(true), node(4001, {})));
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_NE(engine::Log::lines().front().find("rounds"), std::string::npos);
}

TEST_F(VLSLoopNodeTest, ALoopOfExactlyTheMostRoundsEndsByItselfAndOneRoundMoreIsStopped) {
    // for (i = 0; i < n; i = i + 1) {}
    const auto most = static_cast<double>(kVLSScriptLoopRoundsMax);
    // With n = most the condition turns false right at the limit and nothing is logged. With one
    // more, the loop is cut off after the same number of rounds, so i equals most in both passes.
    for (const double n : {most, most + 1}) {
        SCOPED_TRACE(testing::Message() << n << " rounds");
        engine::Log::clear();
        run(assign(var("i"), number(0)));
        run(loop(op(10, var("i"), number(n)), node(4001, {}),
                 assign(var("i"), op(0, var("i"), number(1)))));
        EXPECT_EQ(engine::Log::lines().size(), n > most ? 1u : 0u);
        EXPECT_EQ(run(op(19, var("i"), number(most))), "Boolean:true");
    }
}

// The children are the subject, then pairs of case value and body, and a last unpaired child as
// the default body. Matching 2 skips the first body and runs all that follow, since none of them
// breaks.
TEST_F(VLSLoopNodeTest, SwitchFallsThroughIntoTheDefaultBody) {
    // switch (2) { case 1: a = 1; case 2: b = 1; case 3: c = 1; default: d = 1; }
    run(node(4015, {number(2), number(1), assign(var("a"), number(1)), number(2),
                    assign(var("b"), number(1)), number(3), assign(var("c"), number(1)),
                    assign(var("d"), number(1))}));
    EXPECT_EQ(global("a"), "Null:null");
    EXPECT_EQ(global("b"), "Number:1");
    EXPECT_EQ(global("c"), "Number:1");
    EXPECT_EQ(global("d"), "Number:1");
}

TEST_F(VLSLoopNodeTest, SwitchBreaksEndItNormallyEvenInTheDefaultBody) {
    const int caseBreak = brk(0);
    const int caseBody = block({assign(var("e"), number(1)), caseBreak});
    const int defaultBody = brk(0);
    const int switchId = node(4015, {text("x"), number(9), caseBody, defaultBody});
    aim(caseBreak, switchId);
    aim(defaultBody, switchId);
    VLSCommitResult result = nodeAt(switchId)->evaluate();
    EXPECT_EQ(result.code, VLSCommitResult::kNormal) << "no case matched; the default broke";
    EXPECT_EQ(global("e"), "Null:null");
    // A matching case compares loosely: "1" == 1.
    run(node(4015, {text("1"), number(1), assign(var("loose"), number(1))}));
    EXPECT_EQ(global("loose"), "Number:1");
}

} // namespace
} // namespace scripts_test
