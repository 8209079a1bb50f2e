/*
 * Evaluates trees of expression and statement nodes and compares the kind and text of the result,
 * along with the variables and log lines left behind. Nodes refer to their children by id, which
 * lets the tests build a missing child or a node that contains itself. Variables live in the
 * locals of the manager's instance and carry over from one run to the next within a test.
 */
#include "tests/scripts/TreeTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSClassFactory.h"

#include <gtest/gtest.h>

namespace scripts_test {
namespace {

using VLSNodeTest = TreeTest;

TEST_F(VLSNodeTest, EveryNodeCodeMakesItsClass) {
    for (std::uint32_t code = 4001; code <= 4021; ++code) {
        VLSResource* resource = VLSClassFactory::allocForClassCode(code);
        ASSERT_NE(resource, nullptr) << code;
        EXPECT_EQ(resource->getClassName(), VLSClassFactory::classNameForClassCode(code));
        EXPECT_NE(dynamic_cast<VLSNode*>(resource), nullptr) << code;
        // The factory hands over a reference with the new resource, so the loop has to give it
        // back.
        resource->release();
    }
}

TEST_F(VLSNodeTest, PlainNodeAndEmptyBlockGiveUndefined) {
    EXPECT_EQ(run(node(4001, {})), "Undefined:undefined");
    EXPECT_EQ(run(block({})), "Undefined:undefined");
}

TEST_F(VLSNodeTest, ChildThatNamesNothingGivesUndefinedAndOneLogLine) {
    // No node has the id 999, so the right operand is undefined, which counts as 0 in the sum. The
    // tree runs twice but the missing child is logged once.
    const int sum = op(0, number(1), 999);
    EXPECT_EQ(run(sum), "Number:1") << "1 + undefined";
    EXPECT_EQ(run(sum), "Number:1");
    EXPECT_EQ(engine::Log::lines().size(), 1u);
}

TEST_F(VLSNodeTest, NodeThatIsItsOwnChildStopsAtTheDepthLimit) {
    // The id is asked for before the node exists so that the node can name itself as both
    // children. The assertion confirms that it really got that id; otherwise the tree would not be
    // recursive.
    const int self = nextId();
    ASSERT_EQ(op(0, self, self), self);
    EXPECT_EQ(run(self), "Number:0") << "undefined at the limit, added up on the way back";
    EXPECT_EQ(engine::Log::lines().size(), 1u) << "one line, however deep it went";
    // Reaching the limit must not leave any depth behind, or this second run would stop too early
    // and give undefined instead of a sum.
    EXPECT_EQ(run(self), "Number:0") << "and the next evaluation works the same";
}

TEST_F(VLSNodeTest, UnknownOperatorAndConstantWithoutClassGiveUndefined) {
    EXPECT_EQ(run(op(5, number(1), number(2))), "Undefined:undefined");
    EXPECT_EQ(run(unary(99, number(1))), "Undefined:undefined");
    EXPECT_EQ(run(node(4005, {})), "Undefined:undefined");
    EXPECT_EQ(engine::Log::lines().size(), 3u);
}

TEST_F(VLSNodeTest, UnknownNodeCodeMakesNoNode) {
    // Key 1 carries the class code, and 4022 is one past the last code that the factory test above
    // accepts.
    EXPECT_EQ(manager->newResourceWithProperties(test::dict({{1, test::num(4022)}}), nullptr, true),
              nullptr);
}

TEST_F(VLSNodeTest, OperatorsEvaluateLeftFirstAndBothSidesAlways) {
    // (a = 1) || (b = 2): both assignments happen although the left decides.
    const int orNode = op(15, assign(var("a"), number(1)), assign(var("b"), number(2)));
    EXPECT_EQ(run(orNode), "Number:1");
    EXPECT_EQ(global("b"), "Number:2");
    // (c = 0) && (d = 5)
    EXPECT_EQ(run(op(16, assign(var("c"), number(0)), assign(var("d"), number(5)))), "Number:0");
    EXPECT_EQ(global("d"), "Number:5");
    // x = 1, then (x = x * 10) - (x = x + 1): the left side sees 1, the right 10.
    run(assign(var("x"), number(1)));
    // The left assignment yields 10 and the right one 10 + 1 = 11, so the result is 10 - 11 = -1.
    // The left result has to survive the second write to x: reading x again would give 11 - 11 =
    // 0.
    const int mixed = op(1, assign(var("x"), op(2, var("x"), number(10))),
                         assign(var("x"), op(0, var("x"), number(1))));
    EXPECT_EQ(run(mixed), "Number:-1");
    EXPECT_EQ(global("x"), "Number:11");
}

TEST_F(VLSNodeTest, UndeclaredVariableReadsNullThenTheWrittenValue) {
    // One read node is used before and after the variable is created, so it must not keep the
    // result of its first, failed lookup.
    const int read = var("fresh");
    EXPECT_EQ(run(read), "Null:null");
    run(assign(var("fresh"), text("now")));
    EXPECT_EQ(run(read), "String:now") << "the read node looked the name up again";
}

TEST_F(VLSNodeTest, IncrementAndDecrementWriteBack) {
    run(assign(var("s"), text("5")));
    EXPECT_EQ(run(unary(24, var("s"))), "String:51") << "string + concatenates";
    EXPECT_EQ(global("s"), "String:51");
    run(assign(var("t"), text("5")));
    // Minus has no text form, so the string becomes the number 5 and 4 is written back. The
    // variable changes from a string to a number.
    EXPECT_EQ(run(unary(25, var("t"))), "Number:4");
    EXPECT_EQ(global("t"), "Number:4");
    // Negating a string gives true even when the string is not empty; it is not the opposite of
    // its truth value.
    EXPECT_EQ(run(unary(11, text("abc"))), "Boolean:true");
    EXPECT_EQ(run(unary(1, number(3))), "Number:-3");
    EXPECT_EQ(run(unary(5, number(5))), "Number:-6");
}

TEST_F(VLSNodeTest, SequenceWithTrailingEffectYieldsTheValueBeforeTheLast) {
    const int a = assign(var("p"), number(1));
    const int b = assign(var("q"), number(2));
    // Property 301 makes the sequence return the value before the last one. Both children still
    // run, which is why q is 2 although the result is 1. The plain block below returns its last
    // value.
    EXPECT_EQ(run(node(4004, {a, b}, {{301, test::boolean(true)}})), "Number:1");
    EXPECT_EQ(global("q"), "Number:2");
    EXPECT_EQ(run(block({a, b})), "Number:2");
}

TEST_F(VLSNodeTest, IfElseTakesTheTruthOfItsCondition) {
    EXPECT_EQ(run(node(4014, {truth(true), text("yes"), text("no")})), "String:yes");
    EXPECT_EQ(run(node(4014, {text(""), text("yes"), text("no")})), "String:no");
    EXPECT_EQ(run(node(4014, {number(0), text("yes")})), "Undefined:undefined");
}

TEST_F(VLSNodeTest, InitializersBuildArraysAndObjects) {
    const int array = node(4018, {number(1), text("two")});
    run(assign(var("arr"), array));
    EXPECT_EQ(run(member(var("arr"), "1")), "String:two");
    // Children alternate between key and value. The number key 7 is turned into the text "7",
    // which is the name the later lookup uses.
    const int object = node(4019, {text("k"), number(3), number(7), text("seven")});
    run(assign(var("obj"), object));
    EXPECT_EQ(run(member(var("obj"), "k")), "Number:3");
    EXPECT_EQ(run(member(var("obj"), "7")), "String:seven") << "a number key names by its text";
    EXPECT_EQ(run(member(var("obj"), "none")), "Undefined:undefined");
    run(assign(member(var("obj"), "k"), text("changed")));
    EXPECT_EQ(run(member(var("obj"), "k")), "String:changed");
}

TEST_F(VLSNodeTest, StringBuiltInALoopStopsAtTheLengthLimit) {
    // s = "xxxxxxxx"; for (n = 0; n < 40; n = n + 1) s = s + s;  -- 8 TB if nothing stopped it.
    run(assign(var("s"), text("xxxxxxxx")));
    const int doubling = assign(var("s"), op(0, var("s"), var("s")));
    const int bounded = loop(op(10, var("n"), number(40)),
                             block({doubling, assign(var("n"), op(0, var("n"), number(1)))}));
    run(assign(var("n"), number(0)));
    run(bounded);
    // The value is fetched directly because the test needs the length of its text. Doubling 8
    // characters 40 times would give 8 * 2^40, so the result must stay at the limit however many
    // rounds follow.
    VLSObjectValue* s = manager->getInstance()->getLocals().getValueForName("s");
    EXPECT_EQ(s->printed().size(), kVLSScriptStringMax);
    bool logged = false;
    for (const std::string& line : engine::Log::lines())
        logged = logged || line.find("longest") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
} // namespace scripts_test
