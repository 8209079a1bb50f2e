#pragma once

// The director: the running scene, the frame loop and the per-frame step, the window size, the
// action runner and the scheduler.
//
// stepFrame(dt) runs one frame in this order:
//  1. deliver the input queued since the last frame, in the order it was queued (each event is
//     its own callback, outside any action step);
//  2. advance the engine clock by dt;
//  3. step the actions (ActionManager::step);
//  4. step the timers (Scheduler::step);
//  5. the audio hook (advance simulated audio by dt);
//  6. apply a pending scene change: a plain replace sends the old scene onExit, then the new
//     scene onEnter and onEnterTransitionDidFinish; a transition scene enters (see
//     TransitionScene) and is completed here in the frame its duration ends;
//     a scene that leaves the stage is only told so (onExit): it is not cleaned up, so nodes that
//     moved on (shared between pages) keep their actions; actions on nodes of a released scene
//     end with those nodes;
//  7. the render hook, when a render was requested or rendering every frame is on;
//  8. drain the release pool; when end() was asked for during the frame, end now.
// While the frame loop is stopped, a frame only delivers input, advances the clock and drains
// the pool: no actions, timers, scene changes or rendering.
//
// Window size: the GL view's frame size (pixels) divided by the content scale factor, read live.
// Ending (and purging) also unregisters every touch and accelerometer delegate and purges the
// sprite-frame and texture caches.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/TouchDispatcher.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace vorlen::engine {

class ActionManager;
class GLView;
class Scene;
class Scheduler;
class SceneTransition;

class Director {
public:
    // The process-wide director, created on first use with a GL view of kDefaultFrameSize.
    static Director& shared();
    // Ends and destroys the shared director (scenes, actions, timers, queued input); the next
    // shared() creates a new one. For tests and for the end of a headless run.
    static void purgeShared();
    static constexpr Size kDefaultFrameSize{1024.0f, 768.0f};

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director();

    // --- Window -----------------------------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_view.get(); }
    // Pixels per point; values <= 0 are ignored.
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    // A view point (points, origin at the top left) to GL (origin at the bottom left):
    // y = window height - view y.
    Vec2 convertToGL(const Vec2& viewPoint) const;

    // --- Scenes -----------------------------------------------------------------------------
    // Starts with the first scene; it comes on stage at the scene-change stage of the next frame
    // (or of the current one when called during a frame). With a scene already running this is
    // a replace.
    void runWithScene(Scene* scene);
    // Replaces the running scene (plain or transition scene) at the scene-change stage of the
    // next (or current) frame. A second replace before then supersedes the first, whose scene
    // never comes on stage. Replacing with the scene that is running changes nothing.
    void replaceScene(Scene* scene);
    // The scene on stage (a transition while one runs); null before the first scene came on.
    Scene* getRunningScene() const { return m_runningScene.get(); }
    // The scene waiting for the next scene change, if any.
    Scene* getNextScene() const { return m_nextScene.get(); }
    // True when a scene is on stage or waiting to come on.
    bool hasScene() const { return m_runningScene || m_nextScene; }

    // --- Frame loop -------------------------------------------------------------------------
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    // Runs one frame (see above). Returns false (and does nothing) once the director has ended.
    bool stepFrame(float dt);
    // Ends the director: inside a frame (any callback of it), the frame is finished first;
    // outside a frame, at once. Ending stops every action and timer, sends the running scene
    // onExit, releases the scenes, drops queued input and purges the caches.
    void end();
    bool isEnded() const { return m_ended; }
    bool isInFrame() const { return m_inFrame; }
    // Frames run so far, and the dt of the last one.
    std::uint64_t getFrameCount() const { return m_frameCount; }
    float getDeltaTime() const { return m_deltaTime; }

    // --- Input, audio and rendering hooks ------------------------------------------------------
    // Queues an input event (a touch set, an accelerometer sample, a host entry-point call) for
    // delivery at the start of the next frame. Events queued during delivery wait for the frame
    // after.
    void queueInput(std::function<void()> event);
    std::size_t getQueuedInputCount() const { return m_input.size(); }
    // Queues a touch event (view points, origin top left) for the touch dispatcher.
    void queueTouches(TouchPhase phase, std::vector<TouchPoint> points);
    // Queues an accelerometer sample for the accelerometer.
    void queueAcceleration(const Acceleration& acceleration);
    void setAudioHook(std::function<void(float)> hook) { m_audioHook = std::move(hook); }
    void setRenderHook(std::function<void(Scene*)> hook) { m_renderHook = std::move(hook); }
    void setRenderEveryFrame(bool on) { m_renderEveryFrame = on; }
    // Asks for one render at the render stage of the current or next frame.
    void requestRender() { m_renderRequested = true; }
    // Called once when the director has ended.
    void setEndHook(std::function<void()> hook) { m_endHook = std::move(hook); }

    ActionManager& getActionManager() { return *m_actionManager; }
    Scheduler& getScheduler() { return *m_scheduler; }
    // The touch dispatcher, its window height kept equal to the window height in points.
    TouchDispatcher& getTouchDispatcher();
    Accelerometer& getAccelerometer() { return *m_accelerometer; }

    // Called by a transition scene when its duration has passed.
    void transitionDidFinish(SceneTransition* transition);

private:
    Director();
    void applySceneChange();
    void completeTransition(SceneTransition* transition);
    void doEnd();

    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<Accelerometer> m_accelerometer;
    Ref<GLView> m_view;
    float m_contentScaleFactor = 1.0f;
    Ref<Scene> m_runningScene;
    Ref<Scene> m_nextScene;
    bool m_animating = true;
    bool m_inFrame = false;
    bool m_endRequested = false;
    bool m_ended = false;
    bool m_renderEveryFrame = false;
    bool m_renderRequested = false;
    std::uint64_t m_frameCount = 0;
    float m_deltaTime = 0.0f;
    std::deque<std::function<void()>> m_input;
    std::deque<std::function<void()>> m_delivering;
    std::function<void(float)> m_audioHook;
    std::function<void(Scene*)> m_renderHook;
    std::function<void()> m_endHook;
};

} // namespace vorlen::engine
