#pragma once

// Flipping: the window turns like a card. In the first half the outgoing scene turns from 0° to
// 90° about the axis, edge-on at the middle; in the second half the incoming scene turns from
// -90° to 0°. Only one scene shows at a time.
//   Horizontal: about the vertical axis through the centre, the right edge coming towards the
//     viewer first ("right over").
//   Vertical: about the horizontal axis, the top edge first ("up over").
//   Diagonal: about the axis from the lower-left to the upper-right corner.
// The zooming variants also shrink the showing scene towards kZoomScale at the middle and back
// to 1 at the end.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class FlipTransition : public ProgressTransition {
public:
    enum class Axis { Horizontal, Vertical, Diagonal };
    static constexpr float kZoomScale = 0.5f;

    static FlipTransition* create(float duration, Scene* inScene, Axis axis, bool zoom);

    Axis getAxis() const { return m_axis; }
    bool isZooming() const { return m_zoom; }
    // Turn of each scene about the axis, degrees: out 0 → 90 then stays 90; in -90 until the
    // middle, then → 0.
    float getOutAngle() const;
    float getInAngle() const;

    SceneLook getInLook() const override;
    SceneLook getOutLook() const override;

private:
    float zoomScale() const;
    Axis m_axis = Axis::Horizontal;
    bool m_zoom = false;
};

} // namespace vorlen::engine
