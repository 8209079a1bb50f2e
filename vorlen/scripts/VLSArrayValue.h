#pragma once

// A script array: its elements are members named by the decimal text of their index ("0",
// "1", ...); it has no length of its own. It prints "[]" whatever it holds, is true, converts
// to not-a-number, and === only to itself. Stored form: an empty dictionary (members are not
// stored).

#include "vorlen/scripts/VLSObjectValue.h"

#include <vector>

namespace vorlen {

class VLSArrayValue : public VLSObjectValue {
public:
    VLSArrayValue() : VLSObjectValue(Type::Array) {}

    static const std::string& className();
    const std::string& getClassName() const override;
    // A new empty array from the pool.
    static VLSValueRef newValue();

    VLSValueRef copy(bool deep) const override;
    void print(std::string* text) const override;
    VLSValueRef newIs(const VLSObjectValue& b) const override;

    // Removes every member, then stores the values under "0", "1", ... in order.
    void setValues(const std::vector<VLSObjectValue*>& values);
    // The member name of an element index.
    static std::string keyForIndex(std::size_t index);

protected:
    void recycle() override;
};

} // namespace vorlen
