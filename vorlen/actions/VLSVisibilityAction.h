#pragma once

// Shows or hides the target graphic at once. With the use-the-visibility-expression flag the
// target group's own visibility expression decides (testVisibilityExpression); otherwise show()
// when visible, hide() when not. Relative or absolute makes no difference. Kind visibility; no
// zero-length action, only the call.
//
// Properties (after those of VLSGraphicAction): 501 visible (boolean, default true), 502 use the
// visibility expression (boolean, default false).

#include "vorlen/actions/VLSInstantGraphicAction.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

class VLSVisibilityAction : public VLSInstantGraphicAction {
public:
    static constexpr std::uint32_t kPropertyVisible = 501;
    static constexpr std::uint32_t kPropertyUsesVisibilityExpression = 502;

    explicit VLSVisibilityAction(VLSCodeDictionary* properties = nullptr);

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    bool initWithProperties(VLSCodeDictionary* properties) override;
    void instantAction() override;

    bool getVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool getUsesVisibilityExpression() const { return m_usesVisibilityExpression; }
    void setUsesVisibilityExpression(bool on) { m_usesVisibilityExpression = on; }

protected:
    bool m_visible = true;
    bool m_usesVisibilityExpression = false;
};

} // namespace vorlen
