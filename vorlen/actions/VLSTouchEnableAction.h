#pragma once

// An instant call that switches touches on or off. A project-level action (a resource of the
// project file itself) switches every touch of the player through the page controller; any
// other action switches the running touch-enabled flag of its target graphic (the container
// symbol by default), which the touch search skips while off.
//
// Properties (after those of VLSInstantCallAction): 401 enable.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSTouchEnableAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyEnable = 401;

    explicit VLSTouchEnableAction(VLSCodeDictionary* properties = nullptr);
    ~VLSTouchEnableAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // See the class comment. Nothing without a target graphic, and for a project-level action
    // nothing while no page controller exists.
    void actionCall() override;

    bool isEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }

private:
    bool m_enable = true;
};

} // namespace vorlen
