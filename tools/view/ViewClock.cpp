/*
 * Converts elapsed counter ticks into a number of frames owed, and a frame number back into the
 * tick where it falls due; both directions count from m_start.
 */
#include "tools/view/ViewClock.h"

#include "vorlen/core/VLSLimits.h"

#include <algorithm>

namespace vorlen::tools {

ViewClock::ViewClock(std::uint64_t frequency, int fps)
    : m_frequency(static_cast<double>(std::max<std::uint64_t>(frequency, 1))),
      m_fps(static_cast<double>(std::max(fps, 1))) {}

long long ViewClock::due(std::uint64_t now, long long frame) {
    const std::uint64_t elapsed = now > m_start ? now - m_start : 0;
    // The cast drops the unfinished frame: with 1000 ticks per second at 60 fps, 99 elapsed ticks
    // give 5 and 100 give 6.
    auto due = static_cast<long long>(static_cast<double>(elapsed) * m_fps / m_frequency);
    if (due - frame > kViewCatchUpFramesMax) {
        // Behind the real clock: run the most frames allowed and count from there.
        m_start += static_cast<std::uint64_t>(
            static_cast<double>(due - frame - kViewCatchUpFramesMax) * m_frequency / m_fps);
        due = frame + kViewCatchUpFramesMax;
    }
    return due;
}

double ViewClock::nextFrameAt(long long frame) const {
    return static_cast<double>(m_start) + static_cast<double>(frame + 1) * m_frequency / m_fps;
}

} // namespace vorlen::tools
