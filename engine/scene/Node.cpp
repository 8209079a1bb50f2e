/*
 * Implements the scene tree: child ownership and order, transforms, stage notices and drawing. A
 * parent holds references to its children, while a child points back with a plain pointer that is
 * cleared on removal. Geometry setters only mark the cached matrix stale, and it is rebuilt at the
 * next read. Children are kept by z-order and then by arrival, and a z change postpones the
 * sorting until the list is read. Notices run over retained copies of the child list and recheck
 * parents, because a handler may change the tree while it is being walked.
 */
#include "engine/scene/Node.h"

#include "engine/base/Autoreleased.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlen::engine {

namespace {

// Order of arrival of children, process-wide so that it only ever grows.
std::uint64_t g_nextArrival = 1;

double radians(float degrees) {
    return static_cast<double>(degrees) * std::numbers::pi / 180.0;
}

// Runs fn on a retained copy of the children, skipping those that left meanwhile.
template <typename Fn>
void forEachChildSnapshot(Node* parent, const std::vector<Ref<Node>>& children, Fn fn) {
    if (children.empty())
        return;
    // The copied references keep a child alive even if a callback removes it. Children added
    // during the walk are not in the copy, so fn does not run for them here.
    const std::vector<Ref<Node>> copy(children);
    for (Node* child : copy) {
        if (child->getParent() == parent)
            fn(child);
    }
}

} // namespace

Node* Node::create() {
    return makeAutoreleased<Node>([&](Node& node) { return node.init(); });
}

Node::Node() = default;

Node::~Node() {
    // The manager is told first, while this node's children are still in place.
    if (m_actionManager)
        m_actionManager->targetDestroyed(this);
    // Children are released in drawing order, as they always were.
    getChildren();
    std::vector<Ref<Node>> children;
    // Swapping empties the member list first, so nothing reached from a child's destructor finds a
    // half-released list.
    children.swap(m_children);
    for (Ref<Node>& child : children) {
        // A child that someone else still retains outlives this node, so its back pointer is
        // cleared before the reference is dropped.
        child->m_parent = nullptr;
        child = nullptr;
    }
}

bool Node::init() {
    return true;
}

// --- Properties -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    m_position = position;
    setTransformDirty();
}

void Node::setPositionX(float x) {
    m_position.x = x;
    setTransformDirty();
}

void Node::setPositionY(float y) {
    m_position.y = y;
    setTransformDirty();
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    setTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    setTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    setTransformDirty();
}

void Node::setScaleX(float sx) {
    m_scaleX = sx;
    setTransformDirty();
}

void Node::setScaleY(float sy) {
    m_scaleY = sy;
    setTransformDirty();
}

void Node::setScale(float s) {
    setScaleX(s);
    setScaleY(s);
}

void Node::setRotation(float degrees) {
    // Equal angles on both axes give a plain rotation; different ones, set through the X and Y
    // setters, also shear the node.
    m_rotationX = degrees;
    m_rotationY = degrees;
    setTransformDirty();
}

void Node::setRotationX(float degrees) {
    m_rotationX = degrees;
    setTransformDirty();
}

void Node::setRotationY(float degrees) {
    m_rotationY = degrees;
    setTransformDirty();
}

void Node::setSkewX(float degrees) {
    m_skewX = degrees;
    setTransformDirty();
}

void Node::setSkewY(float degrees) {
    m_skewY = degrees;
    setTransformDirty();
}

void Node::setVisible(bool visible) {
    m_visible = visible;
}

void Node::setZOrder(int z) {
    if (z == m_zOrder)
        return;
    m_zOrder = z;
    // The node is not moved here; the flag makes the next read of the parent's children sort them.
    if (m_parent)
        m_parent->m_childrenUnsorted = true;
}

void Node::setOpacity(std::uint8_t opacity) {
    m_opacity = opacity;
}

void Node::setColor(const Color3B& color) {
    m_color = color;
}

// --- Tree -------------------------------------------------------------------------------------

