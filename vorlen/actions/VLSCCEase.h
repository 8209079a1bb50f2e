#pragma once

// The fifteen pausable ease actions: the engine's ease of curve C with a paused flag; pause and
// resume also reach the inner action when it is pausable. Rate eases are made with a rate,
// elastic eases with a period (or the engine's default period), the others with the inner action
// alone. A failed initialisation (no inner action) gives none.

#include "engine/actions/ActionInterval.h"
#include "engine/actions/EaseAction.h"
#include "engine/base/Autoreleased.h"
#include "vorlen/actions/VLSPausable.h"

namespace vorlen {

template <engine::EaseCurve C>
class VLSCCEase : public VLSPausable<engine::EaseOf<C>> {
public:
    static VLSCCEase* create(engine::ActionInterval* inner,
                             float parameter) requires(engine::easeCurveTakesRate(C) ||
                                                       engine::easeCurveTakesPeriod(C)) {
        return createWith(inner, parameter);
    }
    static VLSCCEase*
    create(engine::ActionInterval* inner) requires(!engine::easeCurveTakesRate(C)) {
        return createWith(inner, static_cast<float>(engine::Ease::kDefaultElasticPeriod));
    }

    void pause() override {
        VLSPausable<engine::EaseOf<C>>::pause();
        VLSPausableAction::pauseAction(this->getInnerAction());
    }
    void resume() override {
        VLSPausable<engine::EaseOf<C>>::resume();
        VLSPausableAction::resumeAction(this->getInnerAction());
    }

private:
    static VLSCCEase* createWith(engine::ActionInterval* inner, float parameter) {
        return engine::makeAutoreleased<VLSCCEase>(
            [&](VLSCCEase& ease) { return ease.initWithAction(inner, parameter); });
    }
};

using VLSCCEaseIn = VLSCCEase<engine::EaseCurve::RateIn>;
using VLSCCEaseOut = VLSCCEase<engine::EaseCurve::RateOut>;
using VLSCCEaseInOut = VLSCCEase<engine::EaseCurve::RateInOut>;
using VLSCCEaseExponentialIn = VLSCCEase<engine::EaseCurve::ExponentialIn>;
using VLSCCEaseExponentialOut = VLSCCEase<engine::EaseCurve::ExponentialOut>;
using VLSCCEaseExponentialInOut = VLSCCEase<engine::EaseCurve::ExponentialInOut>;
using VLSCCEaseElasticIn = VLSCCEase<engine::EaseCurve::ElasticIn>;
using VLSCCEaseElasticOut = VLSCCEase<engine::EaseCurve::ElasticOut>;
using VLSCCEaseElasticInOut = VLSCCEase<engine::EaseCurve::ElasticInOut>;
using VLSCCEaseBounceIn = VLSCCEase<engine::EaseCurve::BounceIn>;
using VLSCCEaseBounceOut = VLSCCEase<engine::EaseCurve::BounceOut>;
using VLSCCEaseBounceInOut = VLSCCEase<engine::EaseCurve::BounceInOut>;
using VLSCCEaseBackIn = VLSCCEase<engine::EaseCurve::BackIn>;
using VLSCCEaseBackOut = VLSCCEase<engine::EaseCurve::BackOut>;
using VLSCCEaseBackInOut = VLSCCEase<engine::EaseCurve::BackInOut>;

} // namespace vorlen
