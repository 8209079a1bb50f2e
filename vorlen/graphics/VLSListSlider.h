#pragma once

// The tick handler that drives a list's sliding: every tick hands the frame time to the list's
// updateScroll.

#include "vorlen/graphics/VLSTickHandler.h"

namespace vorlen {

class VLSListSymbol;

class VLSListSlider : public VLSTickHandler {
public:
    explicit VLSListSlider(VLSListSymbol* list) : m_list(list) {}

    // The list's updateScroll(dt).
    void updateTick(float dt, engine::Action* tickingAction) override;
    // Nothing.
    void endTick(engine::Action* tickingAction) override;

    VLSListSymbol* getList() const { return m_list; }

private:
    VLSListSymbol* m_list; // the owner
};

} // namespace vorlen
