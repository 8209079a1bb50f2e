#pragma once

// An instant call that switches the sound effects of its container symbol (and the symbols
// nested in it) on or off, or mutes and unmutes every effect of the project. Operation (code
// 401): 4 effects on, 5 effects off (the running ones stop), 6 mute all, 7 unmute all; any other
// value does nothing. Without 401 the operation is 5.
//
// Properties (after those of VLSInstantCallAction): 401 operation.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstdint>

namespace vorlen {

class VLSSoundEffectAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyOperation = 401;

    enum Operation : std::int32_t {
        kEnableEffects = 4,
        kDisableEffects = 5,
        kMuteEffects = 6,
        kUnmuteEffects = 7,
    };

    explicit VLSSoundEffectAction(VLSCodeDictionary* properties = nullptr);
    ~VLSSoundEffectAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // The operation (see the class comment).
    void actionCall() override;

    std::int32_t getOperation() const { return m_operation; }

private:
    std::int32_t m_operation = kDisableEffects;
};

} // namespace vorlen
