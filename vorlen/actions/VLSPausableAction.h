#pragma once

// The pause and resume interface of every timed engine action the player builds. A paused action
// keeps its place in the engine's action runner but its time stands still: no update happens and
// it does not become done until it is resumed. Every new run starts unpaused.
//
// Callers holding an arbitrary engine action reach these operations through pauseAction() and
// resumeAction(), which skip actions that are not pausable (engine calls, plain engine delays).

namespace vorlen {

namespace engine {
class Action;
}

class VLSPausableAction {
public:
    virtual ~VLSPausableAction() = default;

    virtual void pause() = 0;
    virtual void resume() = 0;

    // The action as a pausable one, or null when it is not pausable (or null).
    static VLSPausableAction* asPausable(engine::Action* action);
    // pause() / resume() when the action is pausable; nothing otherwise.
    static void pauseAction(engine::Action* action);
    static void resumeAction(engine::Action* action);
};

} // namespace vorlen
