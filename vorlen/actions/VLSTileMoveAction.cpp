/*
 * Scrolls by means of repeated ticks: makeCCAction gives the engine an endless repeat whose
 * ticking action has this object as its handler, and updateTick shifts the target group's children
 * and wraps them round the tile rect. Between ticks m_carry keeps the fraction of a unit not yet
 * moved, and m_paused holds back the whole tick. Direction, speed and rect are looked up at each
 * tick, so a change through their setters shows at the next one.
 */
#include "vorlen/actions/VLSTileMoveAction.h"

#include "engine/actions/RepeatForever.h"
#include "engine/scene/Node.h"
#include "vorlen/actions/VLSCCTickingAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSGeometry.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <cmath>

namespace vorlen {

VLSTileMoveAction::VLSTileMoveAction(VLSCodeDictionary* properties) : VLSAction(nullptr) {
    // Without code 201 the target is the resource with id 0: the container symbol.
    m_targetGraphicId = 0;
    // Read after the default target id is set, so that a code 201 in the properties can override
    // it.
    if (properties)
        VLSTileMoveAction::initWithProperties(properties);
}

VLS_DEFINE_CLASS_NAME(VLSTileMoveAction)

unsigned VLSTileMoveAction::getActionType() const {
    return kActionTypeGeneral;
}

bool VLSTileMoveAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* n = properties->numberFor(kPropertyDirection))
        m_direction = n->getInteger();
    if (auto* n = properties->numberFor(kPropertySpeed))
        m_speed = n->getFloat();
    if (auto* s = properties->stringFor(kPropertyTileRect)) {
        const VLSRect r = s->getRectValue();
        m_tileRect = {r.origin.x, r.origin.y, r.size.width, r.size.height};
    }
    return true;
}

engine::FiniteTimeAction* VLSTileMoveAction::makeMidCCAction(bool /*universal*/, float /*scale*/) {
    return engine::RepeatForever::create(
        VLSCCTickingAction::actionWithHandler(this, kVLSTileMoveTickDuration));
}

engine::FiniteTimeAction* VLSTileMoveAction::makeCCAction() {
    // Both arguments are mere fillers, as makeMidCCAction ignores them.
    m_midCCAction = makeMidCCAction(false, 1.0f);
    return m_midCCAction;
}

void VLSTileMoveAction::startFunc() {
    // A pause left over from an earlier run would otherwise keep the new run standing still.
    m_paused = false;
    VLSAction::startFunc();
}

void VLSTileMoveAction::pause() {
    m_paused = true;
}

void VLSTileMoveAction::resume() {
    m_paused = false;
}

void VLSTileMoveAction::updateTick(float dt, engine::Action* /*tickingAction*/) {
    if (m_paused)
        return;
    // At speed 20 and dt 0.03 the first tick gives 0.6: step 0, carry 0.6. The second gives 1.2:
    // step 1, carry 0.2. Truncation goes towards zero, so a negative speed works alike: −1.2 gives
    // step −1 and carry −0.2.
    const float amount = dt * m_speed + m_carry;
    const float step = std::trunc(amount);
    m_carry = amount - step;
    if (step == 0.0f)
        return;
    engine::Vec2 delta;
    switch (m_direction) {
    case kDirectionUp:
        delta = {0.0f, step};
        break;
    case kDirectionRight:
        delta = {step, 0.0f};
        break;
    case kDirectionDown:
        delta = {0.0f, -step};
        break;
    case kDirectionLeft:
        delta = {-step, 0.0f};
        break;
    default:
        // Decision: another direction moves nothing.
        return;
    }
    auto* group = dynamic_cast<VLSGraphicGroup*>(getTargetGraphic());
    if (!group)
        return;
    VLSResourceArray* children = group->getChildren();
    children->preloadAll();
    const float x = m_tileRect.origin.x;
    const float y = m_tileRect.origin.y;
    const float w = m_tileRect.size.width;
    const float h = m_tileRect.size.height;
    for (unsigned i = 0; i < children->count(); ++i) {
        // Resources that are not graphics, and graphics without a node, are passed over without
        // ending the loop.
        auto* child = dynamic_cast<VLSGraphic*>(children->getResourceAtIndex(i));
        engine::Node* node = child ? child->getNode() : nullptr;
        if (!node)
            continue;
        const engine::Vec2 p = node->getPosition() + delta;
        node->setPosition(p);
        // Wrapping shifts by the full tile size instead of setting the child to the edge, so the
        // overshoot is kept and the spacing between children survives. With y 0 and h 100, a child
        // at 99 moved up by 3 reaches 102 and is put at 2. The comparison is strict: a child
        // exactly on the edge stays there until the next step.
        if (m_direction == kDirectionUp && p.y > y + h)
            node->setPosition({p.x, p.y - h});
        else if (m_direction == kDirectionRight && p.x > x + w)
            node->setPosition({p.x - w, p.y});
        else if (m_direction == kDirectionDown && p.y < y)
            node->setPosition({p.x, p.y + h});
        else if (m_direction == kDirectionLeft && p.x < x)
            node->setPosition({p.x + w, p.y});
    }
}

// The end of a ticking action needs no work, because the positions and the carry already hold all
// that the next period starts from.
void VLSTileMoveAction::endTick(engine::Action* /*tickingAction*/) {}

} // namespace vorlen
