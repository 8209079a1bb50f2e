#pragma once

// Base of the symbols that show a list of items: the child at position 1 is the items layer (a
// clip layer) whose children are the items; it moves along the scroll axis between a minimum and
// a maximum position computed from the content length. A scroll bar (an image of the project)
// shows where the items are. The touched item is the symbol's touch-began graphic.
//
// Properties (after those of VLSSymbol): 501 tint on touch, 502 scroller offset, 503 scroller
// colour (stored, not applied), 504 is vertical, 505 content length, 506 scroller image id
// (index), 507 scroll location (0 start, 1 centre, 2 end), 508 scroll offset, 509 (read, unused),
// 510 max slide speed.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSListSlider.h"
#include "vorlen/graphics/VLSSymbol.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vorlen {

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
} // namespace engine

class VLSClipLayer;
class VLSCodeDictionary;

class VLSListSymbol : public VLSSymbol {
public:
    static constexpr std::uint32_t kPropertyTintOnTouch = 501;
    static constexpr std::uint32_t kPropertyScrollerOffset = 502;
    static constexpr std::uint32_t kPropertyScrollerColor = 503;
    static constexpr std::uint32_t kPropertyIsVertical = 504;
    static constexpr std::uint32_t kPropertyContentLength = 505;
    static constexpr std::uint32_t kPropertyScrollerImageId = 506;
    static constexpr std::uint32_t kPropertyScrollLocation = 507;
    static constexpr std::uint32_t kPropertyScrollOffset = 508;
    static constexpr std::uint32_t kPropertyUnused509 = 509;
    static constexpr std::uint32_t kPropertyMaxSlideSpeed = 510;

    static constexpr bool kVLSListSymbol_defaultTintOnTouch = true;
    static constexpr float kVLSListSymbol_defaultScrollerOffset = 0.0f;
    static constexpr engine::Color4B kVLSListSymbol_defaultScrollerColor{0, 0, 0, 255};
    static constexpr bool kVLSListSymbol_defaultIsVertical = false;
    static constexpr std::int32_t kVLSListSymbol_defaultScrollLocation = 1;
    static constexpr float kDefaultMaxSlideSpeed = 1000.0f;

    // The position of the items layer among the list's children.
    static constexpr std::uint32_t kItemsLayerPosition = 1;

    // List states.
    static constexpr std::int32_t kStateIdle = 0;
    static constexpr std::int32_t kStateTouched = 1;
    static constexpr std::int32_t kStateDragging = 2;
    static constexpr std::int32_t kStateSliding = 3;
    static constexpr std::int32_t kStateSlidingBack = 5;

    // Scroll bar opacity while shown, and the colours of an item as it is touched and after.
    static constexpr std::uint8_t kScrollBarOpacity = 128;
    static constexpr engine::Color3B kTouchedTint{100, 100, 100};

    explicit VLSListSymbol(VLSCodeDictionary* properties = nullptr);
    ~VLSListSymbol() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Once: the items layer gets a node that draws only its visible items, the symbol's nodes,
    // the scroll bar, then the range of the items layer and its stored position (see the .cpp).
    engine::Node* createNode() override;

    // Puts item index (a child of the items layer) where the scroll location says.
    virtual void gotoItem(std::uint32_t index) = 0;
    // One step of the sliding (frame time dt); nothing here.
    virtual void updateScroll(float dt);

    // The touched item; with tint on touch the previous item gets its colours back and the new
    // one is tinted. Nothing when unchanged.
    void setSelectedItem(VLSGraphic* item);
    VLSGraphic* getSelectedItem() const { return m_touchBeganGraphic; }
    // Shows the scroll bar at half opacity when it is fainter.
    void showScrollBar();
    // A wait of delay seconds, then a fade to opacity 0 over duration; autoreleased.
    static engine::FiniteTimeAction* fadeOutAction(float delay, float duration);

    // The child at position 1 when it is a clip layer; null otherwise.
    VLSClipLayer* getItemsLayer();
    // The items layer's stored origin position and size (scaled).
    engine::Rect getItemsLayerBounds();
    // The items layer's clip rect in the list's space, as createNode set it.
    const engine::Rect& getItemsClipRect() const { return m_itemsClipRect; }
    // The items (children of the items layer), in order.
    std::vector<VLSGraphic*> getItems();
    std::size_t getItemCount();

    bool getTintOnTouch() const { return m_tintOnTouch; }
    float getScrollerOffset() const { return m_scrollerOffset; }
    const engine::Color4B& getScrollerColor() const { return m_scrollerColor; }
    bool getIsVertical() const { return m_isVertical; }
    float getContentLength() const { return m_contentLength; }
    float getMinimumPosition() const { return m_minimumPosition; }
    float getMaximumPosition() const { return m_maximumPosition; }
    bool getContentFits() const { return m_contentFits; }
    std::int32_t getScrollLocation() const { return m_scrollLocation; }
    float getScrollOffset() const { return m_scrollOffset; }
    float getMaxSlideSpeed() const { return m_maxSlideSpeed; }
    float getSlideSpeed() const { return m_slideSpeed; }
    std::int32_t getListState() const { return m_listState; }
    engine::Sprite* getScrollBar() const { return m_scrollBar; }

protected:
    bool m_tintOnTouch = kVLSListSymbol_defaultTintOnTouch;
    float m_scrollerOffset = kVLSListSymbol_defaultScrollerOffset;
    engine::Color4B m_scrollerColor = kVLSListSymbol_defaultScrollerColor;
    bool m_isVertical = kVLSListSymbol_defaultIsVertical;
    float m_contentLength = 0.0f;
    float m_minimumPosition = 0.0f;
    float m_maximumPosition = 0.0f;
    std::uint32_t m_scrollerImageId = kNoIndex;
    bool m_contentFits = false;
    std::int32_t m_scrollLocation = kVLSListSymbol_defaultScrollLocation;
    float m_scrollOffset = 0.0f;
    std::int32_t m_unused509 = 0;
    float m_maxSlideSpeed = kDefaultMaxSlideSpeed;
    float m_slideSpeed = 0.0f;
    std::int32_t m_listState = kStateIdle;
    engine::Ref<engine::Sprite> m_scrollBar;
    VLSListSlider m_slider{this};
    engine::Rect m_itemsClipRect;
    bool m_nodesMade = false;
    // The nodes of the touched item with the colours they had before the tint.
    std::vector<std::pair<engine::Ref<engine::Node>, engine::Color3B>> m_untintedColours;
};

} // namespace vorlen
