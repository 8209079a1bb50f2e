#pragma once

// One touch sample: its phase, its point and the time it was taken. The point is in the engine's
// GL coordinates when the sample comes from the device; each receiver converts it into its own
// space (a copy with another point).

#include "engine/base/Geometry.h"

#include <cstdint>

namespace vorlen {

namespace engine {
class Touch;
}

class VLSTouch {
public:
    // Touch phases; symbols and graphics use the same numbers as touch event numbers.
    static constexpr std::uint32_t kBegan = 0;
    static constexpr std::uint32_t kEnded = 1;
    static constexpr std::uint32_t kMoved = 2;
    static constexpr std::uint32_t kCancelled = 3;

    VLSTouch() = default;
    VLSTouch(std::uint32_t phase, engine::Vec2 point, float time)
        : m_phase(phase), m_point(point), m_time(time) {}
    VLSTouch(const VLSTouch&) = default;
    VLSTouch& operator=(const VLSTouch&) = default;
    virtual ~VLSTouch() = default;

    std::uint32_t getPhase() const { return m_phase; }
    void setPhase(std::uint32_t phase) { m_phase = phase; }
    engine::Vec2 getPoint() const { return m_point; }
    void setPoint(engine::Vec2 point) { m_point = point; }
    // Seconds of processor time.
    float getTime() const { return m_time; }
    void setTime(float time) { m_time = time; }

private:
    std::uint32_t m_phase = kBegan;
    engine::Vec2 m_point;
    float m_time = 0.0f;
};

// The sample of an engine touch: its location in GL coordinates, the given phase, and the
// processor time in seconds. The time is read from the engine's clock (simulated time in headless
// runs) rather than the machine's processor clock, so that runs are reproducible.
VLSTouch convertTouch(const engine::Touch* touch, std::uint32_t phase);

} // namespace vorlen
