/*
 * Supplies the undefined value from a shared pool, to which recycle returns it, and overrides how
 * a null prints and compares.
 */
#include "vorlen/scripts/VLSUndefinedValue.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSObjectValuesPool.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSUndefinedValue)

VLSValueRef VLSUndefinedValue::newValue() {
    return VLSValueRef::adopt(VLSObjectValuesPool<VLSUndefinedValue>::shared().take());
}

void VLSUndefinedValue::recycle() {
    VLSObjectValuesPool<VLSUndefinedValue>::shared().put(this);
}

void VLSUndefinedValue::print(std::string* text) const {
    *text = "undefined";
}

// Goes by type alone, so two separate undefined objects are identical while a plain null is not.
VLSValueRef VLSUndefinedValue::newIs(const VLSObjectValue& b) const {
    return VLSBooleanValue::newWithFlag(b.getType() == Type::Undefined);
}

} // namespace vorlen
