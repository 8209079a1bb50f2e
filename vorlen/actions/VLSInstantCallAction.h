#pragma once

// Base of every action whose work is one call, actionCall(), after an optional delay: linkers,
// sound effects, notifications, control actions, page moves, table actions. With a delay below
// kVLSInstantCallMinimalDelay the call and the stop happen at once inside startFunc, without any
// engine action; otherwise the engine action waits (a plain engine delay, not pausable), calls,
// and stops. A notification the action observes calls actionCall() directly, whatever its
// enabled flag or running state. A frequent action is also called on every tick of its
// container symbol.
//
// Properties (after those of VLSAction): 301 call delay, 302 frequent. The class reports the
// class name "VLSAction"; subclasses report their own.

#include "vorlen/actions/VLSAction.h"

namespace vorlen {

class VLSInstantCallAction : public VLSAction {
public:
    static constexpr std::uint32_t kPropertyCallDelay = 301;
    static constexpr std::uint32_t kPropertyFrequent = 302;

    explicit VLSInstantCallAction(VLSCodeDictionary* properties = nullptr);
    // Leaves its container symbol's frequent calls when it joined them.
    ~VLSInstantCallAction() override;

    // The action's codes, then 301 and 302; a frequent action registers with its container
    // symbol (addFrequentCallAction). True.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // See the class comment.
    void startFunc() override;
    // The mid part and the post call, as a plain engine sequence (no pausable wrapper: the wait
    // of an instant call is not paused). Autoreleased.
    engine::FiniteTimeAction* makeCCAction() override;
    // An engine delay of the call delay followed by an engine call of actionCall.
    engine::FiniteTimeAction* makeMidCCAction(bool universal, float scale) override;

    // The work of the subclass; nothing here.
    virtual void actionCall();

    float getCallDelay() const { return m_callDelay; }
    void setCallDelay(float delay) { m_callDelay = delay; }
    bool isFrequent() const { return m_frequent; }
    void setFrequent(bool frequent) { m_frequent = frequent; }

protected:
    float m_callDelay = 0.0f;
    bool m_frequent = false;

private:
    // The symbol this action registered with as a frequent call (not retained).
    VLSSymbol* m_frequentSymbol = nullptr;
};

} // namespace vorlen
