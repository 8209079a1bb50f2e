#pragma once

// The accelerometer: samples (x, y, z in units of g) handed to every registered delegate. There is
// no gyroscope. Several delegates may listen at once (the outgoing and the incoming page during a
// transition); each sample reaches all of them, in registration order. Delegates may add or
// remove delegates from inside the callback with the rules of DelegateList; a delegate that is
// also an engine Object is retained while registered.
//
// A layer whose accelerometer switch is on registers itself while it is on stage; the director
// delivers injected samples at the start of a frame step.

#include "engine/base/DelegateList.h"

#include <cstddef>

namespace vorlen::engine {

struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Seconds, as given with the sample; the player does not use it.
    double timestamp = 0.0;
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(const Acceleration& acceleration) = 0;
};

class Accelerometer {
public:
    Accelerometer() = default;
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    // Registering a delegate twice changes nothing.
    void addDelegate(AccelerometerDelegate* delegate);
    void removeDelegate(AccelerometerDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const AccelerometerDelegate* delegate) const;
    std::size_t getDelegateCount() const { return m_delegates.size(); }

    // Delivers one sample to every delegate registered when it arrives.
    void handleAcceleration(const Acceleration& acceleration);
    void handleAcceleration(double x, double y, double z, double timestamp = 0.0);

    // The most recent sample (all zero before the first one).
    const Acceleration& getLastAcceleration() const { return m_last; }

private:
    DelegateList<AccelerometerDelegate> m_delegates;
    Acceleration m_last;
};

} // namespace vorlen::engine
