#include "vorlen/scripts/VLSExpression.h"

#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/scripts/VLSNode.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSScriptStack.h"

namespace vorlen {

VLSValueRef VLSExpression::evaluate(VLSResource* expression, VLSSymbol* context) {
    auto* node = dynamic_cast<VLSNode*>(expression);
    if (!node)
        return nullptr;
    VLSScriptFrameScope scope(node->getScriptStack(), context ? context->getInstance() : nullptr);
    VLSCommitResult result = node->evaluate();
    // An expression is not a function body nor a loop: a return, break or continue reaching its
    // top is a slip of the script's author, worth its line; the value it carries is used.
    if (result.code != VLSCommitResult::kNormal)
        node->logOnce("ends with a return, break or continue outside any function or loop; "
                      "its value is used");
    return std::move(result.value);
}

bool VLSExpression::evaluateTruth(VLSResource* expression, VLSSymbol* context, bool& truth) {
    VLSValueRef value = evaluate(expression, context);
    if (!value)
        return false;
    truth = value->isTrue();
    return true;
}

bool VLSExpression::evaluateNumber(VLSResource* expression, VLSSymbol* context, double& number) {
    VLSValueRef value = evaluate(expression, context);
    if (!value)
        return false;
    VLSNumberValue form;
    value->getNumberValue(&form);
    number = form.getMagnitude();
    return true;
}

bool VLSExpression::evaluateText(VLSResource* expression, VLSSymbol* context, std::string& text) {
    VLSValueRef value = evaluate(expression, context);
    if (!value)
        return false;
    value->print(&text);
    return true;
}

} // namespace vorlen
