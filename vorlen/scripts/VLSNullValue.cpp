/*
 * Implements the script null, from its pooled and shared instances to its conversions: 0 as a
 * number and "null" as text. The stored form carries no data, so decode() accepts any object
 * without reading it.
 */
#include "vorlen/scripts/VLSNullValue.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSNullValue)

VLSValueRef VLSNullValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSNullValue>::shared().take());
}

VLSNullValue* VLSNullValue::nullValue() {
    // Made permanent so that releaseLast() never puts it in the pool, where it could be handed out
    // again while callers still hold this pointer.
    static VLSNullValue* shared = [] {
        auto* value = new VLSNullValue();
        value->makePermanent();
        return value;
    }();
    return shared;
}

void VLSNullValue::recycle() {
    VLSObjectValuesPool<VLSNullValue>::shared().put(this);
}

bool VLSNullValue::decode(VLSObject* /*object*/) {
    return true;
}

VLSObject* VLSNullValue::encode() const {
    return VLSString::stringWithString("");
}

VLSValueRef VLSNullValue::copy(bool deep) const {
    // Undefined has no copy of its own: its copy is a null.
    VLSValueRef result = newValue();
    copyMembers(result.get(), deep);
    return result;
}

void VLSNullValue::getNumberValue(VLSNumberValue* out) const {
    out->set(VLSNumberValue::kFinite, 0.0);
}

void VLSNullValue::print(std::string* text) const {
    *text = "null";
}

VLSValueRef VLSNullValue::newIs(const VLSObjectValue& b) const {
    // Only the type tag decides, so null === 0 is false although null converts to 0.
    return VLSBooleanValue::newWithFlag(b.getType() == Type::Null ||
                                        b.getType() == Type::Undefined);
}

} // namespace vorlen
