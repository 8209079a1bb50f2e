#pragma once

// An instant call that makes its target graphic follow the finger, or stops the drag under way.
// Start: the container symbol follows the target (while the target holds the touch, moving the
// finger moves it). Stop: the current page lets go of the graphic it holds, which ends the drag;
// the followed graphic stays set, so touching it again makes it follow again.
//
// Properties (after those of VLSInstantCallAction): 401 stop (integer, read as a boolean).

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSTouchFollowAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyStop = 401;

    explicit VLSTouchFollowAction(VLSCodeDictionary* properties = nullptr);
    ~VLSTouchFollowAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // Start or stop following (see the class comment). A stop while no page is shown does
    // nothing.
    void actionCall() override;

    bool getStop() const { return m_stop; }

private:
    bool m_stop = false;
};

} // namespace vorlen
