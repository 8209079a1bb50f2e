#pragma once

// A page curl. Forwards: the outgoing scene, on top, curls away from the right edge towards the
// left, revealing the incoming scene. Backwards: the incoming scene, on top, uncurls from the
// left back over the outgoing one (the forward curl played in reverse).
// getCurl() is how much of the top page is turned: p forwards, 1 − p backwards.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class PageTurnTransition : public ProgressTransition {
public:
    static PageTurnTransition* create(float duration, Scene* inScene, bool backwards);

    bool isBackwards() const { return m_backwards; }
    float getCurl() const;

    bool isInSceneOnTop() const override { return m_backwards; }

private:
    bool m_backwards = false;
};

} // namespace vorlen::engine