bool Node::addChild(Node* child) {
    return addChild(child, 0);
}

bool Node::addChild(Node* child, int z) {
    if (!child) {
        log("Node::addChild: no child given");
        return false;
    }
    if (child->m_parent) {
        log("Node::addChild: the child already has a parent");
        return false;
    }
    // Walking from this node up to the root finds the child if it is this node or one of its
    // ancestors. Linking it would make a cycle, and the upward loops would not end.
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child) {
            log("Node::addChild: a node cannot be added below itself");
            return false;
        }
    }
    child->m_parent = this;
    child->m_zOrder = z;
    // A fresh number for every add puts a child that is removed and added again behind siblings of
    // the same z, as if it were new.
    child->m_orderOfArrival = g_nextArrival++;
    insertChild(Ref<Node>(child));
    // A child joining a parent on stage missed the parent's notices, so it gets them now. The
    // second one is sent only if onEnter left the child here and running.
    if (m_running) {
        child->onEnter();
        if (m_enterTransitionFinished && child->m_parent == this && child->m_running)
            child->onEnterTransitionDidFinish();
    }
    return true;
}

void Node::insertChild(Ref<Node> child) {
    // An unsorted list takes the child at the end; the next read sorts it into place.
    if (m_childrenUnsorted) {
        m_children.push_back(std::move(child));
        return;
    }
    // The new child has the highest arrival number, so it lands after siblings of equal z: with z
    // values 0, 0, 1, a new child of z 0 goes in at index 2.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), child.get(), drawsBefore);
    m_children.insert(pos, std::move(child));
}

void Node::sortChildren() const {
    m_childrenUnsorted = false;
    // Arrival numbers differ between siblings, so no two compare equal and the unstable std::sort
    // still gives one fixed order, the same as insertChild's.
    std::sort(m_children.begin(), m_children.end(),
              [](const Ref<Node>& a, const Ref<Node>& b) { return drawsBefore(a, b); });
}

bool Node::drawsBefore(const Node* a, const Node* b) {
    return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder
                                      : a->m_orderOfArrival < b->m_orderOfArrival;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this)
        return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Erasing the list entry may drop the last other reference, and the child is still written to
    // after that.
    const Ref<Node> keep(child);
    if (child->m_running)
        child->onExit();
    // The exit notice may already have moved or removed the child.
    if (child->m_parent == this) {
        // Cleanup follows the exit notice, so actions or timers started by that notice are stopped
        // too. Without cleanup they stay with the child, which suits moving it to another parent.
        if (cleanup)
            child->cleanup();
        // Cleanup can run other code as well, so the parent is checked again before unlinking.
        if (child->m_parent == this) {
            auto it = std::find(m_children.begin(), m_children.end(), child);
            if (it != m_children.end())
                m_children.erase(it); // the parent's reference
            child->m_parent = nullptr;
        }
    }
}

void Node::removeAllChildren(bool cleanup) {
    forEachChildSnapshot(this, getChildren(), [&](Node* child) { detachChild(child, cleanup); });
}

void Node::removeFromParent(bool cleanup) {
    // The parent's reference may be the last one, so the node can be destroyed by the time this
    // returns.
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

// --- Actions and timers -------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    Director::shared().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAction(Action* action) {
    if (action && m_actionManager)
        m_actionManager->removeActionFromTarget(action, this);
}

