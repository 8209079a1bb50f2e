#pragma once

// A scroll symbol whose content moves freely in x and/or y (directions bit 0 horizontal, bit 1
// vertical) within the offsets that keep the content frame over the clip graphic. Dragged past a
// bound the content follows only by the square root of the excess (a rubber band); let go, it
// flings on at the drag speed, slows down, and comes back inside its bounds.
//
// Properties (after those of VLSScrollSymbol): 601 content frame id (the same field as 502).

#include "engine/base/Geometry.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSScrollSymbol.h"

#include <cstdint>

namespace vorlen {

class VLSCodeDictionary;

class VLSPlainScrollSymbol : public VLSScrollSymbol {
public:
    static constexpr std::uint32_t kPropertyContentFrameId2 = 601;
    static constexpr std::int32_t kDirectionHorizontal = 1 << 0;
    static constexpr std::int32_t kDirectionVertical = 1 << 1;
    // An excess of the drag (points) beyond which the rubber band starts.
    static constexpr float kRubberBandThreshold = 0.1f;

    explicit VLSPlainScrollSymbol(VLSCodeDictionary* properties = nullptr);
    ~VLSPlainScrollSymbol() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // The scroll symbol's nodes, then the offsets: with F the content frame's rect and V the
    // clip graphic's, minimum = V's max corner - F's, maximum = V's origin - F's.
    engine::Node* createNode() override;
    // See the .cpp. True while the symbol holds the touch.
    bool dispatchTouch(const VLSTouch& touch, const engine::Vec2& point) override;

    const engine::Vec2& getMinimumOffset() const { return m_minimumOffset; }
    const engine::Vec2& getMaximumOffset() const { return m_maximumOffset; }

    // The rubber band of one axis: inside [minimum, maximum] the value itself, beyond a bound
    // the bound plus (or minus) the square root of the excess.
    static float rubberBand(float value, float minimum, float maximum);

private:
    engine::Vec2 m_minimumOffset;
    engine::Vec2 m_maximumOffset;
};

} // namespace vorlen
