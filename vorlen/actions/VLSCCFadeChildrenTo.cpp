#include "vorlen/actions/VLSCCFadeChildrenTo.h"

#include "engine/base/Autoreleased.h"
#include "vorlen/graphics/VLSGraphicGroup.h"

namespace vorlen {

VLSCCFadeChildrenTo* VLSCCFadeChildrenTo::create(float duration, std::uint8_t opacity,
                                                 VLSGraphicGroup* group) {
    return engine::makeAutoreleased<VLSCCFadeChildrenTo>([&](VLSCCFadeChildrenTo& action) {
        return action.initWithDuration(duration, opacity, group);
    });
}

bool VLSCCFadeChildrenTo::initWithDuration(float duration, std::uint8_t opacity,
                                           VLSGraphicGroup* group) {
    if (!initWithDuration(duration))
        return false;
    m_group = group;
    m_targetOpacity = opacity;
    return true;
}

void VLSCCFadeChildrenTo::startWithTarget(engine::Node* target) {
    engine::Node* node = m_group ? m_group->getNode() : nullptr;
    VLSPausable<engine::ActionInterval>::startWithTarget(node ? node : target);
    if (m_group)
        m_startOpacity = static_cast<std::uint8_t>(m_group->getRunningOpacity() & 0xFFu);
}

void VLSCCFadeChildrenTo::update(float t) {
    if (!m_group)
        return;
    m_group->setRunningOpacity(opacityAt(m_startOpacity, m_targetOpacity, t));
    m_group->updateAccOpacity();
}

void VLSCCFadeChildrenTo::setTargetOpacity(std::uint8_t opacity) {
    m_targetOpacity = opacity;
}

std::uint8_t VLSCCFadeChildrenTo::opacityAt(std::uint8_t start, std::uint8_t target, float t) {
    const float start_f = static_cast<float>(start);
    const float value = start_f + (static_cast<float>(target) - start_f) * t;
    // Truncation toward zero, as converting to an unsigned integer does for values in range.
    // Decision: overshoot is held at the ends rather than wrapped to its low 8 bits: wrapping
    // flashes the group fully transparent at the top of a back or elastic ease, and a value
    // below 0 converted to an unsigned integer is undefined.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<std::uint8_t>(value);
}

} // namespace vorlen
