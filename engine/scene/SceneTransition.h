#pragma once

// What the director sees of a transition scene: the scene it is, the scenes it goes between and
// the state the director completes it by. Transition scenes (one layer up) implement it; the
// director finds it on a scene it runs with a dynamic_cast.

namespace vorlen::engine {

class Scene;

class SceneTransition {
public:
    SceneTransition(const SceneTransition&) = delete;
    SceneTransition& operator=(const SceneTransition&) = delete;

    // The scene the transition brings in.
    virtual Scene* getInScene() const = 0;
    // The scene that was running when the transition came on stage (null before that).
    virtual Scene* getOutScene() const = 0;
    virtual float getDuration() const = 0;
    // True once the director has completed the transition.
    virtual bool isCompleted() const = 0;

protected:
    SceneTransition() = default;
    ~SceneTransition() = default;

private:
    friend class Director;
    // The transition as the scene the director runs.
    virtual Scene* asScene() = 0;
    // Set by the director when the transition asked to finish; completed in the next scene
    // change.
    virtual bool isFinishRequested() const = 0;
    virtual void setFinishRequested() = 0;
    virtual void setOutScene(Scene* scene) = 0;
    virtual void markCompleted() = 0;
};

} // namespace vorlen::engine
