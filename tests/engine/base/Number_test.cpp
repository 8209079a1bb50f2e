/*
 * Checks how a number object made from an integer, a real, a boolean or a date converts to the
 * other types and to text. A table drives the common conversions, with each row building a fresh
 * object that the loop releases. Separate cases cover NaN, text that must read back to the same
 * double, and dates, which keep fractional seconds but print whole ones.
 */
#include "engine/base/Number.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using vorlen::engine::Number;

namespace {

struct ConversionCase {
    const char* name;
    // Returns a new number whose one reference the caller must release. The capture-free lambdas
    // in the table convert to this plain function pointer.
    Number* (*make)();
    double asDouble;
    std::int64_t asInt64;
    int asInt;
    bool asBool;
    const char* text;
};

// Out-of-range values clamp to the nearest limit of the target type: 2^40 fits in 64 bits but
// becomes INT32_MAX as an int. Truth is judged on the value itself, not the truncated integer, so
// 0.5 is true although it truncates to 0.
const ConversionCase kCases[] = {
    {"integer", [] { return new Number(std::int64_t{-5}); }, -5.0, -5, -5, true, "-5"},
    {"integer zero", [] { return new Number(std::int64_t{0}); }, 0.0, 0, 0, false, "0"},
    {"big integer clamps to int", [] { return new Number(std::int64_t{1} << 40); }, 1099511627776.0,
     std::int64_t{1} << 40, INT32_MAX, true, "1099511627776"},
    {"real truncates toward zero", [] { return new Number(-2.75); }, -2.75, -2, -2, true, "-2.75"},
    {"real half", [] { return new Number(0.5); }, 0.5, 0, 0, true, "0.5"},
    {"real huge clamps", [] { return new Number(1e30); }, 1e30, INT64_MAX, INT32_MAX, true,
     "1e+30"},
    {"real minus huge clamps", [] { return new Number(-1e30); }, -1e30, INT64_MIN, INT32_MIN, true,
     "-1e+30"},
    {"negative zero is false", [] { return new Number(-0.0); }, -0.0, 0, 0, false, "-0"},
    {"boolean true", [] { return new Number(true); }, 1.0, 1, 1, true, "true"},
    {"boolean false", [] { return new Number(false); }, 0.0, 0, 0, false, "false"},
};

TEST(Number, ConversionsOfEveryKind) {
    for (const ConversionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Number* number = c.make();
        // Negative zero equals zero here, so only the text check can notice its sign.
        EXPECT_EQ(number->getDouble(), c.asDouble);
        EXPECT_EQ(number->getInt64(), c.asInt64);
        EXPECT_EQ(number->getInt(), c.asInt);
        EXPECT_EQ(number->getBool(), c.asBool);
        EXPECT_EQ(number->getText(), c.text);
        number->release();
    }
}

TEST(Number, NanIsTrueAndTruncatesToZero) {
    Number number(std::numeric_limits<double>::quiet_NaN());
    // NaN compares unequal to zero, which makes it true.
    EXPECT_TRUE(number.getBool());
    EXPECT_EQ(number.getInt64(), 0);
    EXPECT_EQ(number.getText(), "nan");
}

TEST(Number, RealTextReadsBackToTheSameDouble) {
    for (double value : {0.1, 1.0 / 3.0, 123456789.125, -7.5e-300, 6.02214076e23}) {
        Number number(value);
        // Exact equality needs enough digits in the text, up to 17 significant ones for a double
        // such as 1/3.
        EXPECT_EQ(std::strtod(number.getText().c_str(), nullptr), value) << number.getText();
    }
}

TEST(Number, DatesKeepSecondsSince1970AndPrintInUtc) {
    struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "1970-01-01T00:00:00Z"},
        {978393600.5, "2001-01-02T00:00:00Z"},
        {-1.0, "1969-12-31T23:59:59Z"},
        {1e300, ""},
    };
    for (const auto& c : cases) {
        Number* date = Number::createDate(c.seconds);
        // Balanced by the release at the end of the loop body.
        date->retain();
        EXPECT_TRUE(date->isDate());
        EXPECT_EQ(date->getDouble(), c.seconds);
        EXPECT_EQ(date->getText(), c.text);
        date->release();
    }
}

} // namespace
