/*
 * Wraps an interval action and feeds it bent progress. The wrapper's own clock runs the time; the
 * inner action is started, updated and stopped through it but never stepped, so its elapsed time
 * does not advance. The factory turns a runtime curve value into the matching EaseOf class.
 */
#include "engine/actions/EaseAction.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

namespace {

// The curve is a template argument, so each one gets its own class; this is why create needs a
// case per curve.
template <EaseCurve C>
EaseAction* makeEase(ActionInterval* inner, float parameter) {
    return makeAutoreleased<EaseOf<C>>(
        [&](EaseOf<C>& ease) { return ease.initWithAction(inner, parameter); });
}

} // namespace

EaseAction::~EaseAction() = default;

EaseAction* EaseAction::create(EaseCurve curve, ActionInterval* inner, float parameter) {
    switch (curve) {
    case EaseCurve::None:
        return nullptr;
    case EaseCurve::RateIn:
        return makeEase<EaseCurve::RateIn>(inner, parameter);
    case EaseCurve::RateOut:
        return makeEase<EaseCurve::RateOut>(inner, parameter);
    case EaseCurve::RateInOut:
        return makeEase<EaseCurve::RateInOut>(inner, parameter);
    case EaseCurve::ExponentialIn:
        return makeEase<EaseCurve::ExponentialIn>(inner, parameter);
    case EaseCurve::ExponentialOut:
        return makeEase<EaseCurve::ExponentialOut>(inner, parameter);
    case EaseCurve::ExponentialInOut:
        return makeEase<EaseCurve::ExponentialInOut>(inner, parameter);
    case EaseCurve::ElasticIn:
        return makeEase<EaseCurve::ElasticIn>(inner, parameter);
    case EaseCurve::ElasticOut:
        return makeEase<EaseCurve::ElasticOut>(inner, parameter);
    case EaseCurve::ElasticInOut:
        return makeEase<EaseCurve::ElasticInOut>(inner, parameter);
    case EaseCurve::BounceIn:
        return makeEase<EaseCurve::BounceIn>(inner, parameter);
    case EaseCurve::BounceOut:
        return makeEase<EaseCurve::BounceOut>(inner, parameter);
    case EaseCurve::BounceInOut:
        return makeEase<EaseCurve::BounceInOut>(inner, parameter);
    case EaseCurve::BackIn:
        return makeEase<EaseCurve::BackIn>(inner, parameter);
    case EaseCurve::BackOut:
        return makeEase<EaseCurve::BackOut>(inner, parameter);
    case EaseCurve::BackInOut:
        return makeEase<EaseCurve::BackInOut>(inner, parameter);
    }
    // A value outside the enumerators yields null here, whereas Ease::apply would pass t through.
    return nullptr;
}

bool EaseAction::initWithAction(ActionInterval* inner, EaseCurve curve, float parameter) {
    if (!inner || curve == EaseCurve::None)
        return false;
    // The duration is read once. Changing the inner action's duration later does not alter this
    // one.
    if (!ActionInterval::initWithDuration(inner->getDuration()))
        return false;
    m_inner.reset(inner);
    m_curve = curve;
    m_parameter = parameter;
    return true;
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Lets the inner action record its starting state, such as the position a BezierBy adds to,
    // before any update reaches it.
    if (m_inner)
        m_inner->startWithTarget(target);
}

void EaseAction::stop() {
    // The inner action needs its own stop to undo temporary changes; Blink, for instance, restores
    // visibility there.
    if (m_inner)
        m_inner->stop();
    ActionInterval::stop();
}

void EaseAction::update(float t) {
    if (m_inner)
        m_inner->update(static_cast<float>(Ease::apply(m_curve, t, m_parameter)));
}

EaseAction* EaseAction::reverse() const {
    if (!m_inner)
        return nullptr;
    ActionInterval* back = m_inner->reverse();
    // Some actions have no reverse, Animate among them, and then the eased action has none either.
    if (!back)
        return nullptr;
    // The parameter is kept as it is: RateIn at rate 2, t squared, turns into RateOut at rate 2,
    // the square root of t.
    return create(Ease::reversed(m_curve), back, m_parameter);
}

} // namespace vorlen::engine
