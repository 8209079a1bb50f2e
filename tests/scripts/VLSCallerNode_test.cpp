/*
 * Builds small functions out of tree nodes, calls them through call nodes and compares the
 * described results with what the script in each comment would give. A function body is created
 * first, because arguments, locals and calls refer to its id, and gets its statements afterwards.
 * All nodes of a test live in one manager, which also holds the global variables and the script
 * stack. Several cases end by checking that the call depth is back at zero and only the global
 * frame remains, so that a later call starts clean.
 */
#include "engine/system/Random48.h"
#include "tests/scripts/TreeTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/scripts/VLSCallerNode.h"
#include "vorlen/scripts/VLSScriptStack.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace scripts_test {
namespace {

class VLSCallerNodeTest : public TreeTest {
protected:
    // Identifier 1 names the owning symbol's scope in a block variable (scope 1 in the file is
    // 0 after conversion), so no function body may take it: a plain node does.
    void SetUp() override {
        TreeTest::SetUp();
        node(4001, {});
    }
    // A function body made before its statements (they name it); give them afterwards.
    int body() { return node(4017, {}); }
    // Must run before the body is called, and takes the ids as the node builders return them.
    void statements(int bodyId, std::initializer_list<int> ids) {
        std::vector<std::uint32_t> children;
        // Child ids count from zero while the builders' ids count from one, so node 5 is stored as
        // 4.
        for (int id : ids)
            children.push_back(static_cast<std::uint32_t>(id - 1));
        nodeAt(bodyId)->setChildIds(children);
    }
};

TEST_F(VLSCallerNodeTest, RecursiveFibonacciUsesItsOwnArguments) {
    // fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
    const int fib = body();
    // The comparison guards the recursion: fib(1) returns 1 and fib(0) returns 0 without a further
    // call.
    const int base = node(4014, {op(10, argument(fib, 0), number(2)), ret(argument(fib, 0))});
    // Both calls use the same argument node, so after fib(n - 1) returns it must read this call's
    // n again for n - 2.
    const int recurse = ret(op(0, call({function(fib), op(1, argument(fib, 0), number(1))}),
                               call({function(fib), op(1, argument(fib, 0), number(2))})));
    statements(fib, {base, recurse});
    EXPECT_EQ(run(call({function(fib), number(15)})), "Number:610");
    EXPECT_EQ(VLSCallerNode::callDepth(), 0u);
    EXPECT_EQ(manager->getScriptStack().size(), 1u) << "only the global frame is left";
}

TEST_F(VLSCallerNodeTest, RecursiveCallKeepsItsOwnLocals) {
    // keep(n) { v = n; if (n > 0) keep(n - 1); return v; }  with v local to keep
    const int keep = body();
    // The inner calls set v to 2, 1 and 0 after the outer one set it to 3. With a shared v the
    // result would be 0.
    statements(keep, {assign(local("v", keep), argument(keep, 0)),
                      node(4014, {op(9, argument(keep, 0), number(0)),
                                  call({function(keep), op(1, argument(keep, 0), number(1))})}),
                      ret(local("v", keep))});
    EXPECT_EQ(run(call({function(keep), number(3)})), "Number:3");
    EXPECT_EQ(global("v"), "Null:null") << "the local never reached the globals";
    EXPECT_EQ(run(local("v", keep)), "Undefined:undefined") << "no call of keep is under way";
}

TEST_F(VLSCallerNodeTest, LocalsCreatedInAnotherOrderReadTheirOwnValues) {
    // pick(flag) { if (flag) a = 1; b = 2; a = a + 10; return b * 100 + a; }: the first call
    // creates b before a, the second a before b, so a read node finds them at other slots.
    const int pick = body();
    statements(pick, {node(4014, {argument(pick, 0), assign(local("a", pick), number(1))}),
                      assign(local("b", pick), number(2)),
                      assign(local("a", pick), op(0, local("a", pick), number(10))),
                      ret(op(0, op(2, local("b", pick), number(100)), local("a", pick)))});
    // Here a starts as null, so 2 * 100 + (0 + 10) = 210. With the flag set a starts at 1, which
    // gives 211.
    const int withoutA = call({function(pick), number(0)});
    const int withA = call({function(pick), number(1)});
    EXPECT_EQ(run(withoutA), "Number:210") << "null + 10";
    EXPECT_EQ(run(withA), "Number:211");
    // Going back to the first order shows that what the nodes learned from the second call does
    // not stick.
    EXPECT_EQ(run(withoutA), "Number:210");
}

TEST_F(VLSCallerNodeTest, OneCallNodeCallsWhicheverFunctionItsCalleeGives) {
    const int two = body();
    statements(two, {ret(number(2))});
    const int three = body();
    statements(three, {ret(number(3))});
    // Built while f is still unset: the callee is read from the variable at each run, not when the
    // node is made.
    const int callF = call({var("f")});
    run(assign(var("f"), function(two)));
    EXPECT_EQ(run(callF), "Number:2");
    run(assign(var("f"), function(three)));
    EXPECT_EQ(run(callF), "Number:3");
    run(assign(var("f"), number(1)));
    EXPECT_EQ(run(callF), "Undefined:undefined");
}

TEST_F(VLSCallerNodeTest, AssignedCallResultAndTheStatementsAfterIt) {
    const int seven = body();
    statements(seven, {ret(number(7)), assign(var("unreached"), number(1))});
    // The return inside the call must end only that body. If it leaked out, the block would stop
    // before setting after.
    run(block({assign(var("x"), call({function(seven)})), assign(var("after"), number(1))}));
    EXPECT_EQ(global("x"), "Number:7");
    EXPECT_EQ(global("after"), "Number:1");
    EXPECT_EQ(global("unreached"), "Null:null");
    VLSCommitResult result = nodeAt(call({function(seven)}))->evaluate();
    EXPECT_EQ(result.code, VLSCommitResult::kNormal) << "a call completes normally";
}

TEST_F(VLSCallerNodeTest, ConstructorCallYieldsTheFrameWithTheMembersSetThroughThis) {
    // Point(x) { this.x = x; this.tmp = 1; delete tmp; return 99; }
    const int point = body();
    // Node 4020 is this and node 4009 deletes the named member. The 99 is dropped, since a
    // constructor call yields its object.
    statements(point, {assign(member(node(4020, {}), "x"), argument(point, 0)),
                       assign(member(node(4020, {}), "tmp"), number(1)),
                       node(4009, {}, {{401, test::str("tmp")}}), ret(number(99))});
    run(assign(var("p"), call({function(point, true), number(4)})));
    EXPECT_EQ(global("p"), "Func:");
    EXPECT_EQ(run(member(var("p"), "x")), "Number:4");
    EXPECT_EQ(run(member(var("p"), "tmp")), "Undefined:undefined") << "deleted in the body";
    run(assign(var("q"), call({function(point, true), number(5)})));
    EXPECT_EQ(run(member(var("p"), "x")), "Number:4") << "every call makes its own object";
    // Two constructor calls give two objects: p equals itself but not q, although both were made
    // by the same body.
    EXPECT_EQ(run(op(20, var("p"), var("p"))), "Boolean:true");
    EXPECT_EQ(run(op(20, var("p"), var("q"))), "Boolean:false");
}

TEST_F(VLSCallerNodeTest, CalleeThatIsNoFunctionYieldsUndefinedAfterTheArguments) {
    // The callee is the number 3, yet the argument's assignment still has to take effect.
    EXPECT_EQ(run(call({number(3), assign(var("arg"), number(1))})), "Undefined:undefined");
    EXPECT_EQ(global("arg"), "Number:1");
    EXPECT_EQ(run(call({function(999)})), "Undefined:undefined") << "a body that is not there";
}

TEST_F(VLSCallerNodeTest, EndlessRecursionStopsAtTheCallDepthWithOneLogLine) {
    // down() { return down() + 1; }
    const int down = body();
    statements(down, {ret(op(0, call({function(down)}), number(1)))});
    const std::string result = run(call({function(down)}));
    // The kind is checked first, so a result of another kind is printed in full when the test
    // fails.
    EXPECT_EQ(result.rfind("Number:", 0), 0u) << result;
    // Every call down to the deepest allowed adds its one; the call beyond yields undefined.
    EXPECT_EQ(result, "Number:" + std::to_string(kVLSScriptCallDepthMax));
    // The refused call logs once, and the calls unwinding above it must add nothing.
    ASSERT_EQ(engine::Log::lines().size(), 1u) << "one line, in every test of the program";
    EXPECT_NE(engine::Log::lines()[0].find("(VLSCallerNode"), std::string::npos)
        << "naming the calling node: " << engine::Log::lines()[0];
    EXPECT_EQ(VLSCallerNode::callDepth(), 0u);
    EXPECT_EQ(manager->getScriptStack().size(), 1u);
    // The page goes on: a plain call still works afterwards.
    const int seven = body();
    statements(seven, {ret(number(7))});
    EXPECT_EQ(run(call({function(seven)})), "Number:7");
}

TEST_F(VLSCallerNodeTest, RandomFunctionDrawsInTheGivenRange) {
    // A fixed seed makes the draws the same in each run of the test.
    engine::Random48::shared().srand48(7);
    const int random = node(4021, {});
    const int draw = call({function(random), number(0), number(1), number(6)});
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(run(draw));
    // Comparing whole sets checks both sides: no draw falls outside 1 to 6, and both ends do turn
    // up.
    EXPECT_EQ(seen, (std::set<std::string>{"Number:1", "Number:2", "Number:3", "Number:4",
                                           "Number:5", "Number:6"}));
    const std::string coin = run(call({function(random), number(1)}));
    EXPECT_TRUE(coin == "Number:0" || coin == "Number:1") << coin;
}

TEST_F(VLSCallerNodeTest, ThisAtTheTopIsTheGlobalFrame) {
    EXPECT_EQ(run(node(4020, {})), "Func:");
    VLSCommitResult result = nodeAt(node(4020, {}))->evaluate();
    // Compares the pointers, because the description "Func:" is the same for an object made by a
    // constructor call.
    EXPECT_EQ(result.value.get(), manager->getInstance());
}

} // namespace
} // namespace scripts_test
