/*
 * Builds a symbol whose content can be moved separately from its clip graphic, and keeps track of
 * the scroll that is moving it. createNode splits the children between the symbol layer and a
 * movable node, and scroll actions then shift only that node. A scroll passes through
 * appendEndCallFunc, which adds the end callback, and runScrollAction, which starts it and keeps
 * it; didFinishScroll or initNode later returns the state to idle. Drag speeds, stored rects and
 * the touch test are helpers for the subclasses that decide how to scroll.
 */
#include "vorlen/graphics/VLSScrollSymbol.h"

#include "engine/actions/CallFunc.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSCCNode.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/player/VLSPageController.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

VLSScrollSymbol::VLSScrollSymbol(VLSCodeDictionary* properties) : VLSSymbol(nullptr) {
    if (properties)
        VLSScrollSymbol::initWithProperties(properties);
}

// A sequence from appendEndCallFunc calls back into this symbol, so it is stopped while the
// members are still alive. Overrides in subclasses are no longer reached from here.
VLSScrollSymbol::~VLSScrollSymbol() {
    stopScrolling();
}

VLS_DEFINE_CLASS_NAME(VLSScrollSymbol)

bool VLSScrollSymbol::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSSymbol::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyBackSpeed))
        m_backSpeed = n->getFloat();
    if (VLSNumber* n = properties->numberFor(kPropertyContentFrameId))
        m_contentFrameId = VLSNumber::indexWithNumber(n);
    if (VLSNumber* n = properties->numberFor(kPropertyDirections))
        m_directions = n->getInteger();
    if (VLSNumber* n = properties->numberFor(kPropertyMaxDragSpeed))
        m_maxDragSpeed = n->getFloat();
    if (VLSNumber* n = properties->numberFor(kPropertyDeceleration))
        m_deceleration = n->getFloat();
    // Decision: a speed or deceleration that is negative or not a number would turn flings
    // around or fill positions with NaN; such values are replaced (one log line each).
    auto sane = [this](float& value, float fallback, const char* what) {
        // Zero passes; negatives, NaN and infinities do not. A back speed of -5 becomes 0, an
        // infinite deceleration 4000.
        if (std::isfinite(value) && value >= 0.0f)
            return;
        engine::log("scroll symbol %s: %s %g is not a speed; %g is used", getName().c_str(), what,
                    static_cast<double>(value), static_cast<double>(fallback));
        value = fallback;
    };
    sane(m_backSpeed, 0.0f, "back speed");
    // std::clamp in calculateDragSpeed needs a lower bound no greater than the upper, which a
    // negative limit would break.
    sane(m_maxDragSpeed, kVLSScrollSymbol_defaultMaxScrollSpeed, "max drag speed");
    sane(m_deceleration, kVLSScrollSymbol_defaultDeceleration, "deceleration");
    return true;
}

engine::Node* VLSScrollSymbol::createNode() {
    // The movable node doubles as the mark that the tree is built. It stays null when there is no
    // layer, so a later call tries again.
    if (m_movableNode)
        return getLayer();
    createLayerOnce();
    VLSCCSymbolLayer* layer = getLayer();
    if (!layer)
        return nullptr;
    VLSGraphic* clip = getClipGraphic();
    if (engine::Node* node = clip ? clip->getNode() : nullptr)
        layer->addChild(node, 0);
    m_movableNode.reset(VLSCCNode::create(nullptr));
    layer->addChild(m_movableNode, 0);
    const std::vector<VLSGraphic*> children = loadedChildren();
    // Skipped slots still count, so z-orders match child indices: for A, clip, B the nodes get 0
    // and 2.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i] || children[i] == clip)
            continue;
        // A node may already have been attached elsewhere while getNode built it; it stays under
        // that parent.
        if (engine::Node* node = children[i]->getNode(); node && !node->getParent())
            m_movableNode->addChild(node, static_cast<int>(i));
    }
    tellLoadingPhaseListeners();
    return layer;
}

bool VLSScrollSymbol::initNode() {
    // The base result is only returned at the end, so the scroll is reset even when it is false.
    const bool done = VLSSymbol::initNode();
    // Every showing starts with the content at its place.
    stopScrolling();
    // Cleared after stopScrolling, which needs the kept action to find what to stop and leaves
    // both action and state unchanged.
    m_scrollAction = nullptr;
    m_scrollState = kStateIdle;
    if (m_movableNode)
        m_movableNode->setPosition(engine::Vec2());
    return done;
}

engine::Node* VLSScrollSymbol::getMovableNode() {
    if (!m_movableNode)
        getNode();
    return m_movableNode;
}

engine::FiniteTimeAction* VLSScrollSymbol::appendEndCallFunc(engine::FiniteTimeAction* action) {
    if (!action)
        return nullptr;
    return VLSCCSequence::createWithTwoActions(
        action, engine::CallFunc::create(this, &VLSScrollSymbol::didFinishScroll));
}

void VLSScrollSymbol::runScrollAction(engine::Action* action) {
    if (!action || !getMovableNode())
        return;
    m_scrollState = kStateScrolling;
    // Only the latest action is kept, so an earlier scroll has to be stopped before this call or
    // stopScrolling can no longer reach it.
    m_scrollAction.reset(action);
    m_movableNode->runAction(action);
}

void VLSScrollSymbol::didFinishScroll() {
    m_scrollState = kStateIdle;
    m_scrollAction = nullptr;
}

void VLSScrollSymbol::stopScrolling() {
    if (m_scrollAction && m_movableNode)
        m_movableNode->stopAction(m_scrollAction);
}

engine::Vec2 VLSScrollSymbol::calculateRawDragSpeed() const {
    VLSPageController* controller = VLSPageController::existingPageController();
    if (!controller || !controller->getTouchDelegate() || !m_movableNode)
        return {};
    return controller->calculateDragSpeed(m_movableNode->getWorldToNodeTransform());
}

engine::Vec2 VLSScrollSymbol::calculateDragSpeed() const {
    engine::Vec2 speed = calculateRawDragSpeed();
    // Each axis is limited alone, so the direction can change: with a limit of 2000, (3000, 500)
    // becomes (2000, 500).
    speed.x = std::clamp(speed.x, -m_maxDragSpeed, m_maxDragSpeed);
    speed.y = std::clamp(speed.y, -m_maxDragSpeed, m_maxDragSpeed);
    return speed;
}

VLSGraphic* VLSScrollSymbol::getFrameLayer() {
    if (m_contentFrameId == kNoIndex)
        return nullptr;
    return dynamic_cast<VLSGraphic*>(getResource(m_contentFrameId));
}

engine::Rect VLSScrollSymbol::storedRectOf(const VLSGraphic* graphic) {
    if (!graphic)
        return {};
    const engine::Vec2 origin = graphic->getOriginPosition();
    // Rotation is left out. Size 50 x 30 at scale 2 gives a rect of 100 x 60.
    return {origin.x, origin.y, graphic->getScale().x * graphic->getSize().width,
            graphic->getScale().y * graphic->getSize().height};
}

bool VLSScrollSymbol::beginsOnSymbol(const engine::Vec2& point) {
    // A clip graphic that is not a group falls through to the symbol's own area, whose edges count
    // as inside.
    if (auto* clip = dynamic_cast<VLSGraphicGroup*>(getClipGraphic())) {
        if (!clip->getNodeIfAny())
            return false;
        return clip->containsPointInBody(clip->getSymbolToNodeTransform().apply(point));
    }
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= m_size.width &&
           point.y <= m_size.height;
}

} // namespace vorlen
