#pragma once

// Base of every visible thing of a project: a resource that owns at most one engine node and
// keeps the stored (initial) values of its transform apart from what the node shows while the
// page runs. initNode() applies the stored values to the node and resets the running state, so
// every showing of a page starts again from the stored values.
//
// Properties (after those of VLSResource): 201 parent id (index), 202/203/204 linker ids of the
// touch events began/moved/ended, 205 position (pixels), 206 size (pixels), 207 anchor point,
// 208 scale, 209 skew, 210 rotation, 211 opacity, 212 visible, 213 touch flags, 214 z-order,
// 215 touch enabled.
//
// Also home of the process-wide scissor stack used by every clipping node.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResource.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

namespace engine {
class Node;
}

class VLSAction;
class VLSCodeDictionary;
class VLSGraphicGroup;
class VLSResourceArray;
class VLSVariableBindingAction;

class VLSGraphic : public VLSResource {
public:
    static constexpr std::uint32_t kPropertyParentId = 201;
    static constexpr std::uint32_t kPropertyLinkersBegan = 202;
    static constexpr std::uint32_t kPropertyLinkersMoved = 203;
    static constexpr std::uint32_t kPropertyLinkersEnded = 204;
    static constexpr std::uint32_t kPropertyPosition = 205;
    static constexpr std::uint32_t kPropertySize = 206;
    static constexpr std::uint32_t kPropertyAnchorPoint = 207;
    static constexpr std::uint32_t kPropertyScale = 208;
    static constexpr std::uint32_t kPropertySkew = 209;
    static constexpr std::uint32_t kPropertyRotation = 210;
    static constexpr std::uint32_t kPropertyOpacity = 211;
    static constexpr std::uint32_t kPropertyVisible = 212;
    static constexpr std::uint32_t kPropertyTouchFlags = 213;
    static constexpr std::uint32_t kPropertyZOrder = 214;
    static constexpr std::uint32_t kPropertyTouchEnabled = 215;

    // Touch events (the phases of a touch sample).
    static constexpr unsigned kTouchEventBegan = 0;
    static constexpr unsigned kTouchEventEnded = 1;
    static constexpr unsigned kTouchEventMoved = 2;
    static constexpr unsigned kTouchEventCancelled = 3;
    static constexpr unsigned kTouchEventCount = 4;

    // Touch flag bits.
    static constexpr std::uint32_t kTouchFlagRetainsTouch = 1u << 0;
    static constexpr std::uint32_t kTouchFlagAcceptsMoveEnter = 1u << 1;
    static constexpr std::uint32_t kTouchFlagAcceptsOnlyVisible = 1u << 2;
    static constexpr std::uint32_t kDefaultTouchFlags =
        kTouchFlagRetainsTouch | kTouchFlagAcceptsOnlyVisible;

    // Node property kinds: keys of the bindings map, shared with the variable bindings.
    static constexpr unsigned kNodePropertyPositionX = 0;
    static constexpr unsigned kNodePropertyPositionY = 1;
    static constexpr unsigned kNodePropertyScaleX = 2;
    static constexpr unsigned kNodePropertyScaleY = 3;
    static constexpr unsigned kNodePropertyRotation = 4;
    static constexpr unsigned kNodePropertyOpacity = 5;
    static constexpr unsigned kNodePropertySkewX = 6;
    static constexpr unsigned kNodePropertySkewY = 7;
    static constexpr unsigned kNodePropertyZOrder = 8;

    explicit VLSGraphic(VLSCodeDictionary* properties = nullptr);
    VLSGraphic(const VLSGraphic&) = delete;
    VLSGraphic& operator=(const VLSGraphic&) = delete;
    // Releases the node; frees the linker arrays and the bindings map.
    ~VLSGraphic() override;

    VLS_DECLARE_CLASS_NAME()
    // Reads the codes listed above, each only when present. The parent id reads as an index;
    // position and size are converted from pixels to points; opacity sets the stored and the
    // running opacity. A value of another type than expected is ignored like a missing one.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // target (or, when null, a new VLSGraphic) gets the resource part first (its new id), then
    // parent id, z-order, position, size, anchor, scale, skew, rotation, opacity and touch
    // flags; the replica's stored visible is true and its touch enabled flag stays true.
    VLSResource* replicate(VLSResource* target) override;
    // Drops the cached parent.
    void prepareDestruct() override;

