#pragma once

// Fading out to a colour and in again: in the first half the outgoing scene is covered by the
// colour, its alpha rising from 0 to 1; in the second half the incoming scene shows under the
// colour, whose alpha falls back to 0. Black unless another colour is given.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class FadeColorTransition : public ProgressTransition {
public:
    static FadeColorTransition* create(float duration, Scene* inScene,
                                       const Color3B& color = Color3B(0, 0, 0));

    const Color3B& getColor() const { return m_color; }
    // Alpha of the colour over the scene that shows: 2p, then 2(1 − p).
    float getColorAlpha() const;

    SceneLook getInLook() const override;
    SceneLook getOutLook() const override;

private:
    Color3B m_color{0, 0, 0};
};

} // namespace vorlen::engine
