#include "engine/actions/FadeActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return makeAutoreleased<FadeTo>(
        [&](FadeTo& a) { return a.initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, std::uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target)
        m_target->setOpacity(opacityAt(m_fromOpacity, m_toOpacity, t));
}

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>([&](FadeIn& a) { return a.initWithDuration(duration, 255); });
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>([&](FadeOut& a) { return a.initWithDuration(duration, 0); });
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

} // namespace vorlen::engine
