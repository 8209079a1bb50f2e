#pragma once

// The timing modes that graphic actions read from project files (an integer mode and a float
// rate), and the wrapping of an engine action in the pausable ease a mode selects:
//   0 or any value not listed: none
//   1 ease in, 2 ease out, 3 ease in-out             rate = timing rate
//   4, 5, 6 exponential in, out, in-out
//   7, 8, 9 elastic in, out, in-out                  period = (rate − 2) × 0.0375 + 0.3
//   10, 11, 12 bounce in, out, in-out
//   13, 14, 15 back in, out, in-out

#include "engine/actions/Ease.h"

namespace vorlen {

namespace engine {
class ActionInterval;
}

class VLSTimingMode {
public:
    // Modes 0..15; every other value means no ease.
    static constexpr int kModeCount = 16;

    // The ease curve of a mode (EaseCurve::None for 0 and unlisted values).
    static engine::EaseCurve curveOfMode(int mode);
    // The elastic period of a timing rate, computed in double and stored as a float: rate 2 gives
    // 0.3, rate 10 gives 0.6.
    static float elasticPeriod(float timingRate);

    // The action wrapped in the mode's pausable ease (autoreleased), or the action itself for no
    // ease; none without an action. When the ease cannot be made the action itself is returned
    // unwrapped, so the graphic still moves.
    static engine::ActionInterval* attachTimingMode(engine::ActionInterval* action, int mode,
                                                    float timingRate);
};

} // namespace vorlen
