#pragma once

// The graphic the editor places on a page or in a symbol: children (usually one sprite, label or
// particle graphic), a touch body, an optional drag area, an optional visibility expression, one
// running action per action kind and the touch linkers. Symbols and pages are groups too.
//
// Properties (after those of VLSGraphic): 301 child ids (read last), 302 uses sprite frames,
// 303 initial frame index, 304 children share node, 305 drag restricted (306 drag area is read
// only when 305 is present), 307 body shape, 308 body rect (default (0, 0, size)), 311
// visibility expression id (index), 312 gestures.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

class VLSAction;
class VLSCodeDictionary;
class VLSParticleSprite;
class VLSResource;
class VLSResourceArray;
class VLSSpriteSheetHolder;

class VLSGraphicGroup : public VLSGraphic {
public:
    static constexpr std::uint32_t kPropertyChildIds = 301;
    static constexpr std::uint32_t kPropertyUsesSpriteFrames = 302;
    static constexpr std::uint32_t kPropertyInitialFrameIndex = 303;
    static constexpr std::uint32_t kPropertyChildrenShareNode = 304;
    static constexpr std::uint32_t kPropertyDragRestricted = 305;
    static constexpr std::uint32_t kPropertyDragArea = 306;
    static constexpr std::uint32_t kPropertyBodyShape = 307;
    static constexpr std::uint32_t kPropertyBodyRect = 308;
    static constexpr std::uint32_t kPropertyVisibilityExpressionId = 311;
    static constexpr std::uint32_t kPropertyGestures = 312;

    // Body shapes: 0 rectangle, any other value a circle.
    static constexpr std::int32_t kBodyShapeRect = 0;
    static constexpr std::int32_t kBodyShapeCircle = 1;

    // Gesture bits.
    static constexpr std::uint32_t kGesturePinchScale = 1u << 0;
    static constexpr std::uint32_t kGestureTwoFingerDrag = 1u << 1;
    static constexpr std::uint32_t kGestureRotation = 1u << 2;

    // Running-action slots, one per action kind that has one: move, rotation, scale, skew,
    // fade, animate.
    static constexpr unsigned kRunningActionSlotCount = 6;

    explicit VLSGraphicGroup(VLSCodeDictionary* properties = nullptr);
    // Frees the children array, the particle list and the body polygon.
    ~VLSGraphicGroup() override;

    VLS_DECLARE_CLASS_NAME()
    VLSGraphicGroup* asGraphicGroup() override { return this; }
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The graphic part, then uses sprite frames, initial and current frame index, children share
    // node, drag restricted, drag area, body shape, body rect and visibility expression id
    // (gestures stay 0); every child is replicated without target, gets the replica's id as its
    // parent id and is appended to the replica's children.
    VLSResource* replicate(VLSResource* target) override;

    // Stored values with bindings: position x/y, scale x/y, skew x/y, rotation and z-order come
    // from a bound variable when testBindingVariable answers true. Then the running state, the
    // visibility expression, the sprite frame and every child's initNode.
    bool initNode() override;
    // Interrupts the running action of the new action's kind; then, when there is a node, runs
    // the action's engine action on it and records the action in its kind's slot.
    void runAction(VLSAction* action) override;
    // Stops the engine action on the node and clears the slot when it held this action.
    void stopAction(VLSAction* action) override;
    // updateAccOpacity(true).
    void updateAccOpacity() override;
    // The base show, then every particle sprite's system starts.
    void show() override;
    // With particle sprites: their systems stop, running visible := false, the node stays
    // visible so emitted particles fade out. Without: the base hide.
    void hide() override;
    // A VLSCCNode owned by this group (once, retained), then every child's node, added to this
    // node unless children share the node; particle sprites are listed.
    engine::Node* createNode() override;

    // The accumulated opacity as the base computes it; while running visible and without
    // particle sprites, 0 hides the node and non-zero shows it again; every child recomputes
    // its own; with notify, didChangeNodeProperty(opacity).
    virtual void updateAccOpacity(bool notify);
    // With sprite frames: the first child (a sprite) shows the current frame.
    virtual void updateChildSpriteFrames();
    // The body rect through the node-to-parent / node-to-world transform (bounding box).
    virtual engine::Rect getBodyBoundingBox();
    virtual engine::Rect getBodyBoundingBoxWorld();
    // The container symbol's resource with the visibility expression id; null without one.
    virtual VLSResource* getVisibilityExprNode();
    // Evaluates the visibility expression and shows or hides the group; nothing without an
    // expression (or while expression nodes cannot be evaluated).
    virtual void testVisibilityExpression();
    // The rect that places a native view over the graphic, in the container symbol's parent
    // space divided by the platform's second scale factor; rotation and skew are ignored.
    virtual engine::Rect getExternalBounds();
    // Appends the body outline (cached in node space) mapped through the node's current
    // node-to-parent transform.
    virtual void getTransformedPolygon(std::vector<engine::Vec2>& points);

