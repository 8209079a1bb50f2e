#pragma once

// A constant: property 301 the class code of the value (5001-5009), 302 its stored form. The
// value is made when the node is loaded and every evaluation yields that same value object. A
// node without a value class yields undefined (logged once when evaluated).

#include "vorlen/scripts/VLSNode.h"

namespace vorlen {

class VLSValueNode : public VLSNode {
public:
    static constexpr std::uint32_t kPropertyClassCode = 301;
    static constexpr std::uint32_t kPropertyStoredValue = 302;

    explicit VLSValueNode(VLSCodeDictionary* properties = nullptr);
    ~VLSValueNode() override;
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;

    VLSObjectValue* getValue() const { return m_value.get(); }
    void setValue(VLSObjectValue* value) { m_value.reset(value); }

private:
    VLSValueRef m_value;
};

} // namespace vorlen
