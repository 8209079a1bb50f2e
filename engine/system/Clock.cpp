/*
 * Derives each reading from now(), which asks the hook when one is set and otherwise returns the
 * total built up by advance(). Wall readings add the epoch to it.
 */
#include "engine/system/Clock.h"

#include <cmath>

namespace vorlen::engine {

Clock& Clock::shared() {
    static Clock clock;
    return clock;
}

void Clock::advance(double dt) {
    // Zero, negative and NaN steps fail this test, so a step cannot move simulated time backwards.
    if (dt > 0.0)
        m_simulated += dt;
}

void Clock::reset() {
    m_simulated = 0.0;
    m_epoch = kDefaultEpoch;
    m_source = nullptr;
}

void Clock::setSource(std::function<double()> source) {
    m_source = std::move(source);
}

double Clock::now() const {
    return m_source ? m_source() : m_simulated;
}

std::int64_t Clock::processorClock() const {
    return static_cast<std::int64_t>(std::floor(now() * static_cast<double>(kClocksPerSecond)));
}

std::int64_t Clock::time() const {
    return static_cast<std::int64_t>(std::floor(wallTime()));
}

TimeOfDay Clock::timeOfDay() const {
    // Whole microseconds, so seconds and microseconds always agree.
    const auto micros = static_cast<std::int64_t>(std::llround(m_epoch * 1e6)) +
                        static_cast<std::int64_t>(std::floor(now() * 1e6));
    TimeOfDay t;
    t.seconds = micros / 1000000;
    t.microseconds = micros % 1000000;
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder: -1500000
    // splits into -1 and -500000, which becomes -2 and 500000.
    if (t.microseconds < 0) {
        t.microseconds += 1000000;
        t.seconds -= 1;
    }
    return t;
}

} // namespace vorlen::engine