    // Applies the stored values to the node (created when missing) in the order position,
    // content size, anchor, scale x, scale y, skew x, skew y, rotation, visible, z-order
    // (truncated toward zero), then copies stored visible, opacity and touch enabled into the
    // running state. True.
    virtual bool initNode();
    // A plain graphic forwards both to its parent graphic (nothing without one).
    virtual void runAction(VLSAction* action);
    virtual void stopAction(VLSAction* action);
    // The node, created by createNode() when there is none yet.
    virtual engine::Node* getNode();
    // Stores a node without retaining it: the graphic takes over one reference the caller
    // holds (released when the graphic dies). A previous, different node is released.
    virtual void setNode(engine::Node* node);
    // The node actions move; getNode() here.
    virtual engine::Node* getMovableNode();
    // The graphic with the parent id in the container symbol, looked up on the first call and
    // cached; null without parent id or container.
    virtual VLSGraphic* getParent();
    // Accumulated opacity := parent's accumulated opacity (255 without a parent) x running
    // opacity / 255, integer arithmetic.
    virtual void updateAccOpacity();
    // Between the node's space and the space of the nearest ancestor node that is a
    // VLSCCSymbolLayer (the whole chain up to the root when there is none); identity without
    // a node.
    virtual engine::Affine getNodeToSymbolTransform();
    virtual engine::Affine getSymbolToNodeTransform();
    // Running visible and the node's visible flag := true / false.
    virtual void show();
    virtual void hide();
    // Creates a plain engine node once and retains it; returns the node.
    virtual engine::Node* createNode();
    // A touch on the native view with that UI code; nothing in the base.
    virtual void touchUI(unsigned uiCode, int event);
    // A property of the node changed: the binding of that kind, when there is one, updates its
    // variable from the graphic.
    virtual void didChangeNodeProperty(unsigned kind);
    // This graphic when it is a graphic group (symbols are), else null, without a dynamic_cast:
    // every action trigger asks it of its target.
    virtual VLSGraphicGroup* asGraphicGroup() { return nullptr; }

    // False when the accumulated opacity is 0, else the node's visible flag (false without a
    // node).
    bool isNodeVisible() const;
    // Through the node's parent-to-node and world-to-node transforms; the point unchanged
    // without a node.
    engine::Vec2 convertPositionFromParentNode(const engine::Vec2& point);
    engine::Vec2 convertPositionFromWorld(const engine::Vec2& point);
    // The stored lower-left corner in parent space: stored position minus the anchor offset
    // (anchor x size x scale) rotated by the stored rotation.
    engine::Vec2 getOriginPosition() const;
    // Stored position and size converted to pixels by the platform.
    engine::Vec2 getPositionInPixels() const;
    engine::Size getSizeInPixels() const;

    bool getRetainsTouch() const { return (m_touchFlags & kTouchFlagRetainsTouch) != 0; }
    void setRetainsTouch(bool on) { setTouchFlag(kTouchFlagRetainsTouch, on); }
    bool getAcceptsTouchMoveEnter() const {
        return (m_touchFlags & kTouchFlagAcceptsMoveEnter) != 0;
    }
    void setAcceptsTouchMoveEnter(bool on) { setTouchFlag(kTouchFlagAcceptsMoveEnter, on); }
    bool getAcceptsTouchOnlyVisible() const {
        return (m_touchFlags & kTouchFlagAcceptsOnlyVisible) != 0;
    }
    void setAcceptsTouchOnlyVisible(bool on) { setTouchFlag(kTouchFlagAcceptsOnlyVisible, on); }

    // The linker array of a touch event (0 began, 1 ended, 2 moved, 3 cancelled), or null:
    // for another event number, or while none was created.
    VLSResourceArray* getLinkersForEvent(unsigned event) const;
    // The same, creating the arrays on demand (container: the graphic's symbol; owner: the
    // graphic); null only for an event number outside 0 to 3.
    VLSResourceArray* getLinkersForEventWithCreation(unsigned event);

    // Records the binding of a node property kind (not retained; a later one replaces it).
    void addVariableBindingActionForType(VLSVariableBindingAction* binding, unsigned kind);
    VLSVariableBindingAction* getVariableBindingActionForType(unsigned kind) const;

    // The scissor stack of every clipping node: world-space rects, created on first use and
    // never freed. pushClipRect enables the scissor test and pushes the rect cut by the top one
    // (disjoint rects give a zero size); the scissor box becomes the pushed rect, each value
    // truncated to an integer. popClipRect removes the top and restores the box of the new top,
    // or disables the test when the stack is empty. Nesting is strict within one drawing pass.
    static std::vector<engine::Rect>& getClippingStack();
    static void pushClipRect(const engine::Rect& rect);
    static void popClipRect();
    // Toward zero, saturating at the int range, NaN as 0: z-orders and scissor boxes.
    static int truncateToInt(float value);

