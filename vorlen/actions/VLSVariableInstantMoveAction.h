#pragma once

// An instant move whose value comes from two script expressions at every run: (x, y);
// 0 for a missing coordinate.
//
// Properties (after those of VLSInstantMoveAction): 601 x expression id, 602 y expression id
// (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantMoveAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSResource;

class VLSVariableInstantMoveAction : public VLSInstantMoveAction {
public:
    static constexpr std::uint32_t kPropertyXExpressionId = 601;
    static constexpr std::uint32_t kPropertyYExpressionId = 602;

    explicit VLSVariableInstantMoveAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // value := getCurrentTargetMove(), then the instant move.
    void instantAction() override;

    VLSResource* getXExpressionNode() const;
    VLSResource* getYExpressionNode() const;
    engine::Vec2 getCurrentTargetMove();

    std::uint32_t getXExpressionId() const { return m_xExpressionId; }
    std::uint32_t getYExpressionId() const { return m_yExpressionId; }

protected:
    std::uint32_t m_xExpressionId = kNoIndex;
    std::uint32_t m_yExpressionId = kNoIndex;
};

} // namespace vorlen
