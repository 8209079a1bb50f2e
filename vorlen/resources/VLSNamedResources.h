#pragma once

// The resources a project file names by index for the player's own use: the page-turn back
// image, the recording and capture holders, the touch, gyroscope and language variables and
// the music play-time binding. Each index is none until the file gives one. Six of them (the
// touch and gyroscope variables and the binding) are looked up often: they are resolved on
// first use and cached, not retained (the table holds them), and forgotten when they leave
// the table.

#include <array>
#include <cstdint>

namespace vorlen {

class VLSResource;
class VLSResourceContainer;

class VLSNamedResources {
public:
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    enum Name {
        // The cached ones first.
        kTouchXVariable,
        kTouchYVariable,
        kGyroscopeXVariable,
        kGyroscopeYVariable,
        kGyroscopeZVariable,
        kBGMPlayTimeBinding,
        kPageTurnBackImage,
        kRecordingHolder,
        kCaptureHolder,
        kLanguageVariable,
        kNameCount
    };

    std::uint32_t getIndex(Name name) const { return m_indexes[name]; }
    void setIndex(Name name, std::uint32_t index) { m_indexes[name] = index; }

    // The resource of the table at the index of a cached name, resolved on the first call
    // that finds one; null for a name that is not cached.
    VLSResource* cached(Name name, VLSResourceContainer& table);
    // Forgets every cached entry that is this resource.
    void forget(const VLSResource* resource);

private:
    static constexpr std::size_t kCachedCount = kBGMPlayTimeBinding + 1;

    std::array<std::uint32_t, kNameCount> m_indexes = filled();
    std::array<VLSResource*, kCachedCount> m_cache{};

    static constexpr std::array<std::uint32_t, kNameCount> filled() {
        std::array<std::uint32_t, kNameCount> indexes{};
        indexes.fill(kNoIndex);
        return indexes;
    }
};

} // namespace vorlen
