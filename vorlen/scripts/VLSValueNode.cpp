/*
 * Builds a constant from its class code and stored form at load, then hands out that one object
 * whenever it is evaluated, or just its number form to a caller that needs no more.
 */
#include "vorlen/scripts/VLSValueNode.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/scripts/VLSOperand.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSValueNode)

VLSValueNode::VLSValueNode(VLSCodeDictionary* properties) {
    if (properties)
        VLSValueNode::initWithProperties(properties);
}

VLSValueNode::~VLSValueNode() = default;

bool VLSValueNode::initWithProperties(VLSCodeDictionary* properties) {
    VLSNode::initWithProperties(properties);
    if (!properties)
        return true;
    // Without a class code, or with one for which the factory makes nothing, m_value stays empty
    // and commit yields undefined.
    if (VLSNumber* code = properties->numberFor(kPropertyClassCode)) {
        m_value =
            VLSValueRef::adopt(VLSClassFactory::allocValueForClassCode(code->getUnsignedInteger()));
        if (m_value)
            m_value->decode(properties->getObjectForKey(kPropertyStoredValue));
    }
    return true;
}

VLSCommitResult VLSValueNode::commit() {
    if (!m_value) {
        // Decision: a constant without a value class yields undefined.
        logOnce("has no value class");
        return undefinedResult();
    }
    return {m_value, VLSCommitResult::kNormal, VLSCommitResult::kNoLabel};
}

// The type check is what permits the static_cast. Other types, and a missing value, take the
// ordinary path through commit, including its log message.
void VLSValueNode::commitOperand(VLSOperand& out) {
    if (out.formSuffices && m_value && m_value->getType() == VLSObjectValue::Type::Number)
        out.setNumber(static_cast<const VLSNumberValue*>(m_value.get())->getForm());
    else
        out.setResult(commit());
}

} // namespace vorlen
