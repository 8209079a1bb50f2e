#pragma once

// Draws a scene transition as it looks at its current progress.
//
// The outgoing and the incoming scene are drawn within the transition's own transform (so a
// transition moved as a whole, as a capture does, moves both pictures). A scene whose look
// changes nothing is drawn straight into the current target; otherwise it is drawn into an
// offscreen target of the current target's size and composed into it:
//  - fades and cross-fades: the offscreen picture with the look's opacity, pixel for pixel;
//    fading through a colour covers the showing scene with the colour at its current alpha;
//  - moves, slides, zooms, shrink-grow, rotate-zoom, jump-zoom: the look's offset, scale and
//    clockwise turn about the window centre, as an exact affine transform (bilinear filtered);
//  - tile and row fades, tiles turning off, the radial wipe: the outgoing picture through a
//    coverage mask decided at each pixel centre (tile alpha, tile on or off, the sector still
//    showing);
//  - splits: each strip of the outgoing picture moved by its offset;
//  - flips (approximation): no perspective; the showing scene is squeezed across the turning
//    axis by cos(turn angle), so it narrows to nothing at the middle, with the zoom of the
//    zooming variants;
//  - page curls (approximation): the page on top is cut by a straight edge that sweeps from the
//    lower-right corner to the upper-left one (leaning 1 : 2), revealing the page below; the
//    turned part is not drawn.
// A transition kind without looks is drawn as its two scenes, the incoming one on top (or the
// outgoing one, as the transition says). The transition's own children are drawn last.

#include "engine/base/Affine.h"

namespace vorlen::engine {

class Renderer;
class TransitionScene;

class TransitionRenderer {
public:
    static void draw(Renderer& renderer, TransitionScene& transition, const Affine& parentToWorld);
};

} // namespace vorlen::engine
