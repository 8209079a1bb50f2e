#pragma once

// A list whose items layer follows the finger along one axis and, let go, slides on at the speed
// of the drag, slowing down and coming back inside its range. A short tap on an item triggers the
// item's ended linkers. The scroll bar shows while the list moves and fades out after.
//
// Properties (after those of VLSListSymbol): 601 (read, unused; default 5).

#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSListSymbol.h"

#include <cstdint>

namespace vorlen {

class VLSCodeDictionary;

class VLSPlainList : public VLSListSymbol {
public:
    static constexpr std::uint32_t kPropertyUnused601 = 601;
    static constexpr float kDefaultUnused601 = 5.0f;

    // A touch ending sooner than this (seconds) after it began is a tap on the selected item; a
    // finger moving further than this (points) from where it began selects nothing.
    static constexpr float kTapDuration = 0.5f;
    static constexpr float kTapSlop = 3.0f;
    // Sliding: deceleration (points per second squared) inside the range, the pull back per
    // point outside it, the length of the sliding ticker and of the way back (seconds), the fade
    // of the scroll bar.
    static constexpr float kSlideDeceleration = 1200.0f;
    static constexpr float kSlideOutsidePull = 1900.0f;
    static constexpr float kSlidingDuration = 20.0f;
    static constexpr float kSlideBackDuration = 0.3f;
    static constexpr float kSlideBackEaseRate = 3.0f;
    static constexpr float kBarFadeDelayIdle = 0.3f;
    static constexpr float kBarFadeDelayBack = 0.6f;
    static constexpr float kBarFadeDuration = 0.15f;
    // Samples closer than this (seconds) blend into the slide speed; further ones replace it.
    static constexpr float kSpeedBlendWindow = 0.05f;

    explicit VLSPlainList(VLSCodeDictionary* properties = nullptr);
    ~VLSPlainList() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The symbol's, then the list idle and the scroll bar placed.
    bool initNode() override;
    // See the .cpp. True when the point lies inside the items layer's clip rect.
    bool dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) override;

    // Puts the item where the scroll location says, within the range. An index past the end is
    // ignored (one log line).
    void gotoItem(std::uint32_t index) override;
    // One frame of sliding (state sliding); the scroll bar only while sliding back.
    void updateScroll(float dt) override;
    // A ticking action of the sliding length on the items layer's node, the slider handling it.
    virtual void runSliding();
    // Places the scroll bar for the items layer's position.
    virtual void updateScroller();
    // Every action of the items layer's node stops.
    void stopSliding();
    // Back to the maximum (excess > 0) or the minimum (excess < 0) with an eased move.
    void slideBack(float excess);
    // Vertical lists scroll in y; a symbol with a non-zero orientation swaps the axis.
    bool isYScroll() const;
    // How far the items layer lies beyond its range: positive past the maximum, negative below
    // the minimum, else 0.
    float getExitBoundsLength();

private:
    engine::Node* itemsNode();
    float axisOf(const engine::Vec2& p) const { return isYScroll() ? p.y : p.x; }
    void moveItemsBy(float delta);
    // The first item, in child order, whose (0, 0, size) rect holds the point (list space).
    VLSGraphic* itemAt(const engine::Vec2& point);
    // The list state idle again once the way back is done.
    void didFinishSlideBack();

    float m_unused601 = kDefaultUnused601;
    engine::Vec2 m_touchOffsetInItems;
};

} // namespace vorlen
