#pragma once

// An instant call that plays, stops, pauses or resumes the video of its target graphic, a video
// layer. Operation (code 401): 0 play, 1 stop, 2 pause, 3 resume; any other value, or a target
// that is not a video layer, does nothing.
//
// Properties (after those of VLSInstantCallAction): 401 operation.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSVideoAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyOperation = 401;

    enum Operation : std::int32_t {
        kPlay = 0,
        kStop = 1,
        kPause = 2,
        kResume = 3,
    };

    explicit VLSVideoAction(VLSCodeDictionary* properties = nullptr);
    ~VLSVideoAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // The operation on the target video layer (see the class comment).
    void actionCall() override;

    std::int32_t getOperation() const { return m_operation; }

private:
    std::int32_t m_operation = kPlay;
};

} // namespace vorlen
