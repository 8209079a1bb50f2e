#pragma once

// One finger on the screen, as the touch dispatcher hands it to delegates. The dispatcher owns a
// fixed array of these, one per touch id, so a touch keeps its identity (its address) from began
// to ended, the same id always gives the same object, and address order is id order. Touches are
// not reference counted: keep pointers, never delete them.

#include "engine/base/Geometry.h"

namespace vorlen::engine {

class Touch {
public:
    Touch() = default;
    Touch(const Touch&) = delete;
    Touch& operator=(const Touch&) = delete;

    int getId() const { return m_id; }
    // Between began and ended or cancelled.
    bool isActive() const { return m_active; }

    // In view coordinates: points, origin at the top left, y downward.
    Vec2 getLocationInView() const { return m_location; }
    Vec2 getPreviousLocationInView() const { return m_previousLocation; }
    Vec2 getStartLocationInView() const { return m_startLocation; }
    // In GL coordinates (origin at the bottom left, y upward), converted with the window height
    // the dispatcher had when the event arrived.
    Vec2 getLocation() const { return toGL(m_location); }
    Vec2 getPreviousLocation() const { return toGL(m_previousLocation); }
    Vec2 getStartLocation() const { return toGL(m_startLocation); }
    // GL location minus previous GL location.
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

private:
    friend class TouchDispatcher;

    Vec2 toGL(Vec2 view) const { return {view.x, m_windowHeight - view.y}; }

    int m_id = 0;
    bool m_active = false;
    float m_windowHeight = 0.0f;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

} // namespace vorlen::engine
