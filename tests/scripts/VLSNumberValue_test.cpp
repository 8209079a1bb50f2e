/*
 * Pins down the arithmetic, comparison, truth and stored form of script numbers, including results
 * that differ from IEEE arithmetic. A number has a kind (finite, either infinity, or NaN) beside
 * its magnitude, and the operators choose their result by both. Most checks go through a table
 * whose results are compared as kind and printed text, so digits beyond the printed precision do
 * not show there.
 */
#include "tests/scripts/ScriptsTestSupport.h"
#include "vorlen/core/VLSString.h"

#include <cmath>
#include <gtest/gtest.h>

namespace scripts_test {
namespace {

// One table row. The operands are references that the row keeps alive, op is the member function
// called on the left one, and text only labels a failure.
struct Case {
    const char* text;
    VLSValueRef left;
    BinaryOperator op;
    VLSValueRef right;
    const char* expected;
};

// A zero divisor gives Infinity for a positive left side and -Infinity otherwise, so 0 / 0 is
// -Infinity and the sign of -0 is ignored. Remainder works on integer parts: 7.9 % 2.5 is 7 % 2 =
// 1, and 7 % 0.5 has a divisor of 0 and gives NaN. The row with -2147483648 % -1 matters because
// that remainder overflows a 32-bit int in C++.
TEST(VLSNumberValue, ArithmeticEdgeCases) {
    using O = VLSObjectValue;
    // Shift counts wrap at 256, not 32: 1 << 256 shifts by 0 and stays 1, while 1 << 32 pushes the
    // bit out and gives 0. Right shifts fill with the sign, so -8 >> 40 is -1. Unsigned shift
    // turns -1 into 0, whereas the bitwise operators wrap, so 4294967297 | 0 is 1. Between
    // numbers, == compares printed texts, which makes -0 and 0 differ and NaN equal itself, while
    // === compares magnitudes within a small tolerance.
    const Case cases[] = {
        {"5 / 0", num(5), &O::newDiv, num(0), "Number:Infinity"},
        {"-5 / 0", num(-5), &O::newDiv, num(0), "Number:-Infinity"},
        {"0 / 0", num(0), &O::newDiv, num(0), "Number:-Infinity"},
        {"5 / -0", num(5), &O::newDiv, num(-0.0), "Number:Infinity"},
        {"5 / Infinity", num(5), &O::newDiv, inf(), "Number:0"},
        {"Infinity / -2", inf(), &O::newDiv, num(-2), "Number:Infinity"},
        {"Infinity / Infinity", inf(), &O::newDiv, inf(), "Number:NaN"},
        {"7 / 2", num(7), &O::newDiv, num(2), "Number:3.5"},
        {"Infinity * 0", inf(), &O::newMult, num(0), "Number:Infinity"},
        {"Infinity * -Infinity", inf(), &O::newMult, ninf(), "Number:-Infinity"},
        {"-Infinity * -Infinity", ninf(), &O::newMult, ninf(), "Number:Infinity"},
        {"-Infinity * 2", ninf(), &O::newMult, num(2), "Number:-Infinity"},
        {"2 * -Infinity", num(2), &O::newMult, ninf(), "Number:-Infinity"},
        {"NaN * 2", nan(), &O::newMult, num(2), "Number:NaN"},
        {"Infinity + -Infinity", inf(), &O::newPlus, ninf(), "Number:NaN"},
        {"-Infinity + Infinity", ninf(), &O::newPlus, inf(), "Number:NaN"},
        {"Infinity + 1", inf(), &O::newPlus, num(1), "Number:Infinity"},
        {"1 + -Infinity", num(1), &O::newPlus, ninf(), "Number:-Infinity"},
        {"0.1 + 0.2", num(0.1), &O::newPlus, num(0.2), "Number:0.3"},
        {"Infinity - Infinity", inf(), &O::newMinus, inf(), "Number:NaN"},
        {"-Infinity - -Infinity", ninf(), &O::newMinus, ninf(), "Number:NaN"},
        {"Infinity - -Infinity", inf(), &O::newMinus, ninf(), "Number:Infinity"},
        {"1 - Infinity", num(1), &O::newMinus, inf(), "Number:-Infinity"},
        {"1 - -Infinity", num(1), &O::newMinus, ninf(), "Number:Infinity"},
        {"1 - NaN", num(1), &O::newMinus, nan(), "Number:NaN"},
        {"7.9 % 2.5", num(7.9), &O::newMod, num(2.5), "Number:1"},
        {"-7 % 2", num(-7), &O::newMod, num(2), "Number:-1"},
        {"7 % -2", num(7), &O::newMod, num(-2), "Number:1"},
        {"7 % Infinity", num(7), &O::newMod, inf(), "Number:NaN"},
        {"7 % 0 (no remainder)", num(7), &O::newMod, num(0), "Number:NaN"},
        {"7 % 0.5 (integer part 0)", num(7), &O::newMod, num(0.5), "Number:NaN"},
        {"-2147483648 % -1", num(-2147483648.0), &O::newMod, num(-1), "Number:0"},
        {"1 << 32", num(1), &O::newShiftLeft, num(32), "Number:0"},
        {"1 << 256", num(1), &O::newShiftLeft, num(256), "Number:1"},
        {"1 << 31", num(1), &O::newShiftLeft, num(31), "Number:-2.14748e+09"},
        {"3 << NaN", num(3), &O::newShiftLeft, nan(), "Number:3"},
        {"-8 >> 40", num(-8), &O::newShiftRight, num(40), "Number:-1"},
        {"8 >> 40", num(8), &O::newShiftRight, num(40), "Number:0"},
        {"-8 >> 1", num(-8), &O::newShiftRight, num(1), "Number:-4"},
        {"-1 >>> 0", num(-1), &O::newShiftRightExt, num(0), "Number:0"},
        {"4294967295 >>> 4", num(4294967295.0), &O::newShiftRightExt, num(4), "Number:2.68435e+08"},
        {"5 ^ 3", num(5), &O::newCaret, num(3), "Number:6"},
        {"5 | 3", num(5), &O::newPipe, num(3), "Number:7"},
        {"5 & 3", num(5), &O::newAmp, num(3), "Number:1"},
        {"NaN | 4", nan(), &O::newPipe, num(4), "Number:4"},
        {"5.9 & 7", num(5.9), &O::newAmp, num(7), "Number:5"},
        {"4294967297 | 0 wraps", num(4294967297.0), &O::newPipe, num(0), "Number:1"},
        {"Infinity > 1", inf(), &O::newGt, num(1), "Boolean:true"},
        {"Infinity > Infinity", inf(), &O::newGt, inf(), "Boolean:false"},
        {"-Infinity > -Infinity", ninf(), &O::newGt, ninf(), "Boolean:false"},
        {"1 > -Infinity", num(1), &O::newGt, ninf(), "Boolean:true"},
        {"NaN > 1", nan(), &O::newGt, num(1), "Boolean:false"},
        {"-Infinity < Infinity", ninf(), &O::newLt, inf(), "Boolean:true"},
        {"-Infinity < -Infinity", ninf(), &O::newLt, ninf(), "Boolean:false"},
        {"1 < Infinity", num(1), &O::newLt, inf(), "Boolean:true"},
        {"1 < NaN", num(1), &O::newLt, nan(), "Boolean:false"},
        {"-0 == 0 compares texts", num(-0.0), &O::newEq, num(0), "Boolean:false"},
        {"-0 === 0", num(-0.0), &O::newIs, num(0), "Boolean:true"},
        {"0.1 + 0.2 == 0.3", num(0.1 + 0.2), &O::newEq, num(0.3), "Boolean:true"},
        {"0.1 + 0.2 === 0.3 (within epsilon)", num(0.1 + 0.2), &O::newIs, num(0.3), "Boolean:true"},
        {"0.1 === 0.2", num(0.1), &O::newIs, num(0.2), "Boolean:false"},
        {"1 === 1 + 1e-17", num(1), &O::newIs, num(1 + 1e-17), "Boolean:true"},
        {"NaN == NaN", nan(), &O::newEq, nan(), "Boolean:true"},
        {"1 === \"1\"", num(1), &O::newIs, str("1"), "Boolean:false"},
        {"1 == \"1.0\"", num(1), &O::newEq, str("1.0"), "Boolean:false"},
        {"2 || 3", num(2), &O::newOr, num(3), "Number:2"},
        {"0 && 3", num(0), &O::newAnd, num(3), "Number:0"},
    };
    // The expected text joins kind and printed form, so 7 / 2 must read "Number:3.5". A result of
    // the right value but the wrong kind fails as well.
    for (const Case& c : cases)
        EXPECT_EQ(describe((c.left.get()->*c.op)(*c.right)), c.expected) << c.text;
}

TEST(VLSNumberValue, KindsFromDoublesAndTruth) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(static_cast<VLSNumberValue*>(num(infinity).get())->getKind(),
              VLSNumberValue::kPositiveInfinity);
    EXPECT_EQ(static_cast<VLSNumberValue*>(num(-infinity).get())->getKind(),
              VLSNumberValue::kNegativeInfinity);
    EXPECT_EQ(static_cast<VLSNumberValue*>(num(std::nan("")).get())->getKind(),
              VLSNumberValue::kNaN);
    // Truth means a magnitude above the double epsilon, about 2.22e-16. So 2.2e-16 is false and
    // 2.3e-16 is true, and the sign plays no part.
    EXPECT_FALSE(num(2.2e-16)->isTrue());
    EXPECT_TRUE(num(2.3e-16)->isTrue());
    EXPECT_FALSE(num(-2.2e-16)->isTrue());
    EXPECT_FALSE(num(-0.0)->isTrue());
    EXPECT_EQ(num(-0.0)->printed(), "-0");
    EXPECT_EQ(num(100)->printed(), "100");
    EXPECT_EQ(num(1e21)->printed(), "1e+21");

