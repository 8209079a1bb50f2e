/*
 * Loads a page's properties, builds its node tree and drives its physics. initWithProperties
 * settles the page flags first, because gravity, the physics world and the scene graphic depend on
 * them. createNode then makes the layer with the world node below it and divides the children
 * between the two. Methods that need the layer call getNode before using it. Triggering the
 * prologue turns stepping on if a world exists, and updateTick then advances that world through
 * the physics controller.
 */
#include "vorlen/graphics/VLSPage.h"

#include "engine/scene/Node.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCPageLayer.h"
#include "vorlen/graphics/VLSPhysicsController.h"
#include "vorlen/resources/VLSResourceArray.h"

namespace vorlen {

namespace {

// A missing property counts as false.
bool flagAt(VLSCodeDictionary* properties, std::uint32_t code) {
    VLSNumber* number = properties->numberFor(code);
    return number && number->getBoolean();
}

} // namespace

// The base gets null so that the properties are read here, once m_physics exists:
// initWithProperties may already ask it for the world.
VLSPage::VLSPage(VLSCodeDictionary* properties)
    : VLSSymbol(nullptr), m_physics(std::make_unique<VLSPhysicsController>(this)) {
    if (properties)
        VLSPage::initWithProperties(properties);
}

VLSPage::~VLSPage() {
    // The world goes before the resources whose bodies it holds.
    m_physics.reset();
}

VLS_DEFINE_CLASS_NAME(VLSPage)

bool VLSPage::initWithProperties(VLSCodeDictionary* properties) {
    if (!properties)
        return true;
    VLSSymbol::initWithProperties(properties);
    // A stored flags value wins even when it is 0; the single properties are then not looked at.
    // Without it they are combined: physics and scene graphic true, accelerometer false gives 1 |
    // 4 = 5.
    if (VLSNumber* flags = properties->numberFor(kPropertyPageFlags)) {
        m_pageFlags = flags->getUnsignedInteger();
    } else {
        m_pageFlags = (flagAt(properties, kPropertyPhysics) ? kFlagPhysics : 0u) |
                      (flagAt(properties, kPropertyGravityFollowsAccelerometer)
                           ? kFlagGravityFollowsAccelerometer
                           : 0u) |
                      (flagAt(properties, kPropertyHasSceneGraphic) ? kFlagSceneGraphic : 0u);
    }
    if (VLSNumber* boundary = properties->numberFor(kPropertyWorldBoundary))
        m_worldBoundaryId = VLSNumber::indexWithNumber(boundary);
    if (m_pageFlags & kFlagPhysics) {
        if (VLSNumber* scale = properties->numberFor(kPropertyGravityScale))
            m_gravityScale = scale->getFloat();
        if (VLSString* direction = properties->stringFor(kPropertyGravityDirection)) {
            const VLSPoint point = direction->getPointValue();
            m_gravityDirection = engine::Vec2(point.x, point.y);
        }
    }
    const std::pair<std::uint32_t, std::unique_ptr<VLSResourceArray>*> gestures[] = {
        {kPropertySwipeLeftActions, &m_swipeLeftActions},
        {kPropertySwipeRightActions, &m_swipeRightActions},
        {kPropertyShakeActions, &m_shakeActions},
        {kPropertyEmptyTapActions, &m_emptyTapActions},
    };
    // An array is made only for a gesture whose property is present, so a null slot means that no
    // actions were stored.
    for (const auto& [code, slot] : gestures) {
        if (VLSString* ids = properties->stringFor(code))
            ids->getResourceArray(arrayOnDemand(*slot, this, true).get());
    }
    // Tests whether the arrays exist, not their counts. Arrays made later through the getters do
    // not change this flag.
    m_hasSwipeActions = m_swipeLeftActions || m_swipeRightActions;
    // Must follow the gravity properties above, since the world is created with the page's
    // gravity.
    if (m_pageFlags & kFlagPhysics)
        m_physics->getWorld();
    if (m_pageFlags & kFlagSceneGraphic) {
        VLSResourceArray* children = getChildren();
        // Removing the first child moves the others down by one: a stored clip child index of 3
        // becomes 2, and 0, the scene graphic itself, becomes kNoIndex. A first child that is not
        // a VLSGraphic is taken out too, leaving m_sceneGraphic null.
        if (children->count() > 0)
            m_sceneGraphic = dynamic_cast<VLSGraphic*>(children->removeResourceAtIndex(0));
        // The clip child index counts the children as stored, scene graphic included.
        if (m_clipChildIndex != kNoIndex)
            resolveClipGraphic(m_clipChildIndex == 0 ? kNoIndex : m_clipChildIndex - 1);
    }
    return true;
}

// With create false an empty slot stays empty and the getters return null; an existing array is
// returned whatever create says.
std::unique_ptr<VLSResourceArray>& VLSPage::arrayOnDemand(std::unique_ptr<VLSResourceArray>& slot,
                                                          VLSPage* page, bool create) {
    if (!slot && create)
        slot = std::make_unique<VLSResourceArray>(page, page, 0);
    return slot;
}

VLSResourceArray* VLSPage::getSwipeLeftActions(bool create) {
    return arrayOnDemand(m_swipeLeftActions, this, create).get();
}

VLSResourceArray* VLSPage::getSwipeRightActions(bool create) {
    return arrayOnDemand(m_swipeRightActions, this, create).get();
}

VLSResourceArray* VLSPage::getShakeActions(bool create) {
    return arrayOnDemand(m_shakeActions, this, create).get();
}

VLSResourceArray* VLSPage::getEmptyTabActions(bool create) {
    return arrayOnDemand(m_emptyTapActions, this, create).get();
}

b2World* VLSPage::getWorld() {
    return m_physics->getWorld();
}

bool VLSPage::hasWorld() const {
    return m_physics->hasWorld();
}

b2Body* VLSPage::getGroundBody() const {
    return m_physics->getGroundBody();
}

b2Joint* VLSPage::getMouseJoint() const {
    return m_physics->getMouseJoint();
}

void VLSPage::setMouseJoint(b2Joint* joint) {
    m_physics->setMouseJoint(joint);
}

VLSBox2ContactListener* VLSPage::getContactListener() const {
    return m_physics->getContactListener();
}

// Null before the layer exists, so callers check the result. The cast relies on createCCLayer
// making a VLSCCPageLayer.
VLSCCPageLayer* VLSPage::getPageLayer() const {
    return dynamic_cast<VLSCCPageLayer*>(getLayer());
}

VLSCCSymbolLayer* VLSPage::createCCLayer() {
    return VLSCCPageLayer::create(m_layerColor);
}

engine::Node* VLSPage::createNode() {
    if (!getLayer()) {
        createLayerOnce();
        VLSCCSymbolLayer* layer = getLayer();
        if (!layer)
            return nullptr;
        m_worldNode.reset(engine::Node::create());
        layer->addChild(m_worldNode);
        // The scene graphic uses the world node as its own node, so moving it moves all the
        // graphics in there.
        if ((m_pageFlags & kFlagSceneGraphic) && m_sceneGraphic) {
            // The scene graphic takes over a reference of its own.
            m_sceneGraphic->setNode(engine::retainRef(m_worldNode.get()).detach());
        }
    }
    VLSCCSymbolLayer* layer = getLayer();
    // Decision: the world boundary graphic itself is attached nowhere; its node is not built.
    VLSResource* boundary =
        m_worldBoundaryId == kNoIndex ? nullptr : getResource(m_worldBoundaryId);
    const std::vector<VLSGraphic*> children = loadedChildren();
    // For children A, B, boundary, C, the world node gets A at z 0 and B at z 1, and the layer
    // gets C at z 3: the boundary and null entries still use up an index. Without a boundary
    // everything goes into the world node.
    bool afterBoundary = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        VLSGraphic* child = children[i];
        if (!child)
            continue;
        if (boundary && child == boundary) {
            afterBoundary = true;
            continue;
        }
        if (afterBoundary) {
            if (auto* group = dynamic_cast<VLSGraphicGroup*>(child))
                group->setOnSymbolLayer(true);
        }
        engine::Node* node = child->getNode();
        if (node)
            (afterBoundary ? static_cast<engine::Node*>(layer) : m_worldNode.get())
                ->addChild(node, static_cast<int>(i));
    }
    tellLoadingPhaseListeners();
    return layer;
}

