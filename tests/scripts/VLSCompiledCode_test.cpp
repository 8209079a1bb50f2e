/*
 * Builds loops and functions as script trees and checks that running them lowered changes nothing
 * a script could notice. Most cases hand a building function to check, which has play run it in a
 * new manager with lowering off and then on, and compares result, globals and log. It also checks
 * how far the lowered form got, so a silent return to the tree fails the test. The last case
 * evaluates one loop directly, because the tree would be too slow there. The lowering switch is
 * shared by the whole process and has to be set before a program is built and run.
 */
#include "tests/scripts/TreeTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/scripts/VLSBreakNode.h"
#include "vorlen/scripts/VLSCompiledCode.h"
#include "vorlen/scripts/VLSCompiledFunction.h"
#include "vorlen/scripts/VLSFuncBodyNode.h"
#include "vorlen/scripts/VLSLoopNode.h"
#include "vorlen/scripts/VLSVariableBlock.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scripts_test {
namespace {

// Every program runs twice, each time built afresh in a new manager: as trees only, then with
// loops lowered. Both runs must give the same result, leave the same globals and log the same
// lines.
class VLSCompiledCodeTest : public TreeTest {
protected:
    // How far the lowered run is expected to go: not started (the tree runs), a lowered loop
    // with tree nodes in it, or the flat form throughout.
    enum class Path { Refused, Lowered, Flat };
    // What a program builds: the node to run, the loop whose lowering is checked and a function
    // body whose calls must run lowered (0 for none).
    struct Built {
        // Ids as the node builders return them, counting from one. The loop need not be the node
        // that runs: it may lie inside blocks or a function.
        int run;
        int loop;
        // Zero works as "none" because ids count from one.
        int function = 0;
    };
    struct Outcome {
        // Holds the completion code and label beside the value, so two runs that end differently
        // do not pass as equal.
        std::string result;
        std::vector<std::string> globals;
        std::vector<std::string> log;
        // The lowered form of the checked loop after the run (null for none).
        const VLSCompiledCode* code = nullptr;
        // The checked function, and its calls that ran lowered.
        int function = 0;
        // Stays zero when no function is named or when the body has no lowered form.
        std::uint64_t loweredCalls = 0;
    };

    void TearDown() override {
        // The last play may have left lowering off, and an early return from a failed assertion
        // skips nothing here, so later tests find it on.
        VLSCompiledCode::setEnabled(true);
        TreeTest::TearDown();
    }

    // Takes a building function rather than finished nodes, since ids belong to one manager and
    // each run needs its own.
    Outcome play(const std::function<Built()>& program, bool lowered) {
        VLSCompiledCode::setEnabled(lowered);
        // Replaces the manager of the run before, so ids and globals start afresh and no lowered
        // form is carried over.
        manager = engine::adoptRef(new VLSResourceManager("tree", "", nullptr));
        // Identifier 1 names the symbol scope in a block variable: no function body may take it.
        node(4001, {});
        const Built built = program();
        // Cleared after building and before evaluating, so only lines logged by the run itself are
        // compared.
        engine::Log::clear();
        VLSCommitResult result = nodeAt(built.run)->evaluate();
        Outcome outcome;
        outcome.result = describe(result.value) + " code " + std::to_string(result.code) +
                         " label " + std::to_string(result.label);
        const VLSVariableBlock& globals = manager->getInstance()->getLocals();
        for (const auto& [name, index] : globals.getNames()) {
            std::string text = describe(VLSValueRef(globals.getValueAtIndex(index)));
            // Keeps failure output readable for very long texts. Both runs are shortened alike,
            // and the byte count still shows a difference in length.
            if (text.size() > 200)
                text = text.substr(0, 40) + "... (" + std::to_string(text.size()) + " bytes)";
            outcome.globals.push_back(name + " = " + text);
        }
        // Copied, because the log is shared and the next play clears it.
        outcome.log.assign(engine::Log::lines().begin(), engine::Log::lines().end());
        // A borrowed pointer into this run's manager, so it has to be read before another play
        // replaces that manager. The cast requires the id to name a loop node.
        outcome.code = static_cast<VLSLoopNode*>(nodeAt(built.loop))->getCompiledCode();
        outcome.function = built.function;
        if (built.function) {
            // The body is asked for its lowered form by its own id counted from zero, hence the
            // minus one. Null leaves the count at zero.
            if (VLSCompiledFunction* function =
                    static_cast<VLSFuncBodyNode*>(nodeAt(built.function))
                        ->compiledFunction(static_cast<std::uint32_t>(built.function - 1)))
                outcome.loweredCalls = function->calls();
        }
        return outcome;
    }

