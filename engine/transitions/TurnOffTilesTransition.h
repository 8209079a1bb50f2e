#pragma once

// Tiles turning off at random: the outgoing scene, drawn over the incoming one, is cut into a
// grid of kGridColumns × kGridRows tiles, and at progress p the first ⌊p·n⌋ tiles of a shuffled
// order are off (all of them at p = 1). The order comes from the engine's own generator with a
// fixed seed (settable), never from the player's random numbers, so every run looks the same.
// Tile index = row × columns + column, tile (0, 0) at the bottom left.

#include "engine/transitions/ProgressTransition.h"

#include <cstdint>
#include <vector>

namespace vorlen::engine {

class TurnOffTilesTransition : public ProgressTransition {
public:
    static constexpr int kGridColumns = 16;
    static constexpr int kGridRows = 12;
    static constexpr std::uint64_t kDefaultSeed = 0x7469'6c65'735f'6f66ull;

    static TurnOffTilesTransition* create(float duration, Scene* inScene,
                                          std::uint64_t seed = kDefaultSeed);

    int getColumns() const { return kGridColumns; }
    int getRows() const { return kGridRows; }
    std::uint64_t getSeed() const { return m_seed; }
    // The order in which tiles turn off: every tile index once.
    const std::vector<int>& getOrder() const { return m_order; }
    int getTilesOff() const;
    bool isTileOn(int column, int row) const;

    bool isInSceneOnTop() const override { return false; }

    // Fisher–Yates shuffle of 0 .. count − 1 driven by splitmix64 from `seed`.
    static std::vector<int> shuffledOrder(int count, std::uint64_t seed);

private:
    std::uint64_t m_seed = kDefaultSeed;
    std::vector<int> m_order;
    // Position of each tile in m_order.
    std::vector<int> m_rank;
};

} // namespace vorlen::engine
