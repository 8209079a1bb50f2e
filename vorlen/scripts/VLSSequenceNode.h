#pragma once

// Statements or expressions in order. Property 301, the trailing-effect flag (default false):
// - false (a block): the children run in order until one completes otherwise than normally;
//   the result is the last one evaluated (undefined for an empty block);
// - true (a comma-like form with a trailing effect): children 0 to n - 2 run in order (stopping
//   early the same way), then child n - 1 runs in every case and its result is dropped; the
//   result is the last one of the first part.

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSSequenceNode : public VLSNode {
public:
    static constexpr std::uint32_t kPropertyTrailingEffect = 301;

    explicit VLSSequenceNode(VLSCodeDictionary* properties = nullptr);
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;

    bool getTrailingEffect() const { return m_trailingEffect; }
    void setTrailingEffect(bool on) { m_trailingEffect = on; }

private:
    bool m_trailingEffect = false;
};

} // namespace vorlen
