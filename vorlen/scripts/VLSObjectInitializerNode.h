#pragma once

// {key: value, ...}: a new object; the children come in pairs (key expression, value
// expression), each key's text naming the member. A key that is not a string names the member
// by its text form (1 names "1"); an odd last child is ignored.

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSObjectInitializerNode : public VLSNode {
public:
    explicit VLSObjectInitializerNode(VLSCodeDictionary* properties = nullptr)
        : VLSNode(properties) {}
    VLS_DECLARE_CLASS_NAME()

    VLSCommitResult commit() override;
};

} // namespace vorlen
