/*
 * Checks the behaviour that script values of all kinds share: operators between kinds,
 * conversions, members and copies, pooling, factory codes and stored forms. The left operand's
 * kind decides which rule an operator follows, so swapping the operands can change the result.
 * Values are reference counted and go back to a pool when the last reference is released, which is
 * why several tests compare addresses and retain counts. The stored forms are raw pointers and
 * need an autorelease pool around them.
 */
#include "tests/scripts/ScriptsTestSupport.h"
#include "tests/support/DecimalCommaLocale.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"
#include "vorlen/scripts/VLSRandomNumberValue.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace scripts_test {
namespace {

using Maker = VLSValueRef (*)();

// One row of the operator table. It holds functions that make the operands instead of the operands
// themselves, so the namespace-scope table creates no script values before the tests run, and each
// use of a row starts from new ones.
struct BinaryCase {
    const char* text;
    Maker left;
    BinaryOperator op;
    Maker right;
    const char* expected;
};

// Wraps an expression in a lambda without captures. The unary plus converts the lambda to a plain
// function pointer, which is what Maker needs. The macro is removed after the table because such a
// short name would easily clash.
#define V(expr) +[]() -> VLSValueRef { return expr; }

// Operators across kinds: the number route, the string, boolean, null and undefined rules, and
// the derived comparisons.
const BinaryCase kBinaryCases[] = {
    {"\"1\" + 2 concatenates", V(str("1")), &VLSObjectValue::newPlus, V(num(2)), "String:12"},
    {"1 + \"2\" adds", V(num(1)), &VLSObjectValue::newPlus, V(str("2")), "Number:3"},
    {"true + 1", V(boolean(true)), &VLSObjectValue::newPlus, V(num(1)), "Number:2"},
    {"null + 1", V(null()), &VLSObjectValue::newPlus, V(num(1)), "Number:1"},
    {"object + 1", V(obj()), &VLSObjectValue::newPlus, V(num(1)), "Number:NaN"},
    {"null * 5", V(null()), &VLSObjectValue::newMult, V(num(5)), "Number:0"},
    {"object - anything", V(obj()), &VLSObjectValue::newMinus, V(num(0)), "Number:NaN"},
    {"x + 1.5", V(str("x")), &VLSObjectValue::newPlus, V(num(1.5)), "String:x1.5"},
    {"x + null", V(str("x")), &VLSObjectValue::newPlus, V(null()), "String:xnull"},
    {"x + array", V(str("x")), &VLSObjectValue::newPlus, V(arr()), "String:x[]"},
    {"a + frame", V(str("a")), &VLSObjectValue::newPlus, V(VLSFuncValue::newValue()), "String:a"},
    {"\"10\" > \"9\" by text", V(str("10")), &VLSObjectValue::newGt, V(str("9")), "Boolean:false"},
    {"\"10\" > 9 by number", V(str("10")), &VLSObjectValue::newGt, V(num(9)), "Boolean:true"},
    {"\"abc\" < \"abd\"", V(str("abc")), &VLSObjectValue::newLt, V(str("abd")), "Boolean:true"},
    {"2 == \"2.0\" by text", V(num(2)), &VLSObjectValue::newEq, V(str("2.0")), "Boolean:false"},
    {"\"2.0\" == 2 by number", V(str("2.0")), &VLSObjectValue::newEq, V(num(2)), "Boolean:true"},
    {"1 == \"1\"", V(num(1)), &VLSObjectValue::newEq, V(str("1")), "Boolean:true"},
    {"\"a\" == \"a\"", V(str("a")), &VLSObjectValue::newEq, V(str("a")), "Boolean:true"},
    {"\"a\" === \"a\"", V(str("a")), &VLSObjectValue::newIs, V(str("a")), "Boolean:true"},
    {"\"1\" === 1", V(str("1")), &VLSObjectValue::newIs, V(num(1)), "Boolean:false"},
    {"true == 5", V(boolean(true)), &VLSObjectValue::newEq, V(num(5)), "Boolean:true"},
    {"true == \"abc\"", V(boolean(true)), &VLSObjectValue::newEq, V(str("abc")), "Boolean:false"},
    {"true === 1", V(boolean(true)), &VLSObjectValue::newIs, V(num(1)), "Boolean:true"},
    {"true === true", V(boolean(true)), &VLSObjectValue::newIs, V(boolean(true)), "Boolean:false"},
    {"false === 0", V(boolean(false)), &VLSObjectValue::newIs, V(num(0)), "Boolean:true"},
    {"null == 0", V(null()), &VLSObjectValue::newEq, V(num(0)), "Boolean:true"},
    {"null == null", V(null()), &VLSObjectValue::newEq, V(null()), "Boolean:false"},
    {"null === undefined", V(null()), &VLSObjectValue::newIs, V(undef()), "Boolean:true"},
    {"undefined === null", V(undef()), &VLSObjectValue::newIs, V(null()), "Boolean:false"},
    {"undefined === undefined", V(undef()), &VLSObjectValue::newIs, V(undef()), "Boolean:true"},
    {"null != null", V(null()), &VLSObjectValue::newNe, V(null()), "Boolean:true"},
    {"1 !== 1", V(num(1)), &VLSObjectValue::newIsNot, V(num(1)), "Boolean:false"},
    {"two arrays are not ===", V(arr()), &VLSObjectValue::newIs, V(arr()), "Boolean:false"},
    {"NaN >= 1", V(nan()), &VLSObjectValue::newGe, V(num(1)), "Boolean:true"},
    {"NaN <= 1", V(nan()), &VLSObjectValue::newLe, V(num(1)), "Boolean:true"},
    {"1 >= 1", V(num(1)), &VLSObjectValue::newGe, V(num(1)), "Boolean:true"},
    {"2 <= 1", V(num(2)), &VLSObjectValue::newLe, V(num(1)), "Boolean:false"},
    {"true || x gives the number 1", V(boolean(true)), &VLSObjectValue::newOr, V(str("x")),
     "Number:1"},
    {"0 || \"x\"", V(num(0)), &VLSObjectValue::newOr, V(str("x")), "String:x"},
    {"1 && \"x\"", V(num(1)), &VLSObjectValue::newAnd, V(str("x")), "String:x"},
    {"0 && \"x\"", V(num(0)), &VLSObjectValue::newAnd, V(str("x")), "Number:0"},
    {"undefined || null copies null", V(undef()), &VLSObjectValue::newOr, V(undef()), "Null:null"},
    {"\"abc\" * 2 (text is 0)", V(str("abc")), &VLSObjectValue::newMult, V(num(2)), "Number:0"},
    {"\"12px\" - 2", V(str("12px")), &VLSObjectValue::newMinus, V(num(2)), "Number:10"},
    {"\"0x1A\" + 0 stays text", V(str("0x1A")), &VLSObjectValue::newPlus, V(num(0)),
     "String:0x1A0"},
    {"\"0x1A\" - 0", V(str("0x1A")), &VLSObjectValue::newMinus, V(num(0)), "Number:26"},
    {"\"  3.5\" * 1", V(str("  3.5")), &VLSObjectValue::newMult, V(num(1)), "Number:3.5"},
    {"\"\" - 1", V(str("")), &VLSObjectValue::newMinus, V(num(1)), "Number:-1"},
    {"\"inf\" * 1 is a finite-kind infinity", V(str("inf")), &VLSObjectValue::newMult, V(num(1)),
     "Number:inf"},
    {"\"nan\" + 1 with a number on the left", V(num(1)), &VLSObjectValue::newPlus, V(str("nan")),
     "Number:NaN"},
};

#undef V

// The rows show how much the left side decides. "1" + 2 joins to "12", but 1 + "2" adds to 3; 2 ==
// "2.0" compares texts and is false, but "2.0" == 2 compares numbers and is true. The derived
// comparisons negate their opposite: NaN >= 1 is true because NaN < 1 is false. Oddities such as
// true === true giving false are expected results here, so a change that tidies them up will fail.
TEST(VLSObjectValue, OperatorsAcrossKinds) {
    for (const BinaryCase& c : kBinaryCases) {
        VLSValueRef left = c.left();
        VLSValueRef right = c.right();
        // Both texts are taken before the call, so an operator that converts or reuses an operand
        // in place is caught afterwards.
        const std::string leftBefore = describe(left), rightBefore = describe(right);
        VLSValueRef result = (left.get()->*c.op)(*right);
        EXPECT_EQ(describe(result), c.expected) << c.text;
        EXPECT_EQ(describe(left), leftBefore) << c.text << ": the left operand is unchanged";
        EXPECT_EQ(describe(right), rightBefore) << c.text << ": the right operand is unchanged";
        // This matters most for || and &&, which pick one of their operands: they must return a
        // copy, not the operand itself. The count of 1 below shows that the caller holds the only
        // reference.
        EXPECT_NE(result.get(), left.get()) << c.text << ": results are fresh values";
        EXPECT_EQ(result->getRetainCount(), 1) << c.text;
    }
}

// Truth and negation are not opposites for every kind. A non-empty string, an array, an object and
// a frame are all true, yet newNot gives true for them as well. Numbers and booleans do follow
// their truth value. Called without an argument, newMinus and newPlus are the unary operators.
TEST(VLSObjectValue, UnaryOperatorsAndTruth) {
    struct Case {
        const char* text;
        VLSValueRef value;
        bool truth;
        const char* notResult;
        const char* minusResult;
    };
    // Unary minus goes through the number form. Text without digits, null and undefined count as
    // 0, and negating that gives -0, which prints with its sign. Arrays, objects and frames have
    // no number form, so they give NaN.
    const Case cases[] = {
        {"abc", str("abc"), true, "Boolean:true", "Number:-0"},
        {"empty", str(""), false, "Boolean:true", "Number:-0"},
        {"array", arr(), true, "Boolean:true", "Number:NaN"},
        {"object", obj(), true, "Boolean:true", "Number:NaN"},
        {"frame", VLSFuncValue::newValue(), true, "Boolean:true", "Number:NaN"},
        {"1e-16", num(0.0000000000000001), false, "Boolean:true", "Number:-1e-16"},
        {"-0.5", num(-0.5), true, "Boolean:false", "Number:0.5"},
        {"true", boolean(true), true, "Boolean:false", "Number:-1"},
        {"null", null(), false, "Boolean:true", "Number:-0"},
        {"undefined", undef(), false, "Boolean:true", "Number:-0"},
        {"Infinity", inf(), true, "Boolean:false", "Number:-Infinity"},
        {"-Infinity", ninf(), true, "Boolean:false", "Number:Infinity"},
        {"NaN", nan(), false, "Boolean:true", "Number:NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value->isTrue(), c.truth) << c.text;
        EXPECT_EQ(describe(c.value->newNot()), c.notResult) << c.text;
        EXPECT_EQ(describe(c.value->newMinus()), c.minusResult) << c.text;
    }
    // NaN counts as 0 for bitwise operators, so its complement is ~0 = -1, just as ~5 is -6.
    EXPECT_EQ(describe(nan()->newTilde()), "Number:-1");
    EXPECT_EQ(describe(num(5)->newTilde()), "Number:-6");
    EXPECT_EQ(describe(str("7")->newPlus()), "Number:7");
    EXPECT_EQ(describe(num(7)->newPlus()), "Number:7");
}

// Compares three views of one value: its printed text, its number form and its double. Printing
// rounds to six significant digits, so 1234567 prints as 1.23457e+06, while the number form keeps
// the full magnitude.
TEST(VLSObjectValue, ConversionTable) {
    struct Case {
        const char* text;
        VLSValueRef value;
        const char* printed;
        double number; // NaN: the number form is NaN
        // This is separate from the number form because null and undefined disagree: their number
        // form is a finite 0, but getDouble returns NaN.
        bool doubleIsNaN;
    };
    const double n = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"object", obj(), "object", n, true},
        {"array", arr(), "[]", n, true},
        {"frame", VLSFuncValue::newValue(), "", n, true},
        {"null", null(), "null", 0, true},
        {"undefined", undef(), "undefined", 0, true},
        {"true", boolean(true), "true", 1, false},
        {"false", boolean(false), "false", 0, false},
        {"0.1 + 0.2", num(0.1 + 0.2), "0.3", 0.1 + 0.2, false},
        {"1234567", num(1234567), "1.23457e+06", 1234567, false},
        {"abc", str("abc"), "abc", 0, false},
        {"12px", str("12px"), "12px", 12, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value->printed(), c.printed) << c.text;
        VLSNumberValue form;
        c.value->getNumberValue(&form);
        // NaN is unequal to itself, so these rows can only be checked by kind. The magnitude is
        // compared in the other branch alone.
        if (std::isnan(c.number)) {
            EXPECT_EQ(form.getKind(), VLSNumberValue::kNaN) << c.text;
        } else {
            EXPECT_EQ(form.getKind(), VLSNumberValue::kFinite) << c.text;
            EXPECT_EQ(form.getMagnitude(), c.number) << c.text;
        }
        EXPECT_EQ(std::isnan(c.value->getDouble()), c.doubleIsNaN) << c.text;
    }
}

