/*
 * Checks Random48 against two independent sources: a model of the recurrence in 128-bit integers,
 * and the C library's own family of functions. A generator and its counterpart advance in
 * lockstep, because each draw moves the state and a single extra call on one side would shift all
 * later values. The C library keeps its state and parameters for the whole process, so a test that
 * compares with it seeds it first. The final test covers how a fixed seed takes precedence over
 * seeding from a clock value.
 */
#include "engine/system/Random48.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using vorlen::engine::Random48;

namespace {

// The documented recurrence, computed here independently of the generator:
// X(n+1) = (a X(n) + c) mod 2^48, in 128-bit arithmetic.
struct Reference {
    unsigned __int128 x;
    // These defaults are the parameters in force after srand48. The type is an aggregate, so a
    // test can give x alone or replace a and c as well.
    unsigned __int128 a = 0x5DEECE66DULL;
    unsigned __int128 c = 0xB;
    static constexpr unsigned __int128 kModulus = static_cast<unsigned __int128>(1) << 48;

    std::uint64_t step() {
        // A 35-bit multiplier times a 48-bit state can take 83 bits, which is why the product is
        // formed in 128 bits before it is reduced.
        x = (a * x + c) % kModulus;
        return static_cast<std::uint64_t>(x);
    }
    // The divisor is 2^48. A 48-bit integer fits a double exactly and division by a power of two
    // does not round, so the tests may compare these doubles with ASSERT_EQ.
    double unit() { return static_cast<double>(step()) / 281474976710656.0; }
    // Dropping the low 17 of 48 bits leaves 31, so the result runs from 0 to 2^31 - 1.
    long top31() { return static_cast<long>(step() / (std::uint64_t{1} << 17)); }
    long top32Signed() {
        const std::uint64_t top = step() / (std::uint64_t{1} << 16);
        // Reads the top 32 bits as two's complement: 0xFFFFFFFF becomes 4294967295 - 4294967296 =
        // -1. The shift by 32 needs a 64-bit long.
        return top >= (std::uint64_t{1} << 31) ? static_cast<long>(top) - (1L << 32)
                                               : static_cast<long>(top);
    }
};

Reference seeded(long seed) {
    // srand48: the seed's low 32 bits above 0x330E.
    const std::uint64_t low32 = static_cast<std::uint64_t>(seed) % (std::uint64_t{1} << 32);
    // Multiplying by 65536 moves the seed above the low 16 bits: seed 1 gives 0x1330E, and seed -1
    // gives 0xFFFFFFFF330E.
    return Reference{static_cast<unsigned __int128>(low32) * 65536 + 0x330E};
}

// Includes negative seeds and one wider than 32 bits, where the cut matters: 0x123456789AB leaves
// 0x456789AB.
const long kSeeds[] = {0, 1, 12345, 1700000000, -1, 0x123456789ABL, -987654321};

TEST(Random48, SequencesFollowTheRecurrenceForEverySeed) {
    for (long seed : kSeeds) {
        SCOPED_TRACE(seed);
        Random48 generator;
        generator.srand48(seed);
        Reference reference = seeded(seed);
        for (int i = 0; i < 50; ++i) {
            // Alternating the three kinds of draw shows that they share one state and that each
            // advances it by exactly one step.
            switch (i % 3) {
            case 0:
                ASSERT_EQ(generator.lrand48(), reference.top31()) << i;
                break;
            case 1:
                ASSERT_EQ(generator.drand48(), reference.unit()) << i;
                break;
            default:
                ASSERT_EQ(generator.mrand48(), reference.top32Signed()) << i;
                break;
            }
        }
        EXPECT_EQ(generator.getState(), static_cast<std::uint64_t>(reference.x));
    }
}

TEST(Random48, MatchesTheCLibraryFamily) {
    for (long seed : kSeeds) {
        SCOPED_TRACE(seed);
        Random48 generator;
        generator.srand48(seed);
        ::srand48(seed);
        for (int i = 0; i < 30; ++i) {
            ASSERT_EQ(generator.lrand48(), ::lrand48()) << i;
            ASSERT_EQ(generator.drand48(), ::drand48()) << i;
            ASSERT_EQ(generator.mrand48(), ::mrand48()) << i;
        }
    }
}

TEST(Random48, Seed48AnswersThePreviousStateAndResetsParameters) {
    Random48 generator;
    // Loads state words 1, 2, 3, multiplier 5 and addend 7, so that the return to the defaults can
    // be seen afterwards.
    generator.lcong48({1, 2, 3, 5, 0, 0, 7});
    // Moves the state away from the loaded words; seed48 has to return the current state, not the
    // one last set.
    generator.lrand48();
    // Word 0 holds the lowest 16 bits. In the same order {0x1234, 0x5678, 0x9ABC} becomes
    // 0x9ABC56781234 below.
    const Random48::Words before = {static_cast<std::uint16_t>(generator.getState()),
                                    static_cast<std::uint16_t>(generator.getState() >> 16),
                                    static_cast<std::uint16_t>(generator.getState() >> 32)};
    const Random48::Words previous = generator.seed48({0x1234, 0x5678, 0x9ABC});
    EXPECT_EQ(previous, before);
    EXPECT_EQ(generator.getState(), 0x9ABC56781234ULL);
    EXPECT_EQ(generator.getMultiplier(), Random48::kDefaultMultiplier);
    EXPECT_EQ(generator.getAddend(), Random48::kDefaultAddend);

    unsigned short libcState[3] = {0x1234, 0x5678, 0x9ABC};
    ::seed48(libcState);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(generator.lrand48(), ::lrand48()) << i;
}

TEST(Random48, Lcong48ChangesTheRecurrenceUntilTheNextSeeding) {
    Random48 generator;
    unsigned short parameters[7] = {0x0001, 0x0002, 0x0003, 0x0011, 0x0022, 0x0000, 0x0005};
    generator.lcong48({parameters[0], parameters[1], parameters[2], parameters[3], parameters[4],
                       parameters[5], parameters[6]});
    // The words come lowest first, so the state is 0x000300020001, the multiplier 0x220011 and the
    // addend 5.
    Reference reference{(static_cast<unsigned __int128>(3) << 32) | (2u << 16) | 1u,
                        (static_cast<unsigned __int128>(0x22) << 16) | 0x11, 5};
    ::lcong48(parameters);
    for (int i = 0; i < 20; ++i) {
        const long expected = reference.top31();
        const long mine = generator.lrand48();
        ASSERT_EQ(mine, expected) << i;
        ASSERT_EQ(mine, ::lrand48()) << i;
    }
    // Seeding again restores the default multiplier and addend.
    generator.srand48(99);
    // Compared with the model alone, since the C library has not been reseeded and still holds the
    // parameters given to lcong48.
    Reference fresh = seeded(99);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(generator.lrand48(), fresh.top31()) << i;
}

TEST(Random48, CallerKeptStatesUseTheGeneratorsParameters) {
    Random48 generator;
    generator.srand48(5); // parameters are the defaults
    Random48::Words mine = {0xAAAA, 0xBBBB, 0xCCCC};
    // The C library applies its global multiplier and addend to caller-kept states too. An earlier
    // lcong48 may have changed them, so srand48 is called to bring the defaults back.
    unsigned short libc[3] = {0xAAAA, 0xBBBB, 0xCCCC};
    ::srand48(5);
    const std::uint64_t stateBefore = generator.getState();
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(generator.erand48(mine), ::erand48(libc)) << i;
        ASSERT_EQ(generator.nrand48(mine), ::nrand48(libc)) << i;
        ASSERT_EQ(generator.jrand48(mine), ::jrand48(libc)) << i;
        ASSERT_EQ(mine[0], libc[0]);
        ASSERT_EQ(mine[1], libc[1]);
        ASSERT_EQ(mine[2], libc[2]);
    }
    // The generator's own state is untouched.
    EXPECT_EQ(generator.getState(), stateBefore);
}