void Node::stopAllActions() {
    if (m_actionManager)
        m_actionManager->removeAllActionsFromTarget(this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return m_actionManager ? m_actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::cleanup() {
    // Stopping actions or cleaning up children may release this node's last other reference while
    // its members are still needed.
    const Ref<Node> keep(this);
    stopAllActions();
    Director::shared().getScheduler().unscheduleAllForTarget(this);
    forEachChildSnapshot(this, getChildren(), [](Node* child) { child->cleanup(); });
}

// --- Transforms ---------------------------------------------------------------------------------

const Affine& Node::getNodeToParentTransform() const {
    if (!m_transformDirty)
        return m_transform;
    const double sx = m_scaleX;
    const double sy = m_scaleY;
    const double tanX = std::tan(radians(m_skewX));
    const double tanY = std::tan(radians(m_skewY));
    const double rx = radians(m_rotationX);
    const double ry = radians(m_rotationY);
    const double cx = std::cos(rx), sxr = std::sin(rx);
    const double cy = std::cos(ry), syr = std::sin(ry);
    // K * S = [[sx, tanX * sy], [tanY * sx, sy]]; R = [[cos rx, sin ry], [-sin rx, cos ry]].
    const double m00 = cx * sx + syr * (tanY * sx);
    const double m01 = cx * (tanX * sy) + syr * sy;
    const double m10 = -sxr * sx + cy * (tanY * sx);
    const double m11 = -sxr * (tanX * sy) + cy * sy;
    const double ax = static_cast<double>(m_anchorPoint.x) * m_contentSize.width;
    const double ay = static_cast<double>(m_anchorPoint.y) * m_contentSize.height;
    // The translation puts the anchor point exactly on the position. Size 100 x 50, anchor (0.5,
    // 0.5) and position (200, 100) without scaling give tx = 150 and ty = 75.
    double tx = m_position.x - (m00 * ax + m01 * ay);
    double ty = m_position.y - (m10 * ax + m11 * ay);
    // Adding the unscaled anchor offset back makes the position mean the lower-left corner of the
    // untransformed node, with the anchor still the pivot. In the example tx becomes 200; at scale
    // 2 it is 200 - 100 + 50 = 150, and the centre stays at x = 250 in both cases.
    if (m_ignoreAnchorPointForPosition) {
        tx += ax;
        ty += ay;
    }
    m_transform = {float(m00), float(m10), float(m01), float(m11), float(tx), float(ty)};
    m_transformDirty = false;
    return m_transform;
}

Affine Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverted();
}

Affine Node::getNodeToWorldTransform() const {
    return getNodeToAncestorTransform(nullptr);
}

Affine Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Affine Node::getNodeToAncestorTransform(const Node* ancestor) const {
    Affine t = getNodeToParentTransform();
    // Transforms are joined from the node outwards, and the ancestor's own is left out. Null, or a
    // node that is not above this one, takes the walk to the root.
    for (const Node* p = m_parent; p && p != ancestor; p = p->m_parent)
        t = Affine::concat(t, p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The result is measured from the anchor point: in a 100 x 50 node with anchor (0.5, 0.5),
    // node point (60, 30) becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- Stage notices ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are told, so a child added by one of their handlers gets its onEnter
    // from addChild, as the snapshot does not contain it.
    m_running = true;
    forEachChildSnapshot(this, getChildren(), [](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    m_enterTransitionFinished = true;
    forEachChildSnapshot(this, getChildren(),
                         [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    // Children leave first, the reverse of onEnter, so this node still counts as running during
    // their exit handlers.
    forEachChildSnapshot(this, getChildren(), [](Node* child) { child->onExit(); });
    m_running = false;
    m_enterTransitionFinished = false;
}

// --- Drawing ------------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const Affine& parentToWorld) {
    // Returning here hides the whole subtree, not just this node.
    if (!m_visible)
        return;
    const Affine world = Affine::concat(getNodeToParentTransform(), parentToWorld);
    getChildren(); // sorted
    // Indexes, not iterators: drawing code is not expected to change the tree, but must not
    // crash when it does.
    std::size_t i = 0;
    // Children with negative z lie behind the node's own drawing: for z values -1, 0 and 2 the
    // order is -1, the node itself, 0, 2.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) {
        const Ref<Node> child = m_children[i];
        child->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < m_children.size(); ++i) {
        // The local reference keeps the child alive through its visit even if drawing removes it
        // from the list.
        const Ref<Node> child = m_children[i];
        child->visit(renderer, world);
    }
}

void Node::draw(Renderer*, const Affine&) {}

} // namespace vorlen::engine