// Under a decimal comma, C library formatting would print "0,5", and parsing "2.5" would stop at
// the point and give 2, making the product 4 instead of 5. Stored numbers would suffer in the same
// way when a saved script is read on another machine.
TEST(VLSObjectValue, NumberTextIgnoresTheProcessLocale) {
    // A locale with a decimal comma; the texts must not change.
    const vorlen::test::DecimalCommaLocale locale;
    // The locale may not be installed. Without it the checks would pass for the wrong reason, so
    // the test is skipped and reports why.
    if (!locale.unavailable().empty())
        GTEST_SKIP() << locale.unavailable();
    EXPECT_EQ(num(0.5)->printed(), "0.5");
    EXPECT_EQ(describe(str("2.5")->newMult(*num(2))), "Number:5");
    VLSNumberValue decoded;
    decoded.decode(VLSString::stringWithString("0:3.25"));
    EXPECT_EQ(decoded.getMagnitude(), 3.25);
}

TEST(VLSObjectValue, MembersAndCopies) {
    VLSValueRef object = obj();
    VLSValueRef member = num(4);
    object->setMemberForKey(member.get(), "b");
    object->setMemberForKey(str("x").get(), "a");
    // One reference is held by this test and one by the object.
    EXPECT_EQ(member->getRetainCount(), 2) << "the object holds its own reference";
    ASSERT_EQ(object->getMembers().size(), 2u);
    EXPECT_EQ(object->getMembers()[0].first, "a") << "members are in byte-wise name order";
    EXPECT_EQ(object->getMemberForKey("b"), member.get());
    EXPECT_EQ(object->getMemberForKey("zz"), nullptr);

    VLSValueRef shallow = object->copy(false);
    EXPECT_EQ(shallow->getMemberForKey("b"), member.get()) << "a shallow copy shares members";
    // The deep copy makes its own member, so it adds nothing to the count of the original. That is
    // why the count checked below is 3 and not 4.
    VLSValueRef deep = object->copy(true);
    ASSERT_NE(deep->getMemberForKey("b"), nullptr);
    EXPECT_NE(deep->getMemberForKey("b"), member.get()) << "a deep copy copies one level";
    EXPECT_EQ(deep->getMemberForKey("b")->printed(), "4");

    EXPECT_EQ(member->getRetainCount(), 3) << "held here, by the object and by the shallow copy";
    // Storing null replaces the value but keeps the name. After "a" is removed as well, one entry
    // is left, and removing a name that was never set changes nothing.
    object->setMemberForKey(nullptr, "b");
    EXPECT_EQ(member->getRetainCount(), 2) << "replaced: the object's reference is released";
    object->removeMemberForKey("a");
    object->removeMemberForKey("never");
    EXPECT_EQ(object->getMembers().size(), 1u);

    VLSValueRef array = arr();
    // The same value may appear twice in an array. Elements are reached through the member lookup
    // with their index as text, so "1" names the second one. The printed text stays "[]" even with
    // elements present.
    static_cast<VLSArrayValue*>(array.get())->setValues({member.get(), member.get()});
    EXPECT_EQ(array->getMemberForKey("1"), member.get());
    EXPECT_EQ(array->printed(), "[]");
    VLSValueRef arrayCopy = array->copy(false);
    EXPECT_EQ(arrayCopy->getClassName(), "VLSArrayValue");
    // An array is === to itself only. The table above has two separate arrays, and they are not
    // equal even though both are empty.
    EXPECT_EQ(describe(arrayCopy->newIs(*arrayCopy)), "Boolean:true");

    EXPECT_EQ(undef()->copy(false)->getClassName(), "VLSNullValue")
        << "undefined has no copy of its own";
}

