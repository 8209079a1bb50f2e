#pragma once

// Instant actions on a node's visibility and position. Each acts once per run, when stepped.
//   Show (reverse Hide), Hide (reverse Show), ToggleVisibility (its own reverse),
//   Place: sets the position (no reverse).

#include "engine/actions/ActionInstant.h"
#include "engine/base/Geometry.h"

namespace vorlen::engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ActionInstant* reverse() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    virtual bool initWithPosition(const Vec2& position);
    const Vec2& getPlacePosition() const { return m_position; }
    void update(float t) override;

protected:
    Vec2 m_position;
};

} // namespace vorlen::engine
