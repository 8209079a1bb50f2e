/*
 * Checks the easing formulas as pure functions of progress, without nodes or actions.
 * Hand-computed values pin each family, and general properties cover the rest: end values,
 * overshoot, mirror symmetry, continuity where a formula changes branch, and the mapping from a
 * curve to its reverse. The loops share one table of curves and one choice of parameter.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using vorlen::engine::Ease;
using vorlen::engine::EaseCurve;

namespace {

// The end-value and reverse tests loop over this table, so a new curve is covered by them only
// once it is listed here.
constexpr EaseCurve kAllCurves[] = {
    EaseCurve::None,
    EaseCurve::RateIn,
    EaseCurve::RateOut,
    EaseCurve::RateInOut,
    EaseCurve::ExponentialIn,
    EaseCurve::ExponentialOut,
    EaseCurve::ExponentialInOut,
    EaseCurve::ElasticIn,
    EaseCurve::ElasticOut,
    EaseCurve::ElasticInOut,
    EaseCurve::BounceIn,
    EaseCurve::BounceOut,
    EaseCurve::BounceInOut,
    EaseCurve::BackIn,
    EaseCurve::BackOut,
    EaseCurve::BackInOut,
};

// The parameter means a period for the elastic curves and a rate for the Rate curves, so one
// number cannot serve both. The remaining curves get the default value too, and their expected
// results do not depend on it.
double parameterFor(EaseCurve c) {
    switch (c) {
    case EaseCurve::ElasticIn:
    case EaseCurve::ElasticOut:
    case EaseCurve::ElasticInOut:
        return 0.3;
    default:
        return 3.0;
    }
}

} // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (EaseCurve c : kAllCurves) {
        SCOPED_TRACE(static_cast<int>(c));
        // The small tolerance allows for rounding in the sine and power terms; the curves that
        // must be exact are checked in the next test.
        EXPECT_NEAR(Ease::apply(c, 0.0, parameterFor(c)), 0.0, 1e-12);
        EXPECT_NEAR(Ease::apply(c, 1.0, parameterFor(c)), 1.0, 1e-12);
    }
}

TEST(Ease, ExponentialAndElasticHitTheEndsExactly) {
    // No 0.001 offset on the in-curve and explicit end values: the node lands on its target.
    EXPECT_EQ(Ease::exponentialIn(0.0), 0.0);
    EXPECT_EQ(Ease::exponentialIn(1.0), 1.0);
    // The plain formula 1 - 2^(-10t) gives about 0.999 at t = 1, so the end needs its own case.
    EXPECT_EQ(Ease::exponentialOut(1.0), 1.0);
    EXPECT_EQ(Ease::exponentialInOut(1.0), 1.0);
    EXPECT_EQ(Ease::elasticIn(1.0, 0.3), 1.0);
    EXPECT_EQ(Ease::elasticOut(0.0, 0.3), 0.0);
    EXPECT_EQ(Ease::elasticInOut(1.0, 0.45), 1.0);
}

struct KnownValue {
    EaseCurve curve;
    double t;
    double parameter;
    double expected;
};

TEST(Ease, KnownValuesOfEachFormula) {
    // Works out to 0.25 · (1.35079 - 1.70158), about -0.0877: at half time the curve is still
    // below its start.
    const double backAtHalf = 0.25 * (2.70158 * 0.5 - 1.70158); // t²((s+1)t − s)
    // Rate rows: in is t^r (0.5³ = 0.125), out is t^(1/r) (0.125^(1/3) = 0.5), and in-out scales
    // both halves by 0.5, so t = 0.25 gives 0.5 · 0.5² = 0.125. The bounce rows write t as a
    // fraction of 2.75 because the first parabola is (2.75t)², which makes 0.5/2.75 give 0.25. The
    // in rows follow from 1 - out(1 - t).
    const std::vector<KnownValue> cases = {
        {EaseCurve::None, 0.3, 0.0, 0.3},
        {EaseCurve::RateIn, 0.5, 2.0, 0.25},
        {EaseCurve::RateIn, 0.5, 3.0, 0.125},
        {EaseCurve::RateOut, 0.25, 2.0, 0.5},
        {EaseCurve::RateOut, 0.125, 3.0, 0.5},
        {EaseCurve::RateInOut, 0.25, 2.0, 0.125},
        {EaseCurve::RateInOut, 0.75, 2.0, 0.875},
        {EaseCurve::RateInOut, 0.5, 5.0, 0.5},
        {EaseCurve::ExponentialIn, 0.5, 0.0, 1.0 / 32.0},
        {EaseCurve::ExponentialOut, 0.5, 0.0, 1.0 - 1.0 / 32.0},
        {EaseCurve::ExponentialInOut, 0.25, 0.0, 0.5 / 32.0},
        {EaseCurve::ExponentialInOut, 0.75, 0.0, 1.0 - 0.5 / 32.0},
        {EaseCurve::ExponentialInOut, 0.5, 0.0, 0.5},
        // Elastic, period 0.3, s = 0.075: the out-curve is 1 at t = s and peaks at t = p/2.
        {EaseCurve::ElasticOut, 0.075, 0.3, 1.0},
        {EaseCurve::ElasticOut, 0.15, 0.3, 1.0 + std::pow(2.0, -1.5)},
        {EaseCurve::ElasticIn, 0.85, 0.3, -std::pow(2.0, -1.5)},
        {EaseCurve::ElasticIn, 0.925, 0.3, 0.0},
        {EaseCurve::ElasticInOut, 0.5, 0.3, 0.5},
        // Bounce: each parabola touches 1 at its ends and has its bottom at 0.75, 0.9375,
        // 0.984375.
        {EaseCurve::BounceOut, 1.0 / 2.75, 0.0, 1.0},
        {EaseCurve::BounceOut, 1.5 / 2.75, 0.0, 0.75},
        {EaseCurve::BounceOut, 2.0 / 2.75, 0.0, 1.0},
        {EaseCurve::BounceOut, 2.25 / 2.75, 0.0, 0.9375},
        {EaseCurve::BounceOut, 2.625 / 2.75, 0.0, 0.984375},
        {EaseCurve::BounceOut, 0.5 / 2.75, 0.0, 0.25},
        {EaseCurve::BounceIn, 1.0 - 1.5 / 2.75, 0.0, 0.25},
        {EaseCurve::BounceInOut, 0.25, 0.0, 0.5 * (1.0 - 0.765625)}, // b(0.5) = 0.765625
        {EaseCurve::BounceInOut, 0.5, 0.0, 0.5},
        {EaseCurve::BackIn, 0.5, 0.0, backAtHalf},
        {EaseCurve::BackOut, 0.5, 0.0, 1.0 - backAtHalf},
        {EaseCurve::BackInOut, 0.5, 0.0, 0.5},
    };
    for (const KnownValue& k : cases) {
        SCOPED_TRACE(testing::Message() << "curve " << static_cast<int>(k.curve) << " t " << k.t);
        EXPECT_NEAR(Ease::apply(k.curve, k.t, k.parameter), k.expected, 1e-12);
    }
}

TEST(Ease, BackAndElasticOvershootTheRange) {
    // Back in dips below 0 early, back out rises above 1 late; elastic swings both ways.
    double minBackIn = 1.0, maxBackOut = 0.0, minElasticIn = 1.0, maxElasticOut = 0.0;
    // Minima start at 1 and maxima at 0, so any sample beyond those replaces them.
    double minBackInOut = 1.0, maxBackInOut = 0.0;
    // Steps of 0.001 are fine enough, as the curve is flat around its extreme and a near miss
    // hardly changes the value.
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        minBackIn = std::min(minBackIn, Ease::backIn(t));
        maxBackOut = std::max(maxBackOut, Ease::backOut(t));
        minBackInOut = std::min(minBackInOut, Ease::backInOut(t));
        maxBackInOut = std::max(maxBackInOut, Ease::backInOut(t));
        minElasticIn = std::min(minElasticIn, Ease::elasticIn(t, 0.3));
        maxElasticOut = std::max(maxElasticOut, Ease::elasticOut(t, 0.3));
    }
    // Minimum of t²((s+1)t − s) is at t = 2s / (3(s+1)), about −0.1002 for s = 1.70158.
    EXPECT_NEAR(minBackIn, -0.1002, 1e-3);
    EXPECT_NEAR(maxBackOut, 1.1002, 1e-3);
    // Joining two half-size back curves would dip only to about -0.05, so these bounds require a
    // stronger pull-back in the in-out form than in backIn.
    EXPECT_LT(minBackInOut, -0.09);
    EXPECT_GT(maxBackInOut, 1.09);
    // The known value at t = 0.85, -2^(-1.5) or about -0.354, already lies beyond this bound; the
    // out-curve mirrors it at 0.15 with about 1.354.
    EXPECT_LT(minElasticIn, -0.3);
    EXPECT_GT(maxElasticOut, 1.3);
}

TEST(Ease, OutCurvesMirrorInCurvesAndInOutMirrorsItself) {
    // RateIn and RateOut are left out because they are inverse functions, not time mirrors.
    const EaseCurve pairs[][2] = {
        {EaseCurve::ExponentialIn, EaseCurve::ExponentialOut},
        {EaseCurve::ElasticIn, EaseCurve::ElasticOut},
        {EaseCurve::BounceIn, EaseCurve::BounceOut},
        {EaseCurve::BackIn, EaseCurve::BackOut},
    };
    const EaseCurve selfMirrored[] = {EaseCurve::RateInOut, EaseCurve::ExponentialInOut,
                                      EaseCurve::ElasticInOut, EaseCurve::BounceInOut,
                                      EaseCurve::BackInOut};
    // Runs from 0.05 to 0.95; the end values are checked separately.
    for (int i = 1; i < 20; ++i) {
        const double t = i / 20.0;
        for (const auto& p : pairs) {
            const double param = parameterFor(p[0]);
            EXPECT_NEAR(Ease::apply(p[1], t, param), 1.0 - Ease::apply(p[0], 1.0 - t, param), 1e-12)
                << "curve " << static_cast<int>(p[1]) << " t " << t;
        }
        for (EaseCurve c : selfMirrored) {
            const double param = parameterFor(c);
            EXPECT_NEAR(Ease::apply(c, t, param), 1.0 - Ease::apply(c, 1.0 - t, param), 1e-12)
                << "curve " << static_cast<int>(c) << " t " << t;
        }
    }
}

TEST(Ease, CurvesAreContinuousAtTheirBranchPoints) {
    // The two samples lie 2e-9 apart. With a bounce slope of at most 5.5 at these points, a
    // continuous curve differs by about 1e-8 at most, while a real gap between branches would
    // exceed the tolerance.
    const double eps = 1e-9;
    const double bounceBreaks[] = {1.0 / 2.75, 2.0 / 2.75, 2.5 / 2.75};
    for (double b : bounceBreaks)
        EXPECT_NEAR(Ease::bounceOut(b - eps), Ease::bounceOut(b + eps), 1e-7) << b;
    // These curves change from their in half to their out half at 0.5, so both formulas have to
    // meet there.
    const EaseCurve inOut[] = {EaseCurve::RateInOut, EaseCurve::ExponentialInOut,
                               EaseCurve::ElasticInOut, EaseCurve::BounceInOut,
                               EaseCurve::BackInOut};
    for (EaseCurve c : inOut) {
        const double param = parameterFor(c);
        EXPECT_NEAR(Ease::apply(c, 0.5 - eps, param), Ease::apply(c, 0.5 + eps, param), 1e-6)
            << static_cast<int>(c);
    }
}

TEST(Ease, ReversedSwapsInAndOutAndKeepsInOut) {
    EXPECT_EQ(Ease::reversed(EaseCurve::RateIn), EaseCurve::RateOut);
    EXPECT_EQ(Ease::reversed(EaseCurve::RateOut), EaseCurve::RateIn);
    EXPECT_EQ(Ease::reversed(EaseCurve::RateInOut), EaseCurve::RateInOut);
    EXPECT_EQ(Ease::reversed(EaseCurve::ExponentialIn), EaseCurve::ExponentialOut);
    EXPECT_EQ(Ease::reversed(EaseCurve::ElasticOut), EaseCurve::ElasticIn);
    EXPECT_EQ(Ease::reversed(EaseCurve::BounceIn), EaseCurve::BounceOut);
    EXPECT_EQ(Ease::reversed(EaseCurve::BackOut), EaseCurve::BackIn);
    EXPECT_EQ(Ease::reversed(EaseCurve::BackInOut), EaseCurve::BackInOut);
    EXPECT_EQ(Ease::reversed(EaseCurve::None), EaseCurve::None);
    // Every reversed curve of the exact-mirror families is the time mirror.
    for (EaseCurve c : kAllCurves) {
        // For rate 3 and t = 0.1, RateOut gives 0.1^(1/3), about 0.464, while the mirror of RateIn
        // is 1 - 0.9³ = 0.271.
        if (c == EaseCurve::RateIn || c == EaseCurve::RateOut)
            continue;
        // The reverse stays in the same family, so the parameter chosen for c fits both curves.
        // None passes as well, since 1 - (1 - t) = t.
        const EaseCurve r = Ease::reversed(c);
        for (double t : {0.1, 0.37, 0.8})
            EXPECT_NEAR(Ease::apply(r, t, parameterFor(c)),
                        1.0 - Ease::apply(c, 1.0 - t, parameterFor(c)), 1e-12)
                << static_cast<int>(c);
    }
}
