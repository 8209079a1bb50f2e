#include "vorlen/scripts/VLSBooleanValue.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSBooleanValue)

VLSValueRef VLSBooleanValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSBooleanValue>::shared().take());
}

VLSValueRef VLSBooleanValue::newWithFlag(bool flag) {
    VLSBooleanValue* value = VLSObjectValuesPool<VLSBooleanValue>::shared().take();
    value->m_flag = flag;
    return VLSValueRef::adopt(value);
}

void VLSBooleanValue::recycle() {
    m_flag = true;
    VLSObjectValuesPool<VLSBooleanValue>::shared().put(this);
}

bool VLSBooleanValue::decode(VLSObject* object) {
    if (auto* number = dynamic_cast<VLSNumber*>(object))
        m_flag = number->getBoolean();
    return true;
}

VLSObject* VLSBooleanValue::encode() const {
    return VLSNumber::numberWithBoolean(m_flag);
}

VLSValueRef VLSBooleanValue::copy(bool deep) const {
    VLSValueRef result = newWithFlag(m_flag);
    copyMembers(result.get(), deep);
    return result;
}

void VLSBooleanValue::getNumberValue(VLSNumberValue* out) const {
    out->set(VLSNumberValue::kFinite, m_flag ? 1.0 : 0.0);
}

void VLSBooleanValue::print(std::string* text) const {
    *text = m_flag ? "true" : "false";
}

VLSValueRef VLSBooleanValue::newEq(const VLSObjectValue& b) const {
    VLSNumberValue number;
    b.getNumberValue(&number);
    return newWithFlag(number.isTrue() == m_flag);
}

VLSValueRef VLSBooleanValue::newIs(const VLSObjectValue& b) const {
    if (!b.isNumber())
        return newWithFlag(false);
    const double magnitude = static_cast<const VLSNumberValue&>(b).getMagnitude();
    return newWithFlag(magnitude == (m_flag ? 1.0 : 0.0));
}

} // namespace vorlen
