#pragma once

// Sets the target node's rotation at once: absolute, rotation := angle; relative, rotation :=
// current rotation + angle (degrees). Kind rotation; its zero-length action is a rotate by 0.
//
// Properties (after those of VLSGraphicAction): 501 angle in degrees (float).

#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSInstantRotationAction : public VLSInstantGraphicAction {
public:
    static constexpr std::uint32_t kPropertyValue = 501;

    explicit VLSInstantRotationAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    bool initWithProperties(VLSCodeDictionary* properties) override;
    void instantAction() override;

    float getValue() const { return m_value; }
    void setValue(float angle) { m_value = angle; }

protected:
    engine::FiniteTimeAction* makeZeroLengthCCAction() override;

    float m_value = 0.0f;
};

} // namespace vorlen
