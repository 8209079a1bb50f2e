#include "vorlen/scripts/VLSVariableNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSVariableNode)

void VLSVariableNode::addObserver(VLSVariableObserver* /*observer*/) {}

void VLSVariableNode::removeObserver(VLSVariableObserver* /*observer*/) {}

} // namespace vorlen
