/*
 * Makes autoreleased actions that do nothing when stepped or updated, and whose reverse is simply
 * another new one.
 */
#include "vorlen/actions/ExtraAction.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

ExtraAction* ExtraAction::create() {
    return engine::makeAutoreleased<ExtraAction>([](ExtraAction&) { return true; });
}

void ExtraAction::step(float) {}

void ExtraAction::update(float) {}

ExtraAction* ExtraAction::reverse() const {
    return create();
}

} // namespace vorlen
