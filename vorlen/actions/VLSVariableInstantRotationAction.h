#pragma once

// An instant rotation whose angle comes from a script expression at every run (0 without the
// expression).
//
// Properties (after those of VLSInstantRotationAction): 601 angle expression id (index).

#include "vorlen/actions/VLSInstantRotationAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSResource;

class VLSVariableInstantRotationAction : public VLSInstantRotationAction {
public:
    static constexpr std::uint32_t kPropertyExpressionId = 601;

    explicit VLSVariableInstantRotationAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // value := getCurrentTargetRotation(), then the instant rotation.
    void instantAction() override;

    VLSResource* getExpressionNode() const;
    float getCurrentTargetRotation();

    std::uint32_t getExpressionId() const { return m_expressionId; }

protected:
    std::uint32_t m_expressionId = kNoIndex;
};

} // namespace vorlen
