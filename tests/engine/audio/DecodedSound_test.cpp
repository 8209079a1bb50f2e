// Decoding a sound for the mix at its limits: the highest sample rate and the longest part of a
// file that decodes, each at its last accepted value and one step beyond.

#include "engine/audio/DecodedSound.h"
#include "engine/base/Limits.h"
#include "engine/system/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vorlen::engine {
namespace {

bool logged(const std::string& text) {
    for (const std::string& line : Log::lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

class DecodedSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink(nullptr);
        Log::clear();
    }
    void TearDown() override { Log::setSink(stderr); }
    test::ToneFiles files;
};

TEST_F(DecodedSoundTest, TheHighestSampleRateDecodesAndOneHertzMorePlaysSilence) {
    for (const int rate : {kAudioSampleRateMax, kAudioSampleRateMax + 1}) {
        SCOPED_TRACE(rate);
        Log::clear();
        const std::string path = files.tone("r.wav", 0.001, 400.0, 0.5, rate);
        const DecodedSound sound = DecodedSound::decode(path, "r.wav");
        const bool within = rate <= kAudioSampleRateMax;
        EXPECT_EQ(sound.isEmpty(), !within);
        EXPECT_EQ(sound.getSampleRate(), within ? rate : 0);
        EXPECT_EQ(logged("r.wav: 1 channels at " + std::to_string(rate) + " Hz cannot be played"),
                  !within);
    }
}

TEST_F(DecodedSoundTest, TheMostChannelsDecodeAndOneChannelMorePlaysSilence) {
    for (const int channels : {kAudioFileChannelsMax, kAudioFileChannelsMax + 1}) {
        SCOPED_TRACE(channels);
        Log::clear();
        const std::string path = files.tone("c.wav", 0.01, 400.0, 0.5, 8000, channels);
        const DecodedSound sound = DecodedSound::decode(path, "c.wav");
        const bool within = channels <= kAudioFileChannelsMax;
        EXPECT_EQ(sound.isEmpty(), !within);
        EXPECT_EQ(logged("c.wav: " + std::to_string(channels) +
                         " channels at 8000 Hz cannot be "
                         "played"),
                  !within);
    }
}

// A 16-bit mono WAV (8 kHz unless told) whose samples are that many frames of silence: a tone's
// header with its sizes rewritten, the samples a sparse file of zeros.
std::string silence(const test::ToneFiles& files, const std::string& name, std::uint32_t frames,
                    int rate = 8000) {
    std::string bytes = files.read(files.tone(name, 0.001, 400.0, 0.5, rate)).substr(0, 44);
    auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const std::uint32_t dataBytes = frames * 2;
    put32(4, dataBytes + 36);
    put32(40, dataBytes);
    const std::string path = files.bytes(name, bytes);
    std::filesystem::resize_file(path, 44 + dataBytes);
    return path;
}

TEST_F(DecodedSoundTest, TheLongestSoundDecodesWholeAndOneFrameMoreIsCutToIt) {
    const auto longest = static_cast<std::uint32_t>(kAudioDecodedSecondsMax * 8000);
    for (const std::uint32_t frames : {longest, longest + 1}) {
        SCOPED_TRACE(frames);
        Log::clear();
        const DecodedSound sound = DecodedSound::decode(silence(files, "long.wav", frames), "long");
        EXPECT_EQ(sound.getFrameCount(), longest);
        EXPECT_EQ(logged("long: claims"), frames > longest);
    }
}

// At a high rate the most frames come before the most seconds: 32 kHz gives 1200 s of 38.4
// million frames, more than the frame limit.
TEST_F(DecodedSoundTest, TheMostFramesDecodeWholeAndOneFrameMoreIsCutToThem) {
    constexpr int kRate = 32000;
    ASSERT_GT(kAudioDecodedSecondsMax * kRate, static_cast<double>(kAudioDecodedFramesMax));
    const auto most = static_cast<std::uint32_t>(kAudioDecodedFramesMax);
    for (const std::uint32_t frames : {most, most + 1}) {
        SCOPED_TRACE(frames);
        Log::clear();
        const DecodedSound sound =
            DecodedSound::decode(silence(files, "many.wav", frames, kRate), "many");
        EXPECT_EQ(sound.getFrameCount(), most);
        EXPECT_EQ(logged("many: claims"), frames > most);
    }
}

} // namespace
} // namespace vorlen::engine
