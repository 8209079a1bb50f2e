// The recorded host call and its values: JSON for the trace, equality by type and value.

#include "engine/platform/jni/HostCall.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vorlen::engine;

TEST(HostCall, JsonHasClassMethodAndArgumentsInOrder) {
    // 0.1f and 0.1 must both print as 0.1, so the float cannot simply be widened, since as a
    // double it would read 0.10000000149011612. 1LL << 40 is 1099511627776, which 32 bits cannot
    // hold.
    const HostCall call{"com/x/Y",
                        "m",
                        {JavaValue::intValue(-3), JavaValue::boolean(false),
                         JavaValue::floatValue(0.1f), JavaValue::doubleValue(0.1),
                         JavaValue::string("a\"b\\c\n\x01"), JavaValue::null(),
                         JavaValue::longValue(1LL << 40)}};
    EXPECT_EQ(call.toJson(), R"({"class":"com/x/Y","method":"m","args":[-3,false,0.1,0.1,)"
                             R"("a\"b\\c\n\u0001",null,1099511627776]})");
    // toJsonFields leaves out the enclosing braces, and an empty argument list is still written as
    // [].
    EXPECT_EQ(HostCall({"c", "n", {}}).toJsonFields(), R"("class":"c","method":"n","args":[])");
}

TEST(HostCall, FloatsPrintTheShortestTextThatReadsBackAsTheSameFloat) {
    // Whole numbers carry no decimal point, small ones take an exponent of two digits, and
    // negative zero keeps its sign.
    const struct {
        float value;
        const char* json;
    } cases[] = {{1.0f, "1"},           {2.5f, "2.5"},    {0.3f, "0.3"},
                 {100.125f, "100.125"}, {1e-7f, "1e-07"}, {-0.0f, "-0"}};
    for (const auto& c : cases)
        EXPECT_EQ(JavaValue::floatValue(c.value).toJson(), c.json) << c.value;
    // JSON has no notation for infinity or NaN, so both are written as null.
    EXPECT_EQ(JavaValue::floatValue(std::numeric_limits<float>::infinity()).toJson(), "null");
    EXPECT_EQ(JavaValue::doubleValue(std::nan("")).toJson(), "null");
}

TEST(JavaValue, StringsThatAreNotUtf8BecomeOneReplacementCharacterPerInvalidByte) {
    // The UTF-8 bytes of U+FFFD. The expected counts follow the bytes and not the broken sequence:
    // "\xE2\x82x" gives two replacements, and the x after them is kept.
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}, // two-byte sequences kept
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"}, // three and four
        {"a\xFF"
         "b",
         "a" + fffd + "b"},                              // never a lead byte
        {"\x80\x80", fffd + fffd},                       // stray continuations
        {"\xC3", fffd},                                  // cut off at the end
        {"\xE2\x82x", fffd + fffd + "x"},                // cut off inside
        {"\xC0\xAF", fffd + fffd},                       // overlong "/"
        {"\xED\xA0\x80", fffd + fffd + fffd},            // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // beyond U+10FFFF
    };
    // appendJsonString adds the quotes itself and appends to what out holds, so out starts empty
    // for each case.
    for (const auto& [text, json] : cases) {
        std::string out;
        appendJsonString(out, text);
        EXPECT_EQ(out, "\"" + json + "\"") << text;
    }
}

TEST(JavaValue, EqualityNeedsTheSameTypeAndValue) {
    EXPECT_EQ(JavaValue::intValue(1), JavaValue::intValue(1));
    EXPECT_NE(JavaValue::intValue(1), JavaValue::floatValue(1.0f)) << "an int is not a float";
    EXPECT_NE(JavaValue::intValue(1), JavaValue::boolean(true));
    EXPECT_NE(JavaValue::floatValue(0.1f), JavaValue::doubleValue(0.1));
    EXPECT_NE(JavaValue::string(""), JavaValue::null()) << "an empty string is not null";
    // Equality differs from the == of C++ floats here: two NaNs are equal, so a recorded NaN can
    // be matched, while 0.0 and -0.0 are different.
    EXPECT_EQ(JavaValue::floatValue(std::nanf("")), JavaValue::floatValue(std::nanf("")));
    EXPECT_NE(JavaValue::floatValue(0.0f), JavaValue::floatValue(-0.0f));
}

TEST(JavaValue, ReadingsAcrossTypes) {
    // The fraction is cut off towards zero; rounding down would give -3.
    EXPECT_EQ(JavaValue::floatValue(-2.75f).asInteger(), -2);
    EXPECT_EQ(JavaValue::floatValue(std::nanf("")).asInteger(), 0);
    // 1e300 fits no integer type, and a plain C++ cast of it is undefined, so the reading has to
    // give 0 without casting. NaN is treated the same way.
    EXPECT_EQ(JavaValue::doubleValue(1e300).asInteger(), 0);
    // Truth is judged on the value itself and not on the integer reading, which would be 0 for
    // 0.5.
    EXPECT_TRUE(JavaValue::floatValue(0.5f).asBool());
    EXPECT_EQ(JavaValue::boolean(true).asDouble(), 1.0);
    // A Java char is an unsigned 16-bit value; read as signed, 0xFFFF would be -1.
    EXPECT_EQ(JavaValue::charValue(0xFFFF).asInteger(), 65535);
    EXPECT_EQ(JavaValue::intValue(5).asString(), "");
    EXPECT_TRUE(JavaValue::shortValue(1).isNumber());
    EXPECT_FALSE(JavaValue::boolean(true).isNumber());
    // Null counts as an object reference (L), while a default-constructed value stands for void
    // (V).
    EXPECT_EQ(JavaValue::null().signatureLetter(), 'L');
    EXPECT_EQ(JavaValue().signatureLetter(), 'V');
}

TEST(HostCall, PrintsReadablyForTestFailures) {
    std::ostringstream out;
    // Each argument prints as its signature letter, a colon and its JSON text.
    out << HostCall{"c/D", "m", {JavaValue::intValue(2), JavaValue::string("s")}};
    EXPECT_EQ(out.str(), "c/D.m(I:2, L:\"s\")");
}

} // namespace
