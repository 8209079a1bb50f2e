#pragma once

// Base of the scene transitions. A transition is a scene that the director runs in place of the
// incoming scene for the transition's duration:
//  - when it comes on stage (onEnter), the incoming scene enters; the outgoing scene (the scene
//    that was running) stays on stage and keeps running its actions;
//  - when its duration has passed, finish() asks the director to complete it: in the same frame
//    the outgoing scene exits, the incoming scene gets its enter-transition-finished notice and
//    becomes the running scene.
// The transition's own timer is an action on the transition scene, so its first step is the
// frame after it came on stage (like every action) and it finishes `duration` seconds later.
// A transition of duration 0 or less is run as a plain replace of its incoming scene. A replace
// that arrives while a transition runs completes that transition first (every notice is sent),
// then replaces its incoming scene.
// Subclasses override onEnter (call this one first) to start the pictures on both scenes.

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTransition.h"

namespace vorlen::engine {

class ActionInterval;

class TransitionScene : public Scene, public SceneTransition {
public:
    // An autoreleased transition of that duration bringing in `inScene`; null when inScene is
    // null.
    static TransitionScene* create(float duration, Scene* inScene);
    TransitionScene();
    ~TransitionScene() override;
    virtual bool initWithDuration(float duration, Scene* inScene);

    float getDuration() const override { return m_duration; }
    Scene* getInScene() const override { return m_inScene.get(); }
    // The scene that was running when the transition came on stage (null for the first scene or
    // before the transition came on stage).
    Scene* getOutScene() const override { return m_outScene.get(); }
    // True once the director has completed the transition.
    bool isCompleted() const override { return m_completed; }
    // Whether the incoming scene is drawn over the outgoing one (true in the base).
    virtual bool isInSceneOnTop() const { return true; }
    // Elapsed time over duration, 0..1: 0 until the transition's first step, 1 once its time is
    // up (or it was completed).
    float getProgress() const;

    void onEnter() override;
    // While not completed (the director is ending), the incoming and the outgoing scene exit as
    // well.
    void onExit() override;
    void cleanup() override;
    // With a renderer, the renderer composes both scenes at the current progress; without one,
    // the bottom scene, the top scene, then the transition's own children are visited.
    void visit(Renderer* renderer, const Affine& parentToWorld) override;

    // Called when the duration has passed; asks the director to complete the transition.
    virtual void finish();

private:
    Scene* asScene() override { return this; }
    bool isFinishRequested() const override { return m_finishRequested; }
    void setFinishRequested() override { m_finishRequested = true; }
    void setOutScene(Scene* scene) override;
    void markCompleted() override;

    float m_duration = 0.0f;
    Ref<Scene> m_inScene;
    Ref<Scene> m_outScene;
    Ref<ActionInterval> m_timer;
    bool m_completed = false;
    bool m_finishRequested = false;
};

} // namespace vorlen::engine
