/*
 * Derives visibility from progress alone, so skipped or repeated updates do not upset the rhythm.
 * The start saves the node's visibility and stop restores it, which matters because the last
 * update may leave the node hidden.
 */
#include "engine/actions/Blink.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace vorlen::engine {

Blink* Blink::create(float duration, int times) {
    return makeAutoreleased<Blink>([&](Blink& a) { return a.initWithDuration(duration, times); });
}

bool Blink::initWithDuration(float duration, int times) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_times = times > 0 ? times : 0;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!m_target || m_times == 0)
        return;
    const float slice = 1.0f / static_cast<float>(m_times);
    // With 2 blinks a slice is 0.5: t = 0.1 hides the node, t = 0.3 shows it, and t = 1 leaves
    // remainder 0 and hides it.
    const float within = std::fmod(t, slice);
    m_target->setVisible(within >= slice * 0.5f);
}

void Blink::stop() {
    if (m_target && m_times > 0)
        m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

Blink* Blink::reverse() const {
    return Blink::create(m_duration, m_times);
}

} // namespace vorlen::engine
