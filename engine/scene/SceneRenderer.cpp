/*
 * Renders through the renderer it was given, bracketing a whole-scene pass with a push and pop of
 * the screen target. Both snapshot calls render the running scene afresh before reading the
 * screen, so they replace its previous contents.
 */
#include "engine/scene/SceneRenderer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace vorlen::engine {

void SceneRenderer::renderScene(Scene* scene) {
    Director& director = Director::shared();
    const Size px = director.getWinSizeInPixels();
    m_renderer.setScreenSize(static_cast<int>(std::lround(px.width)),
                             static_cast<int>(std::lround(px.height)),
                             director.getContentScaleFactor());
    // Pushed so that the scene reaches the screen even if another target is current; the pop at
    // the end makes that one current again.
    m_renderer.pushTarget(&m_renderer.getScreen());
    // Each frame starts without a scissor box: clipping pushes and pops within one pass.
    m_renderer.setScissorEnabled(false);
    m_renderer.clear(Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    if (scene)
        visitNode(scene);
    m_renderer.popTarget();
}

void SceneRenderer::installDirectorHook() {
    // The lambda captures nothing and builds its own SceneRenderer for each call, so no instance
    // has to outlive the hook.
    Director::shared().setRenderHook([](Scene* scene) { SceneRenderer().renderScene(scene); });
}

void SceneRenderer::visitNode(Node* node, const Affine& parentToWorld) {
    if (node)
        node->visit(&m_renderer, parentToWorld);
}

Image* SceneRenderer::snapshot() {
    renderScene(Director::shared().getRunningScene());
    return m_renderer.newScreenImage();
}

bool SceneRenderer::saveSnapshotPng(const std::string& path, std::string* error) {
    renderScene(Director::shared().getRunningScene());
    return m_renderer.saveScreenPng(path, error);
}

} // namespace vorlen::engine
