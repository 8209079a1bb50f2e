/*
 * Keeps a target variable in step with an observed one, as local-time text or as a truncated
 * number. Initialization only records the conversion, the format and the target's index; the
 * target node is looked up again at each change. The change handler then evaluates the source
 * node, builds a new value and writes it with notification, so one change can run on into the
 * target's own observers.
 */
#include "vorlen/scripts/VLSVariableConvertObserver.h"

#include "engine/system/TimeFormat.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSExpression.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSStringValue.h"
#include "vorlen/scripts/VLSVariableNode.h"

namespace vorlen {

VLS_DEFINE_CLASS_NAME(VLSVariableConvertObserver)

VLSVariableConvertObserver::VLSVariableConvertObserver(VLSCodeDictionary* properties) {
    if (properties)
        VLSVariableConvertObserver::initWithProperties(properties);
}

bool VLSVariableConvertObserver::initWithProperties(VLSCodeDictionary* properties) {
    VLSVariableObserver::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* conversion = properties->numberFor(kPropertyConversion))
        m_conversion = conversion->getInteger();
    if (VLSString* format = properties->stringFor(kPropertyFormat))
        m_format = format->getString();
    if (VLSNumber* id = properties->numberFor(kPropertyTargetVariableNodeId))
        m_targetVariableNodeId = VLSNumber::indexWithNumber(id);
    return true;
}

void VLSVariableConvertObserver::didChangeVariable(VLSObjectValue* /*value*/) {
    VLSVariableNode* source = getVariableNode();
    auto* target = dynamic_cast<VLSVariableNode*>(containerResource(m_targetVariableNodeId));
    if (!source || !target)
        return;
    // The value passed in is ignored: the source node is evaluated again in the owner symbol's
    // context, and a null result leaves the target as it was.
    VLSValueRef current = VLSExpression::evaluate(source, getParentSymbol());
    if (!current)
        return;
    VLSValueRef converted;
    if (m_conversion == kConversionDate) {
        converted = VLSStringValue::newWithText(
            engine::TimeFormat::formatLocal(current->getDouble(), m_format));
    } else {
        VLSNumberValue form;
        current->getNumberValue(&form);
        converted = VLSNumberValue::newWithKind(
            form.getKind(),
            static_cast<double>(VLSNumberValue::truncateToInt32(form.getMagnitude())));
    }
    // Naming itself as initiator keeps a block variable from calling this observer again when
    // source and target are the same variable.
    target->writeValue(converted.get(), this, true);
}

} // namespace vorlen
