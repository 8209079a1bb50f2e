#pragma once

// Sets the target node's position at once: absolute, position := value × scale; relative,
// position := current position + value × scale. The scale is the one the build remembered (the
// reciprocal of the content scale factor). Kind move; its zero-length action is a move by (0, 0).
//
// Properties (after those of VLSGraphicAction): 501 position or delta (point string).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSInstantMoveAction : public VLSInstantGraphicAction {
public:
    static constexpr std::uint32_t kPropertyValue = 501;

    explicit VLSInstantMoveAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    bool initWithProperties(VLSCodeDictionary* properties) override;
    void instantAction() override;

    const engine::Vec2& getValue() const { return m_value; }
    void setValue(const engine::Vec2& value) { m_value = value; }

protected:
    engine::FiniteTimeAction* makeZeroLengthCCAction() override;

    engine::Vec2 m_value;
};

} // namespace vorlen
