/*
 * Turns injected touch points into delegate calls. handleTouches checks the points against the
 * state kept per id in m_touches, updates that state, gathers the accepted touches in a TouchSet
 * and gives the set to deliver, which picks the callback for the phase. cancelAllTouches takes the
 * same path with points made from the touches that are down. m_handling counts the deliveries in
 * progress, so a callback can inject another event without disturbing the set being delivered.
 */
#include "engine/input/TouchDispatcher.h"

#include "engine/system/Log.h"

namespace vorlen::engine {

namespace {

const char* phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Cancelled:
        // Leaves the switch so that the return after it also covers a value outside the enum.
        break;
    }
    return "cancelled";
}

} // namespace

// Ties each id to its array index; getTouch relies on this to find a touch by indexing.
TouchDispatcher::TouchDispatcher() {
    for (int id = 0; id < kTouchSlots; ++id)
        m_touches[static_cast<std::size_t>(id)].m_id = id;
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    m_delegates.add(delegate, priority);
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    m_delegates.remove(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    m_delegates.removeAll();
}

bool TouchDispatcher::hasDelegate(const StandardTouchDelegate* delegate) const {
    return m_delegates.contains(delegate);
}

Touch* TouchDispatcher::getTouch(int id) {
    if (id < 0 || id >= kTouchSlots)
        return nullptr;
    return &m_touches[static_cast<std::size_t>(id)];
}

bool TouchDispatcher::isTouchDown(int id) const {
    return id >= 0 && id < kTouchSlots && m_touches[static_cast<std::size_t>(id)].m_active;
}

std::size_t TouchDispatcher::getActiveTouchCount() const {
    std::size_t count = 0;
    for (const Touch& touch : m_touches)
        count += touch.m_active ? 1 : 0;
    return count;
}

void TouchDispatcher::handleTouches(TouchPhase phase, std::span<const TouchPoint> points) {
    // The member set is reused (no allocation once it has grown); an event injected from inside a
    // callback gets a set of its own so that the outer event's set stays intact.
    TouchSet nested;
    TouchSet& set = m_handling == 0 ? m_set : nested;
    set.clear();
    for (const TouchPoint& point : points) {
        Touch* touch = getTouch(point.id);
        if (!touch) {
            log("touch %s dropped: id %d outside 0..%d", phaseName(phase), point.id,
                kTouchSlots - 1);
            continue;
        }
        // Tested before the phase checks: with ids 3, 5, 3 in a began event the second 3 is
        // skipped silently, where the check below would log it as already down.
        if (set.contains(touch))
            continue;
        if (phase == TouchPhase::Began) {
            if (touch->m_active) {
                log("touch began dropped: id %d is already down", point.id);
                continue;
            }
            touch->m_active = true;
            touch->m_startLocation = point.location;
            // Equal to the location stored below, so a new touch starts with a delta of zero.
            touch->m_previousLocation = point.location;
        } else {
            if (!touch->m_active) {
                log("touch %s dropped: id %d is not down", phaseName(phase), point.id);
                continue;
            }
            // Has to run before the new location is stored, or the delta would be lost.
            touch->m_previousLocation = touch->m_location;
        }
        touch->m_location = point.location;
        touch->m_windowHeight = m_windowHeight;
        set.insert(touch);
    }
    if (set.empty())
        return;
    ++m_handling;
    deliver(phase, set);
    --m_handling;
    // Cleared after delivery, so the callbacks still see these touches as active.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        for (Touch* touch : set)
            touch->m_active = false;
}

// Copies the points first, because handleTouches changes the touches. Each one is cancelled where
// it last was, which gives a delta of zero. With nothing down the span is empty and no callback
// runs.
void TouchDispatcher::cancelAllTouches() {
    std::array<TouchPoint, kTouchSlots> points;
    std::size_t count = 0;
    for (const Touch& touch : m_touches)
        if (touch.m_active)
            points[count++] = TouchPoint{touch.m_id, touch.m_location};
    handleTouches(TouchPhase::Cancelled, std::span<const TouchPoint>(points.data(), count));
}

void TouchDispatcher::deliver(TouchPhase phase, const TouchSet& touches) {
    m_delegates.forEach([&](StandardTouchDelegate* delegate) {
        switch (phase) {
        case TouchPhase::Began:
            delegate->touchesBegan(touches);
            break;
        case TouchPhase::Moved:
            delegate->touchesMoved(touches);
            break;
        case TouchPhase::Ended:
            delegate->touchesEnded(touches);
            break;
        case TouchPhase::Cancelled:
            delegate->touchesCancelled(touches);
            break;
        }
    });
}

} // namespace vorlen::engine
