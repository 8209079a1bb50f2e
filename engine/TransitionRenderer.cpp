/*
 * Draws a transition by visiting its two scenes in turn and then its own children, all into the
 * renderer passed in. isInSceneOnTop settles which scene goes last and so covers the other. The
 * scenes get the parent's matrix unchanged, while the children also get the transition's own
 * transform.
 */
#include "engine/TransitionRenderer.h"

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"

namespace vorlen::engine {

namespace {

void visitChildren(Renderer& renderer, TransitionScene& transition, const Affine& parentToWorld) {
    const Affine world = Affine::concat(transition.getNodeToParentTransform(), parentToWorld);
    // Loops over a copy, so a visit that adds or removes children cannot invalidate the iteration;
    // retain then holds each child for the length of its own visit.
    const std::vector<Node*> children(transition.getChildren());
    for (Node* child : children) {
        child->retain();
        child->visit(&renderer, world);
        child->release();
    }
}

} // namespace

void TransitionRenderer::draw(Renderer& renderer, TransitionScene& transition,
                              const Affine& parentToWorld) {
    if (!transition.isVisible())
        return;
    Scene* bottom =
        transition.isInSceneOnTop() ? transition.getOutScene() : transition.getInScene();
    Scene* top = transition.isInSceneOnTop() ? transition.getInScene() : transition.getOutScene();
    if (bottom)
        bottom->visit(&renderer, parentToWorld);
    if (top)
        top->visit(&renderer, parentToWorld);
    visitChildren(renderer, transition, parentToWorld);
}

} // namespace vorlen::engine
