/*
 * Drives a transition's progress: onEnter resets it and runs an action whose update calls
 * updateProgress, which clamps and stores the value. Subclasses read it back through getProgress,
 * so their looks need no timing of their own.
 */
#include "engine/transitions/ProgressTransition.h"

#include "engine/actions/ActionInterval.h"

#include <new>

namespace vorlen::engine {

namespace {

// Hands the transition its linear progress at every step.
class TransitionProgressAction : public ActionInterval {
public:
    explicit TransitionProgressAction(ProgressTransition* transition) : m_transition(transition) {}
    void update(float t) override {
        if (m_transition)
            m_transition->updateProgress(t);
    }

private:
    ProgressTransition* m_transition; // the node it runs on
};

} // namespace

Vec2 offsetBeyondEdge(SceneEdge edge, const Size& window) {
    switch (edge) {
    case SceneEdge::Bottom:
        return {0.0f, -window.height};
    case SceneEdge::Left:
        return {-window.width, 0.0f};
    case SceneEdge::Right:
        return {window.width, 0.0f};
    case SceneEdge::Top:
        return {0.0f, window.height};
    }
    return {};
}

float ProgressTransition::getProgress() const {
    // Completion overrides the stored value, so the end picture is exact even if the last step
    // stopped short of 1.
    return isCompleted() ? 1.0f : m_progress;
}

void ProgressTransition::updateProgress(float p) {
    // Negating the comparison sends NaN to 0 as well, which p <= 0 would let through.
    if (!(p > 0.0f))
        p = 0.0f;
    if (p > 1.0f)
        p = 1.0f;
    m_progress = p;
}

void ProgressTransition::onEnter() {
    TransitionScene::onEnter();
    // Clears progress left from an earlier entry or a still picture before the action takes its
    // first step.
    updateProgress(0.0f);
    const Ref<TransitionProgressAction> action =
        adoptRef(new (std::nothrow) TransitionProgressAction(this));
    // Without the action, progress stays at 0 until updateProgress is called or the transition
    // completes.
    if (!action)
        return;
    action->initWithDuration(getDuration());
    runAction(action);
}

} // namespace vorlen::engine
