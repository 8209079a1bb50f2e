#pragma once

// Cross-fading: the incoming scene is drawn over the outgoing one with opacity p.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class CrossFadeTransition : public ProgressTransition {
public:
    static CrossFadeTransition* create(float duration, Scene* inScene);
    SceneLook getInLook() const override;
};

} // namespace vorlen::engine
