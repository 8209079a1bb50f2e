/*
 * Holds the placement, opacity, visibility, touch and linker data of one on-screen object and
 * carries it to an engine node that is made on demand. Property parsing or replicate() fills the
 * stored values; initNode() pushes them into the node and resets the running values, which show(),
 * hide() and opacity changes then move away from the stored ones. getParent() ties graphics into a
 * tree, and accumulated opacity is computed from the parent's last result, so a parent has to be
 * updated before its children. The clipping functions share one process-wide stack and expect a
 * pop for each push.
 */
#include "vorlen/graphics/VLSGraphic.h"

#include "engine/render/GlShim.h"
#include "engine/scene/Node.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/scripts/VLSVariableBindingAction.h"

#include <cmath>
#include <limits>

namespace vorlen {

namespace {

engine::Vec2 toVec2(const VLSPoint& p) {
    return {p.x, p.y};
}

engine::Size toSize(const VLSSize& s) {
    return {s.width, s.height};
}

} // namespace

// Saturating, so that hostile sizes or positions never reach an undefined conversion.
int VLSGraphic::truncateToInt(float value) {
    // The NaN test comes first because both comparisons below are false for NaN, which would let
    // it through to the cast.
    if (std::isnan(value))
        return 0;
    // The largest int has no exact float: the limit rounds up to 2147483648, one past the range.
    // The comparison therefore includes equality, or that value would reach the cast.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // What is left fits an int, and the cast drops the fraction: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int>(value);
}

namespace {

void applyScissor(const engine::Rect& rect) {
    engine::GlShim::shared().scissor(
        VLSGraphic::truncateToInt(rect.origin.x), VLSGraphic::truncateToInt(rect.origin.y),
        VLSGraphic::truncateToInt(rect.size.width), VLSGraphic::truncateToInt(rect.size.height));
}

} // namespace

// The call is qualified because no derived part exists yet while this constructor runs. A derived
// class passes null here and calls its own initWithProperties(), as VLSGraphicGroup does, so the
// properties are read once and not once per level.
VLSGraphic::VLSGraphic(VLSCodeDictionary* properties) : VLSResource(nullptr) {
    if (properties)
        VLSGraphic::initWithProperties(properties);
}

// Defined here, where VLSResourceArray is a complete type: the header only declares it, and a
// unique_ptr cannot destroy an object known just from a forward declaration.
VLSGraphic::~VLSGraphic() = default;

VLS_DEFINE_CLASS_NAME(VLSGraphic)

bool VLSGraphic::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSResource::initWithProperties(properties))
        return false;
    if (!properties)
        return true;

    if (VLSNumber* n = properties->numberFor(kPropertyParentId))
        m_parentId = VLSNumber::indexWithNumber(n);

    struct LinkerCode {
        std::uint32_t code;
        unsigned event;
    };
    static constexpr LinkerCode kLinkerCodes[] = {{kPropertyLinkersBegan, kTouchEventBegan},
                                                  {kPropertyLinkersMoved, kTouchEventMoved},
                                                  {kPropertyLinkersEnded, kTouchEventEnded}};
    // A linker array is created only for a code that is present, so a graphic without linkers
    // keeps m_linkers null.
    for (const LinkerCode& linker : kLinkerCodes) {
        if (VLSString* s = properties->stringFor(linker.code))
            s->getResourceArray(getLinkersForEventWithCreation(linker.event));
    }

    // Position and size are lengths in pixels and go through the platform's conversion; anchor,
    // scale and skew are no lengths and are stored as read.
    VLSPlatform* platform = VLSPlatform::sharedPlatform();
    if (VLSString* s = properties->stringFor(kPropertyPosition))
        m_position = platform->convertPointFromPixels(toVec2(s->getPointValue()));
    if (VLSString* s = properties->stringFor(kPropertySize))
        m_size = platform->convertSizeFromPixels(toSize(s->getSizeValue()));
    if (VLSString* s = properties->stringFor(kPropertyAnchorPoint))
        m_anchorPoint = toVec2(s->getPointValue());
    if (VLSString* s = properties->stringFor(kPropertyScale))
        m_scale = toVec2(s->getPointValue());
    if (VLSString* s = properties->stringFor(kPropertySkew))
        m_skew = toVec2(s->getPointValue());
    if (VLSNumber* n = properties->numberFor(kPropertyRotation))
        m_rotation = n->getFloat();
    if (VLSNumber* n = properties->numberFor(kPropertyOpacity)) {
        m_opacity = n->getUnsignedInteger();
        // updateAccOpacity() multiplies by the running value, so it is set along with the stored
        // one and is already right before initNode() runs.
        m_runningOpacity = m_opacity;
    }
    if (VLSNumber* n = properties->numberFor(kPropertyVisible))
        m_visible = n->getBoolean();
    if (VLSNumber* n = properties->numberFor(kPropertyTouchFlags))
        m_touchFlags = n->getUnsignedInteger();
    if (VLSNumber* n = properties->numberFor(kPropertyZOrder))
        m_zOrder = n->getFloat();
    if (VLSNumber* n = properties->numberFor(kPropertyTouchEnabled))
        m_touchEnabled = n->getBoolean();
    return true;
}