// The names are chosen to trip a careless comparison: prefixes of one another, digits, an
// upper-case letter and the empty name. They are added out of order, so the sorted member list
// must also accept insertions at the front and in the middle.
TEST(VLSObjectValue, MemberLookupFindsExactNamesAtEverySize) {
    // Up to a few members are scanned, more are searched: both must find exactly the name.
    const std::vector<std::string> names = {"a", "ab", "b",   "ba", "0",  "10",
                                            "1", "",   "abc", "B",  "zz", "a0"};
    for (std::size_t size = 1; size <= names.size(); ++size) {
        VLSValueRef object = obj();
        // Each member's value is its position in the list, so a lookup that lands on a
        // neighbouring name returns a wrong number and is noticed.
        for (std::size_t i = 0; i < size; ++i)
            object->setMemberForKey(num(static_cast<double>(i)).get(), names[i]);
        for (std::size_t i = 0; i < names.size(); ++i) {
            VLSObjectValue* member = object->getMemberForKey(names[i]);
            if (i < size) {
                ASSERT_NE(member, nullptr) << size << " " << names[i];
                EXPECT_EQ(member->getDouble(), static_cast<double>(i)) << size << " " << names[i];
            } else {
                EXPECT_EQ(member, nullptr) << size << " " << names[i];
            }
        }
        EXPECT_EQ(object->getMemberForKey("c"), nullptr);
        // Neither this name nor the one before it is ever added. A trailing space must not match
        // "a".
        EXPECT_EQ(object->getMemberForKey("a "), nullptr);
    }
}