    // Stored values.
    std::uint32_t getParentId() const { return m_parentId; }
    void setParentId(std::uint32_t id) { m_parentId = id; }
    float getZOrder() const { return m_zOrder; }
    void setZOrder(float z) { m_zOrder = z; }
    const engine::Vec2& getPosition() const { return m_position; }
    void setPosition(const engine::Vec2& position) { m_position = position; }
    const engine::Size& getSize() const { return m_size; }
    void setSize(const engine::Size& size) { m_size = size; }
    const engine::Vec2& getAnchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(const engine::Vec2& anchor) { m_anchorPoint = anchor; }
    const engine::Vec2& getScale() const { return m_scale; }
    void setScale(const engine::Vec2& scale) { m_scale = scale; }
    const engine::Vec2& getSkew() const { return m_skew; }
    void setSkew(const engine::Vec2& skew) { m_skew = skew; }
    float getRotation() const { return m_rotation; }
    void setRotation(float rotation) { m_rotation = rotation; }
    std::uint32_t getOpacity() const { return m_opacity; }
    void setOpacity(std::uint32_t opacity) { m_opacity = opacity; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    std::uint32_t getTouchFlags() const { return m_touchFlags; }
    void setTouchFlags(std::uint32_t flags) { m_touchFlags = flags; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }

    // Running state.
    std::uint32_t getRunningOpacity() const { return m_runningOpacity; }
    void setRunningOpacity(std::uint32_t opacity) { m_runningOpacity = opacity; }
    std::uint32_t getAccOpacity() const { return m_accOpacity; }
    void setAccOpacity(std::uint32_t opacity) { m_accOpacity = opacity; }
    bool isRunningVisible() const { return m_runningVisible; }
    void setRunningVisible(bool visible) { m_runningVisible = visible; }
    bool isRunningTouchEnabled() const { return m_runningTouchEnabled; }
    void setRunningTouchEnabled(bool enabled) { m_runningTouchEnabled = enabled; }

    // Sets the cached parent directly (run-time children attached by their page or symbol).
    void setParent(VLSGraphic* parent) { m_parent = parent; }
    // The node when there is one, without creating it.
    engine::Node* getNodeIfAny() const { return m_node; }

protected:
    // Whether the parent is a group whose children share its node: a leaf graphic (sprite,
    // label, particles, symbol sprite) then draws into the parent's node.
    bool sharesParentNode();
    // Where a leaf graphic puts what it shows: the parent group's node when sharing, else a new
    // plain node (autoreleased).
    engine::Node* contentContainer(bool sharing);
    // The slot of a touch event in the linker vector (began 0, moved 1, ended 2, cancelled 3),
    // or -1.
    static int linkerSlotForEvent(unsigned event);
    // A new object of this graphic's class (through the class factory by class name) to
    // replicate into; a base graphic when the factory cannot make the class.
    VLSResource* newReplicaTarget() const;

    std::uint32_t m_parentId = kNoIndex;
    float m_zOrder = 0.0f;
    engine::Vec2 m_position;
    engine::Size m_size;
    engine::Vec2 m_anchorPoint{0.5f, 0.5f};
    engine::Vec2 m_scale{1.0f, 1.0f};
    engine::Vec2 m_skew;
    float m_rotation = 0.0f;
    std::uint32_t m_opacity = 255;
    bool m_visible = true;
    std::uint32_t m_touchFlags = kDefaultTouchFlags;
    std::uint32_t m_runningOpacity = 255;
    std::uint32_t m_accOpacity = 255;
    bool m_runningVisible = true;
    bool m_touchEnabled = true;
    bool m_runningTouchEnabled = true;
    std::unique_ptr<std::array<std::unique_ptr<VLSResourceArray>, kTouchEventCount>> m_linkers;
    engine::Ref<engine::Node> m_node;
    VLSGraphic* m_parent = nullptr;
    std::unique_ptr<std::map<unsigned, VLSVariableBindingAction*>> m_bindings;

private:
    void setTouchFlag(std::uint32_t bit, bool on) {
        m_touchFlags = on ? (m_touchFlags | bit) : (m_touchFlags & ~bit);
    }
};

} // namespace vorlen
