// Touch dispatch inside a symbol: finding the touched graphic among the listeners, the graphic
// that holds a touch, linkers by touch phase, touch following and two-finger gestures.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/graphics/VLSTouch.h"
#include "vorlen/player/VLSMathUtil.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace vorlen {

namespace {

// The node whose z-order places a listener: the shown symbol's node for a symbol sprite, else
// the listener's own node. Null when it has none yet.
engine::Node* listenerLayerNode(VLSGraphic* listener) {
    if (auto* sprite = dynamic_cast<VLSSymbolSprite*>(listener)) {
        VLSSymbol* symbol = sprite->getSymbolIfAny();
        return symbol ? symbol->getNodeIfAny() : nullptr;
    }
    return listener->getNodeIfAny();
}

// The point, taken in the symbol's space, inside the group's touch body. A graphic without a
// node or without a body (not a group) never contains a point.
bool bodyContains(VLSGraphic* graphic, const engine::Vec2& point, engine::Vec2& local) {
    auto* group = dynamic_cast<VLSGraphicGroup*>(graphic);
    if (!group || !group->getNodeIfAny())
        return false;
    local = group->getSymbolToNodeTransform().apply(point);
    return group->containsPointInBody(local);
}

engine::Vec2 clampToArea(engine::Vec2 p, const engine::Rect& area) {
    p.x = std::clamp(p.x, area.origin.x, area.origin.x + area.size.width);
    p.y = std::clamp(p.y, area.origin.y, area.origin.y + area.size.height);
    return p;
}

float distance(const engine::Vec2& a, const engine::Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool VLSSymbol::dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) {
    const std::uint32_t phase = touch.getPhase();
    const bool finishing = phase == VLSTouch::kEnded || phase == VLSTouch::kCancelled;

    if (phase == VLSTouch::kBegan) {
        // A clip graphic gates touches: outside its body the symbol takes none.
        if (m_clipGraphic) {
            engine::Vec2 local;
            if (!bodyContains(m_clipGraphic, point, local))
                return false;
        }
        m_beganTouch = touch;
        if (m_heldGraphic) {
            VLSGraphic* stale = m_heldGraphic;
            m_heldGraphic = nullptr;
            triggerLinkers(stale->getLinkersForEvent(VLSGraphic::kTouchEventEnded));
        }
    }
    m_currentTouch = touch;

    VLSGraphic* graphic = nullptr;
    if (m_heldGraphic) {
        if (auto* sprite = dynamic_cast<VLSSymbolSprite*>(m_heldGraphic)) {
            if (phase != VLSTouch::kBegan)
                sprite->dispatchTouch(touch, point);
            // Decision: the sprite stops holding once its touch ends, as any held graphic does;
            // otherwise the next touch would end it a second time.
            if (finishing) {
                m_heldGraphic = nullptr;
                m_touchBeganGraphic = nullptr;
            }
            return true;
        }
        graphic = m_heldGraphic;
    } else {
        bool spriteHit = false;
        engine::Vec2 local;
        VLSGraphic* found = searchTouchedGraphic(spriteHit, point, phase, true, local, true);
        m_heldGraphic = found;
        if (spriteHit)
            return true;
        if (phase == VLSTouch::kBegan) {
            // A graphic listening only to later phases is still the graphic the touch began on.
            for (unsigned event : {VLSGraphic::kTouchEventMoved, VLSGraphic::kTouchEventEnded,
                                   VLSGraphic::kTouchEventCancelled}) {
                if (found)
                    break;
                found = searchTouchedGraphic(spriteHit, point, event, false, local, false);
            }
            m_touchBeganGraphic = found;
            m_touchOffset = found ? local : engine::Vec2();
        }
        graphic = found;
    }

    if (graphic) {
        triggerLinkers(graphic->getLinkersForEvent(phase));
        if (phase == VLSTouch::kMoved && m_followedGraphic == graphic) {
            if (auto* group = dynamic_cast<VLSGraphicGroup*>(graphic)) {
                const engine::Vec2 at = getGraphicPosition(m_currentTouch.getPoint(), graphic);
                followTouchEvent(group, at - m_touchOffset);
            }
        }
        // Decision: a graphic that does not retain touches holds none, whichever phase found
        // it, so it hears later phases only while the finger is inside its body; one that
        // retains keeps the touch to its end.
        m_heldGraphic = graphic->getRetainsTouch() ? graphic : nullptr;
    }

    if (finishing) {
        m_touchBeganGraphic = nullptr;
        m_heldGraphic = nullptr;
    }
    return m_heldGraphic != nullptr;
}

VLSGraphic* VLSSymbol::searchTouchedGraphic(bool& outSpriteHit, const engine::Vec2& point,
                                            unsigned event, bool checkMoveEnter,
                                            engine::Vec2& outLocalPoint, bool allowSymbolSprites) {
    outSpriteHit = false;
    if (m_listenersUnsorted) {
        sortTouchListeners();
        m_listenersUnsorted = false;
    }
    if (VLSResourceArray* listeners = getTouchListeners(event, false)) {
        for (unsigned i = 0; i < listeners->count(); ++i) {
            auto* listener = dynamic_cast<VLSGraphic*>(listeners->getResourceAtIndex(i));
            if (!listener)
                continue;
            VLSResourceArray* linkers = listener->getLinkersForEvent(event);
            if (!linkers || linkers->count() == 0) {
                // A symbol sprite without linkers of its own passes the touch into its symbol.
                auto* sprite = dynamic_cast<VLSSymbolSprite*>(listener);
                if (!sprite || event != VLSGraphic::kTouchEventBegan || !allowSymbolSprites)
                    continue;
                VLSGraphic* parent = sprite->getParent();
                VLSGraphic* gate = parent ? parent : sprite;
                if (gate->getAcceptsTouchOnlyVisible() && !gate->isNodeVisible())
                    continue;
                if (sprite->dispatchTouch(m_currentTouch, point)) {
                    outSpriteHit = true;
                    return sprite;
                }
                continue;
            }
            if (!listener->isRunningTouchEnabled())
                continue;
            if (checkMoveEnter && event != VLSGraphic::kTouchEventBegan &&
                !listener->getAcceptsTouchMoveEnter() && listener != m_touchBeganGraphic)
                continue;
            if (listener->getAcceptsTouchOnlyVisible() && !listener->isNodeVisible())
                continue;
            engine::Vec2 local;
            if (bodyContains(listener, point, local)) {
                outLocalPoint = local;
                return listener;
            }
        }
    }

    if (event == VLSGraphic::kTouchEventBegan) {
        if (VLSResourceArray* owners = getTouchListeners(kTouchEventMultiTouch, false)) {
            for (unsigned i = 0; i < owners->count(); ++i) {
                auto* candidate = dynamic_cast<VLSGraphicGroup*>(owners->getResourceAtIndex(i));
                engine::Vec2 local;
                if (candidate && bodyContains(candidate, point, local)) {
                    if (VLSPageController* controller = VLSPageController::existingPageController())
                        controller->setMultiTouchOwner(candidate);
                    break;
                }
            }
        }
    }
    return nullptr;
}

void VLSSymbol::sortTouchListeners() {
    for (std::unique_ptr<VLSResourceArray>& listeners : m_touchListeners) {
        if (!listeners || listeners->count() < 2)
            continue;
        struct Entry {
            std::uint32_t index;
            VLSResource* resource;
            int z;
        };
        std::vector<Entry> entries;
        entries.reserve(listeners->count());
        for (unsigned i = 0; i < listeners->count(); ++i) {
            VLSResource* resource = listeners->getResourceAtIndex(i);
            auto* graphic = dynamic_cast<VLSGraphic*>(resource);
            engine::Node* node = graphic ? listenerLayerNode(graphic) : nullptr;
            // Decision: a listener without a node (it can take no touch) goes behind the others.
            const int z = node ? node->getZOrder() : std::numeric_limits<int>::min();
            entries.push_back({listeners->positionAt(i), resource, z});
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.z > b.z; });
        while (listeners->count() > 0)
            listeners->removeResourceAtIndex(listeners->count() - 1);
        for (const Entry& entry : entries) {
            if (entry.resource)
                listeners->pushBack(entry.resource);
            else
                listeners->pushBack(entry.index);
        }
    }
}

