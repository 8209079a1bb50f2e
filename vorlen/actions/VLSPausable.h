#pragma once

// The paused flag shared by every pausable engine action: Base is the engine action class the
// pausable variant extends. step(dt) does nothing while paused (the elapsed time does not advance,
// no update, the action does not become done); startWithTarget runs the engine's start and clears
// the flag, so every run starts unpaused.

#include "engine/scene/Action.h"
#include "vorlen/actions/VLSPausableAction.h"

namespace vorlen {

template <typename Base>
class VLSPausable : public Base, public VLSPausableAction {
public:
    void pause() override { m_paused = true; }
    void resume() override { m_paused = false; }
    bool isPaused() const { return m_paused; }

    void startWithTarget(engine::Node* target) override {
        Base::startWithTarget(target);
        m_paused = false;
    }
    void step(float dt) override {
        if (!m_paused)
            Base::step(dt);
    }

protected:
    bool m_paused = false;
};

} // namespace vorlen
