#pragma once

// The transitions by type code, each taking the duration and the incoming scene:
//    0, 1, 31 and above   none: the scene itself, which replaces the running one at once
//    2  fade through black              3  cross-fade
//    4  tiles fading toward the bottom-left corner     5  rows fading downward
//    6  tiles fading toward the top-right corner       7  rows fading upward
//    8  flip about the diagonal         9  flip horizontally     10  flip vertically
//   11  jump and zoom
//   12  move in from the bottom        13  from the left   14  from the right   15  from the top
//   16  page curl played backwards     17  page curl played forwards
//   18  radial wipe counter-clockwise  19  rotate and zoom       20  shrink and grow
//   21  slide in from the bottom       22  from the left   23  from the right   24  from the top
//   25  split into columns             26  split into rows       27  tiles turning off at random
//   28  zoom and flip about the diagonal   29  zoom and flip horizontally
//   30  zoom and flip vertically
// Decision: a duration of 0 or less with a type that animates is no transition either (the
// scene itself), so it behaves exactly as type 0.

namespace vorlen::engine {

class Scene;

class TransitionFactory {
public:
    static constexpr unsigned kFirstAnimatedType = 2;
    static constexpr unsigned kLastAnimatedType = 30;

    // True when the type code selects an animated transition.
    static bool isAnimatedType(unsigned type);
    // The scene to hand to the director: an autoreleased transition of the type bringing in
    // `inScene`, or `inScene` itself for no transition; null when inScene is null.
    static Scene* create(unsigned type, float duration, Scene* inScene);
};

} // namespace vorlen::engine