VLSResource* VLSGraphic::newReplicaTarget() const {
    // A new object of the replicated graphic's own class, made by its class code, so classes
    // derived later replicate as themselves without an override of their own. A class the
    // factory cannot make falls back to the base graphic.
    if (VLSResource* made = VLSClassFactory::allocForClassCode(
            VLSClassFactory::classCodeForClassName(getClassName())))
        return made;
    return new VLSGraphic(nullptr);
}

VLSResource* VLSGraphic::replicate(VLSResource* target) {
    // A derived replicate() passes its target down, so a single object is filled level by level,
    // the resource part first.
    VLSResource* copy = VLSResource::replicate(target ? target : newReplicaTarget());
    auto* graphic = dynamic_cast<VLSGraphic*>(copy);
    // A supplied target that is not a graphic comes back with the resource part alone.
    if (!graphic)
        return copy;
    graphic->m_parentId = m_parentId;
    graphic->m_zOrder = m_zOrder;
    graphic->m_position = m_position;
    graphic->m_size = m_size;
    graphic->m_anchorPoint = m_anchorPoint;
    graphic->m_scale = m_scale;
    graphic->m_skew = m_skew;
    graphic->m_rotation = m_rotation;
    graphic->m_opacity = m_opacity;
    // Taken from the stored opacity, not the running one, so the replica of a half-faded graphic
    // does not start half-faded.
    graphic->m_runningOpacity = m_opacity;
    graphic->m_touchFlags = m_touchFlags;
    graphic->m_visible = true;
    return copy;
}

void VLSGraphic::prepareDestruct() {
    // The cached parent is a plain pointer that keeps nothing alive, so it is dropped here rather
    // than left to dangle.
    m_parent = nullptr;
    VLSResource::prepareDestruct();
}

bool VLSGraphic::initNode() {
    engine::Node* node = getNode();
    if (node) {
        node->setPosition(m_position);
        node->setContentSize(m_size);
        node->setAnchorPoint(m_anchorPoint);
        node->setScaleX(m_scale.x);
        node->setScaleY(m_scale.y);
        node->setSkewX(m_skew.x);
        node->setSkewY(m_skew.y);
        node->setRotation(m_rotation);
        node->setVisible(m_visible);
        node->setZOrder(truncateToInt(m_zOrder));
    }
    // The running state is reset even when no node could be had.
    m_runningVisible = m_visible;
    m_runningOpacity = m_opacity;
    m_runningTouchEnabled = m_touchEnabled;
    return true;
}

void VLSGraphic::runAction(VLSAction* action) {
    // The action climbs from parent to parent until an override takes it, as VLSGraphicGroup does,
    // or until there is no further parent.
    if (VLSGraphic* parent = getParent())
        parent->runAction(action);
}

void VLSGraphic::stopAction(VLSAction* action) {
    if (VLSGraphic* parent = getParent())
        parent->stopAction(action);
}

engine::Node* VLSGraphic::getNode() {
    // createNode() is virtual, so a derived graphic gets its own kind of node through this same
    // path.
    if (!m_node)
        createNode();
    return m_node;
}

void VLSGraphic::setNode(engine::Node* node) {
    if (node == m_node)
        return;
    m_node.adoptReset(node);
}

engine::Node* VLSGraphic::getMovableNode() {
    return getNode();
}

VLSGraphic* VLSGraphic::getParent() {
    // A failed lookup caches nothing and is repeated on the next call, so a parent that becomes
    // available later is still found. Once cached, the pointer wins over a changed parent id until
    // setParent() or prepareDestruct() replaces it.
    if (!m_parent && m_parentId != kNoIndex) {
        if (VLSResourceContainer* container = getParentContainer())
            m_parent = dynamic_cast<VLSGraphic*>(container->getResource(m_parentId));
    }
    return m_parent;
}