// Relies on the pool returning the most recently released value first, so no other value of the
// same class may be made between the release and the next request. The saved pointers are used for
// comparison only, since they no longer own anything.
TEST(VLSObjectValue, ReleasedValuesComeBackFromTheirPoolWithoutMembers) {
    VLSObjectValue* first;
    {
        VLSValueRef value = obj();
        value->setMemberForKey(num(1).get(), "k");
        first = value.get();
    }
    VLSValueRef again = obj();
    EXPECT_EQ(again.get(), first) << "the pool hands the released value out again";
    EXPECT_TRUE(again->getMembers().empty());
    EXPECT_EQ(again->getRetainCount(), 1);

    VLSStringValue* text;
    {
        VLSValueRef s = str("left over");
        text = static_cast<VLSStringValue*>(s.get());
    }
    // Asks for a string without giving it a text. The same object comes back, and its old text
    // must be gone, or "left over" would leak into an unrelated script value.
    VLSValueRef fresh = VLSStringValue::newValue();
    EXPECT_EQ(fresh.get(), text);
    EXPECT_EQ(fresh->printed(), "");
    { VLSValueRef f = boolean(false); }
    // The block before this releases a false boolean, so a recycled value that kept its old state
    // would fail here.
    EXPECT_TRUE(VLSBooleanValue::newValue()->isTrue()) << "a boolean starts out true";
}

