#pragma once

// The root of what the director shows. A scene is a node the size of the window (read when the
// scene is initialised), anchored at its centre and positioned by its lower-left corner.
// Subclasses override onExit for what happens when the scene leaves the stage.

#include "engine/scene/Node.h"

namespace vorlen::engine {

class Scene : public Node {
public:
    // An autoreleased empty scene.
    static Scene* create();
    bool init() override;
};

} // namespace vorlen::engine