    // Both runs, compared; the lowered one checked to have taken the path given.
    void check(const char* name, const std::function<Built()>& program, Path path) {
        // Adds the program's name to each failure below, since many programs share these same
        // checks.
        SCOPED_TRACE(name);
        // Some lines are logged once per process (the text length): a first
        // run logs them so that neither compared run does.
        play(program, false);
        const Outcome tree = play(program, false);
        // Guards the comparison itself: if the first run were lowered too, equal outcomes would
        // prove nothing.
        EXPECT_EQ(tree.code, nullptr) << "nothing is lowered while lowering is off";
        EXPECT_EQ(tree.loweredCalls, 0u);
        const Outcome lowered = play(program, true);
        EXPECT_EQ(lowered.result, tree.result);
        EXPECT_EQ(lowered.globals, tree.globals);
        EXPECT_EQ(lowered.log, tree.log);
        // Equal results alone could come from the tree, so a named function must show at least one
        // lowered call.
        if (lowered.function) {
            EXPECT_GT(lowered.loweredCalls, 0u) << "the function's calls ran lowered";
        }
        // Holds for a refused loop as well: its lowered form exists but is never started. The
        // checks below read through the pointer, so a null ends the function here.
        ASSERT_NE(lowered.code, nullptr) << "the loop was lowered";
        if (path == Path::Refused) {
            EXPECT_EQ(lowered.code->runs(), 0u) << "the lowered form did not start";
            return;
        }
        EXPECT_GT(lowered.code->runs(), 0u);
        // The two expectations exclude each other, so a loop that starts running flat where tree
        // nodes are expected fails as well.
        if (path == Path::Flat)
            EXPECT_GT(lowered.code->flatRuns(), 0u) << "the loop ran flat";
        else
            EXPECT_EQ(lowered.code->flatRuns(), 0u) << "the loop ran with its tree nodes";
    }

