#pragma once

// Sets the target graphic's running opacity at once and lets the graphic pass it down
// (updateAccOpacity). There is no relative form. Without a target it does nothing. Kind fade;
// no zero-length action, only the call.
//
// Properties (after those of VLSGraphicAction): 501 opacity (unsigned 0..255, default 255).

#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSInstantFadeAction : public VLSInstantGraphicAction {
public:
    static constexpr std::uint32_t kPropertyValue = 501;

    explicit VLSInstantFadeAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    bool initWithProperties(VLSCodeDictionary* properties) override;
    void instantAction() override;

    std::uint32_t getValue() const { return m_value; }
    void setValue(std::uint32_t opacity) { m_value = opacity; }

protected:
    std::uint32_t m_value = 255;
};

} // namespace vorlen
