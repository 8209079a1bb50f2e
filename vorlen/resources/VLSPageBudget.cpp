#include "vorlen/resources/VLSPageBudget.h"

#include "engine/base/Limits.h"
#include "vorlen/core/VLSLimits.h"

namespace vorlen {

// The page leaving and the page coming both fit the pictures' live budget.
static_assert(2 * kVLSPagePixelsMax <= engine::kImageLivePixelsMax);

namespace {

VLSPageBudget::State g_state;

unsigned long long& used(VLSPageBudget::Kind kind) {
    return kind == VLSPageBudget::Kind::Pixels ? g_state.pixels : g_state.particles;
}

} // namespace

VLSPageBudget::State VLSPageBudget::openPage() {
    const State before = g_state;
    // Page numbers only grow, so a share of an earlier page is never mistaken for this one's.
    static std::uint64_t pages = 0;
    g_state = State{++pages, 0, 0};
    return before;
}

void VLSPageBudget::restore(const State& state) {
    g_state = state;
}

const VLSPageBudget::State& VLSPageBudget::current() {
    return g_state;
}

unsigned long long VLSPageBudget::limit(Kind kind) {
    return kind == Kind::Pixels ? kVLSPagePixelsMax : kVLSPageParticlesMax;
}

bool VLSPageBudget::take(Kind kind, unsigned long long amount, Share* share) {
    giveBack(kind, share);
    if (g_state.page == 0)
        return true;
    unsigned long long& taken = used(kind);
    if (amount > limit(kind) || taken > limit(kind) - amount)
        return false;
    taken += amount;
    *share = Share{g_state.page, amount};
    return true;
}

void VLSPageBudget::giveBack(Kind kind, Share* share) {
    if (share->page != 0 && share->page == g_state.page) {
        unsigned long long& taken = used(kind);
        taken -= share->amount < taken ? share->amount : taken;
    }
    *share = Share{};
}

} // namespace vorlen
