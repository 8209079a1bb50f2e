/*
 * Fades a node's colour channel by channel, either to a given colour or by signed deltas. Both
 * actions take the node's colour once, at the start of a run, and compute each update from that
 * stored colour, not from the last one written. So rounding does not build up over a run, and
 * colour changes made by others meanwhile are overwritten.
 */
#include "engine/actions/TintActions.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Node.h"

namespace vorlen::engine {

namespace {

// Clamps before the cast, since converting a float outside the range of the byte type is
// undefined. From 250 with delta 20, t = 0.5 gives 260 and is held to 255; from 100 with delta 51,
// t = 0.5 gives 125.5 and is cut to 125.
std::uint8_t channelAt(std::uint8_t from, float delta, float t) {
    float value = static_cast<float>(from) + delta * t;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(value > 0.0f))
        value = 0.0f;
    if (value > 255.0f)
        value = 255.0f;
    return static_cast<std::uint8_t>(value);
}

// The result is signed, so a falling channel works: to 10 from 200 gives -190.
float difference(std::uint8_t to, std::uint8_t from) {
    return static_cast<float>(to) - static_cast<float>(from);
}

} // namespace

TintTo* TintTo::create(float duration, const Color3B& color) {
    return makeAutoreleased<TintTo>([&](TintTo& a) { return a.initWithDuration(duration, color); });
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_toColor = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without a target the previous start colour stays as it was.
    if (target)
        m_fromColor = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target)
        return;
    const Color3B& a = m_fromColor;
    const Color3B& b = m_toColor;
    m_target->setColor({channelAt(a.r, difference(b.r, a.r), t),
                        channelAt(a.g, difference(b.g, a.g), t),
                        channelAt(a.b, difference(b.b, a.b), t)});
}

TintBy* TintBy::create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                       std::int16_t deltaBlue) {
    return makeAutoreleased<TintBy>(
        [&](TintBy& a) { return a.initWithDuration(duration, deltaRed, deltaGreen, deltaBlue); });
}

bool TintBy::initWithDuration(float duration, std::int16_t deltaRed, std::int16_t deltaGreen,
                              std::int16_t deltaBlue) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_deltaRed = deltaRed;
    m_deltaGreen = deltaGreen;
    m_deltaBlue = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_fromColor = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target)
        return;
    const Color3B& a = m_fromColor;
    m_target->setColor({channelAt(a.r, m_deltaRed, t), channelAt(a.g, m_deltaGreen, t),
                        channelAt(a.b, m_deltaBlue, t)});
}

// Undoes the tint exactly only where no channel was clamped: 250 plus 20 ends at 255, and the
// reverse then leads to 235.
TintBy* TintBy::reverse() const {
    return TintBy::create(m_duration, static_cast<std::int16_t>(-m_deltaRed),
                          static_cast<std::int16_t>(-m_deltaGreen),
                          static_cast<std::int16_t>(-m_deltaBlue));
}

} // namespace vorlen::engine
