#include "vorlen/graphics/VLSPlainScrollSymbol.h"

#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSCCScrollAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSCCNode.h"
#include "vorlen/graphics/VLSTouch.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

VLSPlainScrollSymbol::VLSPlainScrollSymbol(VLSCodeDictionary* properties)
    : VLSScrollSymbol(nullptr) {
    if (properties)
        VLSPlainScrollSymbol::initWithProperties(properties);
}

VLSPlainScrollSymbol::~VLSPlainScrollSymbol() = default;

VLS_DEFINE_CLASS_NAME(VLSPlainScrollSymbol)

bool VLSPlainScrollSymbol::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSScrollSymbol::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyContentFrameId2))
        m_contentFrameId = VLSNumber::indexWithNumber(n);
    return true;
}

engine::Node* VLSPlainScrollSymbol::createNode() {
    const bool first = !m_movableNode;
    engine::Node* layer = VLSScrollSymbol::createNode();
    if (!first)
        return layer;
    VLSGraphic* frame = getFrameLayer();
    VLSGraphic* clip = getClipGraphic();
    if (!frame || !clip) {
        engine::log("scroll symbol %s: no %s; the content does not scroll", getName().c_str(),
                    frame ? "clip graphic" : "content frame");
        return layer;
    }
    const engine::Rect f = storedRectOf(frame);
    const engine::Rect v = storedRectOf(clip);
    m_minimumOffset = {v.getMaxX() - f.getMaxX(), v.getMaxY() - f.getMaxY()};
    m_maximumOffset = {v.origin.x - f.origin.x, v.origin.y - f.origin.y};
    // Decision: content smaller than its frame gives a minimum above the maximum, which would
    // throw the content to and fro between two bounds; the range shrinks to the maximum.
    m_minimumOffset.x = std::min(m_minimumOffset.x, m_maximumOffset.x);
    m_minimumOffset.y = std::min(m_minimumOffset.y, m_maximumOffset.y);
    return layer;
}

float VLSPlainScrollSymbol::rubberBand(float value, float minimum, float maximum) {
    float excess = 0.0f;
    if (value > maximum)
        excess = value - maximum;
    else if (value < minimum)
        excess = value - minimum;
    if (excess > kRubberBandThreshold)
        return maximum + std::sqrt(excess);
    if (excess < -kRubberBandThreshold)
        return minimum - std::sqrt(-excess);
    return value;
}

// 1. Idle: the symbol's own dispatch first; a graphic that takes the touch keeps it.
// 2. A touch beginning while idle or scrolling stops the scroll and starts a drag.
// 3. A drag moves the content by the finger's way, with the rubber band past the bounds.
// 4. A drag that ends flings on at the drag speed of the enabled axes.
bool VLSPlainScrollSymbol::dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) {
    const std::uint32_t phase = touch.getPhase();
    const bool finishing = phase == VLSTouch::kEnded || phase == VLSTouch::kCancelled;
    if (m_scrollState == kStateIdle) {
        if (VLSSymbol::dispatchTouch(touch, point))
            return true;
    }
    engine::Node* movable = getMovableNode();
    if (!movable)
        return false;
    // A touch beginning while dragging (the end of the previous one was lost) starts over.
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
        const engine::Vec2 target = m_dragStartPosition + (point - m_dragBeganPoint);
        if (m_directions & kDirectionHorizontal)
            movable->setPositionX(rubberBand(target.x, m_minimumOffset.x, m_maximumOffset.x));
        if (m_directions & kDirectionVertical)
            movable->setPositionY(rubberBand(target.y, m_minimumOffset.y, m_maximumOffset.y));
    } else if (m_scrollState == kStateDragging && finishing) {
        engine::Vec2 speed = calculateDragSpeed();
        if (!(m_directions & kDirectionHorizontal))
            speed.x = 0.0f;
        if (!(m_directions & kDirectionVertical))
            speed.y = 0.0f;
        VLSCCScrollAction* fling = VLSCCScrollAction::create(
            speed, m_minimumOffset, m_maximumOffset, m_deceleration, m_backSpeed);
        if (fling) {
            // Decision: the symbol is idle again once the fling has settled, so its graphics
            // take touches again.
            fling->setFinishCall([this] { didFinishScroll(); });
            runScrollAction(fling);
        } else {
            m_scrollState = kStateIdle;
        }
    }
    m_currentTouch = touch;
    return true;
}

} // namespace vorlen
