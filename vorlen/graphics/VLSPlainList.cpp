#include "vorlen/graphics/VLSPlainList.h"

#include "engine/actions/CallFunc.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSCCEase.h"
#include "vorlen/actions/VLSCCMoveTo.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSCCTickingAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSCCListItemsNode.h"
#include "vorlen/graphics/VLSCCNode.h"
#include "vorlen/graphics/VLSClipLayer.h"
#include "vorlen/graphics/VLSTouch.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

VLSPlainList::VLSPlainList(VLSCodeDictionary* properties) : VLSListSymbol(nullptr) {
    if (properties)
        VLSPlainList::initWithProperties(properties);
}

VLSPlainList::~VLSPlainList() = default;

VLS_DEFINE_CLASS_NAME(VLSPlainList)

bool VLSPlainList::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSListSymbol::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyUnused601))
        m_unused601 = n->getFloat();
    return true;
}

bool VLSPlainList::initNode() {
    const bool done = VLSListSymbol::initNode();
    // Every showing starts with a list at rest.
    stopSliding();
    m_listState = kStateIdle;
    m_slideSpeed = 0.0f;
    m_touchBeganGraphic = nullptr;
    if (m_scrollBar) {
        m_scrollBar->stopAllActions();
        m_scrollBar->setOpacity(0);
    }
    updateScroller();
    return done;
}

bool VLSPlainList::isYScroll() const {
    return m_isVertical != (m_orientation != 0);
}

engine::Node* VLSPlainList::itemsNode() {
    VLSClipLayer* items = getItemsLayer();
    return items ? items->getNodeIfAny() : nullptr;
}

float VLSPlainList::getExitBoundsLength() {
    engine::Node* node = itemsNode();
    if (!node || m_contentFits)
        return 0.0f;
    const float q = axisOf(node->getPosition());
    if (q - m_maximumPosition > 0.0f)
        return q - m_maximumPosition;
    if (q - m_minimumPosition < 0.0f)
        return q - m_minimumPosition;
    return 0.0f;
}

void VLSPlainList::moveItemsBy(float delta) {
    engine::Node* node = itemsNode();
    if (!node || delta == 0.0f)
        return;
    if (isYScroll())
        node->setPositionY(node->getPositionY() + delta);
    else
        node->setPositionX(node->getPositionX() + delta);
}

VLSGraphic* VLSPlainList::itemAt(const engine::Vec2& point) {
    engine::Node* node = itemsNode();
    if (!node)
        return nullptr;
    const engine::Vec2 inItems = node->getParentToNodeTransform().apply(point);
    auto contains = [&](VLSGraphic* item) {
        engine::Node* itemNode = item ? item->getNodeIfAny() : nullptr;
        if (!itemNode)
            return false;
        const engine::Vec2 local = itemNode->getParentToNodeTransform().apply(inItems);
        return local.x >= 0.0f && local.y >= 0.0f && local.x <= item->getSize().width &&
               local.y <= item->getSize().height;
    };
    if (auto* indexed = dynamic_cast<VLSCCListItemsNode*>(node)) {
        // Only the items whose extent holds the point along the axis need a look.
        const float along = axisOf(inItems);
        for (engine::Node* candidate : indexed->childrenAlong(along, along)) {
            auto* itemNode = dynamic_cast<VLSCCNode*>(candidate);
            VLSGraphic* item = itemNode ? itemNode->getOwner() : nullptr;
            if (contains(item))
                return item;
        }
        return nullptr;
    }
    for (VLSGraphic* item : getItems()) {
        if (contains(item))
            return item;
    }
    return nullptr;
}

