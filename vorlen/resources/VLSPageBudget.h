#pragma once

// What the page on the screen may take in all: the pixels of the pictures its image holders
// decode (kVLSPagePixelsMax, counted from the file's header before any pixel is decoded; a
// picture the texture cache kept from an earlier showing counts as well, since this page needs
// it) and the particles its particle systems may hold at once (kVLSPageParticlesMax, each system
// counting the most particles its definition allows). The cache's kept pictures of pages no
// longer shown do not count: they give way under the pictures' live budget.
//
// The page controller opens a page's budget before it builds the page; what a resource takes is
// given back when it lets go while that page is still the one counted. Until the first page is
// opened (a symbol built outside the page controller) nothing is counted. One engine thread.

#include <cstdint>

namespace vorlen {

class VLSPageBudget {
public:
    enum class Kind { Pixels, Particles };

    // What one resource took of one page's budget.
    struct Share {
        std::uint64_t page = 0;
        unsigned long long amount = 0;
    };
    // The budget of the page counted now (opened, and what is taken of it).
    struct State {
        std::uint64_t page = 0;
        unsigned long long pixels = 0;
        unsigned long long particles = 0;
    };

    // Opens the budget of a new page (nothing taken); returns the one it replaces, for restore.
    static State openPage();
    // Counts a page again (the old page stays when a page change is abandoned).
    static void restore(const State& state);
    static const State& current();

    static unsigned long long limit(Kind kind);
    // Takes that amount of the open page's budget into *share (giving back what the share held
    // first): true when it fits (or no page is open), false when it would go beyond the limit,
    // and then nothing is taken.
    static bool take(Kind kind, unsigned long long amount, Share* share);
    // Gives the share back when it was taken of the page counted now; the share is empty after.
    static void giveBack(Kind kind, Share* share);
};

} // namespace vorlen