void VLSSymbol::followTouchEvent(VLSGraphicGroup* group, const engine::Vec2& delta) {
    engine::Node* node = group ? group->getNodeIfAny() : nullptr;
    if (!node)
        return;
    const engine::Vec2 moved = node->getNodeToParentTransform().applyLinear(delta);
    engine::Vec2 position = node->getPosition() + moved;
    if (group->getDragRestricted() != 0)
        position = clampToArea(position, group->getDragArea());
    node->setPosition(position);
}

bool VLSSymbol::dispatchMultiTouch(const std::vector<std::pair<VLSTouch, engine::Vec2>>& pairs,
                                   engine::Node* node) {
    VLSPageController* controller = VLSPageController::existingPageController();
    VLSGraphicGroup* owner = controller ? controller->getMultiTouchOwner() : nullptr;
    engine::Node* target = owner ? owner->getNodeIfAny() : nullptr;
    if (!target || !node || pairs.size() < 2)
        return false;
    const engine::Vec2 startA = pairs[0].first.getPoint();
    const engine::Vec2 startB = pairs[1].first.getPoint();
    const engine::Vec2 latestA = pairs[0].second;
    const engine::Vec2 latestB = pairs[1].second;
    const std::uint32_t gestures = owner->getGestures();

    if (gestures & VLSGraphicGroup::kGesturePinchScale) {
        // Two fingers that began on the same point give no baseline distance: no scaling.
        const float before = distance(startA, startB);
        if (before > 0.0f) {
            const float ratio = distance(latestA, latestB) / before;
            target->setScaleX(node->getScaleX() * ratio);
            target->setScaleY(node->getScaleY() * ratio);
        }
    }
    if (gestures & VLSGraphicGroup::kGestureTwoFingerDrag) {
        const engine::Vec2 m0 = (startA + startB) * 0.5f;
        const engine::Vec2 m1 = (latestA + latestB) * 0.5f;
        engine::Vec2 position = node->getPosition() + (m1 - m0);
        if (owner->getDragRestricted() != 0)
            position = clampToArea(position, owner->getDragArea());
        target->setPosition(position);
    }
    if (gestures & VLSGraphicGroup::kGestureRotation) {
        const engine::Vec2 before = startB - startA;
        const engine::Vec2 after = latestB - latestA;
        // Fingers on one point give no direction to turn from.
        if ((before.x != 0.0f || before.y != 0.0f) && (after.x != 0.0f || after.y != 0.0f)) {
            double theta = VLSMathUtil::triangleTheta(engine::Vec2(), before, after);
            // Decision: the counter-clockwise angle is taken as a signed one in (-pi, pi], so a
            // small turn clockwise gives a small rotation, not one of nearly a full turn.
            if (theta > std::numbers::pi)
                theta -= 2.0 * std::numbers::pi;
            target->setRotation(node->getRotation() -
                                static_cast<float>(theta * 180.0 / std::numbers::pi));
        }
    }
    return true;
}

} // namespace vorlen
