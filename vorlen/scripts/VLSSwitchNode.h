#pragma once

// switch: child 0 the discriminant, then pairs (case value, case body), then an optional default
// body (an even number of children). The first case value that is == the discriminant picks
// where the bodies start; execution falls through from one body to the next and then into the
// default body. A break whose label is this node's identifier ends the switch normally; any
// other break, and a continue, end it and pass on. No match and no default: undefined.

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSSwitchNode : public VLSNode {
public:
    explicit VLSSwitchNode(VLSCodeDictionary* properties = nullptr) : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
};

} // namespace vorlen