    // A kind-0 number with an infinite magnitude (read from text) prints as "%g" prints it.
    VLSNumberValue parsed;
    // Text that spells infinity is read as a finite kind with an infinite magnitude, so it prints
    // "inf" and not the "Infinity" of a number made from an infinite double. Text that spells nan
    // does get the NaN kind.
    str("infinity")->getNumberValue(&parsed);
    EXPECT_EQ(parsed.getKind(), VLSNumberValue::kFinite);
    EXPECT_EQ(parsed.printed(), "inf");
    EXPECT_TRUE(parsed.isTrue());
    VLSNumberValue notANumber;
    str("nan")->getNumberValue(&notANumber);
    EXPECT_EQ(notANumber.getKind(), VLSNumberValue::kNaN);
}

TEST(VLSNumberValue, StoredFormKeepsKind) {
    VLSValueRef back = VLSNumberValue::newValue();
    back->decode(ninf()->encode());
    EXPECT_EQ(back->printed(), "-Infinity");
    // The stored form is the kind, a colon and the magnitude. Here the 7 is taken as the kind,
    // which is out of range. Decoding into the same value also shows that the earlier -Infinity is
    // overwritten.
    back->decode(VLSString::stringWithString("7"));
    EXPECT_EQ(static_cast<VLSNumberValue*>(back.get())->getKind(), VLSNumberValue::kNaN)
        << "a kind outside 0..3 reads as NaN";
}

} // namespace
} // namespace scripts_test