// There is one shared null for all callers. The reference in the block is balanced, but the
// release after it has no matching retain, and even that must neither free the value nor put it in
// the pool. A null from newValue is a separate object, so the shared one is never handed out as a
// fresh value.
TEST(VLSObjectValue, SharedNullIsNeverRecycled) {
    VLSNullValue* shared = VLSNullValue::nullValue();
    { VLSValueRef held(shared); }
    shared->release();
    EXPECT_EQ(VLSNullValue::nullValue(), shared);
    EXPECT_EQ(shared->printed(), "null");
    VLSValueRef other = VLSNullValue::newValue();
    EXPECT_NE(other.get(), shared);
}

TEST(VLSObjectValue, FactoryCodesMakeValuesOfTheirClass) {
    for (std::uint32_t code = VLSClassFactory::kFirstValueCode;
         code <= VLSClassFactory::kLastValueCode; ++code) {
        // adopt takes over the reference that the factory created without adding another, which is
        // why the count is 1 below. The name and the code are checked in both directions, so the
        // two lookups must agree for the whole range.
        VLSValueRef value = VLSValueRef::adopt(VLSClassFactory::allocValueForClassCode(code));
        ASSERT_TRUE(value) << code;
        EXPECT_EQ(value->getClassName(), VLSClassFactory::classNameForClassCode(code));
        EXPECT_EQ(VLSClassFactory::classCodeForClassName(value->getClassName()), code);
        EXPECT_EQ(value->getRetainCount(), 1);
    }
}

