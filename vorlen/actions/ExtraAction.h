#pragma once

// A zero-length action whose update and step do nothing. It pads a sequence or spawn that is
// given a single action. Not pausable: there is no time in it to hold.

#include "engine/actions/FiniteTimeAction.h"

namespace vorlen {

class ExtraAction : public engine::FiniteTimeAction {
public:
    // An autoreleased padding action.
    static ExtraAction* create();

    void step(float dt) override;
    void update(float t) override;
    // A padding action again (so a reversed sequence of one action reverses).
    ExtraAction* reverse() const override;
};

} // namespace vorlen
