#pragma once

// A node that designates a variable: evaluating it reads the variable, writeValue stores into
// it. Observers registered through the node are told of notified writes of the variable (only
// block variables keep observers; member variables accept and ignore them).

#include "vorlen/scripts/VLSNode.h"
#include "vorlen/scripts/VLSNumberValue.h"

namespace vorlen {

class VLSObjectValue;
class VLSVariableObserver;

class VLSVariableNode : public VLSNode {
public:
    explicit VLSVariableNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    // Stores a value into the designated variable; observers other than the initiator are told
    // when notify is true.
    virtual void writeValue(VLSObjectValue* value, VLSVariableObserver* initiator, bool notify) = 0;
    // Stores a number given as its form: a new number value written through writeValue, unless
    // the variable can take the number into the value it holds with nobody able to tell.
    virtual void writeNumber(VLSNumberValue::Form number, VLSVariableObserver* initiator,
                             bool notify);
    virtual void addObserver(VLSVariableObserver* observer);
    virtual void removeObserver(VLSVariableObserver* observer);
};

} // namespace vorlen
