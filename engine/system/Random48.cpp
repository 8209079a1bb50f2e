/*
 * Steps a 48-bit linear congruential state kept in a 64-bit integer and cuts each result out of
 * the new state. drand48, lrand48 and mrand48 move the object's own state; erand48, nrand48 and
 * jrand48 unpack the caller's words, step them and write them back. Both kinds use the same
 * multiplier and addend, so lcong48, srand48 and seed48 also change what caller-held states yield
 * next.
 */
#include "engine/system/Random48.h"

namespace vorlen::engine {

namespace {

double toUnit(std::uint64_t state) {
    // 48 bits fit a double's mantissa, so the product is exact.
    return static_cast<double>(state) * (1.0 / 281474976710656.0);
}

long topBits31(std::uint64_t state) {
    return static_cast<long>(state >> 17);
}

// The cut to 32 bits comes before the sign is read: state 0x800000000000 gives 0x80000000, which
// becomes -2147483648.
long topBits32Signed(std::uint64_t state) {
    return static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(state >> 16)));
}

} // namespace

Random48& Random48::shared() {
    static Random48 instance;
    return instance;
}

std::uint64_t Random48::fromWords(const Words& words) {
    // The words are widened before the shift, as a 16-bit word promotes only to int, too narrow
    // for a shift by 32.
    return (std::uint64_t{words[2]} << 32) | (std::uint64_t{words[1]} << 16) | words[0];
}

Random48::Words Random48::toWords(std::uint64_t value) {
    return Words{static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(value >> 16),
                 static_cast<std::uint16_t>(value >> 32)};
}

void Random48::seedFromClock(long seconds) {
    if (!m_fixedSeed)
        srand48(seconds);
}

void Random48::setFixedSeed(long seed) {
    srand48(seed);
    m_fixedSeed = true;
}

void Random48::srand48(long seed) {
    // Passing through 32 unsigned bits keeps a negative seed from spreading its sign upward: -1
    // gives 0xFFFFFFFF.
    const auto low32 = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
    m_state = (low32 << 16) | kSeedLowWord;
    m_multiplier = kDefaultMultiplier;
    m_addend = kDefaultAddend;
}

Random48::Words Random48::seed48(const Words& state) {
    // Packed before the next line overwrites the state.
    const Words previous = toWords(m_state);
    m_state = fromWords(state);
    m_multiplier = kDefaultMultiplier;
    m_addend = kDefaultAddend;
    return previous;
}

void Random48::lcong48(const std::array<std::uint16_t, 7>& parameters) {
    m_state = fromWords(Words{parameters[0], parameters[1], parameters[2]});
    m_multiplier = fromWords(Words{parameters[3], parameters[4], parameters[5]});
    m_addend = parameters[6];
}

double Random48::drand48() {
    m_state = next(m_state);
    return toUnit(m_state);
}

long Random48::lrand48() {
    m_state = next(m_state);
    return topBits31(m_state);
}

long Random48::mrand48() {
    m_state = next(m_state);
    return topBits32Signed(m_state);
}

double Random48::erand48(Words& state) const {
    const std::uint64_t advanced = next(fromWords(state));
    state = toWords(advanced);
    return toUnit(advanced);
}

long Random48::nrand48(Words& state) const {
    const std::uint64_t advanced = next(fromWords(state));
    state = toWords(advanced);
    return topBits31(advanced);
}

long Random48::jrand48(Words& state) const {
    const std::uint64_t advanced = next(fromWords(state));
    state = toWords(advanced);
    return topBits32Signed(advanced);
}

} // namespace vorlen::engine
