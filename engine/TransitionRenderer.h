#pragma once

// Draws a scene transition as it looks at its current progress.
//
// Both scenes are visited into offscreen targets of the current target's size (the outgoing
// scene into one, the incoming scene into the other) and composed into the current target.
// A transition kind the renderer does not know is drawn as its two scenes, the incoming one on
// top (or the outgoing one, as the transition says), without change. The transition's own
// children are drawn last, on top.

#include "engine/Affine.h"

namespace vorlen::engine {

class Renderer;
class TransitionScene;

class TransitionRenderer {
public:
    static void draw(Renderer& renderer, TransitionScene& transition, const Affine& parentToWorld);
};

} // namespace vorlen::engine