void VLSPage::addRuntimeChild(VLSGraphicGroup* group, int z) {
    if (!group)
        return;
    // Makes sure that the layer and the world node exist before one of them is chosen as parent.
    getNode();
    engine::Node* node = group->getNode();
    if (!node)
        return;
    // As stored: a group with the on-symbol-layer flag goes into the world node, any other
    // group onto the layer.
    engine::Node* parent =
        group->isOnSymbolLayer() ? m_worldNode.get() : static_cast<engine::Node*>(getLayer());
    if (parent)
        parent->addChild(node, z);
}

bool VLSPage::initNode() {
    // With no layer yet, getNode is all that happens here; the setup below needs an existing
    // layer.
    if (!getLayer()) {
        getNode();
        return true;
    }
    VLSSymbol::initNode();
    // An empty shake array does not switch the accelerometer on.
    const bool shakeActions = m_shakeActions && m_shakeActions->count() > 0;
    getLayer()->setAccelerometerEnabled((m_pageFlags & kFlagGravityFollowsAccelerometer) ||
                                        shakeActions);
    // The scene graphic was taken out of the children, so it needs its own call.
    if ((m_pageFlags & kFlagSceneGraphic) && m_sceneGraphic)
        m_sceneGraphic->initNode();
    if (m_worldNode)
        m_worldNode->setIgnoreAnchorPointForPosition(false);
    return true;
}

