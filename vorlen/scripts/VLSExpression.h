#pragma once

// How the rest of the player evaluates a script expression: the node runs with the context
// symbol's instance pushed on its manager's script stack (nothing is pushed without a symbol or
// an instance), the value is read as the user needs it and dropped. A resource that is not a
// script node evaluates to nothing (the readers then answer false). A break, continue or return
// that reaches the top of an expression just ends it; its value is used
// (one log line per node).

#include "vorlen/scripts/VLSObjectValue.h"

#include <string>

namespace vorlen {

class VLSResource;
class VLSSymbol;

class VLSExpression {
public:
    // The value; null when the resource is not a node.
    static VLSValueRef evaluate(VLSResource* expression, VLSSymbol* context);
    // Truth (isTrue).
    static bool evaluateTruth(VLSResource* expression, VLSSymbol* context, bool& truth);
    // The magnitude of the number form.
    static bool evaluateNumber(VLSResource* expression, VLSSymbol* context, double& number);
    // The text form.
    static bool evaluateText(VLSResource* expression, VLSSymbol* context, std::string& text);
};

} // namespace vorlen
