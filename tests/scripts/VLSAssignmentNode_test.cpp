// A computed number assigned to a variable may be written into the value object the variable
// holds. These cases pin where that must not happen: whoever else holds the old value, its
// members and the variable's observers see exactly what a fresh value would give them.

#include "tests/scripts/TreeTestSupport.h"
#include "vorlen/scripts/VLSBlockVariableNode.h"
#include "vorlen/scripts/VLSVariableBlock.h"
#include "vorlen/scripts/VLSVariableObserver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scripts_test {
namespace {

// Stores the printed text at the moment of each call. A kept pointer could show only the latest
// number, since a value object may be written into again.
class Recorder : public VLSVariableObserver {
public:
    void didChangeVariable(VLSObjectValue* value) override { seen.push_back(value->printed()); }
    std::vector<std::string> seen;
};

class VLSAssignmentNodeTest : public TreeTest {
protected:
    // Returns a bare pointer, which takes no reference, so looking at a slot does not itself turn
    // the value into a shared one.
    VLSObjectValue* slot(const std::string& name) {
        return manager->getInstance()->getLocals().getValueForName(name);
    }
    // x = x + 1, evaluated once per call.
    int increment(const std::string& name) {
        // Code 0 adds. Each call builds a new assignment, so a test that wants the same nodes to
        // run repeatedly keeps the returned id.
        return assign(var(name), op(0, var(name), number(1)));
    }
};

TEST_F(VLSAssignmentNodeTest, ComputedNumberKeepsTheVariablesOwnValueObject) {
    run(assign(var("x"), op(0, number(1), number(1))));
    const int step = increment("x");
    run(step);
    // Taken after the first step, when x is 3. The two runs that follow must reach 5 through this
    // same object.
    VLSObjectValue* before = slot("x");
    run(step);
    run(step);
    EXPECT_EQ(global("x"), "Number:5");
    EXPECT_EQ(slot("x"), before) << "held by the variable alone: changed in place";
}

TEST_F(VLSAssignmentNodeTest, ValueSharedWithAnotherVariableStaysAsItWas) {
    run(assign(var("x"), op(0, number(2), number(3))));
    run(assign(var("y"), var("x")));
    ASSERT_EQ(slot("x"), slot("y")) << "y = x shares the value";
    run(increment("x"));
    EXPECT_EQ(global("x"), "Number:6");
    EXPECT_EQ(global("y"), "Number:5");
}

TEST_F(VLSAssignmentNodeTest, ValueHeldOutsideTheBlockStaysAsItWas) {
    run(assign(var("x"), op(0, number(2), number(3))));
    // This reference is the second holder. No other variable knows the value, so the assignment
    // has to notice a holder outside the block.
    VLSValueRef held(slot("x"));
    run(increment("x"));
    EXPECT_EQ(describe(held), "Number:5");
    EXPECT_EQ(global("x"), "Number:6");
}

TEST_F(VLSAssignmentNodeTest, ConstantAssignedStaysTheConstant) {
    // The same id is assigned and later evaluated again, so a write into the constant's object
    // would make it read 8.
    const int seven = number(7);
    run(assign(var("x"), seven));
    run(increment("x"));
    EXPECT_EQ(global("x"), "Number:8");
    EXPECT_EQ(run(seven), "Number:7") << "the constant's value object was not written into";
}

TEST_F(VLSAssignmentNodeTest, NumberWithMembersIsReplacedByAFreshOne) {
    // Computing 1 + 0 gives x a value of its own, so the member added next is the reason it may
    // not be reused.
    run(assign(var("x"), op(0, number(1), number(0))));
    run(assign(member(var("x"), "tag"), text("old")));
    ASSERT_EQ(run(member(var("x"), "tag")), "String:old");
    run(increment("x"));
    EXPECT_EQ(global("x"), "Number:2");
    EXPECT_EQ(run(member(var("x"), "tag")), "Undefined:undefined")
        << "a new value has no members, as before computed numbers stayed unboxed";
}

TEST_F(VLSAssignmentNodeTest, ObserversAreToldOfEveryComputedWrite) {
    run(assign(var("x"), op(0, number(0), number(0))));
    Recorder recorder;
    auto* x = dynamic_cast<VLSBlockVariableNode*>(nodeAt(var("x")));
    ASSERT_NE(x, nullptr);
    x->addObserver(&recorder);
    const int step = increment("x");
    // From 0 the runs give 1, 2 and 3. Three equal entries would mean the texts were read too
    // late.
    for (int i = 0; i < 3; ++i)
        run(step);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"1", "2", "3"}));
    // The recorder lives on this function's stack and the manager outlives it, so the observer
    // must be taken off before the test returns.
    x->removeObserver(&recorder);
}

TEST_F(VLSAssignmentNodeTest, ResultOfAComputedAssignmentIsItsNumber) {
    // The inner assignment stores 1 * 10 = 10 and passes it on, so y gets 10 + 1 = 11.
    run(assign(var("x"), number(1)));
    // y = (x = x * 10) + 1
    EXPECT_EQ(
        run(assign(var("y"), op(0, assign(var("x"), op(2, var("x"), number(10))), number(1)))),
        "Number:11");
    EXPECT_EQ(global("x"), "Number:10");
    EXPECT_EQ(run(assign(var("t"), op(10, number(1), number(2)))), "Boolean:true")
        << "a comparison stores a boolean";
    EXPECT_EQ(global("t"), "Boolean:true");
}

TEST_F(VLSAssignmentNodeTest, AfterAResetTheVariableIsLookedUpAgain) {
    run(assign(var("x"), op(0, number(1), number(1))));
    const int step = increment("x");
    // Running the step before the reset lets its nodes find x once. Otherwise no remembered slot
    // could be out of date afterwards.
    run(step);
    manager->getInstance()->getLocals().removeAllValues();
    run(assign(var("other"), number(5)));
    run(step);
    EXPECT_EQ(global("x"), "Number:1") << "null + 1 after the reset";
    EXPECT_EQ(global("other"), "Number:5") << "the old slot index now names another variable";
}

} // namespace
} // namespace scripts_test
