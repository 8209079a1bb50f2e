/*
 * Stores the latest sample and passes it to the registered delegates; the overload with four
 * numbers packs them and takes the same path.
 */
#include "engine/input/Accelerometer.h"

namespace vorlen::engine {

void Accelerometer::addDelegate(AccelerometerDelegate* delegate) {
    // The same priority for all leaves registration order to decide who is called first.
    m_delegates.add(delegate, 0);
}

void Accelerometer::removeDelegate(AccelerometerDelegate* delegate) {
    m_delegates.remove(delegate);
}

void Accelerometer::removeAllDelegates() {
    m_delegates.removeAll();
}

bool Accelerometer::hasDelegate(const AccelerometerDelegate* delegate) const {
    return m_delegates.contains(delegate);
}

void Accelerometer::handleAcceleration(const Acceleration& acceleration) {
    // Stored before delivery, so a delegate that asks for the last sample gets this one.
    m_last = acceleration;
    // A copy: a delegate may inject another sample, which changes m_last.
    const Acceleration sample = acceleration;
    m_delegates.forEach([&](AccelerometerDelegate* delegate) { delegate->didAccelerate(sample); });
}

void Accelerometer::handleAcceleration(double x, double y, double z, double timestamp) {
    handleAcceleration(Acceleration{x, y, z, timestamp});
}

} // namespace vorlen::engine