// inside = the items layer's clip rect holds the point.
// 1. Outside: a beginning touch is not taken; a move while dragging ends the drag.
// 2. Ended: a touch shorter than the tap duration on a selected item triggers the item's ended
//    linkers; otherwise a drag goes on sliding. The selection is cleared.
// 3. Began: the list stops, remembers where the finger holds the items and selects the item
//    under it.
// 4. Moved: the items follow the finger along the axis (by the square root beyond the range),
//    the slide speed follows the finger's speed; a finger that has moved away from where it
//    began selects nothing.
bool VLSPlainList::dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) {
    const std::uint32_t phase = touch.getPhase();
    const bool inside = m_itemsClipRect.containsPoint(point);
    engine::Node* node = itemsNode();
    if (!node)
        return false;

    if (!inside) {
        if (phase == VLSTouch::kBegan)
            return false;
        if (phase == VLSTouch::kMoved && m_listState == kStateDragging) {
            VLSTouch ended(touch);
            ended.setPhase(VLSTouch::kEnded);
            return dispatchTouch(ended, point);
        }
    }

    if (phase == VLSTouch::kEnded || phase == VLSTouch::kCancelled) {
        if (m_listState != kStateIdle && m_listState != kStateSliding) {
            VLSGraphic* selected = getSelectedItem();
            if (touch.getTime() - m_beganTouch.getTime() < kTapDuration && selected) {
                m_listState = kStateIdle;
                setSelectedItem(nullptr);
                triggerLinkers(selected->getLinkersForEvent(VLSGraphic::kTouchEventEnded));
            } else if (m_listState == kStateDragging) {
                m_listState = kStateSliding;
                runSliding();
            } else {
                m_listState = kStateIdle;
            }
        }
        setSelectedItem(nullptr);
    } else if (phase == VLSTouch::kBegan) {
        m_beganTouch = touch;
        stopSliding();
        m_touchOffsetInItems = node->getParentToNodeTransform().apply(point);
        m_listState = kStateTouched;
        m_slideSpeed = 0.0f;
        setSelectedItem(nullptr);
        setSelectedItem(itemAt(point));
    } else if (phase == VLSTouch::kMoved &&
               (m_listState == kStateTouched || m_listState == kStateDragging)) {
        showScrollBar();
        const engine::Vec2 inItems = node->getParentToNodeTransform().apply(point);
        float d = axisOf(inItems - m_touchOffsetInItems);
        // Decision: a list whose items fit has nothing to scroll; the finger moves nothing.
        if (m_contentFits)
            d = 0.0f;
        const float e = getExitBoundsLength();
        bool rubber = false;
        if (e > 0.0f && d > 0.0f) {
            d = std::sqrt(d);
            rubber = true;
        } else if (e < 0.0f && d < 0.0f) {
            d = -std::sqrt(-d);
            rubber = true;
        }
        const engine::Vec2 along = isYScroll() ? engine::Vec2(0.0f, d) : engine::Vec2(d, 0.0f);
        const engine::Vec2 mapped = node->getNodeToParentTransform().applyLinear(along);
        node->setPosition(node->getPosition() + mapped);
        if (rubber)
            m_touchOffsetInItems = node->getParentToNodeTransform().apply(point);
        const float t = touch.getTime() - m_currentTouch.getTime();
        if (t > 0.0f) {
            const float v = axisOf(mapped);
            const float w = t > kSpeedBlendWindow ? 1.0f : t / kSpeedBlendWindow;
            m_slideSpeed = std::clamp((v / t) * w + (1.0f - w) * m_slideSpeed, -m_maxSlideSpeed,
                                      m_maxSlideSpeed);
        }
        updateScroller();
        m_listState = kStateDragging;
        const engine::Vec2 from = m_beganTouch.getPoint();
        const engine::Vec2 to = touch.getPoint();
        if (std::hypot(to.x - from.x, to.y - from.y) > kTapSlop)
            setSelectedItem(nullptr);
    }
    m_currentTouch = touch;
    return inside;
}

void VLSPlainList::runSliding() {
    engine::Node* node = itemsNode();
    if (!node)
        return;
    if (VLSCCTickingAction* ticker =
            VLSCCTickingAction::actionWithHandler(&m_slider, kSlidingDuration))
        node->runAction(ticker);
}

void VLSPlainList::stopSliding() {
    if (engine::Node* node = itemsNode())
        node->stopAllActions();
}

