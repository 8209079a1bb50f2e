#pragma once

// A script boolean: true or false, printing "true" and "false", converting to 1 and 0.
// == compares the truth of the right operand's number form with the flag (true == 5 is true,
// true == "abc" is false); === holds only against a number whose magnitude is 1 (for true) or
// 0 (for false). Stored form: a boolean value object.

#include "vorlen/scripts/VLSObjectValue.h"

namespace vorlen {

class VLSBooleanValue : public VLSObjectValue {
public:
    VLSBooleanValue() : VLSObjectValue(Type::Boolean) {}

    static const std::string& className();
    const std::string& getClassName() const override;
    // A new true from the pool.
    static VLSValueRef newValue();
    static VLSValueRef newWithFlag(bool flag);

    bool decode(VLSObject* object) override;
    VLSObject* encode() const override;
    VLSValueRef copy(bool deep) const override;
    void getNumberValue(VLSNumberValue* out) const override;
    bool isTrue() const override { return m_flag; }
    void print(std::string* text) const override;
    double getDouble() const override { return m_flag ? 1.0 : 0.0; }
    VLSValueRef newEq(const VLSObjectValue& b) const override;
    VLSValueRef newIs(const VLSObjectValue& b) const override;

    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }

protected:
    void recycle() override;

private:
    bool m_flag = true;
};

} // namespace vorlen
