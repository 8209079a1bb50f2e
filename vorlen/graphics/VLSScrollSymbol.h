#pragma once

// Base of the symbols whose content moves under the finger. The content (every child but the
// clip graphic) lives in a movable node inside the symbol layer; the clip graphic stays fixed
// and frames what is seen. Scrolls run as engine actions on the movable node; the scroll state
// tells whether the content is idle, dragged or scrolling on its own.
//
// Properties (after those of VLSSymbol): 501 back speed, 502 content frame id (index),
// 503 directions, 504 max drag speed, 505 deceleration.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSSymbol.h"

#include <cstdint>

namespace vorlen {

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
} // namespace engine

class VLSCCNode;
class VLSCodeDictionary;

class VLSScrollSymbol : public VLSSymbol {
public:
    static constexpr std::uint32_t kPropertyBackSpeed = 501;
    static constexpr std::uint32_t kPropertyContentFrameId = 502;
    static constexpr std::uint32_t kPropertyDirections = 503;
    static constexpr std::uint32_t kPropertyMaxDragSpeed = 504;
    static constexpr std::uint32_t kPropertyDeceleration = 505;

    static constexpr float kVLSScrollSymbol_defaultMaxScrollSpeed = 2000.0f;
    static constexpr float kVLSScrollSymbol_defaultDeceleration = 4000.0f;

    // Scroll states.
    static constexpr std::int32_t kStateIdle = 0;
    static constexpr std::int32_t kStateDragging = 2;
    static constexpr std::int32_t kStateScrolling = 3;

    explicit VLSScrollSymbol(VLSCodeDictionary* properties = nullptr);
    // Stops the running scroll.
    ~VLSScrollSymbol() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;

    // The layer; the clip graphic's node on it first, then the movable node holding every other
    // child with z-order = child index; then the loading-phase listeners are told. Once.
    engine::Node* createNode() override;
    // The symbol's, then the content back at its place and the state idle.
    bool initNode() override;
    // The movable node.
    engine::Node* getMovableNode() override;

    // A sequence of the action and a call of didFinishScroll, autoreleased.
    virtual engine::FiniteTimeAction* appendEndCallFunc(engine::FiniteTimeAction* action);
    // State scrolling; the action runs on the movable node and is kept.
    virtual void runScrollAction(engine::Action* action);
    // State idle; the kept action is dropped.
    virtual void didFinishScroll();
    // Stops the kept action on the movable node.
    virtual void stopScrolling();

    // The page controller's drag speed through the movable node's world-to-node transform,
    // each component clamped to plus or minus the max drag speed.
    engine::Vec2 calculateDragSpeed() const;
    // The same, not clamped.
    engine::Vec2 calculateRawDragSpeed() const;
    // The resource with the content frame id; null without one.
    VLSGraphic* getFrameLayer();

    float getBackSpeed() const { return m_backSpeed; }
    std::uint32_t getContentFrameId() const { return m_contentFrameId; }
    std::int32_t getDirections() const { return m_directions; }
    float getMaxDragSpeed() const { return m_maxDragSpeed; }
    float getDeceleration() const { return m_deceleration; }
    std::int32_t getScrollState() const { return m_scrollState; }
    engine::Action* getScrollAction() const { return m_scrollAction; }

protected:
    // A graphic's rect in its parent's space: origin position and stored scale x size.
    static engine::Rect storedRectOf(const VLSGraphic* graphic);
    // Whether a touch beginning at point (symbol space) lies on the symbol: inside the clip
    // graphic's body, or inside the symbol's own area when it has no clip graphic.
    bool beginsOnSymbol(const engine::Vec2& point);

    float m_backSpeed = 0.0f;
    std::uint32_t m_contentFrameId = kNoIndex;
    engine::Ref<engine::Action> m_scrollAction;
    std::int32_t m_directions = 0;
    float m_maxDragSpeed = kVLSScrollSymbol_defaultMaxScrollSpeed;
    float m_deceleration = kVLSScrollSymbol_defaultDeceleration;
    engine::Ref<VLSCCNode> m_movableNode;
    std::int32_t m_scrollState = kStateIdle;
    engine::Vec2 m_dragStartPosition;
    // Where the drag began, in the symbol's own space.
    engine::Vec2 m_dragBeganPoint;
};

} // namespace vorlen
