#include "engine/scene/Director.h"

#include "engine/base/ReleasePool.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/Clock.h"
#include "engine/system/Log.h"

namespace vorlen::engine {

namespace {

Director* g_director = nullptr;

// Limit of scene changes applied in one frame (a scene's notices may ask for more changes).
constexpr int kSceneChangesPerFrame = 8;

} // namespace

Director& Director::shared() {
    if (!g_director)
        g_director = new Director();
    return *g_director;
}

void Director::purgeShared() {
    if (!g_director)
        return;
    Director* director = g_director;
    if (!director->m_ended)
        director->doEnd();
    delete director;
    g_director = nullptr;
}

Director::Director()
    : m_actionManager(std::make_unique<ActionManager>()),
      m_scheduler(std::make_unique<Scheduler>()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_accelerometer(std::make_unique<Accelerometer>()) {
    // The view was autoreleased into the current pool; that pool's drain drops its reference.
    m_view = retainRef(GLView::create(kDefaultFrameSize));
}

Director::~Director() {
    if (!m_ended)
        doEnd();
    m_view = nullptr;
}

// --- Window ---------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == m_view)
        return;
    m_view.reset(view);
}

void Director::setContentScaleFactor(float factor) {
    if (factor > 0.0f)
        m_contentScaleFactor = factor;
}

Size Director::getWinSizeInPixels() const {
    return m_view ? m_view->getFrameSize() : Size();
}

Size Director::getWinSize() const {
    return getWinSizeInPixels() / m_contentScaleFactor;
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

// --- Scenes ---------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || m_ended)
        return;
    if (scene == m_runningScene && !m_nextScene)
        return;
    if (scene == m_runningScene) {
        // Going back to the running scene cancels the pending change.
        m_nextScene = nullptr;
        return;
    }
    m_nextScene.reset(scene);
}

void Director::transitionDidFinish(SceneTransition* transition) {
    if (!transition || transition->asScene() != m_runningScene || transition->isCompleted())
        return;
    transition->setFinishRequested();
}

void Director::completeTransition(SceneTransition* transition) {
    Scene* scene = transition->asScene();
    Scene* in = transition->getInScene();
    transition->markCompleted();
    scene->stopAllActions();
    Scene* out = transition->getOutScene();
    if (out)
        out->onExit();
    transition->setOutScene(nullptr);
    // The director's reference to the transition is kept until the end.
    const Ref<Scene> keep = std::exchange(m_runningScene, retainRef(in));
    in->onEnterTransitionDidFinish();
    scene->onExit();
}

void Director::applySceneChange() {
    for (int round = 0; round < kSceneChangesPerFrame; ++round) {
        auto* runningTransition = dynamic_cast<SceneTransition*>(m_runningScene.get());
        const bool finishing = runningTransition && runningTransition->isFinishRequested();
        if (!m_nextScene && !finishing)
            return;
        // A transition whose time is up, or that is cut short by a new scene, is completed
        // first, so every scene gets its notices.
        if (runningTransition && !runningTransition->isCompleted()) {
            completeTransition(runningTransition);
            if (m_nextScene.get() == m_runningScene.get())
                m_nextScene = nullptr;
            continue;
        }
        Ref<Scene> next = std::move(m_nextScene);
        Scene* old = m_runningScene;

        auto* transition = dynamic_cast<SceneTransition*>(next.get());
        if (transition && transition->getDuration() <= 0.0f) {
            // No time to show anything: a plain replace of the incoming scene.
            next.reset(transition->getInScene());
            transition = nullptr;
            if (next == old)
                continue;
        }
        if (transition) {
            if (transition->getInScene() == old) {
                log("Director: a transition to the running scene is ignored");
                continue;
            }
            // The outgoing scene stays on stage until the transition completes.
            transition->setOutScene(old);
            m_runningScene = std::move(next);
            m_runningScene->onEnter();
            continue;
        }
        if (old)
            old->onExit();
        // The old scene is released last, after the new one's notices.
        Ref<Scene> previous = std::exchange(m_runningScene, std::move(next));
        Scene* current = m_runningScene;
        current->onEnter();
        if (m_runningScene == current)
            current->onEnterTransitionDidFinish();
    }
}

// --- Frame loop ----------------------------------------------------------------------------------

void Director::stopAnimation() {
    m_animating = false;
}

void Director::startAnimation() {
    m_animating = true;
}

TouchDispatcher& Director::getTouchDispatcher() {
    m_touchDispatcher->setWindowHeight(getWinSize().height);
    return *m_touchDispatcher;
}

void Director::queueTouches(TouchPhase phase, std::vector<TouchPoint> points) {
    queueInput([this, phase, points = std::move(points)] {
        getTouchDispatcher().handleTouches(phase, points);
    });
}

void Director::queueAcceleration(const Acceleration& acceleration) {
    queueInput([this, acceleration] { m_accelerometer->handleAcceleration(acceleration); });
}

void Director::queueInput(std::function<void()> event) {
    if (event && !m_ended)
        m_input.push_back(std::move(event));
}

bool Director::stepFrame(float dt) {
    if (m_ended)
        return false;
    const float seconds = dt > 0.0f ? dt : 0.0f;
    m_inFrame = true;
    ++m_frameCount;
    m_deltaTime = seconds;
    m_actionManager->beginFrame();
    m_scheduler->beginFrame();
    m_touchDispatcher->setWindowHeight(getWinSize().height);

    // 1. Input queued so far; what the events queue waits for the next frame.
    m_delivering.swap(m_input);
    while (!m_delivering.empty() && !m_ended) {
        std::function<void()> event = std::move(m_delivering.front());
        m_delivering.pop_front();
        event();
    }
    m_delivering.clear();

    // 2. The clock.
    Clock::shared().advance(seconds);

    if (m_animating) {
        // 3., 4. Actions, then timers.
        m_actionManager->step(seconds);
        m_scheduler->step(seconds);
        // 5. Audio.
        if (m_audioHook)
            m_audioHook(seconds);
        // 6. Scene change.
        applySceneChange();
        // 7. Render.
        if (m_renderHook && (m_renderEveryFrame || m_renderRequested)) {
            m_renderRequested = false;
            m_renderHook(m_runningScene);
        }
    }

    // 8. Release pool, then a requested end.
    ReleasePool::current().drain();
    m_inFrame = false;
    if (m_endRequested && !m_ended)
        doEnd();
    return true;
}

void Director::end() {
    if (m_ended)
        return;
    if (m_inFrame) {
        m_endRequested = true;
        return;
    }
    doEnd();
}

void Director::doEnd() {
    m_ended = true;
    m_endRequested = false;
    m_input.clear();
    m_touchDispatcher->removeAllDelegates();
    m_accelerometer->removeAllDelegates();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    if (m_runningScene) {
        Scene* running = m_runningScene;
        running->onExit();
        running->cleanup();
        m_runningScene = nullptr;
    }
    m_nextScene = nullptr;
    // Exit notices may have run new actions or timers, or registered delegates.
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    m_touchDispatcher->removeAllDelegates();
    m_accelerometer->removeAllDelegates();
    // The caches last: frames hold textures.
    SpriteFrameCache::purgeShared();
    TextureCache::purgeShared();
    if (m_endHook) {
        auto hook = std::move(m_endHook);
        m_endHook = nullptr;
        hook();
    }
}

} // namespace vorlen::engine
