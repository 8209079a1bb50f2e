/*
 * Turns a transition's progress into an on or off answer per tile. create shuffles the tile
 * indices and inverts that order into m_rank. isTileOn compares a tile's rank with getTilesOff, so
 * it needs no search, and a tile that went off stays off while progress grows.
 */
#include "engine/transitions/TurnOffTilesTransition.h"

#include "engine/base/Autoreleased.h"

#include <cmath>

namespace vorlen::engine {

namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

std::vector<int> TurnOffTilesTransition::shuffledOrder(int count, std::uint64_t seed) {
    std::vector<int> order;
    if (count <= 0)
        return order;
    order.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    std::uint64_t state = seed;
    for (int i = count - 1; i > 0; --i) {
        // j may equal i, so an entry can stay in place; for a count of 4 the remainders are taken
        // by 4, 3 and 2.
        const int j = static_cast<int>(splitmix64(state) % static_cast<std::uint64_t>(i + 1));
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

TurnOffTilesTransition* TurnOffTilesTransition::create(float duration, Scene* inScene,
                                                       std::uint64_t seed) {
    return makeAutoreleased<TurnOffTilesTransition>([&](TurnOffTilesTransition& t) {
        t.m_seed = seed;
        t.m_order = shuffledOrder(kGridColumns * kGridRows, seed);
        t.m_rank.assign(t.m_order.size(), 0);
        // An order of 2, 0, 1 gives the ranks 1, 2, 0.
        for (std::size_t i = 0; i < t.m_order.size(); ++i)
            t.m_rank[static_cast<std::size_t>(t.m_order[i])] = static_cast<int>(i);
        return t.initWithDuration(duration, inScene);
    });
}

int TurnOffTilesTransition::getTilesOff() const {
    const int n = static_cast<int>(m_order.size());
    const float p = getProgress();
    if (p >= 1.0f)
        return n;
    // At progress 0.5, 96 of the 192 tiles are off: ranks 0 to 95.
    const int off = static_cast<int>(std::floor(p * static_cast<float>(n)));
    return off < n ? off : n;
}

bool TurnOffTilesTransition::isTileOn(int column, int row) const {
    // Cells outside the grid count as off, which also keeps the index within m_rank.
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
        return false;
    return m_rank[static_cast<std::size_t>(row) * kGridColumns +
                  static_cast<std::size_t>(column)] >= getTilesOff();
}

} // namespace vorlen::engine