TEST(Random48, UnseededGeneratorStartsFromZero) {
    Random48 generator;
    Reference reference{0};
    EXPECT_EQ(generator.lrand48(), reference.top31());
    // From state 0 the first step gives 0xB, whose top 31 bits are 0. The second gives
    // 277363943098, and divided by 2^17 that is 2116118.
    EXPECT_EQ(generator.lrand48(), reference.top31());
}

TEST(Random48, RangesOfTheResults) {
    Random48 generator;
    generator.srand48(424242);
    bool sawNegative = false;
    for (int i = 0; i < 2000; ++i) {
        const long value = generator.lrand48();
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 1L << 31);
        const double unit = generator.drand48();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        const long signedValue = generator.mrand48();
        ASSERT_GE(signedValue, -(1L << 31));
        ASSERT_LT(signedValue, 1L << 31);
        // Without this an mrand48 that never went below zero would pass both bounds above.
        sawNegative = sawNegative || signedValue < 0;
    }
    EXPECT_TRUE(sawNegative);
}

} // namespace

TEST(Random48, ClockSeedingIsIgnoredWhileAFixedSeedHolds) {
    Random48 fixed;
    fixed.setFixedSeed(42);
    // Expected to change nothing: the state must remain the one that srand48(42) gives.
    fixed.seedFromClock(1000);
    Random48 expected;
    expected.srand48(42);
    EXPECT_EQ(fixed.getState(), expected.getState());

    fixed.clearFixedSeed();
    // The same call now takes effect and must equal srand48(1000), which shows that clearing lifts
    // the hold.
    fixed.seedFromClock(1000);
    expected.srand48(1000);
    EXPECT_EQ(fixed.getState(), expected.getState());
}