    // The children, created on first use (container: the manager for run-time resources, else
    // the symbol; owner: this group).
    VLSResourceArray* getChildren();
    // The last action run per kind, or null (a kind without a slot answers null).
    VLSAction* getRunningActionForType(unsigned kind) const;
    // Records the action in the slot of kind; kind 0 means the action's own kind. Nothing for
    // a kind without a slot.
    void setRunningAction(VLSAction* action, unsigned kind);
    // The slot of an action kind, or -1: move 2 -> 0, rotation 4 -> 1, scale 3 -> 2, skew 10
    // -> 3, fade 5 -> 4, animate 6 -> 5.
    static int runningActionSlotForKind(unsigned kind);

    // With sprite frames: the sprite-sheet holder of the first child that has one; else null.
    VLSSpriteSheetHolder* getFirstSpriteSheetHolder();
    // Point in node space inside the touch body (rect with edges, or the circle of radius w/2).
    bool containsPointInBody(const engine::Vec2& point) const;
    // The two transformed body polygons overlap.
    bool intersects(VLSGraphicGroup* other);
    bool getUsingGestures() const { return m_gestures != 0; }
    // True when a binding of that kind exists, has a variable and lets the variable drive the
    // graphic; value then receives the variable's value. No binding can exist yet: false.
    bool testBindingVariable(float& value, unsigned kind);

    bool getUsesSpriteFrames() const { return m_usesSpriteFrames; }
    void setUsesSpriteFrames(bool on) { m_usesSpriteFrames = on; }
    std::uint32_t getInitialFrameIndex() const { return m_initialFrameIndex; }
    void setInitialFrameIndex(std::uint32_t index) { m_initialFrameIndex = index; }
    std::uint32_t getCurrentFrameIndex() const { return m_currentFrameIndex; }
    void setCurrentFrameIndex(std::uint32_t index) { m_currentFrameIndex = index; }
    bool getChildrenShareNode() const { return m_childrenShareNode; }
    void setChildrenShareNode(bool on) { m_childrenShareNode = on; }
    std::uint32_t getGestures() const { return m_gestures; }
    void setGestures(std::uint32_t gestures) { m_gestures = gestures; }
    std::int32_t getDragRestricted() const { return m_dragRestricted; }
    void setDragRestricted(std::int32_t restricted) { m_dragRestricted = restricted; }
    const engine::Rect& getDragArea() const { return m_dragArea; }
    void setDragArea(const engine::Rect& area) { m_dragArea = area; }
    std::int32_t getBodyShape() const { return m_bodyShape; }
    // Drops the cached body polygon.
    void setBodyShape(std::int32_t shape);
    const engine::Rect& getBodyRect() const { return m_bodyRect; }
    // Drops the cached body polygon.
    void setBodyRect(const engine::Rect& rect);
    std::uint32_t getVisibilityExpressionId() const { return m_visibilityExpressionId; }
    void setVisibilityExpressionId(std::uint32_t id) { m_visibilityExpressionId = id; }
    bool isOnSymbolLayer() const { return m_onSymbolLayer; }
    void setOnSymbolLayer(bool on) { m_onSymbolLayer = on; }
    // The particle-sprite children listed by createNode.
    const std::vector<VLSParticleSprite*>& getParticleSprites() const { return m_particleSprites; }

protected:
    // Every child graphic in order, the children array loaded first.
    std::vector<VLSGraphic*> loadedChildren();
    // The same list, kept between calls and rebuilt only when the children array changed (or
    // still has items to resolve), for walks on every frame. Walk it by index: a child may
    // change the array, which rebuilds the list.
    const std::vector<VLSGraphic*>& childGraphics();
    // The container symbol's resource with that id (null without a container).
    VLSResource* containerResource(std::uint32_t id) const;

    bool m_usesSpriteFrames = false;
    std::uint32_t m_initialFrameIndex = 0;
    std::uint32_t m_currentFrameIndex = 0;
    bool m_childrenShareNode = false;
    std::uint32_t m_gestures = 0;
    std::int32_t m_dragRestricted = 0;
    engine::Rect m_dragArea;
    std::int32_t m_bodyShape = kBodyShapeRect;
    engine::Rect m_bodyRect;
    std::uint32_t m_visibilityExpressionId = kNoIndex;
    bool m_onSymbolLayer = false;
    std::array<VLSAction*, kRunningActionSlotCount> m_runningActions{};
    std::vector<VLSParticleSprite*> m_particleSprites;
    std::unique_ptr<VLSResourceArray> m_children;
    std::vector<VLSGraphic*> m_childGraphics;
    std::uint64_t m_childGraphicsRevision = 0;
    std::unique_ptr<std::vector<engine::Vec2>> m_bodyPolygon;
};

} // namespace vorlen
