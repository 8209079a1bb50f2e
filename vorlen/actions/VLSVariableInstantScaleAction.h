#pragma once

// An instant scale whose value comes from two script expressions at every run: (x ÷ 100, y ÷ 100):
// the results are percentages; 0 for a missing factor.
//
// Properties (after those of VLSInstantScaleAction): 601 x expression id, 602 y expression id
// (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantScaleAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSResource;

class VLSVariableInstantScaleAction : public VLSInstantScaleAction {
public:
    static constexpr std::uint32_t kPropertyXExpressionId = 601;
    static constexpr std::uint32_t kPropertyYExpressionId = 602;

    explicit VLSVariableInstantScaleAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // value := getCurrentTargetScale(), then the instant scale.
    void instantAction() override;

    VLSResource* getXExpressionNode() const;
    VLSResource* getYExpressionNode() const;
    engine::Vec2 getCurrentTargetScale();

    std::uint32_t getXExpressionId() const { return m_xExpressionId; }
    std::uint32_t getYExpressionId() const { return m_yExpressionId; }

protected:
    std::uint32_t m_xExpressionId = kNoIndex;
    std::uint32_t m_yExpressionId = kNoIndex;
};

} // namespace vorlen
