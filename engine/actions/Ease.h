#pragma once

// The fifteen ease curves as pure functions of the progress t (0..1), computed in double.
// An ease action passes f(t) to its inner action's update instead of t.
//
//  rate in        t^r
//  rate out       t^(1/r)
//  rate in-out    t < 0.5: 0.5·(2t)^r, else 1 − 0.5·(2 − 2t)^r
//  exponential    in: 0 at t = 0, else 2^(10(t − 1)); out: 1 at t = 1, else 1 − 2^(−10t);
//                 in-out: 0 and 1 at the ends, t < 0.5: 0.5·2^(10(2t − 1)),
//                 else 0.5·(2 − 2^(−10(2t − 1))). Nothing is subtracted from the in-curve, so
//                 the curves meet the ends exactly and in and out mirror each other.
//  elastic        period p, s = p/4, t = 0 and t = 1 exact;
//                 in: −2^(10(t − 1))·sin((t − 1 − s)·2π/p); out: 2^(−10t)·sin((t − s)·2π/p) + 1;
//                 in-out with u = 2t − 1: u < 0: −0.5·2^(10u)·sin((u − s)·2π/p),
//                 else 0.5·2^(−10u)·sin((u − s)·2π/p) + 1
//  bounce         b(t) the four parabolas of 7.5625·x² (see bounceOut); in: 1 − b(1 − t);
//                 in-out: t < 0.5: 0.5·(1 − b(1 − 2t)), else 0.5·b(2t − 1) + 0.5
//  back           overshoot s = 1.70158; in: t²((s + 1)t − s); out with u = t − 1:
//                 u²((s + 1)u + s) + 1; in-out with s' = 1.525·s and u = 2t:
//                 u < 1: 0.5·u²((s' + 1)u − s'), else with u − 2: 0.5·(u²((s' + 1)u + s') + 2)

namespace vorlen::engine {

// The curves, in the order of the timing modes that select them (None is no curve: f(t) = t).
enum class EaseCurve {
    None = 0,
    RateIn,
    RateOut,
    RateInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
};

class Ease {
public:
    static constexpr double kBackOvershoot = 1.70158;
    static constexpr double kBackInOutFactor = 1.525;
    static constexpr double kDefaultElasticPeriod = 0.3;

    static double rateIn(double t, double rate);
    static double rateOut(double t, double rate);
    static double rateInOut(double t, double rate);
    static double exponentialIn(double t);
    static double exponentialOut(double t);
    static double exponentialInOut(double t);
    static double elasticIn(double t, double period);
    static double elasticOut(double t, double period);
    static double elasticInOut(double t, double period);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);

    // f(t) of a curve; `parameter` is the rate of the rate curves and the period of the
    // elastic ones, ignored by the others.
    static double apply(EaseCurve curve, double t, double parameter);

    // The curve g with g(t) = 1 − f(1 − t) where one exists among the fifteen: in and out swap,
    // in-out is its own mirror. For the rate curves the swap gives t^(1/r) for the mirror of
    // t^r, not the exact 1 − (1 − t)^r: the reverse of an eased action stays one of the fifteen
    // kinds with the same rate (see EaseAction::reverse).
    static EaseCurve reversed(EaseCurve curve);
};

} // namespace vorlen::engine
