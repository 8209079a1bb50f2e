#pragma once

// The script null: false, prints "null", converts to the number 0 (so null == 0 holds while
// null == null compares "0" with "null" and does not). === holds against null and undefined.
// One shared null value, never recycled, is what a lookup of an unknown variable gives.
// Stored form: an empty string.

#include "vorlen/scripts/VLSObjectValue.h"

namespace vorlen {

class VLSNullValue : public VLSObjectValue {
public:
    VLSNullValue() : VLSObjectValue(Type::Null) {}

    static const std::string& className();
    const std::string& getClassName() const override;
    // A new null from the pool.
    static VLSValueRef newValue();
    // The shared null value (no reference is passed).
    static VLSNullValue* nullValue();

    bool decode(VLSObject* object) override;
    VLSObject* encode() const override;
    VLSValueRef copy(bool deep) const override;
    void getNumberValue(VLSNumberValue* out) const override;
    bool isTrue() const override { return false; }
    void print(std::string* text) const override;
    VLSValueRef newIs(const VLSObjectValue& b) const override;

protected:
    explicit VLSNullValue(Type type) : VLSObjectValue(type) {}
    void recycle() override;
};

} // namespace vorlen
