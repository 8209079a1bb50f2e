#pragma once

// The script undefined: a null that prints "undefined" and is === only to another undefined
// (null === undefined holds, undefined === null does not). A copy of it is a null value.

#include "vorlen/scripts/VLSNullValue.h"

namespace vorlen {

class VLSUndefinedValue : public VLSNullValue {
public:
    VLSUndefinedValue() : VLSNullValue(Type::Undefined) {}

    static const std::string& className();
    const std::string& getClassName() const override;
    // A new undefined from the pool.
    static VLSValueRef newValue();

    void print(std::string* text) const override;
    VLSValueRef newIs(const VLSObjectValue& b) const override;

protected:
    void recycle() override;
};

} // namespace vorlen
