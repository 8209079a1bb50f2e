#include "vorlen/graphics/VLSTouch.h"

#include "engine/input/Touch.h"
#include "engine/system/Clock.h"

namespace vorlen {

VLSTouch convertTouch(const engine::Touch* touch, std::uint32_t phase) {
    const engine::Vec2 point = touch != nullptr ? touch->getLocation() : engine::Vec2{};
    // Clock ticks divided by a million, as the processor clock counts them.
    const auto ticks = engine::Clock::shared().processorClock();
    const float time = static_cast<float>(static_cast<double>(ticks) /
                                          static_cast<double>(engine::Clock::kClocksPerSecond));
    return VLSTouch(phase, point, time);
}

} // namespace vorlen
