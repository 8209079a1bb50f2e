/*
 * Fixes how a number of any of the seven kinds converts to the other types and to text. A number
 * pairs a kind with eight bytes of data whose members share storage, and getters and getString()
 * decide by the kind how to read those bytes. Integers are reinterpreted within 32 bits, while
 * reals are truncated and held inside the target range. The tests also cover the one-based form of
 * indexes and the setters that change a value in place.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLSNumber.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace vorlen {
namespace {

class VLSNumberTest : public test::PoolTest {};

TEST_F(VLSNumberTest, FactoriesSetTheKind) {
    struct Case {
        VLSNumber* number;
        int kind;
    } cases[] = {
        {VLSNumber::numberWithBoolean(true), 0},      {VLSNumber::numberWithInteger(-3), 1},
        {VLSNumber::numberWithUnsignedInteger(3), 2}, {VLSNumber::numberWithLong(-3), 3},
        {VLSNumber::numberWithUnsignedLong(3), 4},    {VLSNumber::numberWithFloat(1.5f), 5},
        {VLSNumber::numberWithDouble(1.5), 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.number->getKind(), c.kind);
        // The predicates divide the kinds into 0, 1 to 4 and 5 to 6, so exactly one of them is
        // true for each row.
        EXPECT_EQ(c.number->isKindOfBoolean(), c.kind == 0) << c.kind;
        EXPECT_EQ(c.number->isKindOfInteger(), c.kind >= 1 && c.kind <= 4) << c.kind;
        EXPECT_EQ(c.number->isKindOfReal(), c.kind >= 5) << c.kind;
        // The single reference is the one the pool will drop, so code that keeps a factory's
        // number beyond the pool has to retain it.
        EXPECT_EQ(c.number->getReferenceCount(), 1);
        EXPECT_TRUE(VLSAutoreleasePool::currentPool().contains(c.number));
    }
}

// The text must be exactly one lower-case t. Nothing is trimmed or folded, and other text, even
// "true" or "1", quietly gives false instead of an error.
TEST_F(VLSNumberTest, BooleanStringIsTrueOnlyForLowerCaseT) {
    EXPECT_TRUE(VLSNumber::numberWithBooleanString("t")->getBoolean());
    for (const char* text : {"true", "T", "1", "", "t ", " t"})
        EXPECT_FALSE(VLSNumber::numberWithBooleanString(text)->getBoolean()) << text;
    EXPECT_EQ(VLSNumber::numberWithBooleanString("t")->getKind(), VLSNumber::kBoolean);
}

// One row of the conversion table. The integer and unsignedInteger columns also serve the long
// getters, which give the same 32-bit results.
struct GetterCase {
    const char* name;
    VLSNumber* (*make)();
    bool boolean;
    std::int32_t integer;
    std::uint32_t unsignedInteger;
    float real;
    double doubleReal;
};

// Integer kinds keep their bits, so -1 reads as 0xFFFFFFFF when unsigned. Reals are cut toward
// zero, 3.9 to 3 and -2.5 to -2, and a negative real gives 0 when unsigned, unlike a negative
// integer. The boolean of a real follows the truncated value: 0.5 and -0.7 are false, -2.5 is
// true.
TEST_F(VLSNumberTest, GettersConvertEveryKind) {
    const GetterCase cases[] = {
        {"true", [] { return VLSNumber::numberWithBoolean(true); }, true, 1, 1u, 1.0f, 1.0},
        {"false", [] { return VLSNumber::numberWithBoolean(false); }, false, 0, 0u, 0.0f, 0.0},
        {"int -1", [] { return VLSNumber::numberWithInteger(-1); }, true, -1, 0xFFFFFFFFu, -1.0f,
         -1.0},
        {"long -1", [] { return VLSNumber::numberWithLong(-1); }, true, -1, 0xFFFFFFFFu, -1.0f,
         -1.0},
        {"unsigned max", [] { return VLSNumber::numberWithUnsignedInteger(0xFFFFFFFFu); }, true, -1,
         0xFFFFFFFFu, 4294967296.0f, 4294967295.0},
        {"unsigned long max", [] { return VLSNumber::numberWithUnsignedLong(0xFFFFFFFFu); }, true,
         -1, 0xFFFFFFFFu, 4294967296.0f, 4294967295.0},
        {"int 0", [] { return VLSNumber::numberWithInteger(0); }, false, 0, 0u, 0.0f, 0.0},
        {"float -0.7", [] { return VLSNumber::numberWithFloat(-0.7f); }, false, 0, 0u, -0.7f,
         static_cast<double>(-0.7f)},
        {"double 3.9", [] { return VLSNumber::numberWithDouble(3.9); }, true, 3, 3u, 3.9f, 3.9},
        {"double 0.5", [] { return VLSNumber::numberWithDouble(0.5); }, false, 0, 0u, 0.5f, 0.5},
        {"double -2.5", [] { return VLSNumber::numberWithDouble(-2.5); }, true, -2, 0u, -2.5f,
         -2.5},
        {"float 7.99", [] { return VLSNumber::numberWithFloat(7.99f); }, true, 7, 7u, 7.99f,
         static_cast<double>(7.99f)},
    };
    for (const GetterCase& c : cases) {
        const VLSNumber* number = c.make();
        EXPECT_EQ(number->getBoolean(), c.boolean) << c.name;
        EXPECT_EQ(number->getInteger(), c.integer) << c.name;
        EXPECT_EQ(number->getLong(), c.integer) << c.name;
        EXPECT_EQ(number->getUnsignedInteger(), c.unsignedInteger) << c.name;
        EXPECT_EQ(number->getUnsignedLong(), c.unsignedInteger) << c.name;
        // Exact comparison works because the table holds the rounded values: a float has 24
        // significant bits, so 4294967295 becomes 4294967296, while a double keeps it.
        EXPECT_EQ(number->getFloat(), c.real) << c.name;
        // A number made from a float widens to that float's own value, not to the nearest double
        // of the decimal text, hence the casts in the table.
        EXPECT_EQ(number->getDouble(), c.doubleReal) << c.name;
    }
}

// Reals beyond the 32-bit range and NaN have no truncation; they must convert to defined
// values (the ends of the range, and 0) instead of undefined behaviour.
TEST_F(VLSNumberTest, OutOfRangeRealsSaturateAndNaNGivesZero) {
    // 1e20 is above both ranges, so each getter stops at its own upper end: 2147483647 signed and
    // 4294967295 unsigned.
    VLSNumber* big = VLSNumber::numberWithDouble(1e20);
    EXPECT_EQ(big->getInteger(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(big->getUnsignedInteger(), 0xFFFFFFFFu);
    EXPECT_TRUE(big->getBoolean());
    VLSNumber* small = VLSNumber::numberWithFloat(-1e20f);
    EXPECT_EQ(small->getInteger(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(small->getUnsignedInteger(), 0u);
    VLSNumber* nan = VLSNumber::numberWithDouble(std::nan(""));
    EXPECT_EQ(nan->getInteger(), 0);
    EXPECT_EQ(nan->getUnsignedInteger(), 0u);
    EXPECT_FALSE(nan->getBoolean());
    // A double holds the ends of both ranges exactly. They convert to themselves, with no wrap to
    // 0 or to the other sign.
    VLSNumber* exact = VLSNumber::numberWithDouble(4294967295.0);
    EXPECT_EQ(exact->getUnsignedInteger(), 0xFFFFFFFFu);
    EXPECT_EQ(VLSNumber::numberWithDouble(-2147483648.0)->getInteger(),
              std::numeric_limits<std::int32_t>::min());
}

TEST_F(VLSNumberTest, UnknownKindGivesZeroAndFalse) {
    VLSNumberData data;
    // Setting all bits shows that the zeros below come from the unknown kind 9 and not from the
    // data.
    std::memset(&data, 0xFF, sizeof data);
    VLSNumber number(9, data);
    EXPECT_FALSE(number.getBoolean());
    EXPECT_EQ(number.getInteger(), 0);
    EXPECT_EQ(number.getUnsignedInteger(), 0u);
    EXPECT_EQ(number.getFloat(), 0.0f);
    EXPECT_EQ(number.getDouble(), 0.0);
    // The text is empty, not "0", so an unknown kind can be told from a real zero.
    EXPECT_EQ(number.getString(true), "");
    EXPECT_FALSE(number.isKindOfBoolean() || number.isKindOfInteger() || number.isKindOfReal());
}

// A boolean built from raw data may hold any byte in the flag's place.
TEST_F(VLSNumberTest, BooleanFromRawDataReadsAnyNonZeroByteAsTrue) {
    VLSNumberData data;
    std::memset(&data, 0, sizeof data);
    data.intValue = 5;
    VLSNumber number(VLSNumber::kBoolean, data);
    EXPECT_TRUE(number.getBoolean());
    // The flag is reduced to 0 or 1 before it is converted, so the stored 5 does not leak into the
    // result.
    EXPECT_EQ(number.getInteger(), 1);
    EXPECT_EQ(number.getString(false), "t");
}

// The hex flag matters only for the four integer kinds, which print their 32 bits in lower case
// without prefix or padding: -16 becomes fffffff0 and 255 becomes ff. Booleans give t or f either
// way. Reals keep six significant digits, so 1234567 turns into 1.23457e+06 and loses its last
// digit.
TEST_F(VLSNumberTest, GetStringFormsByKind) {
    struct Case {
        VLSNumber* number;
        bool hex;
        const char* text;
    } cases[] = {
        {VLSNumber::numberWithBoolean(true), false, "t"},
        {VLSNumber::numberWithBoolean(false), true, "f"},
        {VLSNumber::numberWithInteger(-1), true, "ffffffff"},
        {VLSNumber::numberWithInteger(-1), false, "-1"},
        {VLSNumber::numberWithLong(-16), true, "fffffff0"},
        {VLSNumber::numberWithUnsignedInteger(255), true, "ff"},
        {VLSNumber::numberWithUnsignedInteger(0xFFFFFFFFu), false, "4294967295"},
        {VLSNumber::numberWithUnsignedLong(0xABCDEFu), true, "abcdef"},
        {VLSNumber::numberWithInteger(0), true, "0"},
        {VLSNumber::numberWithDouble(0.1), true, "0.1"},
        {VLSNumber::numberWithDouble(0.5), false, "0.5"},
        {VLSNumber::numberWithDouble(100), true, "100"},
        {VLSNumber::numberWithDouble(1234567), false, "1.23457e+06"},
        {VLSNumber::numberWithDouble(0.123456789), true, "0.123457"},
        {VLSNumber::numberWithFloat(0.1f), true, "0.1"},
        {VLSNumber::numberWithFloat(-2.5f), false, "-2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.number->getString(c.hex), c.text) << c.text;
}

// An index counts from 0 and its stored integer from 1, so index 4 is stored as 5. Both directions
// wrap modulo 2^32, which pairs the index 0xFFFFFFFF with the integer 0.
TEST_F(VLSNumberTest, IndexConversionsUseUnsignedArithmetic) {
    EXPECT_EQ(VLSNumber::integerFromIndex(0), 1u);
    EXPECT_EQ(VLSNumber::integerFromIndex(0xFFFFFFFFu), 0u);
    EXPECT_EQ(VLSNumber::indexFromInteger(1), 0u);
    EXPECT_EQ(VLSNumber::indexFromInteger(0), 0xFFFFFFFFu);
    VLSNumber* stored = VLSNumber::numberWithIndex(4);
    EXPECT_EQ(stored->getKind(), VLSNumber::kUnsignedInteger);
    EXPECT_EQ(stored->getUnsignedInteger(), 5u);
    EXPECT_EQ(VLSNumber::indexWithNumber(stored), 4u);
    EXPECT_EQ(VLSNumber::numberWithIndex(0xFFFFFFFFu)->getUnsignedInteger(), 0u);
    EXPECT_EQ(VLSNumber::indexWithNumber(VLSNumber::numberWithLong(0)), 0xFFFFFFFFu);
    // A null number gives the same index as a stored 0, so callers need a single test for both.
    EXPECT_EQ(VLSNumber::indexWithNumber(nullptr), 0xFFFFFFFFu);
}

// The setters leave the kind alone and the getters go by it, so each number here is changed
// through the setter of its own kind.
TEST_F(VLSNumberTest, InPlaceSettersWriteOneSlotAndKeepTheKind) {
    VLSNumber* number = VLSNumber::numberWithLong(1);
    number->setValueWithLong(-7);
    EXPECT_EQ(number->getKind(), VLSNumber::kLong);
    EXPECT_EQ(number->getLong(), -7);
    VLSNumber* real = VLSNumber::numberWithDouble(0);
    real->setValueWithDouble(2.25);
    EXPECT_EQ(real->getKind(), VLSNumber::kDouble);
    EXPECT_EQ(real->getDouble(), 2.25);
    VLSNumber* flag = VLSNumber::numberWithBoolean(false);
    flag->setValueWithBooleanString("t");
    EXPECT_TRUE(flag->getBoolean());
    // The same rule as in the factory applies: "true" is not "t", so it switches the flag off.
    flag->setValueWithBooleanString("true");
    EXPECT_FALSE(flag->getBoolean());
    EXPECT_EQ(flag->getKind(), VLSNumber::kBoolean);
}

// The long kinds stay at 32 bits even where the platform's long has 64. So 0x80000000 reads back
// as the smallest signed value instead of a positive one.
TEST_F(VLSNumberTest, LongKindsAreThirtyTwoBits) {
    EXPECT_EQ(sizeof(VLSNumberData), 8u);
    VLSNumber* number = VLSNumber::numberWithUnsignedLong(0x80000000u);
    EXPECT_EQ(number->getLong(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(number->getValue().intValue, std::numeric_limits<std::int32_t>::min());
}

} // namespace
} // namespace vorlen
