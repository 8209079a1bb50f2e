#pragma once

// A graphic action that animates towards or by its value over the action's duration, with an
// optional ease (the timing modes) and an optional way back.
//
// The mid part, built once:
//  - e := the graphic engine action (getGraphicCCAction, made with the factor 1, so points are
//    used as the file gives them) wrapped in the timing mode's ease;
//  - without goes back, e;
//  - with goes back: when back delay > kVLSActionTimeTolerance, e := e then a pausable delay of
//    the back delay; the mid part is the pausable sequence of e and the engine's reverse of e.
//    The reverse of a sequence reverses both parts in opposite order, so the timeline is:
//    forward over the duration, the back delay twice, backward over the duration.
// The engine has a reverse only for relative actions and absolute moves (straight and bezier;
// the reverse of an absolute move leaves the node where it is).
// Decision: when no reverse can be made (absolute rotations, scales, skews, fades and frame
// animations, with or without an ease, and relative scales by a zero factor) the mid part is
// the forward half alone, without back delay, so the action still reaches its value.
// Decision: without a graphic engine action (no sprite sheet, too few anchors) there is no mid
// part whatever the timing mode: the action starts and stops within one engine step.
//
// Properties (after those of VLSGraphicAction): 401 goes back, 402 back delay, 404 timing mode,
// 405 timing rate, 406 a flag that is stored and used by nothing.

#include "vorlen/actions/VLSGraphicAction.h"

#include <cstdint>

namespace vorlen {

namespace engine {
class ActionInterval;
}

class VLSIntervalGraphicAction : public VLSGraphicAction {
public:
    static constexpr std::uint32_t kPropertyGoesBack = 401;
    static constexpr std::uint32_t kPropertyBackDelay = 402;
    static constexpr std::uint32_t kPropertyTimingMode = 404;
    static constexpr std::uint32_t kPropertyTimingRate = 405;
    static constexpr std::uint32_t kPropertyFlag406 = 406;

    explicit VLSIntervalGraphicAction(VLSCodeDictionary* properties = nullptr);
    ~VLSIntervalGraphicAction() override;

    // The graphic action's codes, then 401, 402, 404, 405 and 406. True.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // start time + duration; with goes back, twice the duration plus twice the back delay (when
    // it counts) after the start time.
    float getEndTime() const override;
    // See the class comment; both arguments are ignored. Autoreleased.
    engine::FiniteTimeAction* makeMidCCAction(bool universal, float scale) override;
    // makeMidCCAction(true, scale).
    engine::FiniteTimeAction* universalCCAction(float scale) override;

    // The un-eased engine action of the value (duration = the action's), positions multiplied
    // by scale; none when the action has nothing to animate. Autoreleased.
    virtual engine::FiniteTimeAction* makeGraphicCCAction(bool universal, float scale) = 0;
    // The action wrapped in the timing mode's pausable ease, or the action itself (also for an
    // action that is not an interval action); none without an action.
    virtual engine::FiniteTimeAction* attachTimingMode(engine::FiniteTimeAction* action);

    // The graphic engine action, made once with makeGraphicCCAction(false, 1) and kept (made
    // again on the next call while it cannot be made).
    engine::FiniteTimeAction* getGraphicCCAction();

    bool getGoesBack() const { return m_goesBack; }
    void setGoesBack(bool goesBack) { m_goesBack = goesBack; }
    float getBackDelay() const { return m_backDelay; }
    void setBackDelay(float delay) { m_backDelay = delay; }
    std::int32_t getTimingMode() const { return m_timingMode; }
    void setTimingMode(std::int32_t mode) { m_timingMode = mode; }
    float getTimingRate() const { return m_timingRate; }
    void setTimingRate(float rate) { m_timingRate = rate; }
    bool getFlag406() const { return m_flag406; }

protected:
    bool m_goesBack = false;
    float m_backDelay = 0.0f;
    std::int32_t m_timingMode = 0;
    float m_timingRate = 0.0f;
    bool m_flag406 = false;
    engine::Ref<engine::FiniteTimeAction> m_graphicCCAction;
};

} // namespace vorlen
