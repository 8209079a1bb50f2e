#pragma once

// A node of the scene graph.
//
// Transform. With a = anchor point x content size (the anchor in points), a point `local` of the
// node maps into its parent as
//
//     parent = position + R(rotation x, rotation y) * K(skew x, skew y) * S(scale x, scale y) *
//     (local - a)
//
// plus a when the node ignores its anchor point for positioning (then `position` is where the
// node's lower-left corner sits before scaling, skewing and rotating; layers and scenes do so).
//   S scales: (x, y) -> (sx * x, sy * y).
//   K skews, angles in degrees: (x, y) -> (x + tan(skew x) * y, y + tan(skew y) * x).
//   R turns clockwise on screen (y up), angles in degrees: the image of the x axis is turned by
//     rotation x and the image of the y axis by rotation y, i.e.
//     (x, y) -> (x * cos(rx) + y * sin(ry), -x * sin(rx) + y * cos(ry)).
//     With equal angles this is a plain clockwise rotation.
// Node-to-world is node-to-parent, then the parent's node-to-parent, up to the root.
//
// Setters are virtual and are the only path by which engine actions change a node. Children are
// seen sorted by (z-order, order of arrival); a z-order change moves the child among its siblings
// and keeps its order of arrival. The change only marks the parent's list unsorted; the list is
// sorted once when it is next read (children, visit, notices, removal), so setting the z-order of
// each of n children costs one sort, not n linear moves. Opacity and colour are stored per node
// and never cascade to children.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <vector>

namespace vorlen::engine {

class Action;
class ActionManager;
class Renderer;
struct ActionRunnerEntry;

class Node : public Object {
public:
    // An autoreleased plain node.
    static Node* create();
    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() override;
    virtual bool init();

    // --- Properties -----------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    virtual void setPositionX(float x);
    virtual void setPositionY(float y);
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    // Anchor point in unit fractions of the content size.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    // Anchor point x content size.
    Vec2 getAnchorPointInPoints() const;

    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Sets both factors through setScaleX and setScaleY, so overrides of those see the change.
    virtual void setScale(float s);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Scale x (the uniform factor when both are equal).
    float getScale() const { return m_scaleX; }

    // Degrees, positive clockwise. setRotation sets rotation x and rotation y.
    virtual void setRotation(float degrees);
    virtual void setRotationX(float degrees);
    virtual void setRotationY(float degrees);
    // Rotation x.
    float getRotation() const { return m_rotationX; }
    float getRotationX() const { return m_rotationX; }
    float getRotationY() const { return m_rotationY; }

    // Degrees.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }

    // Invisible nodes and their children are not drawn.
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // Sorting key among siblings; setting it while the node has a parent marks the parent's
    // children for sorting at their next read. Setting the value the node already has changes
    // nothing.
    virtual void setZOrder(int z);
    int getZOrder() const { return m_zOrder; }

    // Opacity 0..255 and tint colour of this node only (no cascading).
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }

    // --- Tree -----------------------------------------------------------------------------
    // Adds a child with the default z-order 0 or with a given z-order. A null child, a child that
    // already has a parent, the node itself or one of its ancestors is refused (logged, false).
    // A child added to a running node enters (and, when the node has finished its enter
    // transition, also gets the enter-transition-finished notice).
    bool addChild(Node* child);
    virtual bool addChild(Node* child, int z);
    Node* getParent() const { return m_parent; }
    // Children in drawing order (ascending z-order, equal z-orders in order of arrival); sorts
    // the list first when a z-order changed since the last read.
    const std::vector<Ref<Node>>& getChildren() const {
        if (m_childrenUnsorted)
            sortChildren();
        return m_children;
    }
    std::size_t getChildrenCount() const { return m_children.size(); }

    // Removes a child. A running child exits first; with cleanup its actions and timers (and
    // those of its descendants) are stopped; the parent's reference is released last. Without
    // cleanup, running actions and timers survive, so the node can move to another parent.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    // --- Actions and timers -----------------------------------------------------------------
    // Runs the action on this node through the director's action runner; returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    std::size_t getNumberOfRunningActions() const;
    // Stops actions and scheduler timers of this node and of every descendant.
    virtual void cleanup();

    // --- Transforms ---------------------------------------------------------------------------
    const Affine& getNodeToParentTransform() const;
    Affine getParentToNodeTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    // Node-to-parent transforms composed up to `ancestor` (exclusive): the result maps this
    // node's space into the ancestor's space. A null or unrelated ancestor gives node-to-world.
    Affine getNodeToAncestorTransform(const Node* ancestor) const;

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same with node points relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- Stage notices ------------------------------------------------------------------------
    // The node comes on stage: marks itself running, then tells its children.
    virtual void onEnter();
    // The transition that brought the node's scene on stage has finished (also sent, right after
    // onEnter, when there was no transition): marks itself, then tells its children.
    virtual void onEnterTransitionDidFinish();
    // The node leaves the stage: tells its children, then marks itself not running.
    virtual void onExit();
    bool isRunning() const { return m_running; }
    bool hasFinishedEnterTransition() const { return m_enterTransitionFinished; }

    // --- Drawing hooks ----------------------------------------------------------------------
    // Visits the subtree: nothing when invisible; otherwise children with negative z-order,
    // then draw() of this node, then the other children, each with its world transform.
    virtual void visit(Renderer* renderer, const Affine& parentToWorld);
    // Draws this node only; the plain node draws nothing.
    virtual void draw(Renderer* renderer, const Affine& nodeToWorld);

protected:
    // Marks the cached node-to-parent transform stale; every setter that moves the node calls it.
    void setTransformDirty() { m_transformDirty = true; }

    Vec2 m_position;
    Size m_contentSize;
    Vec2 m_anchorPoint;
    bool m_ignoreAnchorPointForPosition = false;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    bool m_visible = true;
    int m_zOrder = 0;
    std::uint8_t m_opacity = 255;
    Color3B m_color;

private:
    friend class ActionManager;
    void insertChild(Ref<Node> child);
    void detachChild(Node* child, bool cleanup);
    // Sorts the children by (z-order, order of arrival), a total order, so the result is the
    // one inserting each child in turn gives.
    void sortChildren() const;
    static bool drawsBefore(const Node* a, const Node* b);

    Node* m_parent = nullptr;
    // Sorted lazily (see getChildren), hence mutable.
    mutable std::vector<Ref<Node>> m_children;
    mutable bool m_childrenUnsorted = false;
    std::uint64_t m_orderOfArrival = 0;
    bool m_running = false;
    bool m_enterTransitionFinished = false;
    mutable bool m_transformDirty = true;
    mutable Affine m_transform;
    // The runner holding this node's actions (set by the runner), told when the node dies, and
    // its bookkeeping of the node, so that the runner finds it without a look-up.
    ActionManager* m_actionManager = nullptr;
    ActionRunnerEntry* m_actionEntry = nullptr;
};

} // namespace vorlen::engine
