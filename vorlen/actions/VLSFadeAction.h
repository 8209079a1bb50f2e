#pragma once

// Fades the target group's running opacity over the duration to the opacity (kept to its low 8
// bits) and passes it down to the children (VLSCCFadeChildrenTo); relative is ignored. Without a
// target group there is nothing to fade. Kind fade.
//
// Properties (after those of VLSIntervalGraphicAction): 501 opacity (unsigned 0..255, default 255).

#include "vorlen/actions/VLSIntervalGraphicAction.h"
#include "vorlen/actions/VLSTransformValue.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSFadeAction : public VLSTransformValue<VLSIntervalGraphicAction, std::uint32_t> {
public:
    explicit VLSFadeAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    engine::FiniteTimeAction* makeGraphicCCAction(bool universal, float scale) override;
    void saveNodeState() override;
    void restoreNodeState() override;

    std::uint32_t getSavedValue() const { return m_savedValue; }

protected:
    std::uint32_t m_savedValue = 255;
};

} // namespace vorlen
