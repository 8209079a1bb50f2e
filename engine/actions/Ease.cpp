/*
 * Reshapes progress with stateless formulas that apply selects by curve. The elastic and back
 * curves leave the range 0..1 on the way, so callers must accept such values. Several in-out
 * curves join two scaled halves at t = 0.5, where both give 0.5. For reversing an action, reversed
 * names the partner curve.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>

namespace vorlen::engine {

double Ease::rateIn(double t, double rate) {
    return std::pow(t, rate);
}

double Ease::rateOut(double t, double rate) {
    // Inverse of rateIn for the same rate, which must not be zero: at rate 2, 0.25 becomes 0.5
    // here and 0.0625 there.
    return std::pow(t, 1.0 / rate);
}

double Ease::rateInOut(double t, double rate) {
    // At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875, mirrored about the middle.
    if (t < 0.5)
        return 0.5 * std::pow(2.0 * t, rate);
    return 1.0 - 0.5 * std::pow(2.0 - 2.0 * t, rate);
}

double Ease::exponentialIn(double t) {
    // The formula alone would give 2^-10, about 0.001, at t = 0, so an action would not begin
    // exactly at its start.
    if (t == 0.0)
        return 0.0;
    return std::exp2(10.0 * (t - 1.0));
}

double Ease::exponentialOut(double t) {
    if (t == 1.0)
        return 1.0;
    return 1.0 - std::exp2(-10.0 * t);
}

double Ease::exponentialInOut(double t) {
    if (t == 0.0 || t == 1.0)
        return t;
    // At t = 0.25 this is half of 2^-5, or 0.015625.
    if (t < 0.5)
        return 0.5 * std::exp2(10.0 * (2.0 * t - 1.0));
    return 0.5 * (2.0 - std::exp2(-10.0 * (2.0 * t - 1.0)));
}

double Ease::elasticIn(double t, double period) {
    if (t == 0.0 || t == 1.0)
        return t;
    // A quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at 1. The
    // period is a divisor and must not be zero.
    const double s = period / 4.0;
    const double u = t - 1.0;
    return -std::exp2(10.0 * u) * std::sin((u - s) * 2.0 * std::numbers::pi / period);
}

double Ease::elasticOut(double t, double period) {
    if (t == 0.0 || t == 1.0)
        return t;
    const double s = period / 4.0;
    return std::exp2(-10.0 * t) * std::sin((t - s) * 2.0 * std::numbers::pi / period) + 1.0;
}

double Ease::elasticInOut(double t, double period) {
    if (t == 0.0 || t == 1.0)
        return t;
    const double s = period / 4.0;
    const double u = 2.0 * t - 1.0;
    const double wave = std::sin((u - s) * 2.0 * std::numbers::pi / period);
    // Both branches share the wave; at u = 0 it is -1 and each branch gives 0.5, so there is no
    // jump.
    if (u < 0.0)
        return -0.5 * std::exp2(10.0 * u) * wave;
    return 0.5 * std::exp2(-10.0 * u) * wave + 1.0;
}

double Ease::bounceOut(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    // The first arc climbs from 0 to 1 at t = 1/2.75. Since k is 2.75 squared, each later arc also
    // reaches 1 at both of its ends, with low points of 0.75, 0.9375 and 0.984375.
    if (t < 1.0 / d)
        return k * t * t;
    if (t < 2.0 / d) {
        // Centres the arc on its low point: t = 0.5 gives u of about -0.045 and a result of about
        // 0.766.
        const double u = t - 1.5 / d;
        return k * u * u + 0.75;
    }
    if (t < 2.5 / d) {
        const double u = t - 2.25 / d;
        return k * u * u + 0.9375;
    }
    const double u = t - 2.625 / d;
    return k * u * u + 0.984375;
}

double Ease::bounceIn(double t) {
    return 1.0 - bounceOut(1.0 - t);
}

double Ease::bounceInOut(double t) {
    // Each half runs a full bounce at double speed and half height.
    if (t < 0.5)
        return 0.5 * (1.0 - bounceOut(1.0 - 2.0 * t));
    return 0.5 * bounceOut(2.0 * t - 1.0) + 0.5;
}

double Ease::backIn(double t) {
    constexpr double s = kBackOvershoot;
    // Dips below zero first: t = 0.5 gives about -0.088.
    return t * t * ((s + 1.0) * t - s);
}

double Ease::backOut(double t) {
    constexpr double s = kBackOvershoot;
    const double u = t - 1.0;
    return u * u * ((s + 1.0) * u + s) + 1.0;
}

double Ease::backInOut(double t) {
    constexpr double s = kBackOvershoot * kBackInOutFactor;
    double u = 2.0 * t;
    if (u < 1.0)
        return 0.5 * (u * u * ((s + 1.0) * u - s));
    // Moves the second half to -1..0, so that it ends at u = 0 with the value 1.
    u -= 2.0;
    return 0.5 * (u * u * ((s + 1.0) * u + s) + 2.0);
}

double Ease::apply(EaseCurve curve, double t, double parameter) {
    switch (curve) {
    case EaseCurve::None:
        return t;
    case EaseCurve::RateIn:
        return rateIn(t, parameter);
    case EaseCurve::RateOut:
        return rateOut(t, parameter);
    case EaseCurve::RateInOut:
        return rateInOut(t, parameter);
    case EaseCurve::ExponentialIn:
        return exponentialIn(t);
    case EaseCurve::ExponentialOut:
        return exponentialOut(t);
    case EaseCurve::ExponentialInOut:
        return exponentialInOut(t);
    case EaseCurve::ElasticIn:
        return elasticIn(t, parameter);
    case EaseCurve::ElasticOut:
        return elasticOut(t, parameter);
    case EaseCurve::ElasticInOut:
        return elasticInOut(t, parameter);
    case EaseCurve::BounceIn:
        return bounceIn(t);
    case EaseCurve::BounceOut:
        return bounceOut(t);
    case EaseCurve::BounceInOut:
        return bounceInOut(t);
    case EaseCurve::BackIn:
        return backIn(t);
    case EaseCurve::BackOut:
        return backOut(t);
    case EaseCurve::BackInOut:
        return backInOut(t);
    }
    // Reached only by a value that is not an enumerator, which is then treated as linear.
    return t;
}

EaseCurve Ease::reversed(EaseCurve curve) {
    switch (curve) {
    case EaseCurve::RateIn:
        return EaseCurve::RateOut;
    case EaseCurve::RateOut:
        return EaseCurve::RateIn;
    case EaseCurve::ExponentialIn:
        return EaseCurve::ExponentialOut;
    case EaseCurve::ExponentialOut:
        return EaseCurve::ExponentialIn;
    case EaseCurve::ElasticIn:
        return EaseCurve::ElasticOut;
    case EaseCurve::ElasticOut:
        return EaseCurve::ElasticIn;
    case EaseCurve::BounceIn:
        return EaseCurve::BounceOut;
    case EaseCurve::BounceOut:
        return EaseCurve::BounceIn;
    case EaseCurve::BackIn:
        return EaseCurve::BackOut;
    case EaseCurve::BackOut:
        return EaseCurve::BackIn;
    // The in-out curves and None are their own partners, so applying reversed twice gives back any
    // curve.
    default:
        return curve;
    }
}

} // namespace vorlen::engine
