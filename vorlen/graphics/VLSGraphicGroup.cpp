/*
 * Makes a graphic the parent of others: it builds their nodes under its own, or leaves them
 * unattached when they share its node, and passes initialisation and accumulated opacity down to
 * them. childGraphics() supplies the child list for these walks and rebuilds it when the child
 * array changes. Actions coming up from plain children end here, where one slot per action kind
 * records what is running. createNode() also collects the particle sprites, which change how
 * show(), hide() and fading treat the node. Body shape and rect feed the hit and intersection
 * tests through an outline cached until either is set again.
 */
#include "vorlen/graphics/VLSGraphicGroup.h"

#include "engine/actions/FiniteTimeAction.h"
#include "engine/scene/Node.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCNode.h"
#include "vorlen/graphics/VLSParticleSprite.h"
#include "vorlen/graphics/VLSSprite.h"
#include "vorlen/player/VLSMathUtil.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSExpression.h"
#include "vorlen/scripts/VLSVariableBindingAction.h"
#include "vorlen/scripts/VLSVariableNode.h"

#include <cmath>
#include <numbers>

namespace vorlen {

namespace {

engine::Rect toRect(const VLSRect& r) {
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

// Points of the circle body's outline.
constexpr unsigned kCircleBodyPoints = 16;

// The divisor of native-view bounds; the platform keeps it at 1.
constexpr float kExternalBoundsScale = 1.0f;

} // namespace

// The base gets null so that it reads nothing itself; the call below reaches it again through
// VLSGraphic::initWithProperties(), with the properties.
VLSGraphicGroup::VLSGraphicGroup(VLSCodeDictionary* properties) : VLSGraphic(nullptr) {
    if (properties)
        VLSGraphicGroup::initWithProperties(properties);
}

VLSGraphicGroup::~VLSGraphicGroup() = default;

VLS_DEFINE_CLASS_NAME(VLSGraphicGroup)

bool VLSGraphicGroup::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSGraphic::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (VLSNumber* n = properties->numberFor(kPropertyUsesSpriteFrames))
        m_usesSpriteFrames = n->getBoolean();
    if (VLSNumber* n = properties->numberFor(kPropertyInitialFrameIndex))
        m_initialFrameIndex = n->getUnsignedInteger();
    if (VLSNumber* n = properties->numberFor(kPropertyChildrenShareNode))
        m_childrenShareNode = n->getBoolean();
    // The drag area is read only along with the restriction: without that number, an area in the
    // properties is ignored.
    if (VLSNumber* n = properties->numberFor(kPropertyDragRestricted)) {
        m_dragRestricted = n->getInteger();
        if (VLSString* s = properties->stringFor(kPropertyDragArea))
            m_dragArea = toRect(s->getRectValue());
    }
    if (VLSNumber* n = properties->numberFor(kPropertyBodyShape))
        m_bodyShape = n->getInteger();
    // The default body is the stored size, read by the graphic before.
    if (VLSString* s = properties->stringFor(kPropertyBodyRect))
        m_bodyRect = toRect(s->getRectValue());
    else
        m_bodyRect = {0.0f, 0.0f, m_size.width, m_size.height};
    if (VLSNumber* n = properties->numberFor(kPropertyVisibilityExpressionId))
        m_visibilityExpressionId = VLSNumber::indexWithNumber(n);
    if (VLSNumber* n = properties->numberFor(kPropertyGestures))
        m_gestures = n->getUnsignedInteger();
    // Asking for the array creates it, so a group without child ids keeps m_children null until
    // something else calls getChildren().
    if (VLSString* s = properties->stringFor(kPropertyChildIds))
        s->getResourceArray(getChildren());
    // The cached outline may come from an earlier shape or rect; the next getTransformedPolygon()
    // builds it anew.
    m_bodyPolygon.reset();
    return true;
}

VLSResource* VLSGraphicGroup::replicate(VLSResource* target) {
    VLSResource* copy = VLSGraphic::replicate(target ? target : newReplicaTarget());
    auto* group = dynamic_cast<VLSGraphicGroup*>(copy);
    if (!group)
        return copy;
    group->m_usesSpriteFrames = m_usesSpriteFrames;
    group->m_initialFrameIndex = m_initialFrameIndex;
    // The frame being shown is copied too, but initNode() sets it back to the initial frame when
    // sprite frames are in use.
    group->m_currentFrameIndex = m_currentFrameIndex;
    group->m_childrenShareNode = m_childrenShareNode;
    group->m_dragRestricted = m_dragRestricted;
    group->m_dragArea = m_dragArea;
    group->m_bodyShape = m_bodyShape;
    group->m_bodyRect = m_bodyRect;
    group->m_bodyPolygon.reset();
    group->m_visibilityExpressionId = m_visibilityExpressionId;
    // Children are replicated, not shared, each into a new object of its own choosing. The loop
    // walks a copy of the list, so a rebuild of the cached one during replication does not disturb
    // it.
    for (VLSGraphic* child : loadedChildren()) {
        auto* childCopy = dynamic_cast<VLSGraphic*>(child->replicate(nullptr));
        if (!childCopy)
            continue;
        // The child's copy still carries the old group's id as its parent id. It gets the new
        // group's index, which the base replicate() has to have settled before this loop.
        childCopy->setParentId(group->getIndex());
        group->getChildren()->pushBack(childCopy);
    }
    return copy;
}

bool VLSGraphicGroup::initNode() {
    if (engine::Node* node = getNode()) {
        float bound = 0.0f;
        // A binding that drives the graphic supplies the value, otherwise the stored one is used.
        // bound is read only after testBindingVariable() returned true, since a false result
        // leaves it unset or holding the value of an earlier kind.
        auto valueOf = [&](unsigned kind, float stored) {
            return testBindingVariable(bound, kind) ? bound : stored;
        };
        // x and y separately: a bound x keeps the stored y and the other way round.
        node->setPositionX(valueOf(kNodePropertyPositionX, m_position.x));
        node->setPositionY(valueOf(kNodePropertyPositionY, m_position.y));
        node->setContentSize(m_size);
        node->setAnchorPoint(m_anchorPoint);
        node->setScaleX(valueOf(kNodePropertyScaleX, m_scale.x));
        node->setScaleY(valueOf(kNodePropertyScaleY, m_scale.y));
        node->setSkewX(valueOf(kNodePropertySkewX, m_skew.x));
        node->setSkewY(valueOf(kNodePropertySkewY, m_skew.y));
        node->setRotation(valueOf(kNodePropertyRotation, m_rotation));
        node->setVisible(m_visible);
        node->setZOrder(truncateToInt(valueOf(kNodePropertyZOrder, m_zOrder)));
    }
    // Must come before the expression test below: that test ends in show() or hide(), whose
    // running visibility would otherwise be overwritten.
    m_runningVisible = m_visible;
    m_runningOpacity = m_opacity;
    m_runningTouchEnabled = m_touchEnabled;
    // The expression is asked only for a group stored as visible, so here it can hide such a group
    // but not reveal one stored as hidden.
    if (m_runningVisible && m_visibilityExpressionId != kNoIndex)
        testVisibilityExpression();
    if (m_usesSpriteFrames) {
        // The frame index goes back to its start before the sprite is told to update, so a page
        // shown again begins with the initial frame.
        m_currentFrameIndex = m_initialFrameIndex;
        updateChildSpriteFrames();
    }
    // Children follow once the group's own state is set, and child groups repeat the same steps
    // for theirs.
    for (VLSGraphic* child : loadedChildren())
        child->initNode();
    return true;
}

void VLSGraphicGroup::runAction(VLSAction* action) {
    if (!action)
        return;
    const unsigned kind = action->getActionType();
    // Only an action of the same kind is interrupted, so a move and a fade run side by side while
    // a second move replaces the first. A kind without a slot finds nothing to interrupt and is
    // not recorded either.
    if (VLSAction* running = getRunningActionForType(kind))
        running->interrupt();
    // Without a node the action does not run: only the previous one of its kind was stopped.
    if (!m_node)
        return;
    if (engine::FiniteTimeAction* engineAction = action->getCCAction())
        m_node->runAction(engineAction);
    // Recorded after the interruption, so whatever that does to the slot, the new action is the
    // one left in it.
    setRunningAction(action, kind);
}

void VLSGraphicGroup::stopAction(VLSAction* action) {
    if (!action)
        return;
    // Only an engine action that was built can be running; none is built just to stop it.
    if (m_node) {
        if (engine::FiniteTimeAction* engineAction = action->getCachedCCAction())
            m_node->stopAction(engineAction);
    }
    const int slot = runningActionSlotForKind(action->getActionType());
    // The slot is cleared only while it still holds this action. Stopping one that has since been
    // replaced leaves the newer action of that kind recorded.
    if (slot >= 0 && m_runningActions[static_cast<unsigned>(slot)] == action)
        m_runningActions[static_cast<unsigned>(slot)] = nullptr;
}

void VLSGraphicGroup::updateAccOpacity() {
    updateAccOpacity(true);
}

void VLSGraphicGroup::show() {
    // The base call comes first: it may create the node, and createNode() is what fills the
    // particle list walked below.
    VLSGraphic::show();
    for (VLSParticleSprite* particles : m_particleSprites)
        particles->startParticleSystem();
}

void VLSGraphicGroup::hide() {
    // Without particle sprites the node can vanish at once.
    if (m_particleSprites.empty()) {
        VLSGraphic::hide();
        return;
    }
    // The systems stop emitting; the node stays visible so that emitted particles fade out.
    for (VLSParticleSprite* particles : m_particleSprites)
        particles->stopParticleSystem();
    m_runningVisible = false;
}

engine::Node* VLSGraphicGroup::createNode() {
    if (!m_node)
        m_node.reset(VLSCCNode::create(this));
    // The list is rebuilt from the children on each call, so a second walk does not enter a
    // particle sprite twice.
    m_particleSprites.clear();
    for (VLSGraphic* child : loadedChildren()) {
        // Calling createNode() on the child lets child groups build their own subtrees in the same
        // walk. When the children share this group's node, what they return is not attached.
        engine::Node* childNode = child->createNode();
        // A node already placed (a second walk over the tree) keeps its place.
        if (!m_childrenShareNode && m_node && childNode && !childNode->getParent())
            m_node->addChild(childNode);
        if (auto* particles = dynamic_cast<VLSParticleSprite*>(child))
            m_particleSprites.push_back(particles);
    }
    return m_node;
}

void VLSGraphicGroup::updateAccOpacity(bool notify) {
    // The group's own value has to be ready first, because the children multiply by it in the loop
    // below.
    VLSGraphic::updateAccOpacity();
    // With particle sprites the node stays visible so that their particles can fade out.
    if (m_runningVisible && m_particleSprites.empty() && m_node) {
        // Full transparency hides the node and any value from 1 up shows it again. A group hidden
        // by hide() is kept out by the check above, so a fade cannot bring it back.
        const bool visible = m_accOpacity != 0;
        if (m_node->isVisible() != visible)
            m_node->setVisible(visible);
    }
    // Fades step this on every frame: no list is built here.
    const std::vector<VLSGraphic*>& children = childGraphics();
    // The list is the cached member itself, not a copy. Going by index and reading the size each
    // time stays valid if an update leads to a rebuild of it, where an iterator would not.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->updateAccOpacity();
    // The flag covers this group's notification alone: child groups are updated through the
    // overload without arguments, which notifies.
    if (notify)
        didChangeNodeProperty(kNodePropertyOpacity);
}

void VLSGraphicGroup::updateChildSpriteFrames() {
    if (!m_usesSpriteFrames)
        return;
    std::vector<VLSGraphic*> children = loadedChildren();
    if (children.empty())
        return;
    // Only the first child is considered, and only when it is a sprite.
    if (auto* sprite = dynamic_cast<VLSSprite*>(children.front()))
        sprite->updateSpriteFrame();
}

engine::Rect VLSGraphicGroup::getBodyBoundingBox() {
    engine::Node* node = getNode();
    return node ? node->getNodeToParentTransform().applyToRect(m_bodyRect) : m_bodyRect;
}

engine::Rect VLSGraphicGroup::getBodyBoundingBoxWorld() {
    engine::Node* node = getNode();
    // Without a node the body rect is returned untransformed, as for the parent-space box above.
    return node ? node->getNodeToWorldTransform().applyToRect(m_bodyRect) : m_bodyRect;
}

VLSResource* VLSGraphicGroup::getVisibilityExprNode() {
    if (m_visibilityExpressionId == kNoIndex)
        return nullptr;
    return containerResource(m_visibilityExpressionId);
}

void VLSGraphicGroup::testVisibilityExpression() {
    if (m_visibilityExpressionId == kNoIndex)
        return;
    // Evaluated with the container symbol's instance pushed on the script stack; an expression
    // that cannot be evaluated leaves the visibility as it is.
    bool visible = false;
    // The result counts only when the evaluation succeeded, hence the early return before visible
    // is looked at.
    if (!VLSExpression::evaluateTruth(getVisibilityExprNode(), getParentSymbol(), visible))
        return;
    if (visible)
        show();
    else
        hide();
}

engine::Rect VLSGraphicGroup::getExternalBounds() {
    // The container symbol places the view: its origin and stored scale. A graphic outside any
    // symbol is taken as placed at the origin with scale 1.
    engine::Vec2 p;
    engine::Vec2 k{1.0f, 1.0f};
    // Index 0 of the container is taken as the symbol itself. The test below keeps a symbol found
    // this way from being placed relative to itself.
    if (auto* symbol = dynamic_cast<VLSGraphic*>(containerResource(0))) {
        if (symbol != this) {
            p = symbol->getOriginPosition();
            k = symbol->getScale();
        }
    }
    const engine::Vec2 q = getOriginPosition();
    // a and b are opposite corners in the symbol's surroundings. With a symbol origin of (10, 20)
    // and scale 2, an own origin of (5, 5), size 30 x 10 and scale 1, a is (20, 30) and b is (80,
    // 50), which gives 60 x 20 at (20, 30).
    const engine::Vec2 a{(p.x + q.x * k.x) / kExternalBoundsScale,
                         (p.y + q.y * k.y) / kExternalBoundsScale};
    const engine::Vec2 b{(p.x + (q.x + m_scale.x * m_size.width) * k.x) / kExternalBoundsScale,
                         (p.y + (q.y + m_scale.y * m_size.height) * k.y) / kExternalBoundsScale};
    // A negative scale puts b left of or below a, so the smaller coordinate becomes the origin and
    // the difference loses its sign.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

void VLSGraphicGroup::getTransformedPolygon(std::vector<engine::Vec2>& points) {
    // The outline is cached in the node's own space and transformed on each call, so moving or
    // turning the node does not make it stale; only a new shape or rect does. Points are appended,
    // so the caller passes an empty vector to get this outline alone.
    if (!m_bodyPolygon) {
        m_bodyPolygon = std::make_unique<std::vector<engine::Vec2>>();
        const engine::Rect& r = m_bodyRect;
        if (m_bodyShape == kBodyShapeRect) {
            *m_bodyPolygon = {{r.getMinX(), r.getMinY()},
                              {r.getMinX(), r.getMaxY()},
                              {r.getMaxX(), r.getMaxY()},
                              {r.getMaxX(), r.getMinY()}};
        } else {
            // The circle of the body's width, centred w/2 above the bottom edge as well.
            const double radius = r.size.width / 2.0;
            const double cx = r.origin.x + radius;
            const double cy = r.origin.y + radius;
            // Sixteen steps of pi / 8 make the full turn, so the divisor 8 has to stay half of
            // kCircleBodyPoints. Counting down gives the same winding as the rectangle above. For
            // a body 20 wide at the origin, n = 4 gives (10, 20) and n = 0, the last point, gives
            // (20, 10).
            for (int n = static_cast<int>(kCircleBodyPoints) - 1; n >= 0; --n) {
                const double angle = n * std::numbers::pi / 8.0;
                m_bodyPolygon->push_back({static_cast<float>(cx + radius * std::cos(angle)),
                                          static_cast<float>(cy + radius * std::sin(angle))});
            }
        }
    }
    engine::Node* node = getNode();
    const engine::Affine toParent =
        node ? node->getNodeToParentTransform() : engine::Affine::identity();
    for (const engine::Vec2& p : *m_bodyPolygon)
        points.push_back(toParent.apply(p));
}

VLSResourceArray* VLSGraphicGroup::getChildren() {
    if (!m_children) {
        // Run-time (project-wide) graphics resolve their children in the manager's table;
        // the others in their symbol's, found by the array on first use.
        VLSResourceContainer* container = isGlobal() ? getResourceManager() : nullptr;
        m_children = std::make_unique<VLSResourceArray>(container, this, 0);
    }
    return m_children.get();
}

// Each kind of action listed here has a fixed place in m_runningActions; -1 marks a kind that is
// not tracked, and callers test for it before indexing.
int VLSGraphicGroup::runningActionSlotForKind(unsigned kind) {
    switch (kind) {
    case VLSAction::kActionTypeMove:
        return 0;
    case VLSAction::kActionTypeRotation:
        return 1;
    case VLSAction::kActionTypeScale:
        return 2;
    case VLSAction::kActionTypeSkew:
        return 3;
    case VLSAction::kActionTypeFade:
        return 4;
    case VLSAction::kActionTypeAnimate:
        return 5;
    default:
        return -1;
    }
}

VLSAction* VLSGraphicGroup::getRunningActionForType(unsigned kind) const {
    const int slot = runningActionSlotForKind(kind);
    return slot < 0 ? nullptr : m_runningActions[static_cast<unsigned>(slot)];
}

void VLSGraphicGroup::setRunningAction(VLSAction* action, unsigned kind) {
    // A kind of 0 means that the action itself is asked for it. A null action with a tracked kind
    // empties that slot.
    if (kind == 0 && action)
        kind = action->getActionType();
    const int slot = runningActionSlotForKind(kind);
    if (slot >= 0)
        m_runningActions[static_cast<unsigned>(slot)] = action;
}

VLSSpriteSheetHolder* VLSGraphicGroup::getFirstSpriteSheetHolder() {
    if (!m_usesSpriteFrames)
        return nullptr;
    for (VLSGraphic* child : loadedChildren()) {
        // A child that is no sprite, or a sprite without a holder, is passed over and the search
        // goes on.
        auto* sprite = dynamic_cast<VLSSprite*>(child);
        if (VLSSpriteSheetHolder* holder = sprite ? sprite->getSpriteSheetHolder() : nullptr)
            return holder;
    }
    return nullptr;
}

// The point is expected in the space of the body rect, as no transform is applied here. A shape
// other than the rectangle counts as a circle, tested with squared distances to avoid a square
// root: in a 20 x 20 body at the origin, (17, 17) gives 49 + 49 = 98, within 100, while (18, 17)
// gives 113 and is outside.
bool VLSGraphicGroup::containsPointInBody(const engine::Vec2& point) const {
    const engine::Rect& r = m_bodyRect;
    if (m_bodyShape == kBodyShapeRect)
        return r.containsPoint(point);
    const float radius = r.size.width / 2.0f;
    const float dx = point.x - (r.origin.x + radius);
    const float dy = point.y - (r.origin.y + r.size.height / 2.0f);
    return dx * dx + dy * dy <= radius * radius;
}

bool VLSGraphicGroup::intersects(VLSGraphicGroup* other) {
    if (!other)
        return false;
    // Each outline comes out in the space of its node's parent, so the result is meaningful only
    // for groups whose nodes lie in the same parent space.
    std::vector<engine::Vec2> mine;
    std::vector<engine::Vec2> theirs;
    getTransformedPolygon(mine);
    other->getTransformedPolygon(theirs);
    return VLSMathUtil::isPolygonsIntersecting(mine, theirs);
}

bool VLSGraphicGroup::testBindingVariable(float& value, unsigned kind) {
    VLSVariableBindingAction* binding = getVariableBindingActionForType(kind);
    // On each path that returns false, value is left untouched, which lets the caller fall back to
    // the stored value.
    if (!binding || !binding->getVariableDrivesGraphic() || !binding->getVariableNode())
        return false;
    double v = 0;
    if (!VLSExpression::evaluateNumber(binding->getVariableNode(), getParentSymbol(), v))
        return false;
    // Decision: the binding's scale and offset apply here as when the variable changes later,
    // so a page shows the same place for a value whether it was set before or after it began.
    value = binding->graphicValueForVariable(v);
    return true;
}

void VLSGraphicGroup::setBodyShape(std::int32_t shape) {
    m_bodyShape = shape;
    // Shape and rect both go into the cached outline, so either setter drops it; writing the
    // members directly would leave the old outline in use.
    m_bodyPolygon.reset();
}

void VLSGraphicGroup::setBodyRect(const engine::Rect& rect) {
    m_bodyRect = rect;
    m_bodyPolygon.reset();
}

std::vector<VLSGraphic*> VLSGraphicGroup::loadedChildren() {
    // Returns a copy on purpose of safe iteration: the cached list may be rebuilt while a caller
    // calls into the children.
    return childGraphics();
}

const std::vector<VLSGraphic*>& VLSGraphicGroup::childGraphics() {
    if (!m_children) {
        m_childGraphics.clear();
        return m_childGraphics;
    }
    // Loading comes before the revision check, so the comparison sees the array as it is after
    // loading.
    m_children->preloadAll();
    // Items not found yet are asked for again on every call, as the array itself does.
    if (m_childGraphicsRevision == m_children->getRevision() && m_children->isFullyResolved())
        return m_childGraphics;
    m_childGraphics.clear();
    m_childGraphics.reserve(m_children->count());
    for (unsigned i = 0; i < m_children->count(); ++i) {
        // Entries that are missing or not graphics are left out, so a position in this list need
        // not match the index in the array.
        if (auto* child = dynamic_cast<VLSGraphic*>(m_children->getResourceAtIndex(i)))
            m_childGraphics.push_back(child);
    }
    // Read after the loop, so the remembered revision is the array's state once its items have
    // been fetched.
    m_childGraphicsRevision = m_children->getRevision();
    return m_childGraphics;
}

VLSResource* VLSGraphicGroup::containerResource(std::uint32_t id) const {
    // A group outside any container gets null, the same answer as for an id that is not found, so
    // callers check once.
    VLSResourceContainer* container = getParentContainer();
    return container ? container->getResource(id) : nullptr;
}

} // namespace vorlen