// Stored objects are raw pointers that this test does not release, so the pool is pushed before
// the first encode and popped after the last use. Numbers are stored as kind and text, so infinity
// becomes "1:0". Null and undefined are both stored as an empty string, and the class has to be
// known from elsewhere when reading back.
TEST(VLSObjectValue, StoredForms) {
    VLSAutoreleasePool::pushPool();
    struct Case {
        const char* text;
        VLSValueRef value;
        const char* storedClass;
        const char* storedText; // for strings
    };
    const Case cases[] = {
        {"number", num(3.14159265), "VLSString", "0:3.14159"},
        {"infinity", inf(), "VLSString", "1:0"},
        {"string", str("hi"), "VLSString", "hi"},
        {"null", null(), "VLSString", ""},
        {"undefined", undef(), "VLSString", ""},
        {"object", obj(), "VLSObject", nullptr},
        {"array", arr(), "VLSObject", nullptr},
        {"boolean", boolean(false), "VLSNumber", nullptr},
    };
    for (const Case& c : cases) {
        VLSObject* stored = c.value->encode();
        ASSERT_NE(stored, nullptr) << c.text;
        EXPECT_EQ(stored->getClassName(), c.storedClass) << c.text;
        // Only the string forms have an expected text. The rows without one are checked by class
        // and by the round trip below.
        if (c.storedText) {
            EXPECT_EQ(static_cast<VLSString*>(stored)->getString(), c.storedText) << c.text;
        }
        // Decoded into a fresh value of the same class, the text comes back.
        const std::uint32_t code = VLSClassFactory::classCodeForClassName(c.value->getClassName());
        VLSValueRef back = VLSValueRef::adopt(VLSClassFactory::allocValueForClassCode(code));
        EXPECT_TRUE(back->decode(stored));
        // Undefined is decoded like the others, but its text is not compared.
        if (c.value->getType() != VLSObjectValue::Type::Undefined) {
            EXPECT_EQ(describe(back), describe(c.value->getType() == VLSObjectValue::Type::Number &&
                                                       c.value->printed() == "3.14159"
                                                   ? num(3.14159)
                                                   : c.value))
                << c.text;
        }
    }
    VLSNumberValue pi;
    // Decoding keeps all the digits it is given. The rounding happens when a number is encoded:
    // 3.14159265 is saved as 3.14159, and the rest cannot be recovered, as the next value shows.
    pi.decode(VLSString::stringWithString("0:3.14159265"));
    EXPECT_EQ(pi.getMagnitude(), 3.14159265);
    VLSNumberValue saved;
    saved.decode(num(3.14159265)->encode());
    EXPECT_EQ(saved.printed(), "3.14159") << "a saved number keeps six significant digits";
    EXPECT_EQ(saved.getMagnitude(), 3.14159);
    // A boolean starts out true, so reading back false proves that decode really set it.
    VLSBooleanValue flag;
    flag.decode(VLSNumber::numberWithBoolean(false));
    EXPECT_FALSE(flag.isTrue());
    VLSAutoreleasePool::popPool();
}

} // namespace
} // namespace scripts_test
