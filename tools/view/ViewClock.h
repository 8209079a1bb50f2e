#pragma once

// The view's frame clock: frames of 1/fps s counted from a start on the real clock (ticks of a
// performance counter). A view that falls behind runs at most kViewCatchUpFramesMax frames at
// once and moves its start forward by the frames it skips, so a page slower than real time runs
// slower; it does not fall ever further behind.

#include <cstdint>

namespace vorlen::tools {

class ViewClock {
public:
    // Ticks per second of the counter, and frames per second (both at least one).
    ViewClock(std::uint64_t frequency, int fps);

    void start(std::uint64_t now) { m_start = now; }
    std::uint64_t getStart() const { return m_start; }

    // The frame count to run up to at the time now, with `frame` frames run so far: at most
    // kViewCatchUpFramesMax more (the start moves forward by the rest).
    long long due(std::uint64_t now, long long frame);
    // The time at which the frame after `frame` is due.
    double nextFrameAt(long long frame) const;

private:
    double m_frequency;
    double m_fps;
    std::uint64_t m_start = 0;
};

} // namespace vorlen::tools
