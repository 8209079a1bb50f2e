/*
 * Builds autoreleased scenes that take their content size from the director's window size once, at
 * init, so the director must know that size beforehand.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Director.h"

namespace vorlen::engine {

Scene* Scene::create() {
    return makeAutoreleased<Scene>([&](Scene& scene) { return scene.init(); });
}

bool Scene::init() {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
    return true;
}

} // namespace vorlen::engine
