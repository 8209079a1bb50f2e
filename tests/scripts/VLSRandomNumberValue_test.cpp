/*
 * Checks number values whose number is drawn at random by a rule held in their stored text. That
 * text is either a lone code such as "1" or a code with a minimum and maximum such as "0:1:6".
 * Draws come from the shared Random48 generator, which the fixture seeds before each test, so a
 * second generator with the same seed can replay them.
 */
#include "engine/system/Random48.h"
#include "tests/scripts/ScriptsTestSupport.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSRandomNumberValue.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace scripts_test {
namespace {

class VLSRandomNumberValueTest : public ::testing::Test {
protected:
    // The fixed seed repeats the same draws on each run, so the checks on how many values come up
    // cannot fail by chance.
    void SetUp() override { engine::Random48::shared().srand48(1234); }
    // A random value decoded from its stored text.
    static double drawn(const char* text) {
        VLSValueRef value = VLSRandomNumberValue::newValue();
        value->decode(VLSString::stringWithString(text));
        return value->getDouble();
    }
};

TEST_F(VLSRandomNumberValueTest, DecodedTextsDrawInTheirRanges) {
    std::set<double> dice, steps, coins;
    for (int i = 0; i < 2000; ++i) {
        const double d = drawn("0:1:6");
        EXPECT_EQ(d, std::floor(d));
        EXPECT_GE(d, 1);
        EXPECT_LE(d, 6);
        dice.insert(d);
        const double s = drawn("2:0:1");
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 1);
        // A step such as 0.29 has no exact double, so s * 100 may miss the whole number slightly.
        // Rounding before the insert keeps one step from counting as two.
        EXPECT_NEAR(s * 100, std::round(s * 100), 1e-9);
        steps.insert(std::round(s * 100));
        coins.insert(drawn("1"));
    }
    EXPECT_EQ(dice.size(), 6u) << "every face from 1 to 6 comes up";
    EXPECT_GT(steps.size(), 90u) << "one of 101 evenly spaced values";
    EXPECT_EQ(coins, (std::set<double>{0, 1}));
}

TEST_F(VLSRandomNumberValueTest, TheGeneratorDecides) {
    engine::Random48 reference;
    reference.srand48(99);
    engine::Random48::shared().srand48(99);
    // Each lrand48() on reference must be paired with one ranged or unranged draw in the same
    // order, or the later comparisons go out of step.
    const long r = reference.lrand48();
    EXPECT_EQ(VLSRandomNumberValue::getRandomValue(0, false, 0, 0), static_cast<double>(r));
    const long r2 = reference.lrand48();
    EXPECT_EQ(VLSRandomNumberValue::getRandomValue(2, false, 0, 0), r2 / 100.0);
    const long r3 = reference.lrand48();
    // 10 to 19 inclusive is ten whole numbers, so a draw ending in 7 gives 10 + 7 = 17.
    EXPECT_EQ(VLSRandomNumberValue::getRandomValue(0, true, 10, 19), 10.0 + r3 % 10);
    EXPECT_EQ(VLSRandomNumberValue::getRandomValue(0, true, 5, 4.5), 5.0)
        << "a range without width gives its minimum";
}

TEST_F(VLSRandomNumberValueTest, CopyKeepsTheDrawnNumberAndStoredFormRoundTrips) {
    VLSAutoreleasePool::pushPool();
    VLSValueRef value = VLSRandomNumberValue::newValue();
    value->decode(VLSString::stringWithString("0:1:100"));
    const double first = value->getDouble();
    VLSValueRef copied = value->copy(false);
    EXPECT_EQ(copied->getClassName(), "VLSNumberValue");
    EXPECT_EQ(copied->getDouble(), first);
    // The stored form is the rule, not the number drawn from it.
    EXPECT_EQ(static_cast<VLSString*>(value->encode())->getString(), "0:1:100");
    VLSValueRef plain = VLSRandomNumberValue::newValue();
    plain->decode(VLSString::stringWithString("2"));
    EXPECT_EQ(static_cast<VLSString*>(plain->encode())->getString(), "2");
    EXPECT_FALSE(static_cast<VLSRandomNumberValue*>(plain.get())->getHasRange());
    EXPECT_EQ(describe(num(first)->newIs(*value)), "Boolean:true")
        << "a random number counts as a number on the right of ===";
    VLSAutoreleasePool::popPool();
}

} // namespace
} // namespace scripts_test
