/*
 * Pins down the exact text for numbers in general, stream, fixed, shortest, integer and
 * printf-like forms, since callers may depend on each character. Parsing the text back confirms
 * the shortest form, and a last test repeats a few cases under a process locale that writes a
 * decimal comma.
 */
#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "tests/support/DecimalCommaLocale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using vorlen::engine::NumberFormat;
using vorlen::engine::NumberParser;

namespace {

// One value with the text expected from each of the three forms; general and stream agree in all
// rows.
struct DoubleCase {
    double value;
    const char* general;
    const char* stream;
    const char* fixed;
};

const double kInf = std::numeric_limits<double>::infinity();

// General and stream keep six significant digits, so 999999.5 rounds up to 1e+06, while fixed
// keeps six decimals. A tiny negative value rounds to zero in the fixed form but keeps its sign.
const DoubleCase kDoubleCases[] = {
    {0.5, "0.5", "0.5", "0.500000"},
    {100.0, "100", "100", "100.000000"},
    {1234567.0, "1.23457e+06", "1.23457e+06", "1234567.000000"},
    {0.1 + 0.2, "0.3", "0.3", "0.300000"},
    {3.14159265, "3.14159", "3.14159", "3.141593"},
    {0.1, "0.1", "0.1", "0.100000"},
    {-2.5e-7, "-2.5e-07", "-2.5e-07", "-0.000000"},
    {0.0, "0", "0", "0.000000"},
    {-0.0, "-0", "-0", "-0.000000"},
    {123456.0, "123456", "123456", "123456.000000"},
    {999999.5, "1e+06", "1e+06", "999999.500000"},
    {kInf, "inf", "inf", "inf"},
    {-kInf, "-inf", "-inf", "-inf"},
};

TEST(NumberFormat, DoublesInGeneralStreamAndFixedForms) {
    for (const DoubleCase& c : kDoubleCases) {
        SCOPED_TRACE(c.general);
        EXPECT_EQ(NumberFormat::general(c.value), c.general);
        EXPECT_EQ(NumberFormat::stream(c.value), c.stream);
        EXPECT_EQ(NumberFormat::fixed(c.value), c.fixed);
    }
    EXPECT_EQ(NumberFormat::general(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(NumberFormat::stream(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(NumberFormat, ShortestTextReadsBackAsTheSameDouble) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; the literal itself becomes
    // 9007199254740992, and that is the text expected.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234567.0, "1234567"}, {0.1 + 0.2, "0.30000000000000004"},
        {0.1, "0.1"},           {1e20, "1e+20"},
        {-2.5e-7, "-2.5e-07"},  {9007199254740993.0, "9007199254740992"},
        {kInf, "inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberFormat::shortest(c.value), c.text);
        // Infinity is checked by its text alone.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(NumberParser::parseDouble(NumberFormat::shortest(c.value).c_str()), c.value);
        }
    }
}

TEST(NumberFormat, IntegersAndHexadecimal) {
    // The texts are made while the table is built. Converting -1 to 32 unsigned bits gives all
    // ones, hence ffffffff, and a width of 3 pads 1 to 001 but leaves 133 as it is.
    struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {NumberFormat::decimal(-42), "-42"},
        {NumberFormat::decimal(2147483647), "2147483647"},
        {NumberFormat::decimal(-9000000000L), "-9000000000"},
        {NumberFormat::decimal(9223372036854775807LL), "9223372036854775807"},
        {NumberFormat::hexLower(static_cast<std::uint32_t>(-1)), "ffffffff"},
        {NumberFormat::hexLower(0x1A), "1a"},
        {NumberFormat::hexLower(0), "0"},
        {NumberFormat::hexUpper(0xDEADBEEFCAFEUL), "DEADBEEFCAFE"},
        {NumberFormat::format("$%lX$", 0x7fffffffUL), "$7FFFFFFF$"},
        {NumberFormat::format("%03d%03d%03d%03d", 1, 22, 133, 255), "001022133255"},
        {NumberFormat::format("VLSCCDrawingLayer_b%ld", 12L), "VLSCCDrawingLayer_b12"},
        {NumberFormat::format("%s_%d", "voice", 2), "voice_2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(NumberFormat, LongOutputIsNotCut) {
    const std::string padded = NumberFormat::format("%0300d", 7);
    ASSERT_EQ(padded.size(), 300u);
    EXPECT_EQ(padded.back(), '7');
    // The first character that is not a zero is the last one: 299 zeros, then the 7.
    EXPECT_EQ(padded.find_first_not_of('0'), 299u);
    // 1e300 has 301 digits before the point; the point and six decimals add 7.
    EXPECT_EQ(NumberFormat::fixed(1e300).size(), 301u + 7u);
}

TEST(NumberFormat, DecimalPointStaysAPointInAnotherProcessLocale) {
    const vorlen::test::DecimalCommaLocale locale;
    // Not every machine can provide such a locale, so the test is skipped with the reason instead
    // of failing.
    if (!locale.unavailable().empty())
        GTEST_SKIP() << locale.unavailable();
    EXPECT_EQ(NumberFormat::general(0.5), "0.5");
    EXPECT_EQ(NumberFormat::fixed(0.1), "0.100000");
    EXPECT_EQ(NumberFormat::shortest(1234.5), "1234.5");
    // The text reads back with the point, and a comma ends the number as in the C locale.
    const char* end = nullptr;
    EXPECT_EQ(NumberParser::parseDouble(NumberFormat::general(0.25).c_str()), 0.25);
    // A named array, so that the end pointer can be compared with a position inside it.
    const char comma[] = "0,25";
    EXPECT_EQ(NumberParser::parseDouble(comma, &end), 0.0);
    EXPECT_EQ(end, comma + 1);
}

} // namespace
