#pragma once

// Sets the target node's skew at once: absolute, skew x := x and skew y := y; relative, the
// values are added to the current skew (degrees). Kind skew; its zero-length action is a skew by
// (0, 0).
//
// Properties (after those of VLSGraphicAction): 501 skew x and y in degrees (point string).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSInstantSkewAction : public VLSInstantGraphicAction {
public:
    static constexpr std::uint32_t kPropertyValue = 501;

    explicit VLSInstantSkewAction(VLSCodeDictionary* properties = nullptr);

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
