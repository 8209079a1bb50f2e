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

TransitionScene::~TransitionScene() {
    if (m_timer)
        m_timer->release();
    if (m_outScene)
        m_outScene->release();
    if (m_inScene)
        m_inScene->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || inScene == this || !Scene::init())
        return false;
    m_duration = duration > 0.0f ? duration : 0.0f;
    assignRetained(m_inScene, inScene);
    return true;
}

void TransitionScene::setOutScene(Scene* scene) {
    assignRetained(m_outScene, scene);
}

void TransitionScene::markCompleted() {
    m_completed = true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    m_inScene->onEnter();
    if (!m_timer) {
        m_timer = Sequence::createWithTwoActions(DelayTime::create(m_duration),
                                                 CallFunc::create(this, &TransitionScene::finish));
        m_timer->retain();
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
    if (!m_completed) {
        if (m_outScene)
            m_outScene->cleanup();
        m_inScene->cleanup();
    }
}

float TransitionScene::getProgress() const {
    if (m_completed || m_finishRequested)
        return 1.0f;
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
    if (m_completed || m_finishRequested)
        return;
    Director::shared().transitionDidFinish(this);
}

} // namespace vorlen::engine
