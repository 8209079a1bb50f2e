#include "vorlen/graphics/VLSGroupListSymbol.h"

#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSCCEase.h"
#include "vorlen/actions/VLSCCMoveTo.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSTouch.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

VLSGroupListSymbol::VLSGroupListSymbol(VLSCodeDictionary* properties) : VLSScrollSymbol(nullptr) {
    if (properties)
        VLSGroupListSymbol::initWithProperties(properties);
}

VLSGroupListSymbol::~VLSGroupListSymbol() = default;

VLS_DEFINE_CLASS_NAME(VLSGroupListSymbol)

bool VLSGroupListSymbol::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSScrollSymbol::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyGroupCount))
        m_groupCount = n->getInteger();
    if (m_groupCount < 1) {
        // Decision: without a group there is no index to go to; one group is kept.
        engine::log("group list %s: %d groups; 1 is used", getName().c_str(), m_groupCount);
        m_groupCount = 1;
    }
    return true;
}

engine::Node* VLSGroupListSymbol::createNode() {
    engine::Node* layer = VLSScrollSymbol::createNode();
    if (VLSGraphic* frame = getFrameLayer()) {
        const engine::Rect f = storedRectOf(frame);
        m_pageLength = isHorizontal() ? f.size.width : f.size.height;
    }
    if (!(m_pageLength > 0.0f) || !std::isfinite(m_pageLength)) {
        // Decision: a page length of zero, negative or not a number has no groups to page
        // through; the content stays where it is.
        engine::log("group list %s: page length %g; the groups do not scroll", getName().c_str(),
                    static_cast<double>(m_pageLength));
        m_pageLength = 0.0f;
    }
    return layer;
}

bool VLSGroupListSymbol::initNode() {
    const bool done = VLSScrollSymbol::initNode();
    m_currentGroupIndex = 0;
    m_notifyIndex = false;
    // A bound variable that drives the list puts it on its group from the start.
    float bound = 0.0f;
    if (testBindingVariable(bound, kNodePropertyGroupIndex) && std::isfinite(bound))
        scrollAtIndex(truncateToInt(bound), 0.0f);
    return done;
}

std::int32_t VLSGroupListSymbol::getClosestGroupIndex() {
    engine::Node* movable = getMovableNode();
    if (!movable || !(m_pageLength > 0.0f))
        return 0;
    const float q = axisOf(movable->getPosition());
    std::int32_t index = 0;
    if (q < 0.0f) {
        const float groups = std::round(std::fabs(q) / m_pageLength);
        index = groups >= static_cast<float>(m_groupCount) ? m_groupCount - 1
                                                           : static_cast<std::int32_t>(groups);
    }
    return std::min(index, m_groupCount - 1);
}

void VLSGroupListSymbol::scrollAtIndex(std::int32_t index, float speed) {
    engine::Node* movable = getMovableNode();
    if (!movable)
        return;
    if (index < 0 || index >= m_groupCount) {
        const std::int32_t clamped = std::clamp(index, 0, m_groupCount - 1);
        engine::log("group list %s: group %d is not one of its %d groups; %d is used",
                    getName().c_str(), index, m_groupCount, clamped);
        index = clamped;
    }
    const engine::Vec2 current = movable->getPosition();
    engine::Vec2 target = current;
    const float along = -m_pageLength * static_cast<float>(index);
    (isHorizontal() ? target.x : target.y) = along;
    m_currentGroupIndex = index;
    if (std::isfinite(speed) && speed >= kMinimumScrollSpeed) {
        m_lastScrollSpeed = speed;
        const float duration = std::fabs(along - axisOf(current)) / speed;
        stopScrolling();
        VLSCCMoveTo* move = VLSCCMoveTo::create(duration, target);
        runScrollAction(appendEndCallFunc(VLSCCEaseOut::create(move, kEaseRate)));
        return;
    }
    m_lastScrollSpeed = 0.0f;
    movable->setPosition(target);
}

void VLSGroupListSymbol::didFinishScroll() {
    VLSScrollSymbol::didFinishScroll();
    if (m_notifyIndex) {
        m_notifyIndex = false;
        didChangeNodeProperty(kNodePropertyGroupIndex);
    }
}

// 1. Idle: the symbol's own dispatch first; a graphic that takes the touch keeps it.
// 2. A touch beginning while idle or scrolling stops the scroll and starts a drag.
// 3. A drag moves the content along the axis, with a rubber band before the first and after the
//    last group.
// 4. A drag that ends goes to the neighbouring group when it was quick, else to the closest.
bool VLSGroupListSymbol::dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) {
    const std::uint32_t phase = touch.getPhase();
    const bool finishing = phase == VLSTouch::kEnded || phase == VLSTouch::kCancelled;
    if (m_scrollState == kStateIdle) {
        if (VLSSymbol::dispatchTouch(touch, point))
            return true;
    }
    engine::Node* movable = getMovableNode();
    if (!movable)
        return false;
    if (phase == VLSTouch::kBegan) {
        // Decision: a touch beginning off the symbol is not taken; the page's other graphics
        // and gestures keep it.
        if (!beginsOnSymbol(point))
            return false;
        stopScrolling();
        m_scrollState = kStateDragging;
        m_beganTouch = touch;
        m_dragBeganPoint = point;
        m_dragStartPosition = movable->getPosition();
    } else if (m_scrollState == kStateDragging && phase == VLSTouch::kMoved) {
        float v = axisOf(m_dragStartPosition) + axisOf(point - m_dragBeganPoint);
        const float m = static_cast<float>(1 - m_groupCount) * m_pageLength;
        if (v > 0.0f)
            v = std::sqrt(v);
        else if (v < m)
            v = m - std::sqrt(m - v);
        if (isHorizontal())
            movable->setPositionX(v);
        else
            movable->setPositionY(v);
    } else if (m_scrollState == kStateDragging && finishing) {
        m_scrollState = kStateScrolling;
        const float s = axisOf(calculateRawDragSpeed());
        std::int32_t target = getClosestGroupIndex();
        float speed = kSlowScrollSpeed;
        if (s > kSwipeSpeed && m_currentGroupIndex - 1 >= 0) {
            target = m_currentGroupIndex - 1;
            speed = std::min(std::fabs(s), kFastScrollSpeedMax);
        } else if (s < -kSwipeSpeed && m_currentGroupIndex + 1 < m_groupCount) {
            target = m_currentGroupIndex + 1;
            speed = std::min(std::fabs(s), kFastScrollSpeedMax);
        }
        m_notifyIndex = true;
        scrollAtIndex(target, speed);
        // A scroll of no distance ends at once (a move of no length is done in its first frame).
    }
    m_currentTouch = touch;
    return true;
}

} // namespace vorlen
