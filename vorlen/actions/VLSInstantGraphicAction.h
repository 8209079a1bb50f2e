#pragma once

// A graphic action that sets its value at once, on the first engine step after it starts. Its
// mid part is an engine sequence of a zero-length action of its kind (moves, rotations, scales,
// skews; none for fades and visibility) and an engine call of instantAction; the action base
// appends the call of stopFunc.

#include "vorlen/actions/VLSGraphicAction.h"

namespace vorlen {

class VLSInstantGraphicAction : public VLSGraphicAction {
public:
    explicit VLSInstantGraphicAction(VLSCodeDictionary* properties = nullptr);

    // Remembers scale (positions of an instant move are multiplied by it), then the zero-length
    // action (when the class has one) followed by the call of instantAction. Autoreleased.
    engine::FiniteTimeAction* makeMidCCAction(bool universal, float scale) override;

    // Applies the value to the target now.
    virtual void instantAction() = 0;
    // An engine call of restoreNodeState (the way back of an instant action). Autoreleased.
    virtual engine::FiniteTimeAction* makeReverse(engine::FiniteTimeAction* action);

    // The scale the last build remembered (1 before any build).
    float getPositionScale() const { return m_positionScale; }

protected:
    // The zero-length engine action that goes before the call; none here. Autoreleased.
    virtual engine::FiniteTimeAction* makeZeroLengthCCAction();

    float m_positionScale = 1.0f;
};

} // namespace vorlen
