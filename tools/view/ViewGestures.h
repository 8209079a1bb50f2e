#pragma once

// What a key of vorlen-view makes, as the events vorlen-play's scripts are made of: a swipe
// across the middle of the surface, a shake as accelerometer samples, two fingers mirrored about
// the surface's centre. Times are seconds from the key press; vorlen-play's schedule turns them
// into touch sets and frames.
//
// Decisions:
//  - A swipe runs from one quarter of the surface to the opposite quarter through the centre in
//    kSwipeSeconds.
//  - A shake is the device at rest (0, -1, 0 g), tilted hard along x, back, and tilted the other
//    way, kShakeStepSeconds apart: each step changes faster than the pages' shake threshold and
//    is further apart than their shortest sample interval.

#include "tools/play/EventScript.h"

#include <vector>

namespace vorlen::tools {

class ViewGestures {
public:
    enum class Direction { Left, Right, Up, Down };

    static constexpr double kSwipeSeconds = 0.2;
    static constexpr double kShakeStepSeconds = 0.25;
    static constexpr double kShakeTilt = 2.5;

    // A swipe whose finger moves in that direction, on a surface of that size.
    static PlayEvent swipe(Direction direction, int surfaceWidth, int surfaceHeight);
    static std::vector<PlayEvent> shake();
    // One touch set: finger 1 at the point, and with `mirrored` finger 2 at the point mirrored
    // about the centre of the surface.
    static PlayEvent touch(engine::TouchPhase phase, float x, float y, bool mirrored,
                           int surfaceWidth, int surfaceHeight);
};

} // namespace vorlen::tools
