/*
 * Renders a simulated audio engine into interleaved stereo samples and checks how loud chosen time
 * spans are. A test gives SimAudio its commands, then alternates mixStep, which renders the
 * engine's present state, with advance, which moves the engine's clock by the same step. The
 * fixture gathers the blocks in one buffer, and rmsBetween turns seconds into frame ranges of it.
 * The tones are sines, so the expected level is amplitude times volume over root two, and silence
 * is exactly zero. Log lines are shared static state, hence the clearing before a test counts
 * them.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimAudio.h"
#include "engine/audio/WavFileWriter.h"
#include "engine/system/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <vector>

namespace {

using vorlen::engine::AudioMixer;
using vorlen::engine::Log;
using vorlen::engine::SimAudio;
using vorlen::engine::WavFileWriter;
using vorlen::engine::test::rms;
using vorlen::engine::test::ToneFiles;

constexpr int kRate = 8000;
// 1/64 s: 125 frames at 8 kHz, exact.
constexpr double kDt = 1.0 / 64.0;
// The RMS of a sine of peak amplitude a is a / sqrt(2).
constexpr double kSineRms = 0.70710678;

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }
    // Mixes `seconds` the way a simulated run does (mix, then advance) and appends the frames.
    void run(double seconds) {
        const long steps = std::lround(seconds / kDt);
        std::vector<float> block;
        for (long i = 0; i < steps; ++i) {
            // mixStep replaces the content of block, so it can be appended whole. It renders the
            // span that advance then moves past; in the other order a sound would lose its first
            // 1/64 s.
            mixer.mixStep(kDt, &block);
            out.insert(out.end(), block.begin(), block.end());
            audio.advance(kDt);
        }
    }
    std::size_t frameAt(double seconds) const {
        return static_cast<std::size_t>(std::llround(seconds * kRate));
    }
    double rmsBetween(double from, double to) const { return rms(out, frameAt(from), frameAt(to)); }

    ToneFiles files;
    SimAudio audio;
    // Declared after audio because it works on that engine: it is built later and destroyed first.
    AudioMixer mixer{audio, kRate};
    std::vector<float> out;
};

TEST_F(AudioMixerTest, AnEffectSoundsWhileItPlaysAndIsSilentOnceStopped) {
    const std::string tone = files.tone("tone.wav", 4.0, 400.0, 0.5);
    run(0.5);
    const unsigned id = audio.playEffect(tone);
    run(1.0);
    audio.stopEffect(id);
    run(0.5);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(2.0 * kRate * 2));
    EXPECT_EQ(rmsBetween(0.0, 0.5), 0.0);
    EXPECT_NEAR(rmsBetween(0.5, 1.5), 0.5 * kSineRms, 0.01);
    EXPECT_EQ(rmsBetween(1.5, 2.0), 0.0);
}

TEST_F(AudioMixerTest, VolumesPausesAndTheEndOfASoundShapeTheMix) {
    const std::string music = files.tone("music.wav", 10.0, 200.0, 0.4);
    const std::string ding = files.tone("ding.wav", 0.5, 800.0, 0.4);
    audio.playMusic(music, true);
    audio.setMusicVolume(0.5);
    run(1.0); // music at half volume
    audio.pauseMusic();
    run(1.0); // silence
    audio.resumeMusic();
    // The music runs again from here but at volume 0, so the third second measures the ding alone.
    audio.setMusicVolume(0.0);
    audio.setEffectsVolume(1.0);
    audio.playEffect(ding);
    run(1.0); // the ding for its half second, then silence
    // Peak 0.4 at volume 0.5 gives 0.2, an RMS of about 0.141.
    EXPECT_NEAR(rmsBetween(0.0, 1.0), 0.2 * kSineRms, 0.005);
    EXPECT_EQ(rmsBetween(1.0, 2.0), 0.0);
    EXPECT_NEAR(rmsBetween(2.0, 2.5), 0.4 * kSineRms, 0.01);
    EXPECT_EQ(rmsBetween(2.5, 3.0), 0.0);
}

TEST_F(AudioMixerTest, PausedEffectIsSilentAndResumesWhereItStopped) {
    const std::string tone = files.tone("tone.wav", 1.0, 400.0, 0.5);
    const unsigned id = audio.playEffect(tone);
    run(0.25);
    audio.pauseEffect(id);
    run(0.5);
    audio.resumeEffect(id);
    // After 0.25 s of a 1 s tone, 0.75 s are left, which fill 0.75 to 1.5 of the mix. Had the
    // position moved on during the pause, 0.25 s would be left and the level of that span would
    // drop.
    run(0.75);
    audio.pauseAllEffects();
    run(0.5);
    EXPECT_NEAR(rmsBetween(0.0, 0.25), 0.5 * kSineRms, 0.01);
    EXPECT_EQ(rmsBetween(0.25, 0.75), 0.0);
    EXPECT_NEAR(rmsBetween(0.75, 1.5), 0.5 * kSineRms, 0.01);
    EXPECT_EQ(rmsBetween(1.5, 2.0), 0.0);
}

TEST_F(AudioMixerTest, LoopingSoundWrapsAtItsLength) {
    const std::string tone = files.tone("short.wav", 0.25, 400.0, 0.5);
    audio.playEffect(tone, true);
    run(2.0);
    EXPECT_NEAR(rmsBetween(0.0, 2.0), 0.5 * kSineRms, 0.01);
    // Windows of 1/8 s show a gap at a wrap more sharply than the mean over 2 s does. The full
    // level is about 0.354, and a quarter second holds 100 whole periods at 400 Hz, so the wave
    // joins itself smoothly.
    for (double t = 0.0; t < 2.0; t += 0.125)
        EXPECT_GT(rmsBetween(t, t + 0.125), 0.3) << "at " << t;
}

TEST_F(AudioMixerTest, FileRateAndChannelsAreConvertedToTheMix) {
    // 44.1 kHz stereo with the same tone on both sides, mixed at 8 kHz.
    const std::string tone = files.tone("hifi.wav", 1.0, 300.0, 0.5, 44100, 2);
    audio.playEffect(tone);
    run(1.0);
    EXPECT_NEAR(rmsBetween(0.0, 1.0), 0.5 * kSineRms, 0.01);
    for (std::size_t i = 0; i < out.size(); i += 2)
        ASSERT_EQ(out[i], out[i + 1]);
}

TEST_F(AudioMixerTest, LoudEffectsTogetherAreClipped) {
    const std::string tone = files.tone("loud.wav", 1.0, 400.0, 0.9);
    // Eight equal tones in phase reach a peak of 7.2, so most of each period sits at the limit and
    // the RMS rises above 0.9. A single tone would give about 0.64.
    for (int i = 0; i < 8; ++i)
        audio.playEffect(tone);
    run(0.5);
    for (float sample : out)
        ASSERT_LE(std::abs(sample), 1.0f);
    EXPECT_GT(rmsBetween(0.0, 0.5), 0.9);
}

TEST_F(AudioMixerTest, FramesOfManyStepsAddUpToTheirTime) {
    AudioMixer mixer44(audio, 44100);
    std::size_t frames = 0;
    // At 44100 Hz a step of 1/60 s is 735 frames, but 1/60 is not exact in binary, so a step may
    // fall a hair short of a whole frame. The total stays within one frame of 441000 only if such
    // shortfalls do not add up.
    for (int i = 0; i < 600; ++i)
        frames += mixer44.framesFor(1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(frames), 10.0 * 44100, 1.0);
    EXPECT_EQ(mixer44.framesFor(-1.0), 0u);
    EXPECT_EQ(mixer44.framesFor(std::nan("")), 0u);
    EXPECT_EQ(AudioMixer(audio, 0).getSampleRate(), vorlen::engine::kAudioMixRate);
}

TEST_F(AudioMixerTest, BadFilesPlaySilenceWithOneLogLineEach) {
    ToneFiles& f = files;
    const std::string whole = f.read(f.tone("whole.wav", 1.0, 400.0, 0.5));
    struct Case {
        const char* what;
        std::string path;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"missing", f.dir() + "/missing.wav", "no such sound file"},
        {"empty", f.bytes("empty.wav", ""), "is empty"},
        {"unknown format", f.bytes("junk.wav", "not a sound at all, just some text"),
         "not a sound file that can be decoded"},
        {"header only", f.bytes("header.wav", whole.substr(0, 44)), "no samples"},
    };
    for (const Case& c : cases) {
        Log::clear();
        // A new engine and mixer for each case, so that no sound decoded or playing earlier takes
        // part.
        SimAudio quiet;
        AudioMixer mix(quiet, kRate);
        quiet.playEffect(c.path);
        std::vector<float> block;
        double sum = 0.0;
        for (int i = 0; i < 32; ++i) {
            mix.mixStep(kDt, &block);
            for (float s : block)
                sum += std::abs(s);
            quiet.advance(kDt);
        }
        EXPECT_EQ(sum, 0.0) << c.what;
        // The sound was mixed over 32 steps, so a single line shows that a failed decoding is
        // remembered and not tried again at each step.
        int lines = 0;
        for (const std::string& line : Log::lines())
            lines += line.find(c.path) != std::string::npos ? 1 : 0;
        // An assertion, because the next check reads the last line and needs one to exist.
        ASSERT_EQ(lines, 1) << c.what;
        EXPECT_NE(Log::lines().back().find(c.logged), std::string::npos)
            << c.what << ": " << Log::lines().back();
    }
}

// A sound heard once stays decoded while no more than the most kept sounds were heard since;
// one more and the first (the first by name) is decoded again when next heard. The files are
// missing, so each decoding says so in one line.
TEST_F(AudioMixerTest, TheMostKeptSoundsStayDecodedAndOneMorePutsTheFirstOut) {
    const std::size_t most = vorlen::engine::kAudioMixCachedSoundsMax;
    const std::string first = files.dir() + "/a.wav";
    // The first sound takes a place too. With a limit of 3, hearing a, b0 and b1 keeps all three,
    // and b2 as well puts a out.
    for (const std::size_t others : {most - 1, most}) {
        SCOPED_TRACE(testing::Message() << others << " other sounds");
        SimAudio quiet;
        AudioMixer mix(quiet, kRate);
        std::vector<float> block;
        auto hear = [&](const std::string& path) {
            const unsigned id = quiet.playEffect(path);
            // One step makes the mixer decode the sound. Stopping it afterwards keeps it out of
            // later steps, so that it stays decoded by being cached and not by still playing.
            mix.mixStep(kDt, &block);
            quiet.stopEffect(id);
        };
        auto linesOf = [](const std::string& path) {
            int lines = 0;
            for (const std::string& line : Log::lines())
                lines += line.find(path) != std::string::npos ? 1 : 0;
            return lines;
        };
        const std::string second = files.dir() + "/b0.wav";
        hear(first);
        for (std::size_t i = 0; i < others; ++i)
            hear(files.dir() + "/b" + std::to_string(i) + ".wav");
        Log::clear();
        // Only one sound went out: the next one by name is still decoded.
        hear(second);
        EXPECT_EQ(linesOf(second), 0);
        // Heard after the second sound, because decoding the first one again needs a place and
        // could put the second out before it is checked.
        hear(first);
        EXPECT_EQ(linesOf(first), others < most ? 0 : 1);
    }
}

TEST_F(AudioMixerTest, TruncatedFilePlaysThePartThatDecodes) {
    const std::string whole = files.read(files.tone("whole.wav", 1.0, 400.0, 0.5));
    // The header says one second; half of the samples are there.
    const std::string cut = files.bytes("cut.wav", whole.substr(0, 44 + 8000));
    audio.registerLength(cut, 1.0);
    audio.playEffect(cut);
    run(1.0);
    EXPECT_NEAR(rmsBetween(0.0, 0.5), 0.5 * kSineRms, 0.01);
    EXPECT_EQ(rmsBetween(0.5, 1.0), 0.0);
}

TEST_F(AudioMixerTest, FileClaimingHoursDecodesItsFirstPartOnly) {
    // A one-second tone whose header claims 2^31 bytes of samples (37 hours at 8 kHz), made real
    // as a sparse file of zeros.
    std::string bytes = files.read(files.tone("tone.wav", 1.0, 400.0, 0.5));
    // WAV sizes are little-endian: offset 4 holds the file size less 8, which is the sample bytes
    // plus 36, and offset 40 holds the sample bytes.
    auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const std::uint32_t dataBytes = 0x7ffffff0u;
    put32(4, dataBytes + 36);
    put32(40, dataBytes);
    const std::string path = files.bytes("hours.wav", bytes);
    std::filesystem::resize_file(path, 44 + dataBytes);

    audio.playEffect(path);
    // The length comes from the header's claim, while the decoded part is cut at 1200 s. The id is
    // 1 because this is the engine's first effect.
    EXPECT_GT(audio.getEffectLength(1), 3600.0 * 30);
    run(1.5);
    EXPECT_NEAR(rmsBetween(0.0, 1.0), 0.5 * kSineRms, 0.01);
    EXPECT_EQ(rmsBetween(1.0, 1.5), 0.0);
    int lines = 0;
    for (const std::string& line : Log::lines())
        lines += line.find("hours.wav") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_NE(Log::lines().back().find("only the first 1200 s play"), std::string::npos)
        << Log::lines().back();
}

TEST_F(AudioMixerTest, MixWrittenToAWavFileReadsBackTheSame) {
    const std::string tone = files.tone("tone.wav", 1.0, 400.0, 0.5);
    const std::string wavPath = files.dir() + "/mix.wav";
    WavFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(wavPath, kRate, AudioMixer::kChannels, &error)) << error;
    audio.playEffect(tone);
    std::vector<float> block;
    for (int i = 0; i < 64; ++i) {
        mixer.mixStep(kDt, &block);
        out.insert(out.end(), block.begin(), block.end());
        // write counts frames, and a stereo frame is two floats. 64 steps of 125 frames make the
        // 8000 expected below.
        ASSERT_TRUE(writer.write(block.data(), block.size() / 2));
        audio.advance(kDt);
    }
    EXPECT_EQ(writer.getFramesWritten(), static_cast<std::size_t>(kRate));
    writer.close();

    SF_INFO info{};
    SNDFILE* file = sf_open(wavPath.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.samplerate, kRate);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, kRate);
    std::vector<float> back(static_cast<std::size_t>(info.frames) * 2);
    EXPECT_EQ(sf_readf_float(file, back.data(), info.frames), info.frames);
    sf_close(file);
    // The tolerance is two steps of a 16-bit sample, which leaves room for rounding on the way to
    // the file and back.
    for (std::size_t i = 0; i < back.size(); ++i)
        ASSERT_NEAR(back[i], out[i], 1.0 / 16384) << i;

    EXPECT_FALSE(writer.open(files.dir() + "/no/such/folder/mix.wav", kRate, 2, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
