#pragma once

// A scroll symbol that pages through equally sized groups laid side by side (directions 1:
// horizontally, any other value: vertically); the content frame's width (height) is the page
// length. A quick swipe goes to the neighbouring group, a slow drag to the closest one. The
// current group index is told to a binding of node property kind 100 when a scroll that a drag
// started has finished; a change of that variable scrolls to the group it names.
//
// Properties (after those of VLSScrollSymbol): 601 group count.

#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSScrollSymbol.h"

#include <cstdint>

namespace vorlen {

class VLSCodeDictionary;

class VLSGroupListSymbol : public VLSScrollSymbol {
public:
    static constexpr std::uint32_t kPropertyGroupCount = 601;
    static constexpr std::int32_t kDefaultGroupCount = 2;
    static constexpr std::int32_t kDirectionHorizontal = 1;
    // The node property kind of the group index.
    static constexpr unsigned kNodePropertyGroupIndex = 100;
    // A drag ending faster than this (points per second) goes to the neighbouring group; the
    // speed of that scroll is at most the fast limit; other drags go to the closest group at the
    // slow speed. Scrolls slower than the minimum speed jump.
    static constexpr float kSwipeSpeed = 400.0f;
    static constexpr float kFastScrollSpeedMax = 2000.0f;
    static constexpr float kSlowScrollSpeed = 400.0f;
    static constexpr float kMinimumScrollSpeed = 0.0001f;
    static constexpr float kEaseRate = 3.0f;

    explicit VLSGroupListSymbol(VLSCodeDictionary* properties = nullptr);
    ~VLSGroupListSymbol() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The scroll symbol's nodes, then the page length from the content frame.
    engine::Node* createNode() override;
    // The scroll symbol's, then the group index back to 0.
    bool initNode() override;
    // See the .cpp. True while the symbol holds the touch.
    bool dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) override;
    // The base's, then the group index is told to its binding when a drag asked for it.
    void didFinishScroll() override;

    // Scrolls the content to group index (clamped to the groups) at that speed (points per
    // second, eased out); below the minimum speed the content jumps there.
    virtual void scrollAtIndex(std::int32_t index, float speed);
    // The group nearest to where the content is now.
    std::int32_t getClosestGroupIndex();

    std::int32_t getGroupCount() const { return m_groupCount; }
    std::int32_t getCurrentGroupIndex() const { return m_currentGroupIndex; }
    float getPageLength() const { return m_pageLength; }
    // The speed of the last scroll that scrollAtIndex started (0 for a jump).
    float getLastScrollSpeed() const { return m_lastScrollSpeed; }

private:
    bool isHorizontal() const { return m_directions == kDirectionHorizontal; }
    float axisOf(const engine::Vec2& p) const { return isHorizontal() ? p.x : p.y; }

    std::int32_t m_groupCount = kDefaultGroupCount;
    std::int32_t m_currentGroupIndex = 0;
    float m_pageLength = 0.0f;
    bool m_notifyIndex = false;
    float m_lastScrollSpeed = 0.0f;
};

} // namespace vorlen
