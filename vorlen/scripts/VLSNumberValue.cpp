/*
 * Implements script numbers as a kind plus a double, so that infinities and NaN follow the rules
 * written here instead of those of the hardware. A binary arithmetic operator takes the number
 * form of both operands, passes them to a static rule such as sum() or quotient(), and boxes the
 * resulting form in a value from the pool. Comparisons take the same path but end in a boolean,
 * while bitwise and shift operators go through the 32-bit integer forms. Pooled numbers are reset
 * when recycled, and the constructors below depend on that.
 */
#include "vorlen/scripts/VLSNumberValue.h"

#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

#include <cmath>
#include <cstdint>

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSNumberValue)

namespace {

constexpr std::uint32_t kFinite = VLSNumberValue::kFinite;
constexpr std::uint32_t kPosInf = VLSNumberValue::kPositiveInfinity;
constexpr std::uint32_t kNegInf = VLSNumberValue::kNegativeInfinity;
constexpr std::uint32_t kNaN = VLSNumberValue::kNaN;
constexpr double kEpsilon = VLSNumberValue::kEpsilon;

// Both bounds are strict: a magnitude of exactly kEpsilon is not near zero.
bool nearZero(double value) {
    return value > -kEpsilon && value < kEpsilon;
}

VLSValueRef boolean(bool flag) {
    return VLSBooleanValue::newWithFlag(flag);
}

// The integer forms of an operand's number form.
std::int32_t intOf(const VLSObjectValue& value) {
    // A value without a number form, such as a plain object, leaves the kind at NaN here and so
    // counts as integer 0.
    VLSNumberValue number;
    value.getNumberValue(&number);
    return number.toInt32();
}

std::uint32_t uintOf(const VLSObjectValue& value) {
    VLSNumberValue number;
    value.getNumberValue(&number);
    return number.toUint32();
}

} // namespace

VLSValueRef VLSNumberValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSNumberValue>::shared().take());
}

VLSValueRef VLSNumberValue::newWithDouble(double value) {
    VLSNumberValue* number = VLSObjectValuesPool<VLSNumberValue>::shared().take();
    // For an infinity or NaN setDouble() changes the kind alone, so the magnitude is the 0 that
    // recycle() left in the pooled object.
    number->setDouble(value);
    return VLSValueRef::adopt(number);
}

VLSValueRef VLSNumberValue::newWithKind(std::uint32_t kind, double magnitude) {
    VLSNumberValue* number = VLSObjectValuesPool<VLSNumberValue>::shared().take();
    number->set(kind, magnitude);
    return VLSValueRef::adopt(number);
}

void VLSNumberValue::recycle() {
    // The reset must come before put(): newValue() hands out pooled numbers as they are and
    // promises a finite 0.
    resetNumber();
    VLSObjectValuesPool<VLSNumberValue>::shared().put(this);
}

void VLSNumberValue::setDouble(double value) {
    if (std::isnan(value))
        m_kind = kNaN;
    else if (std::isinf(value))
        m_kind = value > 0 ? kPosInf : kNegInf;
    else
        set(kFinite, value);
}