    // for (i = 0; i < rounds; i = i + 1) body, after the setup statements.
    Built counted(int rounds, std::vector<int> setup, int body) {
        // The setup list is passed by value, so adding the counter and the loop leaves the
        // caller's list alone.
        setup.push_back(assign(var("i"), number(0)));
        // The step adds 0 + 1 rather than a plain 1, so each round also evaluates a nested sum
        // outside the body.
        const int loopId = loop(op(10, var("i"), number(rounds)), body,
                                assign(var("i"), op(0, var("i"), op(0, number(0), number(1)))));
        // The loop goes last, so the sequence ends with it and its result can be compared. The
        // caller fills in the function if there is one.
        setup.push_back(loopId);
        return {sequence(setup), loopId};
    }
    // Unlike setChildIds, this form names its children in a text with ids counting from one:
    // statements 5 and 9 become "5,9".
    int sequence(const std::vector<int>& statements, bool trailingEffect = false) {
        std::string text;
        for (int id : statements)
            text += (text.empty() ? "" : ",") + std::to_string(id);
        // Calls the base class's add. The two-argument helper of the same name would hide it
        // without the using declaration.
        return add(test::dict(
            {{1, test::num(4004)}, {201, test::str(text)}, {301, test::boolean(trailingEffect)}}));
    }
    // Makes a constant from a number kind instead of digits, which gives a program infinity or
    // not-a-number from the start.
    int kindNumber(std::uint32_t kind) {
        return node(4005, {},
                    {{301, test::num(5003)}, {302, test::str(std::to_string(kind) + ":0")}});
    }
    // An id of zero leaves the else branch out, giving a node with two children instead of three.
    int ifElse(int condition, int then, int otherwise = 0) {
        return otherwise ? node(4014, {condition, then, otherwise}) : node(4014, {condition, then});
    }
    // name = name + value
    int add(const char* name, int value) { return assign(var(name), op(0, var(name), value)); }
    using TreeTest::add;
    int body() { return node(4017, {}); }
    void statements(int bodyId, std::initializer_list<int> ids) {
        std::vector<std::uint32_t> children;
        for (int id : ids)
            children.push_back(static_cast<std::uint32_t>(id - 1));
        nodeAt(bodyId)->setChildIds(children);
    }
    // A break inside a loop is built before the loop has an id, so it starts with target 0 and is
    // pointed at its real target here.
    void aim(int breakId, int targetId) {
        static_cast<VLSBreakNode*>(nodeAt(breakId))
            ->setTargetId(static_cast<std::uint32_t>(targetId - 1));
    }
    int zero(const char* name) { return assign(var(name), number(0)); }
};

// These programs use only numbers and set their variables up before the loop. A text, a call or a
// variable created inside the loop would need tree nodes and miss the flat form.
TEST_F(VLSCompiledCodeTest, NumberProgramsRunFlatWithTheTreesResults) {
    check(
        "if/else on numbers",
        [this] {
            return counted(7, {zero("odd"), zero("even"), zero("big")},
                           block({ifElse(op(4, var("i"), number(2)), add("odd", var("i")),
                                         add("even", var("i"))),
                                  ifElse(op(22, var("i"), number(4)), add("big", number(1)))}));
        },
        Path::Flat);
    check(
        "nested loops, do-while, a trailing effect and every number operator",
        [this] {
            const int inner =
                loop(op(21, var("j"), number(2)),
                     sequence({add("j", number(1)), add("sum", op(2, var("i"), var("j"))),
                               add("unseen", number(5))},
                              true),
                     0, true);
            // Over four rounds the divisor i - 2 is -2, -1, 0 and 1, and i - 1 runs from -1 to 2,
            // so both signs and zero occur. Setting j to j * 0 lets the inner loop count afresh in
            // each round.
            return counted(
                4, {zero("j"), zero("sum"), zero("unseen"), zero("q"), zero("m"), zero("d")},
                block({assign(var("j"), op(2, var("j"), number(0))), inner,
                       assign(var("q"), op(3, var("sum"), op(1, var("i"), number(2)))),
                       assign(var("m"), op(4, var("sum"), op(1, var("i"), number(1)))),
                       assign(var("d"), op(1, op(2, var("q"), number(0.5)), var("m")))}));
        },
        Path::Flat);
    check(
        "numbers past the finite range, division by zero and not-a-number",
        [this] {
            // 1e300 * 1e10 exceeds the largest double, about 1.8e308, in the first round, so the
            // steps after it already work with a number that is not finite. The divisor i - i is
            // zero in each round.
            return counted(
                5,
                {assign(var("x"), number(1e300)), zero("y"), zero("z"), zero("w"),
                 assign(var("up"), kindNumber(VLSNumberValue::kPositiveInfinity)),
                 assign(var("nan"), kindNumber(VLSNumberValue::kNaN))},
                block({assign(var("x"), op(2, var("x"), number(1e10))),
                       assign(var("y"), op(1, var("x"), var("x"))),
                       assign(var("z"), op(3, number(1), op(1, var("i"), var("i")))),
                       assign(var("w"), op(4, var("z"), var("i"))), add("up", var("nan")),
                       ifElse(op(9, var("up"), var("x")), add("nan", number(1)),
                              assign(var("nan"), op(1, var("up"), var("up"))))}));
        },
        Path::Flat);
    check(
        "empty statements",
        [this] {
            // The empty statement has a child naming a variable that is set nowhere. If one form
            // evaluated it with an effect and the other did not, the globals would differ.
            return counted(5, {zero("n")},
                           block({add("n", number(2)), node(4001, {var("unread")})}));
        },
        Path::Flat);
    // The condition 0 < 0 fails at once. The run must still count as a flat one, though the body
    // is not entered.
    check(
        "a loop that never runs gives undefined",
        [this] { return counted(0, {zero("never")}, add("never", number(1))); }, Path::Flat);
}

// Each loop here contains something that keeps a tree node: a text, a call, a jump, a member or a
// variable not yet made. The lowered form has to hand over to those nodes and carry on with the
// same values.
TEST_F(VLSCompiledCodeTest, ProgramsWithTreeNodesGiveTheTreesResultsAndLogs) {
    check(
        "every binary and unary operator",
        [this] {
            std::vector<int> body;
            const int codes[] = {0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 12,
                                 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 99};
            // Each code writes to its own variable, r0 to r99, so a mismatch in the globals names
            // the operator. The right operand starts at 0, which includes division by zero.
            for (int code : codes)
                body.push_back(assign(var(("r" + std::to_string(code)).c_str()),
                                      op(code, var("a"), var("i"))));
            // Mixes several operators in one expression with intermediate results: at i = 3 the
            // division gives (7 + 3) * (-3 - 3) / 4 = -15.
            body.push_back(assign(
                var("n"), op(4,
                             op(3, op(2, op(0, var("a"), var("i")), op(1, var("b"), var("i"))),
                                op(0, var("i"), number(1))),
                             number(5))));
            // The operand is b, which is -3, so sign handling matters in the results.
            const int unaryCodes[] = {0, 1, 5, 11, 24, 25};
            for (int code : unaryCodes)
                body.push_back(
                    assign(var(("u" + std::to_string(code)).c_str()), unary(code, var("b"))));
            return counted(4, {assign(var("a"), number(7)), assign(var("b"), number(-3))},
                           sequence(body));
        },
        Path::Lowered);
    check(
        "comparisons of mixed kinds",
        [this] {
            // The texts "10" and "9" sort one way as texts and the other way as numbers, so a form
            // that converts when the tree does not gives another c0.
            return counted(3,
                           {assign(var("s"), text("10")), assign(var("t"), text("9")), zero("k"),
                            assign(var("u"), node(4001, {}))},
                           block({assign(var("c0"), op(10, var("s"), var("t"))),
                                  assign(var("c1"), op(10, var("s"), number(9))),
                                  assign(var("c2"), op(9, var("u"), number(-1))),
                                  assign(var("c3"), op(0, truth(true), var("i"))),
                                  assign(var("c4"), op(19, var("s"), number(10))),
                                  assign(var("c5"), op(20, var("s"), text("10"))),
                                  assign(var("c6"), op(21, var("i"), var("s"))),
                                  assign(var("c7"), op(0, op(10, var("i"), number(2)), number(1))),
                                  // A condition on a text: the guard fails, the tree decides.
                                  loop(op(10, var("k"), text("2")), add("k", number(1)))}));
        },
        Path::Lowered);
    check(
        "string concatenation",
        [this] {
            // Covers both operand orders: t is a text with a number added to it, while v starts
            // with the number and adds a text.
            return counted(5, {assign(var("t"), text(""))},
                           block({add("t", var("i")), add("t", text("-")),
                                  assign(var("v"), op(0, var("i"), text("x")))}));
        },
        Path::Lowered);
    check(
        "a variable that does not exist yet",
        [this] {
            // The first read finds no variable, and null counts as 0 in the sum. Over the rounds
            // fresh becomes 2, 5 and 9, so the value made in the first round must be found again
            // in the next.
            return counted(3, {}, block({add("fresh", number(2)), add("fresh", var("i"))}));
        },
        Path::Lowered);
    check(
        "break and continue",
        [this] {
            const int breakId = brk(0);
            const int body =
                block({ifElse(op(19, var("i"), number(6)), breakId),
                       ifElse(op(4, var("i"), number(2)), node(4011, {})), add("even", number(1))});
            // The loop exists only after this call, so the break is aimed afterwards. It fires at
            // i = 6, before the ten rounds are over.
            const Built built = counted(10, {zero("even")}, body);
            aim(breakId, built.loop);
            return built;
        },
        Path::Lowered);
    check(
        "switch with fall-through and a break",
        [this] {
            const int caseBreak = brk(0);
            const int switchId =
                node(4015, {var("i"), number(1), block({add("a", number(1)), caseBreak}), number(2),
                            add("b", number(1)), add("c", number(1))});
            // The target is the switch and not the loop. Aimed at the loop, the break would end
            // everything at i = 1 and the later cases would not be reached.
            aim(caseBreak, switchId);
            return counted(4, {zero("a"), zero("b"), zero("c")}, switchId);
        },
        Path::Lowered);
    check(
        "calls with recursion and return",
        [this] {
            const int fib = body();
            statements(fib, {ifElse(op(10, argument(fib, 0), number(2)), ret(argument(fib, 0))),
                             ret(op(0, call({function(fib), op(1, argument(fib, 0), number(1))}),
                                    call({function(fib), op(1, argument(fib, 0), number(2))})))});
            // Sums fib(0) to fib(7), which is 0 + 1 + 1 + 2 + 3 + 5 + 8 + 13 = 33.
            Built built = counted(8, {zero("s")}, add("s", call({function(fib), var("i")})));
            built.function = fib;
            return built;
        },
        Path::Lowered);
    check(
        "a returned argument is the caller's own value",
        [this] {
            // ident(a) { return a; }  k = 5; x = ident(k); x.tag = 7: k has the tag too.
            const int ident = body();
            statements(ident, {ret(argument(ident, 0))});
            // Passing the number by content would lose the tag on k. The calls for y and z send a
            // computed number and a constant through the same function.
            Built built = counted(
                1, {assign(var("k"), number(5))},
                block({assign(var("x"), call({function(ident), var("k")})),
                       assign(member(var("x"), "tag"), number(7)),
                       assign(var("t"), member(var("k"), "tag")),
                       assign(var("y"), call({function(ident), op(0, var("k"), number(1))})),
                       assign(var("z"), call({function(ident), number(9)}))}));
            built.function = ident;
            return built;
        },
        Path::Lowered);
    check(
        "too few arguments, a text argument, a callee with an effect, a division by zero",
        [this] {
            // sum(a, b) { return a + b; }  mark(a) { m = m + 1; return a; }
            // both(a) { return sum(a, mark(a)); }
            const int sum = body();
            statements(sum, {ret(op(0, argument(sum, 0), argument(sum, 1)))});
            const int mark = body();
            // Counts its calls in m, so the count must end at 3 after three rounds. A lowered call
            // given up halfway and started again by the tree would count twice.
            statements(mark, {add("m", number(1)), ret(argument(mark, 0))});
            const int both = body();
            statements(both, {ret(call({function(sum), argument(both, 0),
                                        call({function(mark), argument(both, 0)})}))});
            // inverse(a) { return 1 / a; }: logs its division by zero once.
            const int inverse = body();
            statements(inverse, {ret(op(3, number(1), argument(inverse, 0)))});
            // Calls sum with one argument, with a text and with two numbers, so one lowered body
            // meets arguments it may not have been prepared for. Only i = 0 makes inverse divide
            // by zero.
            Built built =
                counted(3, {zero("m")},
                        block({assign(var("s1"), call({function(sum), var("i")})),
                               assign(var("s2"), call({function(sum), text("3"), var("i")})),
                               assign(var("s3"), call({function(sum), var("i"), number(0.5)})),
                               assign(var("s4"), call({function(both), var("i")})),
                               assign(var("s5"), call({function(inverse), var("i")}))}));
            built.function = sum;
            return built;
        },
        Path::Lowered);
    check(
        "recursion that passes the node depth bound before the call depth",
        [this] {
            // g(n) { if (n < 1) return 0; return g(n - 1) + 1 + 1 ... (20 times); }: g(180)
            // passes the bound, and everything unwinds up to the loop.
            const int g = body();
            // The call sits innermost, so all twenty additions around it are pending while it
            // runs. With 180 calls that is at least 3600 nested nodes at a call depth of only 180.
            int sum = call({function(g), op(1, argument(g, 0), number(1))});
            for (int i = 0; i < 20; ++i)
                sum = op(0, sum, number(1));
            statements(g, {ifElse(op(10, argument(g, 0), number(1)), ret(number(0))), ret(sum)});
            // g(3) stays shallow and returns 3 * 20 = 60, which shows that the function runs
            // lowered before the deep call makes everything unwind.
            Built built = counted(2, {zero("r")},
                                  block({add("r", call({function(g), number(3)})),
                                         assign(var("deep"), call({function(g), number(180)})),
                                         add("after", number(1))}));
            built.function = g;
            return built;
        },
        Path::Lowered);
    check(
        "a loop inside a recursive function",
        [this] {
            // f(n) { while (g < n * 3) { g = g + 1; if (n > 1) f(n - 1); } }
            const int f = body();
            // The same loop node is entered again while an outer run of it is under way, so each
            // run needs its own working state. From f(4) the shared g rises to 12, the outermost
            // bound.
            const int inner =
                loop(op(10, var("g"), op(2, argument(f, 0), number(3))),
                     block({add("g", number(1)),
                            ifElse(op(9, argument(f, 0), number(1)),
                                   call({function(f), op(1, argument(f, 0), number(1))}))}));
            statements(f, {inner});
            // Built by hand, because the loop to check lies inside the function and the node to
            // run is the block that calls it.
            return Built{block({zero("g"), call({function(f), number(4)})}), inner};
        },
        Path::Lowered);
    check(
        "member access, arrays and objects",
        [this] {
            // Over three rounds obj.k becomes 0 + 0 + 1 + 2 = 3, and the last pair is 2 and 4, so
            // e ends as 5. The array element "six" makes f a text.
            return counted(
                3,
                {assign(var("obj"), node(4019, {text("k"), number(0)})),
                 assign(var("arr"), node(4018, {number(5), text("six")}))},
                block({assign(member(var("obj"), "k"), op(0, member(var("obj"), "k"), var("i"))),
                       assign(var("pair"), node(4018, {var("i"), op(2, var("i"), number(2))})),
                       assign(var("e"), op(0, member(var("pair"), "1"), number(1))),
                       assign(var("f"), op(0, member(var("arr"), "1"), var("i"))),
                       assign(var("g"), member(var("obj"), "k"))}));
        },
        Path::Lowered);
    check(
        "the call depth limit",
        [this] {
            // Two rounds make the second descent start after the first has unwound, so a depth
            // count not put back would show as a different result or log.
            const int down = body();
            statements(down, {ret(op(0, call({function(down)}), number(1)))});
            return counted(2, {zero("r")}, add("r", call({function(down)})));
        },
        Path::Lowered);
    check(
        "the node depth limit reached inside a call in the loop",
        [this] {
            // deep() returns a sum nested deeper than the bound: everything unwinds, the
            // statements after the call in this round included.
            int chain = number(1);
            // Ten levels more than the bound, so the chain passes it wherever the call itself is
            // nested.
            for (unsigned i = 0; i < kVLSScriptNodeDepthMax + 10; ++i)
                chain = op(0, chain, number(1));
            const int deep = body();
            statements(deep, {ret(chain)});
            return counted(3, {zero("r"), zero("after")},
                           block({add("r", call({function(deep)})), add("after", number(1))}));
        },
        Path::Lowered);
    // The text doubles from 8 characters in each round. Forty doublings would come to about 8.8
    // million million characters, so the limit has to act long before the loop ends.
    check(
        "the string length limit",
        [this] { return counted(40, {assign(var("s"), text("xxxxxxxx"))}, add("s", var("s"))); },
        Path::Lowered);
}

TEST_F(VLSCompiledCodeTest, LoopNestedNearTheDepthBoundRunsAsTheTreeDoes) {
    // The loop's deepest nodes (i and 1 in x + ((i + 1) + 2)) lie 5 below its children, which
    // lie 2 below the program's nested blocks. Nested so that they pass the bound, the lowered
    // form does not start and the tree refuses them with its line; one level higher nothing is
    // refused and the loop runs flat.
    const std::pair<unsigned, Path> cases[] = {
        {4u, Path::Refused}, {7u, Path::Refused}, {8u, Path::Flat}, {12u, Path::Flat}};
    // The cases lie on both sides of the point where the deepest nodes just fit: 7 is refused and
    // 8 runs flat.
    for (const auto& [below, path] : cases) {
        // The temporary name lives until check returns. The lambda takes its own copy of below,
        // since C++17 does not let it capture a structured binding directly.
        check(("nested " + std::to_string(below) + " below the bound").c_str(),
              [this, below = below] {
                  // With nothing refused x goes 3, then 7 + 100 = 107, then 112 + 100 = 212, so
                  // the condition is seen both false and true.
                  const Built built =
                      counted(3, {zero("x")},
                              block({add("x", op(0, op(0, var("i"), number(1)), number(2))),
                                     ifElse(op(9, var("x"), number(3)), add("x", number(100)))}));
                  int outer = built.run;
                  // Wraps the program in the bound minus below blocks. Adding on the left instead
                  // of subtracting on the right keeps the unsigned arithmetic from wrapping
                  // around.
                  for (unsigned i = 0; i + below < kVLSScriptNodeDepthMax; ++i)
                      outer = block({outer});
                  // The outermost block is what runs, while the loop to be checked stays the one
                  // deep inside.
                  return Built{outer, built.loop};
              },
              path);
    }
}

TEST_F(VLSCompiledCodeTest, FlatLoopStopsAtTheRoundsLimitWithTheTreesLine) {
    // while (x < 1e300) x = x + 1: the tree would take seconds to reach the limit, the flat form
    // a fraction of one; it must stop where the tree stops (the body run as often as the limit
    // allows), with the tree's line.
    run(assign(var("x"), op(0, number(0), number(0))));
    // The condition cannot become false within the limit, so only the limit ends this loop.
    const int loopId = loop(op(10, var("x"), number(1e300)), add("x", number(1)));
    const VLSCommitResult result = nodeAt(loopId)->evaluate();
    // x starts at 0 and gains 1 per round, so its final value is also the number of rounds made.
    // It is compared as a double because getDouble returns one.
    const auto most = static_cast<double>(kVLSScriptLoopRoundsMax);
    EXPECT_EQ(result.value->getDouble(), most) << "the last round's result";
    EXPECT_EQ(manager->getInstance()->getLocals().getValueForName("x")->getDouble(), most);
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_NE(engine::Log::lines().front().find("stopped after the most rounds a loop may make"),
              std::string::npos);
    const VLSCompiledCode* code = static_cast<VLSLoopNode*>(nodeAt(loopId))->getCompiledCode();
    ASSERT_NE(code, nullptr);
    // Counts runs of the loop, not rounds. A value of one also shows that the loop was not left
    // and started again on the way to the limit.
    EXPECT_EQ(code->flatRuns(), 1u);
}

} // namespace
} // namespace scripts_test
