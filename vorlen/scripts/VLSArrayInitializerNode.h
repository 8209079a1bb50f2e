#pragma once

// [a, b, ...]: a new array whose elements "0", "1", ... are the children's values in order
// (their completion codes are ignored).

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSArrayInitializerNode : public VLSNode {
public:
    explicit VLSArrayInitializerNode(VLSCodeDictionary* properties = nullptr)
        : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
};

} // namespace vorlen
