#pragma once

// Ease actions: wrap an inner interval action and pass f(t) of one of the fifteen ease curves
// (engine/actions/Ease.h) to its update instead of t. The ease lasts as long as its inner action,
// starts and stops it with itself, and gives access to it.
//
// Reverse: the inner action's reverse wrapped in the mirrored curve (in and out swap, in-out
// stays) with the same rate or period; none when the inner action has none. For the exponential,
// elastic, bounce and back curves this is the exact time mirror, so the way back retraces the
// way out. For the rate curves the reverse of rate in (t^r) is rate out with the same rate
// (t^(1/r)), not the exact mirror 1 − (1 − t)^r: the backward half stays one of the fifteen
// kinds, and it still starts fast and ends slow like the mirror.
//
// Each curve has its own class (EaseIn, EaseOut, ... EaseBackInOut, below) so that users can
// derive from a particular one.

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Ease.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Ref.h"

#include <new>

namespace vorlen::engine {

class EaseAction : public ActionInterval {
public:
    ~EaseAction() override;

    // An autoreleased ease of the given curve, as the class of that curve; null without an inner
    // action, or for EaseCurve::None. `parameter` is the rate of the rate curves and the period
    // of the elastic ones.
    static EaseAction* create(EaseCurve curve, ActionInterval* inner, float parameter);

    virtual bool initWithAction(ActionInterval* inner, EaseCurve curve, float parameter);

    ActionInterval* getInnerAction() const { return m_inner.get(); }
    EaseCurve getCurve() const { return m_curve; }
    // The rate or the period.
    float getParameter() const { return m_parameter; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    EaseAction* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
    Ref<ActionInterval> m_inner;
    EaseCurve m_curve = EaseCurve::None;
    float m_parameter = 0.0f;
};

constexpr bool easeCurveTakesRate(EaseCurve c) {
    return c == EaseCurve::RateIn || c == EaseCurve::RateOut || c == EaseCurve::RateInOut;
}
constexpr bool easeCurveTakesPeriod(EaseCurve c) {
    return c == EaseCurve::ElasticIn || c == EaseCurve::ElasticOut || c == EaseCurve::ElasticInOut;
}

// The ease of one curve. Rate curves are made with a rate; elastic curves with a period or the
// default period 0.3; the others with the inner action alone.
template <EaseCurve C>
class EaseOf : public EaseAction {
public:
    static constexpr EaseCurve kCurve = C;

    static EaseOf* create(ActionInterval* inner,
                          float parameter) requires(easeCurveTakesRate(C) ||
                                                    easeCurveTakesPeriod(C)) {
        return createWith(inner, parameter);
    }
    static EaseOf* create(ActionInterval* inner) requires(!easeCurveTakesRate(C)) {
        return createWith(inner, static_cast<float>(Ease::kDefaultElasticPeriod));
    }

    // Initialises an ease made by a derived class.
    bool initWithAction(ActionInterval* inner, float parameter) {
        return EaseAction::initWithAction(inner, C, parameter);
    }
    using EaseAction::initWithAction;

private:
    static EaseOf* createWith(ActionInterval* inner, float parameter) {
        return makeAutoreleased<EaseOf>(
            [&](EaseOf& ease) { return ease.initWithAction(inner, parameter); });
    }
};

using EaseIn = EaseOf<EaseCurve::RateIn>;
using EaseOut = EaseOf<EaseCurve::RateOut>;
using EaseInOut = EaseOf<EaseCurve::RateInOut>;
using EaseExponentialIn = EaseOf<EaseCurve::ExponentialIn>;
using EaseExponentialOut = EaseOf<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = EaseOf<EaseCurve::ExponentialInOut>;
using EaseElasticIn = EaseOf<EaseCurve::ElasticIn>;
using EaseElasticOut = EaseOf<EaseCurve::ElasticOut>;
using EaseElasticInOut = EaseOf<EaseCurve::ElasticInOut>;
using EaseBounceIn = EaseOf<EaseCurve::BounceIn>;
using EaseBounceOut = EaseOf<EaseCurve::BounceOut>;
using EaseBounceInOut = EaseOf<EaseCurve::BounceInOut>;
using EaseBackIn = EaseOf<EaseCurve::BackIn>;
using EaseBackOut = EaseOf<EaseCurve::BackOut>;
using EaseBackInOut = EaseOf<EaseCurve::BackInOut>;

} // namespace vorlen::engine