void VLSPlainList::slideBack(float excess) {
    engine::Node* node = itemsNode();
    if (!node)
        return;
    m_listState = kStateSlidingBack;
    engine::Vec2 target = node->getPosition();
    const float bound = excess > 0.0f ? m_maximumPosition : m_minimumPosition;
    (isYScroll() ? target.y : target.x) = bound;
    VLSCCMoveTo* move = VLSCCMoveTo::create(kSlideBackDuration, target);
    // Decision: the list is idle again once it is back, so the state follows what it shows.
    node->runAction(VLSCCSequence::createWithTwoActions(
        VLSCCEaseInOut::create(move, kSlideBackEaseRate),
        engine::CallFunc::create(this, &VLSPlainList::didFinishSlideBack)));
    if (VLSCCTickingAction* ticker =
            VLSCCTickingAction::actionWithHandler(&m_slider, kSlideBackDuration))
        node->runAction(ticker);
}

void VLSPlainList::didFinishSlideBack() {
    if (m_listState == kStateSlidingBack)
        m_listState = kStateIdle;
    updateScroller();
}

// 1. The speed v slows by the deceleration, and harder the further the items lie outside.
// 2. The items move by v dt + a dt^2 / 2 unless that would turn them around.
// 3. Stopped: idle inside the range, else back to it; the bar fades.
void VLSPlainList::updateScroll(float dt) {
    if (m_listState == kStateSlidingBack) {
        updateScroller();
        return;
    }
    if (m_listState != kStateSliding)
        return;
    const float v = m_slideSpeed;
    const float e = getExitBoundsLength();
    float a = v > 0.0f ? -kSlideDeceleration : kSlideDeceleration;
    if (e != 0.0f) {
        const float sign = v > 0.0f ? -1.0f : 1.0f;
        a += std::fabs(e) * kSlideOutsidePull * sign * 0.5f;
    }
    float delta = v * dt + a * 0.5f * dt * dt;
    const bool moving = v != 0.0f && (delta > 0.0f) == (v > 0.0f) && delta != 0.0f;
    if (!moving)
        delta = 0.0f;
    moveItemsBy(delta);
    updateScroller();
    if (!(dt > 0.0f))
        return;
    float speed = moving ? v + a * dt : 0.0f;
    // A speed that turns around has come to rest.
    if ((speed > 0.0f) != (v > 0.0f))
        speed = 0.0f;
    m_slideSpeed = speed;
    showScrollBar();
    if (speed != 0.0f)
        return;
    const float excess = getExitBoundsLength();
    float fadeDelay = kBarFadeDelayIdle;
    if (excess == 0.0f) {
        m_listState = kStateIdle;
        // The sliding ticker has no more to do.
        stopSliding();
    } else {
        stopSliding();
        slideBack(excess);
        fadeDelay = kBarFadeDelayBack;
    }
    if (m_scrollBar)
        m_scrollBar->runAction(fadeOutAction(fadeDelay, kBarFadeDuration));
}

// R = the items layer's clip rect, L = the content length, q = the items layer's position on
// the axis, e = its excess.
//   y scroll: x = R.x + R.w + offset, y = maximum + (maximum - q) R.h / L, scale y = 1 - |e| / R.h
//   x scroll: y = R.y + R.w + offset (orientation 2) or R.y - offset - bar height - 1,
//             x = maximum + (maximum - q) R.w / L, scale x = 1 - |e| / R.w
// Past the maximum the bar sits at the maximum, below the minimum at the far end.
void VLSPlainList::updateScroller() {
    engine::Node* node = itemsNode();
    if (!m_scrollBar || !node)
        return;
    const engine::Rect& r = m_itemsClipRect;
    const float length = m_contentLength;
    const float q = axisOf(node->getPosition());
    const float e = getExitBoundsLength();
    const engine::Size barSize = m_scrollBar->getContentSize();
    auto fraction = [&](float extent) {
        return length > 0.0f && extent > 0.0f ? (m_maximumPosition - q) * extent / length : 0.0f;
    };
    auto shrink = [&](float extent) {
        return extent > 0.0f ? std::max(0.0f, 1.0f - std::fabs(e) / extent) : 1.0f;
    };
    if (isYScroll()) {
        const float x = r.origin.x + r.size.width + m_scrollerOffset;
        float y = m_maximumPosition + fraction(r.size.height);
        const float scaleY = shrink(r.size.height);
        m_scrollBar->setScaleY(scaleY);
        if (e > 0.0f)
            y = m_maximumPosition;
        else if (e < 0.0f)
            y = r.origin.y + r.size.height - barSize.height * scaleY - 1.0f;
        m_scrollBar->setPosition({x, y});
    } else {
        const float y = m_orientation == 2 ? r.origin.y + r.size.width + m_scrollerOffset
                                           : r.origin.y - m_scrollerOffset - barSize.height - 1.0f;
        float x = m_maximumPosition + fraction(r.size.width);
        const float scaleX = shrink(r.size.width);
        m_scrollBar->setScaleX(scaleX);
        if (e > 0.0f)
            x = m_maximumPosition;
        else if (e < 0.0f)
            x = r.origin.x + r.size.width - barSize.width * scaleX - 1.0f;
        m_scrollBar->setPosition({x, y});
    }
}

