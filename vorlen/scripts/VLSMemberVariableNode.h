#pragma once

// object.name: property 401 the member name; child 0 the object expression. Reading yields the
// member (undefined when the object has none); writing evaluates the object and sets the member
// on it (no observers, no notification).

#include "vorlen/scripts/VLSVariableNode.h"

#include <string>

namespace vorlen {

class VLSMemberVariableNode : public VLSVariableNode {
public:
    static constexpr std::uint32_t kPropertyMemberName = 401;

    explicit VLSMemberVariableNode(VLSCodeDictionary* properties = nullptr);
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;
    void writeValue(VLSObjectValue* value, VLSVariableObserver* initiator, bool notify) override;

    const std::string& getMemberName() const { return m_memberName; }
    void setMemberName(std::string name) { m_memberName = std::move(name); }

private:
    std::string m_memberName;
};

} // namespace vorlen