std::int32_t VLSNumberValue::truncateToInt32(double value) {
    if (!std::isfinite(value))
        return 0;
    // Truncated toward zero; beyond 32 bits the value wraps around modulo 2^32.
    double t = std::trunc(value);
    // Values in range convert directly. The check has to come before the cast, because converting
    // a double that does not fit the integer type is undefined in C++.
    if (t >= -2147483648.0 && t <= 2147483647.0)
        return static_cast<std::int32_t>(t);
    // Example: 3000000000 stays 3000000000 here and reads as -1294967296 once its bits are taken
    // as signed; 4294967301 leaves 5.
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of the dividend, so a negative remainder is moved into 0 to 2^32 - 1
    // before the unsigned cast. Example: -3000000000 becomes 1294967296.
    if (m < 0)
        m += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

std::int32_t VLSNumberValue::toInt32() const {
    return isFinite() ? truncateToInt32(m_magnitude) : 0;
}

std::uint32_t VLSNumberValue::toUint32() const {
    // Written as a negated >= so that a NaN magnitude, for which every ordered comparison is
    // false, also gives 0.
    if (!isFinite() || !(m_magnitude >= 0.0))
        return 0;
    // The signed detour keeps the bits: 3000000000 becomes -1294967296 and then 3000000000 again.
    return static_cast<std::uint32_t>(truncateToInt32(m_magnitude));
}

bool VLSNumberValue::decode(VLSObject* object) {
    // An object that is not a string leaves the number unchanged and still counts as decoded.
    auto* text = dynamic_cast<VLSString*>(object);
    if (!text)
        return true;
    // "kind:magnitude"; elements read with the "C" decimal point.
    const std::string& s = text->getString();
    const std::size_t colon = s.find(':');
    // Without a colon, find() gives npos and substr() takes the whole text as the kind; the
    // magnitude then keeps its present value.
    const double kind = engine::NumberParser::parseDouble(s.substr(0, colon).c_str());
    // The range is checked before the cast to an unsigned integer. A kind outside 0 to 3 becomes
    // NaN: "0:2.5" gives the finite number 2.5, while "7:1" gives kind NaN with magnitude 1.
    m_kind =
        std::isfinite(kind) && kind >= 0 && kind <= kNaN ? static_cast<std::uint32_t>(kind) : kNaN;
    if (colon != std::string::npos)
        m_magnitude = engine::NumberParser::parseDouble(s.c_str() + colon + 1);
    return true;
}

VLSObject* VLSNumberValue::encode() const {
    return VLSString::stringWithString(engine::NumberFormat::decimal(static_cast<long>(m_kind)) +
                                       ":" + engine::NumberFormat::stream(m_magnitude));
}

VLSValueRef VLSNumberValue::copy(bool deep) const {
    VLSValueRef result = newWithKind(m_kind, m_magnitude);
    copyMembers(result.get(), deep);
    return result;
}

void VLSNumberValue::getNumberValue(VLSNumberValue* out) const {
    out->set(m_kind, m_magnitude);
}

bool VLSNumberValue::isTrue() const {
    return truthOf(getForm());
}

void VLSNumberValue::print(std::string* text) const {
    switch (m_kind) {
    case kPosInf:
        *text = "Infinity";
        break;
    case kNegInf:
        *text = "-Infinity";
        break;
    case kFinite:
        *text = engine::NumberFormat::general(m_magnitude);
        break;
    default:
        *text = "NaN";
        break;
    }
}

double VLSNumberValue::getDouble() const {
    return m_magnitude;
}

VLSNumberValue::Form VLSNumberValue::formOf(const VLSObjectValue& value) {
    // The shortcut tests the type tag, not the C++ class. A class derived from this one under
    // another type tag goes through its own getNumberValue() instead.
    if (value.getType() == Type::Number)
        return static_cast<const VLSNumberValue&>(value).getForm();
    VLSNumberValue number;
    value.getNumberValue(&number);
    return number.getForm();
}

// NaN is tested first because it wins over everything, then the two opposite infinities, which
// have no sum. After that at most one sign of infinity is left, and it is the result whatever the
// finite side holds.
VLSNumberValue::Form VLSNumberValue::sum(Form a, Form b) {
    const std::uint32_t ak = a.kind, bk = b.kind;
    if (ak == kNaN || bk == kNaN)
        return {kNaN, 0};
    if ((ak == kPosInf && bk == kNegInf) || (ak == kNegInf && bk == kPosInf))
        return {kNaN, 0};
    if (ak != kFinite)
        return {ak, 0};
    if (bk != kFinite)
        return {bk, 0};
    return {kFinite, a.magnitude + b.magnitude};
}

// Equal infinities have no difference and give NaN, while opposite ones keep the sign of the left
// side. A finite number minus an infinity takes the opposite sign: 5 - Infinity is -Infinity.
VLSNumberValue::Form VLSNumberValue::difference(Form a, Form b) {
    const std::uint32_t ak = a.kind, bk = b.kind;
    if (ak == kNaN || bk == kNaN)
        return {kNaN, 0};
    if (ak == kPosInf)
        return {bk == kPosInf ? kNaN : kPosInf, 0};
    if (ak == kNegInf)
        return {bk == kNegInf ? kNaN : kNegInf, 0};
    if (bk == kPosInf)
        return {kNegInf, 0};
    if (bk == kNegInf)
        return {kPosInf, 0};
    return {kFinite, a.magnitude - b.magnitude};
}

VLSNumberValue::Form VLSNumberValue::product(Form a, Form b) {
    const std::uint32_t ak = a.kind, bk = b.kind;
    if (ak == kNaN || bk == kNaN)
        return {kNaN, 0};
    if (ak == kPosInf)
        return {bk == kNegInf ? kNegInf : kPosInf, 0};
    if (ak == kNegInf)
        return {bk == kNegInf ? kPosInf : kNegInf, 0};
    if (bk != kFinite)
        return {bk, 0};
    return {kFinite, a.magnitude * b.magnitude};
}

VLSNumberValue::Form VLSNumberValue::quotient(Form a, Form b) {
    const std::uint32_t ak = a.kind, bk = b.kind;
    if (ak == kNaN || bk == kNaN)
        return {kNaN, 0};
    if (ak != kFinite)
        return {bk != kFinite ? kNaN : ak, 0};
    // A finite number divided by either infinity is a plain 0.
    if (bk != kFinite)
        return {kFinite, 0};
    // A divisor within epsilon of 0 counts as 0, so 5 / 1e-17 is Infinity and not 5e17.
    if (nearZero(b.magnitude))
        return {a.magnitude > 0 ? kPosInf : kNegInf, 0};
    return {kFinite, a.magnitude / b.magnitude};
}

// Works on the integer parts, wrapped to 32 bits: 7.9 % 3.5 is computed as 7 % 3 and gives 1. The
// result takes the sign of the left side, as C++ defines it, so -7 % 3 is -1.
VLSNumberValue::Form VLSNumberValue::remainder(Form a, Form b) {
    if (a.kind != kFinite || b.kind != kFinite)
        return {kNaN, 0};
    const std::int64_t x = truncateToInt32(a.magnitude);
    const std::int64_t y = truncateToInt32(b.magnitude);
    // Decision: a divisor whose integer part is 0 gives NaN rather than dividing by zero (the
    // remainder has no value then); 64-bit arithmetic keeps INT_MIN % -1 defined.
    if (y == 0)
        return {kNaN, 0};
    return {kFinite, static_cast<double>(x % y)};
}

// The infinity cases are settled by kind before the magnitudes are compared, since a magnitude has
// no meaning for those kinds. Equal infinities are not greater than each other, and NaN on either
// side gives false.
bool VLSNumberValue::greater(Form a, Form b) {
    const std::uint32_t ak = a.kind, bk = b.kind;
    if (ak == kNaN || bk == kNaN)
        return false;
    if (ak == kPosInf)
        return bk != kPosInf;
    if (ak == kNegInf)
        return false;
    if (bk == kPosInf)
        return false;
    if (bk == kNegInf)
        return true;
    return a.magnitude > b.magnitude;
}

// Kept as a rule of its own and not as the negation of greater(), because equal numbers and NaN
// must give false in both.
bool VLSNumberValue::less(Form a, Form b) {
    const std::uint32_t ak = a.kind, bk = b.kind;
    if (ak == kNaN || bk == kNaN)
        return false;
    if (ak == kPosInf)
        return false;
    if (ak == kNegInf)
        return bk != kNegInf;
    if (bk == kPosInf)
        return true;
    if (bk == kNegInf)
        return false;
    return a.magnitude < b.magnitude;
}

bool VLSNumberValue::truthOf(Form a) {
    switch (a.kind) {
    case kPosInf:
    case kNegInf:
        return true;
    case kFinite:
        return !nearZero(a.magnitude);
    default:
        return false;
    }
}

namespace {

VLSValueRef boxed(VLSNumberValue::Form form) {
    return VLSNumberValue::newWithKind(form.kind, form.magnitude);
}

} // namespace

// The right side is converted by formOf(), so any value type can stand there: 5 + null is 5 + 0.
VLSValueRef VLSNumberValue::newPlus(const VLSObjectValue& right) const {
    return boxed(sum(getForm(), formOf(right)));
}

VLSValueRef VLSNumberValue::newMinus(const VLSObjectValue& right) const {
    return boxed(difference(getForm(), formOf(right)));
}

VLSValueRef VLSNumberValue::newMult(const VLSObjectValue& right) const {
    return boxed(product(getForm(), formOf(right)));
}

VLSValueRef VLSNumberValue::newDiv(const VLSObjectValue& right) const {
    return boxed(quotient(getForm(), formOf(right)));
}

VLSValueRef VLSNumberValue::newMod(const VLSObjectValue& right) const {
    return boxed(remainder(getForm(), formOf(right)));
}

// This operator and the two after it drop fractions and read non-finite operands as 0: 5.9 ^ 3 is
// 5 ^ 3, which is 6.
VLSValueRef VLSNumberValue::newCaret(const VLSObjectValue& right) const {
    return newWithKind(kFinite, static_cast<double>(toInt32() ^ intOf(right)));
}

VLSValueRef VLSNumberValue::newPipe(const VLSObjectValue& right) const {
    return newWithKind(kFinite, static_cast<double>(toInt32() | intOf(right)));
}

VLSValueRef VLSNumberValue::newAmp(const VLSObjectValue& right) const {
    return newWithKind(kFinite, static_cast<double>(toInt32() & intOf(right)));
}

VLSValueRef VLSNumberValue::newShiftLeft(const VLSObjectValue& right) const {
    const std::uint32_t a = static_cast<std::uint32_t>(toInt32());
    // Only the low 8 bits of the count are used: 257 shifts by 1, and -1 becomes 255. Counts from
    // 32 up are handled apart because C++ leaves shifting a 32-bit value that far undefined.
    const unsigned count = static_cast<std::uint32_t>(intOf(right)) & 0xFFu;
    const std::uint32_t r = count >= 32 ? 0u : a << count;
    // The shift runs on unsigned bits and the sign is read back at the end: 1 << 31 gives
    // -2147483648.
    return newWithKind(kFinite, static_cast<double>(static_cast<std::int32_t>(r)));
}

VLSValueRef VLSNumberValue::newShiftRight(const VLSObjectValue& right) const {
    const std::int32_t a = toInt32();
    const unsigned count = static_cast<std::uint32_t>(intOf(right)) & 0xFFu;
    // A signed shift copies the sign bit in from the left, so -8 >> 1 is -4. From 32 on nothing
    // but sign bits remains: -1 for a negative number, 0 otherwise.
    const std::int32_t r = count >= 32 ? (a < 0 ? -1 : 0) : (a >> count);
    return newWithKind(kFinite, static_cast<double>(r));
}

VLSValueRef VLSNumberValue::newShiftRightExt(const VLSObjectValue& right) const {
    // Both sides use the unsigned form here, unlike the other two shifts: a negative left side
    // becomes 0, and a negative count shifts by 0.
    const std::uint32_t a = toUint32();
    const unsigned count = uintOf(right) & 0xFFu;
    const std::uint32_t r = count >= 32 ? 0u : a >> count;
    return newWithKind(kFinite, static_cast<double>(r));
}

VLSValueRef VLSNumberValue::newGt(const VLSObjectValue& right) const {
    return boolean(greater(getForm(), formOf(right)));
}

VLSValueRef VLSNumberValue::newLt(const VLSObjectValue& right) const {
    return boolean(less(getForm(), formOf(right)));
}

VLSValueRef VLSNumberValue::newEq(const VLSObjectValue& right) const {
    // The texts decide: 1 == "1" holds, 1 == "1.0" does not, 0.1 + 0.2 == 0.3 does.
    return boolean(printed() == right.printed());
}

VLSValueRef VLSNumberValue::newIs(const VLSObjectValue& right) const {
    if (!right.isNumber())
        return boolean(false);
    const auto& b = static_cast<const VLSNumberValue&>(right);
    return boolean(nearZero(m_magnitude - b.m_magnitude));
}

// Gives a copy of one of the operands, not a boolean: 0 || 7 is 7, and 3 || 7 is 3. The right side
// is already a value by now, so nothing is skipped by choosing the left.
VLSValueRef VLSNumberValue::newOr(const VLSObjectValue& right) const {
    return isTrue() ? copy(false) : right.copy(false);
}

// The mirror of newOr(): 3 && 7 is 7, and 0 && 7 is 0.
VLSValueRef VLSNumberValue::newAnd(const VLSObjectValue& right) const {
    return isTrue() ? right.copy(false) : copy(false);
}

VLSValueRef VLSNumberValue::newNot() const {
    return boolean(!isTrue());
}

// Goes through copy(), so the result also shares the number's members, which newMinus() does not
// carry over.
VLSValueRef VLSNumberValue::newPlus() const {
    return copy(false);
}

// The sign of an infinity lives in its kind, so negating one swaps the kind and leaves the
// magnitude alone.
VLSValueRef VLSNumberValue::newMinus() const {
    switch (m_kind) {
    case kPosInf:
        return newWithKind(kNegInf, m_magnitude);
    case kNegInf:
        return newWithKind(kPosInf, m_magnitude);
    case kFinite:
        return newWithKind(kFinite, -m_magnitude);
    default:
        return newWithKind(kNaN, m_magnitude);
    }
}

// Inverts all 32 bits of the integer form: ~5.7 is ~5, which is -6, and ~NaN is ~0, which is -1.
VLSValueRef VLSNumberValue::newTilde() const {
    return newWithKind(kFinite, static_cast<double>(~toInt32()));
}

} // namespace vorlen
