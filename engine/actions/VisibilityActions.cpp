/*
 * Changes a node's visibility or position in a single update, whatever progress value is passed
 * in. The actions do nothing without a target, and those that have a reverse build a new action
 * for it.
 */
#include "engine/actions/VisibilityActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

Show* Show::create() {
    // There is nothing to set up, so the init step simply reports success.
    return makeAutoreleased<Show>([](Show&) { return true; });
}

void Show::update(float) {
    if (m_target)
        m_target->setVisible(true);
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>([](Hide&) { return true; });
}

void Hide::update(float) {
    if (m_target)
        m_target->setVisible(false);
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return makeAutoreleased<ToggleVisibility>([](ToggleVisibility&) { return true; });
}

void ToggleVisibility::update(float) {
    // Reads the state at the moment of the update, so the result depends on what ran before; two
    // toggles in a row cancel out.
    if (m_target)
        m_target->setVisible(!m_target->isVisible());
}

ActionInstant* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}

Place* Place::create(const Vec2& position) {
    return makeAutoreleased<Place>([&](Place& a) { return a.initWithPosition(position); });
}

bool Place::initWithPosition(const Vec2& position) {
    // The position is copied, so the caller's vector need not outlive the call.
    m_position = position;
    return true;
}

void Place::update(float) {
    if (m_target)
        m_target->setPosition(m_position);
}

} // namespace vorlen::engine
