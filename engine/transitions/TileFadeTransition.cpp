/*
 * Gives each tile an alpha by comparing its key with a front that advances with progress. The
 * sweep decides both the grid's width and how a tile's centre becomes a key.
 */
#include "engine/transitions/TileFadeTransition.h"

#include "engine/base/Autoreleased.h"

#include <algorithm>

namespace vorlen::engine {

TileFadeTransition* TileFadeTransition::create(float duration, Scene* inScene, Sweep sweep) {
    return makeAutoreleased<TileFadeTransition>([&](TileFadeTransition& t) {
        t.m_sweep = sweep;
        return t.initWithDuration(duration, inScene);
    });
}

int TileFadeTransition::getColumns() const {
    return m_sweep == Sweep::RowsDown || m_sweep == Sweep::RowsUp ? 1 : kGridColumns;
}

float TileFadeTransition::getTileKey(int column, int row) const {
    // Adding 0.5 takes the tile's centre, so keys stay strictly between 0 and 1; row 0 of 12 gives
    // about 0.042.
    const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(getColumns());
    const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(getRows());
    switch (m_sweep) {
    case Sweep::TowardTopRight:
        return (u + v) * 0.5f;
    case Sweep::TowardBottomLeft:
        return 1.0f - (u + v) * 0.5f;
    case Sweep::RowsUp:
        return v;
    case Sweep::RowsDown:
        return 1.0f - v;
    }
    return 0.0f;
}

float TileFadeTransition::getTileAlpha(int column, int row) const {
    // The front runs on to 1.25 so that even the highest key has faded out at p = 1. Key 0.5 at p
    // = 0.5 gives front 0.625 and alpha (0.75 - 0.625) / 0.25 = 0.5.
    const float front = getProgress() * (1.0f + kSoftness);
    return std::clamp((getTileKey(column, row) + kSoftness - front) / kSoftness, 0.0f, 1.0f);
}

} // namespace vorlen::engine
