/*
 * Describes the outgoing scene as strips: one getter gives a strip's place at rest, the other its
 * movement so far, and the two added give where it is now.
 */
#include "engine/transitions/SplitTransition.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

SplitTransition* SplitTransition::create(float duration, Scene* inScene, Cut cut) {
    return makeAutoreleased<SplitTransition>([&](SplitTransition& t) {
        t.m_cut = cut;
        return t.initWithDuration(duration, inScene);
    });
}

// The index counts from 0 to kStrips - 1 and isn't checked. Columns in a window 300 wide put strip
// 1 at x = 100 with width 100.
Rect SplitTransition::getStripRect(int strip) const {
    const Size w = getWindowSize();
    const float n = static_cast<float>(kStrips);
    if (m_cut == Cut::Columns)
        return {w.width * strip / n, 0.0f, w.width / n, w.height};
    return {0.0f, w.height * strip / n, w.width, w.height / n};
}

Vec2 SplitTransition::getStripOffset(int strip) const {
    const Size w = getWindowSize();
    const float p = getProgress();
    // Neighbours move opposite ways, and each covers a whole window by p = 1, which takes it fully
    // out of view.
    const float sign = strip % 2 == 0 ? -1.0f : 1.0f;
    if (m_cut == Cut::Columns)
        return {0.0f, sign * w.height * p};
    return {sign * w.width * p, 0.0f};
}

} // namespace vorlen::engine