void VLSGraphic::updateAccOpacity() {
    VLSGraphic* parent = getParent();
    // The parent's accumulated value is read as it stands, not recomputed. With 128 above and a
    // running opacity of 128 the result is 128 * 128 / 255 = 64, the fraction being dropped.
    const std::uint32_t above = parent ? parent->m_accOpacity : 255u;
    m_accOpacity = above * m_runningOpacity / 255u;
}

namespace {

// The nearest ancestor of node that is a symbol layer, or null.
const engine::Node* nearestSymbolLayer(const engine::Node* node) {
    // The search starts above the node, so a node that is itself a symbol layer is related to the
    // symbol enclosing it and not to itself.
    for (const engine::Node* n = node->getParent(); n; n = n->getParent()) {
        if (dynamic_cast<const VLSCCSymbolLayer*>(n))
            return n;
    }
    return nullptr;
}

} // namespace

engine::Affine VLSGraphic::getNodeToSymbolTransform() {
    engine::Node* node = getNode();
    if (!node)
        return engine::Affine::identity();
    return node->getNodeToAncestorTransform(nearestSymbolLayer(node));
}

engine::Affine VLSGraphic::getSymbolToNodeTransform() {
    return getNodeToSymbolTransform().inverted();
}

void VLSGraphic::show() {
    m_runningVisible = true;
    // Goes through getNode(), so showing or hiding a graphic that has no node yet creates one.
    if (engine::Node* node = getNode())
        node->setVisible(true);
}

void VLSGraphic::hide() {
    m_runningVisible = false;
    if (engine::Node* node = getNode())
        node->setVisible(false);
}

engine::Node* VLSGraphic::createNode() {
    // reset() retains the new node, unlike adoptReset() in setNode(), which takes over a reference
    // the caller holds. The check keeps repeated calls on the same node.
    if (!m_node)
        m_node.reset(engine::Node::create());
    return m_node;
}

bool VLSGraphic::sharesParentNode() {
    // The cast of a null parent is null too, so a graphic without a parent does not share.
    auto* group = dynamic_cast<VLSGraphicGroup*>(getParent());
    return group && group->getChildrenShareNode();
}

engine::Node* VLSGraphic::contentContainer(bool sharing) {
    // Pass true only after sharesParentNode() has returned true: the parent is used here without a
    // null check.
    return sharing ? getParent()->getNode() : engine::Node::create();
}

void VLSGraphic::touchUI(unsigned uiCode, int event) {
    (void)uiCode;
    (void)event;
}

void VLSGraphic::didChangeNodeProperty(unsigned kind) {
    if (VLSVariableBindingAction* binding = getVariableBindingActionForType(kind))
        binding->updateVariable(true);
}

bool VLSGraphic::isNodeVisible() const {
    // Reads m_node directly, so that asking about visibility does not create a node.
    if (m_accOpacity == 0 || !m_node)
        return false;
    return m_node->isVisible();
}

engine::Vec2 VLSGraphic::convertPositionFromParentNode(const engine::Vec2& point) {
    engine::Node* node = getNode();
    return node ? node->getParentToNodeTransform().apply(point) : point;
}

engine::Vec2 VLSGraphic::convertPositionFromWorld(const engine::Vec2& point) {
    engine::Node* node = getNode();
    return node ? node->getWorldToNodeTransform().apply(point) : point;
}

engine::Vec2 VLSGraphic::getOriginPosition() const {
    // The stored rotation is taken in degrees, turning clockwise as the node turns, so the
    // result is the point where the node actually draws its lower-left corner (skew aside). A
    // rotation of 0 leaves the anchor offset as it is.
    const engine::Vec2 offset{m_anchorPoint.x * m_size.width * m_scale.x,
                              m_anchorPoint.y * m_size.height * m_scale.y};
    // For position (200, 100), size 100 x 50, scale 1, anchor (0.5, 0.5) and rotation 90, the
    // offset (50, 25) turns into (25, -50) and the corner is (175, 150).
    const engine::Vec2 turned = engine::Affine::rotationClockwise(m_rotation).applyLinear(offset);
    return m_position - turned;
}

engine::Vec2 VLSGraphic::getPositionInPixels() const {
    return VLSPlatform::sharedPlatform()->convertPointToPixels(m_position);
}

