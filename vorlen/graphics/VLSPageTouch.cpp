// Touch dispatch of a page: the touch variables, the page gestures (swipe left and right, empty
// tap) of a touch that ends with no graphic holding it, and the mouse joint that drags a physics
// layer. The symbol's dispatch finds the touched graphic in between.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSCCPageTouchDelegate.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSPhysicsController.h"
#include "vorlen/graphics/VLSTouch.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSVariableNode.h"

#include <cmath>
#include <vector>

namespace vorlen {

namespace {

// A new number written through a variable node, its observers told.
void writeNumberVariable(VLSResource* variableNode, float value) {
    if (auto* node = dynamic_cast<VLSVariableNode*>(variableNode))
        node->writeValue(VLSNumberValue::newWithDouble(value).get(), nullptr, true);
}

bool hasActions(VLSResourceArray* actions) {
    return actions && actions->count() > 0;
}

} // namespace

void VLSPage::writeTouchVariables(const engine::Vec2& point) {
    VLSResourceManager* manager = getResourceManager();
    if (!manager)
        return;
    VLSResource* x = manager->getTouchXVariableNode();
    VLSResource* y = manager->getTouchYVariableNode();
    if (!x || !y)
        return;
    writeNumberVariable(x, point.x);
    writeNumberVariable(y, point.y);
}

// The reference sample is the newest sample of the touch stack taken at least the swipe window
// before the end (the oldest sample when none is that old); the walk starts from the symbol's
// current touch, which stands when the stack is empty.
// Decision: the sample that ends the walk (the first one older than the window) is itself the
// reference, so a swipe is measured over at least the window and a touch whose only samples
// are its began and its end is measured from its began.
VLSPage::Swipe VLSPage::detectSwipe(const VLSTouch& ended) {
    if (!hasActions(m_swipeLeftActions.get()) && !hasActions(m_swipeRightActions.get()))
        return Swipe::None;
    const float end = ended.getTime();
    VLSTouch reference = m_currentTouch;
    VLSPageController* controller = VLSPageController::existingPageController();
    VLSCCPageTouchDelegate* delegate = controller ? controller->getTouchDelegate() : nullptr;
    if (delegate) {
        const std::vector<VLSTouch>& stack = delegate->getTouchStack();
        for (auto sample = stack.rbegin(); sample != stack.rend(); ++sample) {
            reference = *sample;
            if (sample->getTime() + kVLSSwipeWindow < end)
                break;
        }
    }
    const float dt = end - reference.getTime();
    if (!(dt > 0.0f))
        return Swipe::None;
    const float dx = ended.getPoint().x - reference.getPoint().x;
    const float speed = dx / dt;
    if (hasActions(m_swipeRightActions.get()) && speed > kVLSSwipeMinSpeed &&
        dx > kVLSSwipeMinDistance)
        return Swipe::Right;
    if (hasActions(m_swipeLeftActions.get()) && speed < -kVLSSwipeMinSpeed &&
        dx < -kVLSSwipeMinDistance)
        return Swipe::Left;
    return Swipe::None;
}

bool VLSPage::dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) {
    const std::uint32_t phase = touch.getPhase();
    // Dragging a physics layer: the mouse joint ends on any phase but moved.
    m_physics->willDispatchTouch(touch, m_followedGraphic);

    writeTouchVariables(point);

    Swipe swipe = Swipe::None;
    if (phase == VLSTouch::kEnded && !m_heldGraphic) {
        swipe = detectSwipe(touch);
        if (swipe == Swipe::None && hasActions(m_emptyTapActions.get())) {
            const engine::Vec2 from = m_beganTouch.getPoint();
            const engine::Vec2 to = touch.getPoint();
            if (std::hypot(to.x - from.x, to.y - from.y) < kVLSEmptyTapMaxDistance)
                triggerActions(m_emptyTapActions.get());
        }
    }

    const bool held = VLSSymbol::dispatchTouch(touch, point);

    // The mouse joint's target follows the finger.
    m_physics->didDispatchTouch(touch, point);

    if (swipe == Swipe::Right)
        triggerActions(m_swipeRightActions.get());
    else if (swipe == Swipe::Left)
        triggerActions(m_swipeLeftActions.get());
    return held;
}

} // namespace vorlen
