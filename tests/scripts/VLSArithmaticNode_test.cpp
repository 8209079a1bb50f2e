// The operator node computes on number forms when both operands are plain numbers and through
// the values' operators otherwise. Both ways must give the same value for every operator and
// every kind of number, whether an operand comes from a constant, a variable or another
// operator.

#include "tests/scripts/TreeTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/scripts/VLSArithmaticNode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scripts_test {
namespace {

using VLSArithmaticNodeTest = TreeTest;

TEST_F(VLSArithmaticNodeTest, NumberFormsAgreeWithTheValuesOperators) {
    const std::vector<std::uint32_t> kinds = {
        VLSNumberValue::kFinite,           VLSNumberValue::kFinite,
        VLSNumberValue::kFinite,           VLSNumberValue::kPositiveInfinity,
        VLSNumberValue::kNegativeInfinity, VLSNumberValue::kNaN};
    const std::vector<double> magnitudes = {0.0, -2.5, 7.0, 0.0, 0.0, 0.0};
    const std::vector<int> codes = {0, 1, 2, 3, 4, 9, 10, 21, 22, 6, 12, 19, 20};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (std::size_t j = 0; j < kinds.size(); ++j) {
            VLSValueRef a = VLSNumberValue::newWithKind(kinds[i], magnitudes[i]);
            VLSValueRef b = VLSNumberValue::newWithKind(kinds[j], magnitudes[j]);
            // The variables hold the exact values (a constant's stored text would not keep
            // every kind).
            manager->getInstance()->getLocals().setValueForName(a.get(), "a", nullptr, false);
            manager->getInstance()->getLocals().setValueForName(b.get(), "b", nullptr, false);
            for (int code : codes) {
                const std::string expected = describe(VLSArithmaticNode::apply(code, *a, *b));
                const std::string where =
                    a->printed() + " op" + std::to_string(code) + " " + b->printed();
                EXPECT_EQ(run(op(code, var("a"), var("b"))), expected) << where;
                // The left operand computed by another operator (a + 0 is a for every kind).
                EXPECT_EQ(describe(VLSArithmaticNode::apply(
                              code, *VLSArithmaticNode::apply(0, *a, *num(0)), *b)),
                          run(op(code, op(0, var("a"), number(0)), var("b"))))
                    << where;
            }
        }
    }
}

TEST_F(VLSArithmaticNodeTest, OperandsThatAreNotPlainNumbersGoThroughTheirOperators) {
    run(assign(var("n"), number(4)));
    run(assign(var("s"), text("4")));
    EXPECT_EQ(run(op(0, var("s"), var("n"))), "String:44") << "a string on the left joins";
    EXPECT_EQ(run(op(0, var("n"), var("s"))), "Number:8") << "a number on the left adds";
    EXPECT_EQ(run(op(2, var("s"), op(0, var("n"), number(1)))), "Number:20");
    EXPECT_EQ(run(op(0, op(0, var("n"), number(1)), text("x"))),
              describe(VLSArithmaticNode::apply(0, *num(5), *str("x"))));
    EXPECT_EQ(run(op(0, text("x"), op(0, var("n"), number(1)))), "String:x5");
    EXPECT_EQ(run(op(10, truth(true), number(2))), "Boolean:true");
    EXPECT_EQ(run(op(15, op(0, var("n"), number(1)), number(2))), "Number:5")
        << "|| gives the deciding value itself";
}

TEST_F(VLSArithmaticNodeTest, ConditionsReadTheTruthOfComputedNumbers) {
    // i = 0; n = 0; while (i - 3) { i = i + 1; n = n + 2 }
    run(assign(var("i"), number(0)));
    run(assign(var("n"), number(0)));
    const int body = block({assign(var("i"), op(0, var("i"), number(1))),
                            assign(var("n"), op(0, var("n"), number(2)))});
    EXPECT_EQ(run(loop(op(1, var("i"), number(3)), body)), "Number:6")
        << "the loop's value is the last body value";
    EXPECT_EQ(global("i"), "Number:3");
    EXPECT_EQ(run(loop(op(10, var("i"), number(0)), body)), "Undefined:undefined")
        << "a loop that never runs gives undefined";
    EXPECT_EQ(run(node(4014, {op(1, var("i"), number(3)), text("yes"), text("no")})), "String:no");
}

TEST_F(VLSArithmaticNodeTest, LeavesReadDirectlyKeepTheDepthBound) {
    // ((1 + 1) + 1) + ... nested `levels` deep: the innermost operator's constants sit one level
    // below it.
    auto chain = [&](unsigned levels) {
        int id = op(0, number(1), number(1));
        for (unsigned i = 1; i < levels; ++i)
            id = op(0, id, number(1));
        return id;
    };
    const int fits = chain(kVLSScriptNodeDepthMax - 1);
    EXPECT_EQ(run(fits), "Number:" + std::to_string(kVLSScriptNodeDepthMax));
    EXPECT_TRUE(engine::Log::lines().empty());
    const int tooDeep = chain(kVLSScriptNodeDepthMax);
    // Past the bound every read gives undefined until the outermost node returns.
    VLSValueRef expected = VLSArithmaticNode::apply(0, *undef(), *undef());
    expected = VLSArithmaticNode::apply(0, *expected, *undef());
    EXPECT_EQ(run(tooDeep), describe(expected)) << "the innermost constants are past the bound";
    EXPECT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_EQ(run(fits), "Number:" + std::to_string(kVLSScriptNodeDepthMax))
        << "the bound is lifted again";
}

} // namespace
} // namespace scripts_test
