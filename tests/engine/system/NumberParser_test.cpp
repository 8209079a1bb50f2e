/*
 * Checks number parsing that reads the longest valid prefix and leaves the rest, for doubles,
 * hexadecimal and integers. The last two are also run against the C library's own functions, so
 * table and library must both agree with the parser.
 */
#include "engine/system/NumberParser.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using vorlen::engine::NumberParser;

namespace {

struct DoubleCase {
    const char* text;
    double expected;
    // Characters used, leading white space included. Zero means no number was found, which tells
    // "abc" apart from a real 0.
    std::size_t consumed;
};

const double kInf = std::numeric_limits<double>::infinity();

// An exponent without digits is not taken, so "1e" gives 1 and uses one character. "-0x10p1" is
// -(16 x 2) = -32, and "1e999" overflows to infinity yet is used whole.
const DoubleCase kDoubleCases[] = {
    {"abc", 0.0, 0},    {"", 0.0, 0},          {"12px", 12.0, 2},  {"  \t3.5", 3.5, 6},
    {"0x1A", 26.0, 4},  {"-0x10p1", -32.0, 7}, {"1e3", 1000.0, 3}, {"1e", 1.0, 1},
    {".5", 0.5, 2},     {"+7.", 7.0, 3},       {"inf", kInf, 3},   {"-Infinity", -kInf, 9},
    {"1e999", kInf, 5}, {"1,5", 1.0, 1},
};

TEST(NumberParser, DoublesTakeTheLongestValidPrefix) {
    for (const DoubleCase& c : kDoubleCases) {
        SCOPED_TRACE(c.text);
        const char* end = nullptr;
        EXPECT_EQ(NumberParser::parseDouble(c.text, &end), c.expected);
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.consumed);
    }
    // NaN is unequal to itself, so it cannot stand in the table.
    EXPECT_TRUE(std::isnan(NumberParser::parseDouble("nan")));
    EXPECT_EQ(NumberParser::parseDouble(nullptr), 0.0);
    EXPECT_EQ(NumberParser::parseDouble(std::string("2.25 rest")), 2.25);
}

TEST(NumberParser, HexadecimalLikeScanf) {
    struct {
        const char* text;
        bool ok;
        std::uint32_t value;
    } cases[] = {
        {"1a", true, 0x1a},   {"  FF", true, 0xff},
        {"0x10", true, 0x10}, {"ffffffff", true, 0xffffffffu},
        {"zz", false, 0},     {"", false, 0},
        {"12g", true, 0x12},  {"-1", true, 0xffffffffu},
        {"\n\t7", true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Preset to a marker, so that a failed parse can be seen to leave the output untouched.
        std::uint32_t value = 0xDEAD;
        EXPECT_EQ(NumberParser::parseHex(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 0xDEADu);
        // The C library agrees.
        unsigned int reference = 0xDEAD;
        // Compared with 1 because sscanf returns 0 for a mismatch but EOF for empty input; both
        // mean failure here.
        EXPECT_EQ(std::sscanf(c.text, "%x", &reference) == 1, c.ok);
        if (c.ok) {
            EXPECT_EQ(value, reference);
        }
    }
    unsigned long wide = 0;
    // This value needs more than 32 bits, and the failed parse after it must not disturb it.
    EXPECT_TRUE(NumberParser::parseHexLong(" 123456789abc", wide));
    EXPECT_EQ(wide, 0x123456789abcUL);
    EXPECT_FALSE(NumberParser::parseHexLong("x", wide));
    EXPECT_EQ(wide, 0x123456789abcUL);
}

TEST(NumberParser, IntegersLikeAtoiAndAtoll) {
    // Fractions are cut, not rounded, and a number too large for the type is held at its maximum.
    struct {
        const char* text;
        long long expected;
    } cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"3.9", 3},
        {"9223372036854775807", 9223372036854775807LL},
        {"99999999999999999999", 9223372036854775807LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberParser::parseLongLong(c.text), c.expected);
        EXPECT_EQ(NumberParser::parseLongLong(c.text), std::atoll(c.text));
        EXPECT_EQ(NumberParser::parseInt(c.text), std::atoi(c.text));
    }
    EXPECT_EQ(NumberParser::parseInt("2147483647"), 2147483647);
    EXPECT_EQ(NumberParser::parseInt(nullptr), 0);
}

} // namespace
