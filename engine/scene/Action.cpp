/*
 * Supplies the do-nothing defaults of an action, whose run only records its node.
 */
#include "engine/scene/Action.h"

#include "engine/scene/ActionManager.h"

namespace vorlen::engine {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    // Both are plain pointers that do not retain the node.
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() {
    m_target = nullptr;
}

bool Action::isDone() const {
    // Asked after step(), so the runner still steps it once.
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

Action* Action::reverse() const {
    return nullptr;
}

} // namespace vorlen::engine
