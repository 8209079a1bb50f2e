/*
 * Keeps two scenes going for a set time, then asks the director to complete the change. onEnter
 * brings in the incoming scene and starts a timer action whose last step calls finish; getProgress
 * reads its elapsed time from that same timer. m_completed decides who looks after the two scenes:
 * until it is set, onExit and cleanup pass on to both, and afterwards they leave both alone.
 */
#include "engine/transitions/TransitionScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/transitions/TransitionRenderer.h"

namespace vorlen::engine {

TransitionScene* TransitionScene::create(float duration, Scene* inScene) {
    return makeAutoreleased<TransitionScene>([&](TransitionScene& transition) {
        return transition.initWithDuration(duration, inScene);
    });
}

TransitionScene::TransitionScene() = default;
TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    // onEnter, onExit and cleanup use m_inScene unchecked, so a null scene must fail here.
    if (!inScene || inScene == this || !Scene::init())
        return false;
    m_duration = duration > 0.0f ? duration : 0.0f;
    m_inScene.reset(inScene);
    return true;
}

void TransitionScene::setOutScene(Scene* scene) {
    m_outScene.reset(scene);
}

void TransitionScene::markCompleted() {
    m_completed = true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    m_inScene->onEnter();
    // Entering a second time reuses the same timer action.
    if (!m_timer) {
        m_timer.reset(Sequence::createWithTwoActions(
            DelayTime::create(m_duration), CallFunc::create(this, &TransitionScene::finish)));
    }
    runAction(m_timer);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (!m_completed) {
        // Taken off the stage before it completed (the director ended): both scenes leave.
        if (m_outScene && m_outScene->isRunning())
            m_outScene->onExit();
        if (m_inScene->isRunning())
            m_inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // After completion the incoming scene is the running one, so cleaning it up here would strip a
    // live scene.
    if (!m_completed) {
        if (m_outScene)
            m_outScene->cleanup();
        m_inScene->cleanup();
    }
}

float TransitionScene::getProgress() const {
    if (m_completed || m_finishRequested)
        return 1.0f;
    // Guards the division below: a zero duration reports 0 until finishing is requested or done.
    if (!m_timer || m_duration <= 0.0f)
        return 0.0f;
    const double p = m_timer->getElapsed() / m_duration;
    return p >= 1.0 ? 1.0f : static_cast<float>(p);
}

void TransitionScene::visit(Renderer* renderer, const Affine& parentToWorld) {
    if (renderer) {
        TransitionRenderer::draw(*renderer, *this, parentToWorld);
        return;
    }
    Scene* bottom = isInSceneOnTop() ? m_outScene : m_inScene;
    Scene* top = isInSceneOnTop() ? m_inScene : m_outScene;
    if (bottom)
        bottom->visit(renderer, parentToWorld);
    if (top)
        top->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

void TransitionScene::finish() {
    // Keeps a transition already being completed from being reported to the director again.
    if (m_completed || m_finishRequested)
        return;
    Director::shared().transitionDidFinish(this);
}

} // namespace vorlen::engine
