/*
 * Wraps an engine action in the ease that an integer mode selects. attachTimingMode maps the mode
 * to a curve with curveOfMode and then creates the matching wrapper round the action. The timing
 * rate goes unchanged to the three rate curves and as a period, through elasticPeriod, to the
 * three elastic ones; the remaining curves take no parameter. No state is kept between calls.
 */
#include "vorlen/actions/VLSTimingMode.h"

#include "engine/actions/ActionInterval.h"
#include "vorlen/actions/VLSCCEase.h"

namespace vorlen {

// The range is tested before the cast, so a number from a file cannot become a curve that does not
// exist: −1 and 16 both give None, while 7 gives ElasticIn. The cast relies on the numeric order
// of EaseCurve, so reordering that enumeration would change the meaning of stored modes.
engine::EaseCurve VLSTimingMode::curveOfMode(int mode) {
    // The modes follow the engine's curve order one to one.
    if (mode <= 0 || mode >= kModeCount)
        return engine::EaseCurve::None;
    return static_cast<engine::EaseCurve>(mode);
}

float VLSTimingMode::elasticPeriod(float timingRate) {
    // Rate 6 gives 4 × 0.0375 + 0.3 = 0.45. Rates below 2 shorten the period: 0 gives 0.225, and
    // at −6 it comes down to 0.
    return static_cast<float>((static_cast<double>(timingRate) - 2.0) * 0.0375 + 0.3);
}

engine::ActionInterval* VLSTimingMode::attachTimingMode(engine::ActionInterval* action, int mode,
                                                        float timingRate) {
    using engine::EaseCurve;
    if (!action)
        return nullptr;
    engine::ActionInterval* eased = nullptr;
    const float period = elasticPeriod(timingRate);
    // With no default case, a curve that has no case here leaves eased null and so ends in the
    // unwrapped action at the bottom.
    switch (curveOfMode(mode)) {
    case EaseCurve::None:
        return action;
    case EaseCurve::RateIn:
        eased = VLSCCEaseIn::create(action, timingRate);
        break;
    case EaseCurve::RateOut:
        eased = VLSCCEaseOut::create(action, timingRate);
        break;
    case EaseCurve::RateInOut:
        eased = VLSCCEaseInOut::create(action, timingRate);
        break;
    case EaseCurve::ExponentialIn:
        eased = VLSCCEaseExponentialIn::create(action);
        break;
    case EaseCurve::ExponentialOut:
        eased = VLSCCEaseExponentialOut::create(action);
        break;
    case EaseCurve::ExponentialInOut:
        eased = VLSCCEaseExponentialInOut::create(action);
        break;
    case EaseCurve::ElasticIn:
        eased = VLSCCEaseElasticIn::create(action, period);
        break;
    case EaseCurve::ElasticOut:
        eased = VLSCCEaseElasticOut::create(action, period);
        break;
    case EaseCurve::ElasticInOut:
        eased = VLSCCEaseElasticInOut::create(action, period);
        break;
    case EaseCurve::BounceIn:
        eased = VLSCCEaseBounceIn::create(action);
        break;
    case EaseCurve::BounceOut:
        eased = VLSCCEaseBounceOut::create(action);
        break;
    case EaseCurve::BounceInOut:
        eased = VLSCCEaseBounceInOut::create(action);
        break;
    case EaseCurve::BackIn:
        eased = VLSCCEaseBackIn::create(action);
        break;
    case EaseCurve::BackOut:
        eased = VLSCCEaseBackOut::create(action);
        break;
    case EaseCurve::BackInOut:
        eased = VLSCCEaseBackInOut::create(action);
        break;
    }
    return eased ? eased : action;
}

} // namespace vorlen
