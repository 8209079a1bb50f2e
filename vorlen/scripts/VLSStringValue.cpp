/*
 * Implements script strings: their pooled storage, their number form and the operators that treat
 * text specially. Plus joins texts, while the greater, less and equal operators compare bytes if
 * both sides are strings and go through number forms otherwise. Strict equality converts nothing.
 * The remaining operators are inherited and work on the number form.
 */
#include "vorlen/scripts/VLSStringValue.h"

#include "engine/system/Log.h"
#include "engine/system/NumberParser.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

#include <cmath>
#include <cstring>

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSStringValue)

VLSValueRef VLSStringValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSStringValue>::shared().take());
}

VLSValueRef VLSStringValue::newWithText(std::string_view text) {
    VLSStringValue* value = VLSObjectValuesPool<VLSStringValue>::shared().take();
    value->m_text.assign(text);
    return VLSValueRef::adopt(value);
}

void VLSStringValue::recycle() {
    // The text's storage is kept for the next use.
    m_text.clear();
    VLSObjectValuesPool<VLSStringValue>::shared().put(this);
}

bool VLSStringValue::decode(VLSObject* object) {
    // A null object or one of another class leaves the text unchanged.
    if (auto* text = dynamic_cast<VLSString*>(object))
        m_text = text->getString();
    return true;
}

VLSObject* VLSStringValue::encode() const {
    return VLSString::stringWithString(m_text);
}

VLSValueRef VLSStringValue::copy(bool deep) const {
    VLSValueRef result = newWithText(m_text);
    copyMembers(result.get(), deep);
    return result;
}

void VLSStringValue::getNumberValue(VLSNumberValue* out) const {
    const double value = engine::NumberParser::parseDouble(m_text.c_str());
    // Not-a-number is expressed by the kind, so a NaN from the parser must not be stored as a
    // finite magnitude.
    if (std::isnan(value))
        out->setKind(VLSNumberValue::kNaN);
    else
        out->set(VLSNumberValue::kFinite, value);
}

double VLSStringValue::getDouble() const {
    return engine::NumberParser::parseDouble(m_text.c_str());
}

VLSValueRef VLSStringValue::newPlus(const VLSObjectValue& b) const {
    VLSStringValue* value = VLSObjectValuesPool<VLSStringValue>::shared().take();
    std::string& text = value->m_text;
    // The right operand prints straight into the new value's buffer and the left text is put in
    // front afterwards, which avoids a temporary string.
    b.print(&text);
    // The left text has priority. If the limit were 10 bytes and the left text had 7, the right
    // one would keep its first 3; a left text that fills the limit leaves 0.
    const std::size_t room =
        kVLSScriptStringMax > m_text.size() ? kVLSScriptStringMax - m_text.size() : 0;
    if (text.size() > room) {
        static bool logged = false;
        // Logged once per process, so a loop that keeps joining long texts does not flood the log.
        if (!logged) {
            logged = true;
            engine::log("script: a text longer than the longest allowed (%zu bytes) is cut there",
                        kVLSScriptStringMax);
        }
        text.resize(room);
    }
    // The last argument caps the left text too, so the joined text stays within the limit even if
    // the left operand alone exceeds it.
    text.insert(0, m_text, 0, kVLSScriptStringMax);
    return VLSValueRef::adopt(value);
}

namespace {

// The byte-wise comparison of two strings, as strcmp orders them (bytes as unsigned).
int compareBytes(const std::string& a, const std::string& b) {
    return std::strcmp(a.c_str(), b.c_str());
}

} // namespace

VLSValueRef VLSStringValue::newGt(const VLSObjectValue& b) const {
    if (b.isString())
        return VLSBooleanValue::newWithFlag(
            compareBytes(m_text, static_cast<const VLSStringValue&>(b).m_text) > 0);
    return VLSObjectValue::newGt(b);
}

// Two strings compare as text, so "10" < "9" is true because the byte '1' sorts before '9'; "10" <
// 9 compares numbers and is false.
VLSValueRef VLSStringValue::newLt(const VLSObjectValue& b) const {
    if (b.isString())
        return VLSBooleanValue::newWithFlag(
            compareBytes(m_text, static_cast<const VLSStringValue&>(b).m_text) < 0);
    return VLSObjectValue::newLt(b);
}

VLSValueRef VLSStringValue::newEq(const VLSObjectValue& b) const {
    if (b.isString())
        return VLSBooleanValue::newWithFlag(
            compareBytes(m_text, static_cast<const VLSStringValue&>(b).m_text) == 0);
    // Both sides as numbers: "1.0" == 1 holds (while 1 == "1.0" compares texts and does not).
    VLSNumberValue left, right;
    getNumberValue(&left);
    b.getNumberValue(&right);
    return left.newEq(right);
}

VLSValueRef VLSStringValue::newIs(const VLSObjectValue& b) const {
    // The kind is tested first because the cast is valid only for a string; "1" === 1 is therefore
    // false without any conversion.
    return VLSBooleanValue::newWithFlag(b.isString() &&
                                        static_cast<const VLSStringValue&>(b).m_text == m_text);
}

} // namespace vorlen