// R = the items layer's clip rect, P = the item's stored position, S = its size, O = the scroll
// offset, by orientation, direction and scroll location (0 start, 1 centre, 2 end):
//   o = 2, horizontal (y): O + R.y - P.y + S.w/2 | R.y + R.h/2 - P.y | R.y + R.h - P.y - S.w/2 - O
//   o = 2, vertical (x):   O + R.x - P.x + S.h/2 | R.x + R.w/2 - P.x | R.x + R.w - P.x - S.h/2 - O
//   vertical (y):          R.y - P.y (+ O for the first item) | R.y - P.y + R.h/2
//                          | R.y - P.y + R.h - S.h - O
//   horizontal (x):        O + R.x - P.x + S.w/2 | R.x - P.x + R.w/2 | R.x + R.w - P.x - S.w/2 - O
// clamped to the range.
void VLSPlainList::gotoItem(std::uint32_t index) {
    engine::Node* node = itemsNode();
    VLSClipLayer* items = getItemsLayer();
    VLSResourceArray* children = items ? items->getChildren() : nullptr;
    const unsigned count = children ? children->count() : 0;
    if (!node || index >= count) {
        engine::log("list %s: no item %u to go to (%u items)", getName().c_str(), index + 1, count);
        return;
    }
    auto* item = dynamic_cast<VLSGraphic*>(children->getResourceAtIndex(index));
    if (!item) {
        engine::log("list %s: item %u is not a graphic", getName().c_str(), index + 1);
        return;
    }
    const engine::Rect& r = m_itemsClipRect;
    const engine::Vec2 p = item->getPosition();
    const engine::Size s = item->getSize();
    const float o = m_scrollOffset;
    const bool first = index == 0;
    const std::int32_t location = std::clamp(m_scrollLocation, 0, 2);
    float v = 0.0f;
    if (m_orientation == 2 && !m_isVertical) {
        const float values[] = {o + r.origin.y - p.y + s.width / 2,
                                r.origin.y + r.size.height / 2 - p.y,
                                r.origin.y + r.size.height - p.y - s.width / 2 - o};
        v = values[location];
    } else if (m_orientation == 2) {
        const float values[] = {o + r.origin.x - p.x + s.height / 2,
                                r.origin.x + r.size.width / 2 - p.x,
                                r.origin.x + r.size.width - p.x - s.height / 2 - o};
        v = values[location];
    } else if (m_isVertical) {
        const float values[] = {r.origin.y - p.y + (first ? o : 0.0f),
                                r.origin.y - p.y + r.size.height / 2,
                                r.origin.y - p.y + r.size.height - s.height - o};
        v = values[location];
    } else {
        const float values[] = {o + r.origin.x - p.x + s.width / 2,
                                r.origin.x - p.x + r.size.width / 2,
                                r.origin.x + r.size.width - p.x - s.width / 2 - o};
        v = values[location];
    }
    // Items that fit are all in view already.
    if (m_contentFits || !std::isfinite(v))
        return;
    v = std::clamp(v, m_minimumPosition, m_maximumPosition);
    stopSliding();
    m_listState = kStateIdle;
    m_slideSpeed = 0.0f;
    if (isYScroll())
        node->setPositionY(v);
    else
        node->setPositionX(v);
    updateScroller();
}

} // namespace vorlen
