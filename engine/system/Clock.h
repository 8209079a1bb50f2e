#pragma once

// The engine's virtual clock. Every time the player reads (processor time, wall time, time of
// day) comes from one source: by default the simulated time that the director advances by each
// frame's dt; a hook may replace the source (for example to map it to the real clock, or to
// drive it from a test). Nothing here reads the machine's clock.
//
// Simulated time starts at 0. Processor time equals the source's seconds; wall time and time of
// day are the epoch (seconds since 1970-01-01 00:00:00 UTC, fixed by default so that runs are
// reproducible) plus the source's seconds.

#include <cstdint>
#include <functional>

namespace vorlen::engine {

// Seconds and microseconds since 1970-01-01 00:00:00 UTC.
struct TimeOfDay {
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;
};

class Clock {
public:
    // 2024-01-01 00:00:00 UTC.
    static constexpr double kDefaultEpoch = 1704067200.0;
    // Ticks per second of processorClock(), as the C library's clock() counts.
    static constexpr std::int64_t kClocksPerSecond = 1000000;

    static Clock& shared();

    // Adds dt seconds to the simulated time (the director calls it once per frame).
    void advance(double dt);
    // Simulated seconds since the start (or the last reset).
    double getSimulatedTime() const { return m_simulated; }
    // Back to simulated time 0, the default epoch and no hook.
    void reset();

    // Replaces the source of every reading; it returns seconds. An empty function restores the
    // simulated time.
    void setSource(std::function<double()> source);
    // Seconds since 1970 at source time 0.
    void setEpoch(double secondsSince1970) { m_epoch = secondsSince1970; }
    double getEpoch() const { return m_epoch; }

    // The source's seconds.
    double now() const;
    // Processor time in seconds and in clock ticks (kClocksPerSecond per second, truncated).
    double processorTime() const { return now(); }
    std::int64_t processorClock() const;
    // Seconds since 1970 (fraction included), whole seconds, and seconds with microseconds.
    double wallTime() const { return m_epoch + now(); }
    std::int64_t time() const;
    TimeOfDay timeOfDay() const;

private:
    Clock() = default;
    double m_simulated = 0.0;
    double m_epoch = kDefaultEpoch;
    std::function<double()> m_source;
};

} // namespace vorlen::engine
