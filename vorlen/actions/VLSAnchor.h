#pragma once

// One point of a bezier path: its position, the handle on the way in (back) and the one on the
// way out (front), and the share of the action's duration that the segment starting here takes.
// Not a resource: it is read from a dictionary of its own numbering, 101 position, 102 back
// handle, 103 front handle (point strings), 104 share (float, default 1).

#include "engine/base/Geometry.h"

#include <cstdint>

namespace vorlen {

class VLSCodeDictionary;

class VLSAnchor {
public:
    static constexpr std::uint32_t kPropertyPosition = 101;
    static constexpr std::uint32_t kPropertyBackHandle = 102;
    static constexpr std::uint32_t kPropertyFrontHandle = 103;
    static constexpr std::uint32_t kPropertyShare = 104;
    static constexpr float kDefaultShare = 1.0f;

    VLSAnchor() = default;
    VLSAnchor(const engine::Vec2& position, const engine::Vec2& backHandle,
              const engine::Vec2& frontHandle, float share = kDefaultShare)
        : m_position(position), m_backHandle(backHandle), m_frontHandle(frontHandle),
          m_share(share) {}

    // Each code only when present with the expected type. False without a dictionary.
    bool initWithProperties(VLSCodeDictionary* properties);

    // The points multiplied by the factor.
    engine::Vec2 getPosition(float scale) const { return m_position * scale; }
    engine::Vec2 getBackHandle(float scale) const { return m_backHandle * scale; }
    engine::Vec2 getFrontHandle(float scale) const { return m_frontHandle * scale; }
    float getShare() const { return m_share; }

private:
    engine::Vec2 m_position;
    engine::Vec2 m_backHandle;
    engine::Vec2 m_frontHandle;
    float m_share = kDefaultShare;
};

} // namespace vorlen
