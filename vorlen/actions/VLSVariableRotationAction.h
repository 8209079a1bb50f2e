#pragma once

// A rotation whose angle comes from a script expression at every start (0 without the
// expression): it becomes the rotation's new destination (or delta) in place, then the action
// starts. The way back (goes back) keeps the file's value.
//
// Properties (after those of VLSRotationAction): 601 angle expression id (index).

#include "vorlen/actions/VLSRotationAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSResource;

class VLSVariableRotationAction : public VLSRotationAction {
public:
    static constexpr std::uint32_t kPropertyExpressionId = 601;

    explicit VLSVariableRotationAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The graphic engine action's angle := getCurrentTargetRotation(); then the action starts.
    void startFunc() override;

    VLSResource* getExpressionNode() const;
    float getCurrentTargetRotation();

    std::uint32_t getExpressionId() const { return m_expressionId; }

protected:
    std::uint32_t m_expressionId = kNoIndex;
};

} // namespace vorlen