engine::Size VLSGraphic::getSizeInPixels() const {
    return VLSPlatform::sharedPlatform()->convertSizeToPixels(m_size);
}

// Slots and event numbers differ in order: event 1 (ended) has slot 2 and event 2 (moved) has slot
// 1. Indexing m_linkers by the event number would swap the two, so the lookups go through this
// mapping.
int VLSGraphic::linkerSlotForEvent(unsigned event) {
    switch (event) {
    case kTouchEventBegan:
        return 0;
    case kTouchEventMoved:
        return 1;
    case kTouchEventEnded:
        return 2;
    case kTouchEventCancelled:
        return 3;
    default:
        return -1;
    }
}

VLSResourceArray* VLSGraphic::getLinkersForEvent(unsigned event) const {
    const int slot = linkerSlotForEvent(event);
    if (slot < 0 || !m_linkers)
        return nullptr;
    return (*m_linkers)[static_cast<unsigned>(slot)].get();
}

VLSResourceArray* VLSGraphic::getLinkersForEventWithCreation(unsigned event) {
    const int slot = linkerSlotForEvent(event);
    if (slot < 0)
        return nullptr;
    // The first request allocates the block of four slots; a slot stays null until its own event
    // is asked for.
    if (!m_linkers)
        m_linkers =
            std::make_unique<std::array<std::unique_ptr<VLSResourceArray>, kTouchEventCount>>();
    std::unique_ptr<VLSResourceArray>& array = (*m_linkers)[static_cast<unsigned>(slot)];
    // No container: the array finds the graphic's symbol on first use, which also covers
    // linkers read before the symbol has taken the graphic into its table.
    if (!array)
        array = std::make_unique<VLSResourceArray>(nullptr, this, 0);
    return array.get();
}

void VLSGraphic::addVariableBindingActionForType(VLSVariableBindingAction* binding, unsigned kind) {
    if (!m_bindings)
        m_bindings = std::make_unique<std::map<unsigned, VLSVariableBindingAction*>>();
    (*m_bindings)[kind] = binding;
}

VLSVariableBindingAction* VLSGraphic::getVariableBindingActionForType(unsigned kind) const {
    if (!m_bindings)
        return nullptr;
    auto it = m_bindings->find(kind);
    return it == m_bindings->end() ? nullptr : it->second;
}

std::vector<engine::Rect>& VLSGraphic::getClippingStack() {
    // Never freed: clipping nodes may draw while static objects are torn down.
    static auto* stack = new std::vector<engine::Rect>();
    return *stack;
}

void VLSGraphic::pushClipRect(const engine::Rect& rect) {
    std::vector<engine::Rect>& stack = getClippingStack();
    engine::GlShim::shared().enable(engine::GlShim::Capability::ScissorTest);
    engine::Rect clipped = rect;
    if (!stack.empty()) {
        const engine::Rect& top = stack.back();
        // The overlap runs from the larger minimum to the smaller maximum. A 100 x 100 rect at
        // (50, 50) under a top of 100 x 100 at (0, 0) gives 50 x 50 at (50, 50).
        const float minX = std::fmax(rect.getMinX(), top.getMinX());
        const float minY = std::fmax(rect.getMinY(), top.getMinY());
        const float maxX = std::fmin(rect.getMaxX(), top.getMaxX());
        const float maxY = std::fmin(rect.getMaxY(), top.getMaxY());
        clipped = {minX, minY, maxX - minX, maxY - minY};
        // Disjoint rects give a negative extent, which OpenGL rejects as a scissor size. Both
        // extents become 0, so nothing is drawn, even when only one of them was negative.
        if (clipped.size.width < 0.0f || clipped.size.height < 0.0f)
            clipped.size = {0.0f, 0.0f};
    }
    applyScissor(clipped);
    // The stored rect is already cut by those below it, so the next push compares with the top
    // alone and a pop can restore its box without recomputing.
    stack.push_back(clipped);
}

void VLSGraphic::popClipRect() {
    std::vector<engine::Rect>& stack = getClippingStack();
    // An unmatched pop has nothing to restore; the scissor test is simply left off.
    if (!stack.empty())
        stack.pop_back();
    if (stack.empty())
        engine::GlShim::shared().disable(engine::GlShim::Capability::ScissorTest);
    else
        applyScissor(stack.back());
}

} // namespace vorlen