void VLSPage::_triggerPrologueActionGroups() {
    // Only a world that exists by now starts running. One created later stands still until the
    // next prologue or setPhysicsRunning(true).
    VLSSymbol::_triggerPrologueActionGroups();
    if (m_physics->hasWorld())
        m_physicsRunning = true;
}

// Physics steps arrive through updateTick, so a physics page needs the updater even without
// frequent calls.
bool VLSPage::shouldRunUpdater() {
    return VLSSymbol::shouldRunUpdater() || (m_pageFlags & kFlagPhysics) != 0;
}

void VLSPage::triggerPrologueActionGroups(float delay, bool waitForTransition) {
    if (!waitForTransition) {
        VLSSymbol::triggerPrologueActionGroups(delay);
        return;
    }
    // The layer has to exist before it can be told to wait.
    getNode();
    if (VLSCCPageLayer* layer = getPageLayer())
        layer->setPrologueWaitsForTransition(true);
    assignDelayedPrologueAction(delay);
}

void VLSPage::updateTick(float dt, engine::Action* tickingAction) {
    // The symbol's tick comes first, so changes it makes, including to m_physicsRunning, count in
    // this frame's physics step.
    VLSSymbol::updateTick(dt, tickingAction);
    if (m_physicsRunning)
        m_physics->step(dt);
}

VLSGraphic* VLSPage::getSceneGraphic() {
    return m_sceneGraphic;
}

void VLSPage::startTouchFollowing(VLSGraphic* graphic) {
    VLSSymbol::startTouchFollowing(graphic);
    // A physics layer is dragged through a mouse joint toward the current touch point.
    if (VLSPhysicsController::physicsLayerOf(graphic))
        m_physics->startDragging(graphic, convertPositionFromParentNode(m_currentTouch.getPoint()));
}

// Does nothing more than getNode when there is no page layer.
void VLSPage::runPageTurnBackAction(float duration, bool forward) {
    getNode();
    if (VLSCCPageLayer* layer = getPageLayer())
        layer->runPageTurnBackAction(duration, forward);
}

} // namespace vorlen
