/*
 * Creates autoreleased scenes that take the window's size at the time of init(); the caller must
 * retain one to keep it beyond the pool's next drain.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

#include <new>

namespace vorlen::engine {

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    if (scene)
        scene->release();
    return nullptr;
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
