#pragma once

// The touch dispatcher: standard delegates by priority, touch events delivered as touch sets, a
// fixed array of touch objects indexed by touch id, and the view-to-GL conversion.
//
// Delegates: lower priority values are called first; equal priorities in registration order.
// Every delegate sees every touch (nothing is swallowed). A delegate may add or remove delegates,
// itself included, from inside a callback: one removed is not called again, not even for the
// rest of the current event; one added is first called for the next event (see DelegateList).
// A delegate that is also an engine Object is retained while registered.
//
// Events: the director hands each injected event to handleTouches at the start of a frame step.
// Points are view coordinates (points, origin top left). Ids outside 0 .. kTouchSlots - 1, a began
// for an id that is already down, and a moved, ended or cancelled for an id that is not down are
// dropped with a log line, so delegates always see began ... ended (or cancelled) per touch. An id
// repeated within one event counts once (its first point). After ended or cancelled the id is
// free, and a later began reuses the same touch object.
//
// View to GL: GL x = view x, GL y = window height - view y, with the window height in points set
// by the director (0 until then).

#include "engine/base/DelegateList.h"
#include "engine/base/Geometry.h"
#include "engine/base/Limits.h"
#include "engine/input/StandardTouchDelegate.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchSet.h"

#include <array>
#include <cstddef>
#include <span>

namespace vorlen::engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger's point in an injected touch event, in view coordinates.
struct TouchPoint {
    int id = 0;
    Vec2 location;
};

class TouchDispatcher {
public:
    TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registers a standard delegate; a delegate already registered keeps its place and priority.
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void removeDelegate(StandardTouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const StandardTouchDelegate* delegate) const;
    std::size_t getDelegateCount() const { return m_delegates.size(); }

    void setWindowHeight(float heightInPoints) { m_windowHeight = heightInPoints; }
    float getWindowHeight() const { return m_windowHeight; }
    Vec2 convertToGL(Vec2 viewPoint) const { return {viewPoint.x, m_windowHeight - viewPoint.y}; }
    Vec2 convertToView(Vec2 glPoint) const { return {glPoint.x, m_windowHeight - glPoint.y}; }

    // Delivers one touch event to every delegate (see the rules above). Safe to call from inside
    // a delegate callback.
    void handleTouches(TouchPhase phase, std::span<const TouchPoint> points);
    // Cancels every touch that is down (as one cancelled event), e.g. when the view goes away.
    void cancelAllTouches();

    // The fixed touch object of an id; null outside 0 .. kTouchSlots - 1.
    Touch* getTouch(int id);
    bool isTouchDown(int id) const;
    std::size_t getActiveTouchCount() const;

private:
    void deliver(TouchPhase phase, const TouchSet& touches);

    DelegateList<StandardTouchDelegate> m_delegates;
    std::array<Touch, kTouchSlots> m_touches;
    float m_windowHeight = 0.0f;
    // The set of the outermost event, reused from event to event.
    TouchSet m_set;
    int m_handling = 0;
};

} // namespace vorlen::engine
