#pragma once

// A script string (a byte string, UTF-8 where it is text). It is true when not empty; its number
// form is the text read as the C library's strtod reads it, always with the decimal point "."
// (leading blanks skipped, the longest valid prefix, "0x1A" is 26, no prefix gives 0; a NaN
// result gives kind NaN). + concatenates the right operand's text; ==, > and < against another
// string compare bytes, against anything else they compare numbers. === holds only against a
// string with the same bytes. Stored form: a string value object.

#include "vorlen/scripts/VLSObjectValue.h"

namespace vorlen {

class VLSStringValue : public VLSObjectValue {
public:
    VLSStringValue() : VLSObjectValue(Type::String) {}

    static const std::string& className();
    const std::string& getClassName() const override;
    // A new empty string from the pool.
    static VLSValueRef newValue();
    static VLSValueRef newWithText(std::string_view text);

    bool decode(VLSObject* object) override;
    VLSObject* encode() const override;
    VLSValueRef copy(bool deep) const override;
    void getNumberValue(VLSNumberValue* out) const override;
    bool isTrue() const override { return !m_text.empty(); }
    void print(std::string* text) const override { *text = m_text; }
    double getDouble() const override;
    VLSValueRef newPlus(const VLSObjectValue& b) const override;
    VLSValueRef newGt(const VLSObjectValue& b) const override;
    VLSValueRef newLt(const VLSObjectValue& b) const override;
    VLSValueRef newEq(const VLSObjectValue& b) const override;
    VLSValueRef newIs(const VLSObjectValue& b) const override;
    using VLSObjectValue::newPlus;

    const std::string& getText() const { return m_text; }
    void setText(std::string_view text) { m_text.assign(text); }
    std::string& text() { return m_text; }

protected:
    void recycle() override;

private:
    std::string m_text;
};

} // namespace vorlen
