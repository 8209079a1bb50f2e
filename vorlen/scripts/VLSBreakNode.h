#pragma once

// break: completes with code 1 and, as label, the identifier of the loop or switch it leaves
// (property 301, 1-based).

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSBreakNode : public VLSNode {
public:
    static constexpr std::uint32_t kPropertyTarget = 301;

    explicit VLSBreakNode(VLSCodeDictionary* properties = nullptr);
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCommitResult commit() override;

    std::uint32_t getTargetId() const { return m_targetId; }
    void setTargetId(std::uint32_t id) { m_targetId = id; }

private:
    std::uint32_t m_targetId = kNoIndex;
};

} // namespace vorlen
