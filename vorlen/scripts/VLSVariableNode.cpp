/*
 * Supplies the defaults of a variable node: numbers go through writeValue, and observers are
 * ignored.
 */
#include "vorlen/scripts/VLSVariableNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSVariableNode)

void VLSVariableNode::writeNumber(VLSNumberValue::Form number, VLSVariableObserver* initiator,
                                  bool notify) {
    // The local reference keeps the new number alive until writeValue returns.
    VLSValueRef value = VLSNumberValue::newWithKind(number.kind, number.magnitude);
    writeValue(value.get(), initiator, notify);
}

void VLSVariableNode::addObserver(VLSVariableObserver* /*observer*/) {}

void VLSVariableNode::removeObserver(VLSVariableObserver* /*observer*/) {}

} // namespace vorlen
