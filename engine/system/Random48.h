#pragma once

// The 48-bit linear congruential generator with the semantics of the C library's drand48 family,
// written here so that it is deterministic, seedable and free of hidden global state.
//
// State X (48 bits), multiplier a and addend c; each draw first advances
//   X := (a * X + c) mod 2^48
// and then derives its result from the new X:
//   drand48 / erand48: X * 2^-48, a double in [0, 1)
//   lrand48 / nrand48: the top 31 bits, 0 .. 2^31 - 1
//   mrand48 / jrand48: the top 32 bits as a signed value, -2^31 .. 2^31 - 1
// srand48(seed): X := (low 32 bits of seed) * 2^16 + 0x330E, a and c back to their defaults.
// seed48(v): X := v[2]:v[1]:v[0] (16 bits each, v[0] lowest), a and c back to their defaults;
//   answers the previous X in the same layout.
// lcong48(p): X := p[2]:p[1]:p[0], a := p[5]:p[4]:p[3], c := p[6].
// A generator that was never seeded starts with X = 0 and the default a and c.
// The erand48 / nrand48 / jrand48 forms advance a state the caller keeps (three 16-bit words,
// lowest first) with this generator's a and c.

#include <array>
#include <cstdint>

namespace vorlen::engine {

class Random48 {
public:
    static constexpr std::uint64_t kDefaultMultiplier = 0x5DEECE66DULL;
    static constexpr std::uint16_t kDefaultAddend = 0xB;
    static constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;
    // The low 16 bits that srand48 puts under the seed.
    static constexpr std::uint16_t kSeedLowWord = 0x330E;

    using Words = std::array<std::uint16_t, 3>;

    Random48() = default;

    // The process's generator (the one the player seeds with the time in seconds).
    static Random48& shared();

    void srand48(long seed);
    // Seeding from the clock: srand48(seconds), unless a fixed seed was given. A fixed seed
    // (a host's or a test run's --seed) seeds at once and makes later clock seedings do nothing,
    // so a run stays reproducible across project loads; clearFixedSeed ends that.
    void seedFromClock(long seconds);
    void setFixedSeed(long seed);
    void clearFixedSeed() { m_fixedSeed = false; }
    bool hasFixedSeed() const { return m_fixedSeed; }
    Words seed48(const Words& state);
    void lcong48(const std::array<std::uint16_t, 7>& parameters);

    double drand48();
    long lrand48();
    long mrand48();
    double erand48(Words& state) const;
    long nrand48(Words& state) const;
    long jrand48(Words& state) const;

    // The current state X and parameters, for tests and diagnostics.
    std::uint64_t getState() const { return m_state; }
    std::uint64_t getMultiplier() const { return m_multiplier; }
    std::uint64_t getAddend() const { return m_addend; }

private:
    std::uint64_t next(std::uint64_t state) const {
        return (m_multiplier * state + m_addend) & kMask;
    }
    static std::uint64_t fromWords(const Words& words);
    static Words toWords(std::uint64_t value);

    std::uint64_t m_state = 0;
    std::uint64_t m_multiplier = kDefaultMultiplier;
    std::uint64_t m_addend = kDefaultAddend;
    bool m_fixedSeed = false;
};

} // namespace vorlen::engine
