/*
 * Passes each tick's frame time to the list; a null list skips the tick, and endTick cleans up
 * nothing.
 */
#include "vorlen/graphics/VLSListSlider.h"

#include "vorlen/graphics/VLSListSymbol.h"

namespace vorlen {

void VLSListSlider::updateTick(float dt, engine::Action* tickingAction) {
    (void)tickingAction;
    if (m_list)
        m_list->updateScroll(dt);
}

void VLSListSlider::endTick(engine::Action* tickingAction) {
    (void)tickingAction;
}

} // namespace vorlen
