#include "vorlen/scripts/VLSArrayValue.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSArrayValue)

VLSValueRef VLSArrayValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSArrayValue>::shared().take());
}

void VLSArrayValue::recycle() {
    VLSObjectValuesPool<VLSArrayValue>::shared().put(this);
}

VLSValueRef VLSArrayValue::copy(bool deep) const {
    VLSValueRef result = newValue();
    copyMembers(result.get(), deep);
    return result;
}

void VLSArrayValue::print(std::string* text) const {
    *text = "[]";
}

VLSValueRef VLSArrayValue::newIs(const VLSObjectValue& b) const {
    return VLSBooleanValue::newWithFlag(&b == this);
}

std::string VLSArrayValue::keyForIndex(std::size_t index) {
    return std::to_string(index);
}

void VLSArrayValue::setValues(const std::vector<VLSObjectValue*>& values) {
    clearMembers();
    for (std::size_t i = 0; i < values.size(); ++i)
        setMemberForKey(values[i], keyForIndex(i));
}

} // namespace vorlen
