#pragma once

// A move whose value comes from two script expressions at every start: (x, y), 0 for a missing
// coordinate. The value becomes the move's new end position (or delta), in place, then the action
// starts. The way back (goes back) keeps the file's values.
//
// Properties (after those of VLSMoveAction): 601 x expression id, 602 y expression id (indexes).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSMoveAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSResource;

class VLSVariableMoveAction : public VLSMoveAction {
public:
    static constexpr std::uint32_t kPropertyXExpressionId = 601;
    static constexpr std::uint32_t kPropertyYExpressionId = 602;

    explicit VLSVariableMoveAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Sets the value of getCurrentTargetMove() in the graphic engine action; then the action
    // starts.
    void startFunc() override;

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
