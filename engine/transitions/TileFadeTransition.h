#pragma once

// Tiles or rows of the outgoing scene, drawn over the incoming one, fade away one after another
// in a soft front that sweeps across the window:
//   TowardBottomLeft   a grid of tiles; the front starts at the top-right corner
//   TowardTopRight     the same grid; the front starts at the bottom-left corner
//   RowsDown           full-width rows; the top row goes first
//   RowsUp             full-width rows; the bottom row goes first
// Each tile has a key in 0..1 (its centre's place along the sweep) and shows with alpha
// clamp((key + kSoftness − p·(1 + kSoftness)) / kSoftness, 0, 1): all tiles show at p = 0, none
// at p = 1, and a tile with a smaller key fades earlier. Tile (0, 0) is the bottom-left one.

#include "engine/transitions/ProgressTransition.h"

namespace vorlen::engine {

class TileFadeTransition : public ProgressTransition {
public:
    enum class Sweep { TowardBottomLeft, RowsDown, TowardTopRight, RowsUp };
    static constexpr int kGridColumns = 16;
    static constexpr int kGridRows = 12;
    static constexpr float kSoftness = 0.25f;

    static TileFadeTransition* create(float duration, Scene* inScene, Sweep sweep);

    Sweep getSweep() const { return m_sweep; }
    // Tiles across and up: kGridColumns × kGridRows, or 1 × kGridRows for the row sweeps.
    int getColumns() const;
    int getRows() const { return kGridRows; }
    // Where the tile lies along the sweep, 0..1.
    float getTileKey(int column, int row) const;
    // Alpha of the outgoing scene's tile, 1 shown, 0 gone.
    float getTileAlpha(int column, int row) const;

    bool isInSceneOnTop() const override { return false; }

private:
    Sweep m_sweep = Sweep::TowardTopRight;
};

} // namespace vorlen::engine
