/*
 * Drives the simulated audio engine by its own clock and checks the positions, states and ids it
 * reports. The sounds are real WAV files in a temporary folder because the engine reads their
 * lengths, while time moves only by advance(), which run() calls in steps of 1/64 s. Music is a
 * single slot that keeps its state after ending, whereas effects are instances addressed by id
 * that vanish when they end. The last tests cover the listener's record of calls, the operation
 * names, and the shared engine stepped by the Director, which has to be purged before and after.
 */
#include "engine/audio/SimAudio.h"
#include "engine/base/Limits.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <vector>

namespace {

using vorlen::engine::Director;
using vorlen::engine::kAudioDefaultLength;
using vorlen::engine::kAudioEffectsMax;
using vorlen::engine::ReleasePool;
using vorlen::engine::SimAudio;
using Op = SimAudio::Op;
using MusicState = SimAudio::MusicState;

// 1/64 s: exact in binary, so positions below are exact sums.
constexpr double kDt = 1.0 / 64.0;

// A folder of WAV files written with libsndfile: `seconds` long at 8 kHz, mono.
class SoundFiles {
public:
    SoundFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "simaudio-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the folder's name is read from pattern
        // and differs for each fixture.
        m_dir = mkdtemp(pattern.data());
    }
    ~SoundFiles() { std::filesystem::remove_all(m_dir); }

    std::string wav(const std::string& name, double seconds) const {
        const std::string path = m_dir + "/" + name;
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        const auto frames = static_cast<sf_count_t>(std::llround(seconds * 8000));
        // A constant sample value will do, as these tests use nothing but the length of the file.
        std::vector<short> samples(static_cast<std::size_t>(frames), 1000);
        EXPECT_EQ(sf_write_short(file, samples.data(), frames), frames);
        sf_close(file);
        return path;
    }
    // A file that exists but is no sound libsndfile can read.
    std::string junk(const std::string& name) const {
        const std::string path = m_dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("not a sound", f);
        std::fclose(f);
        return path;
    }
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
};

class SimAudioTest : public ::testing::Test {
protected:
    void run(SimAudio& audio, double seconds) {
        // The durations used are whole numbers of steps, for instance 2.5 s less one step is 159
        // steps. Rounding keeps a tiny error in the division from dropping one.
        const long steps = std::lround(seconds / kDt);
        for (long i = 0; i < steps; ++i)
            audio.advance(kDt);
    }
    SoundFiles files;
    SimAudio audio;
};

// --- Lengths -----------------------------------------------------------------------------------

TEST_F(SimAudioTest, LengthComesFromTheFileThenTheRegisteredLengthThenTheDefault) {
    const std::string wav = files.wav("a.wav", 2.5);
    const std::string junk = files.junk("b.ogg");
    const std::string missing = files.dir() + "/missing.ogg";
    audio.registerLength(wav, 7.0); // the file wins
    audio.registerLength(junk, 3.25);
    // The three files take one route each: a readable file gives its own 2.5 s over the registered
    // 7, an unreadable one falls back to its registered 3.25, and a missing one without a
    // registration gets the default.
    EXPECT_DOUBLE_EQ(audio.lengthFor(wav), 2.5);
    EXPECT_DOUBLE_EQ(audio.lengthFor(junk), 3.25);
    EXPECT_DOUBLE_EQ(audio.lengthFor(missing), kAudioDefaultLength);
    audio.setDefaultLength(4.0);
    EXPECT_DOUBLE_EQ(audio.lengthFor(missing), 4.0);
    audio.setDefaultLength(-1.0);                // refused
    audio.registerLength(missing, std::nan("")); // refused
    // Both refused values leave what was there before: the default stays 4.0, and the missing file
    // still has no length of its own.
    EXPECT_DOUBLE_EQ(audio.lengthFor(missing), 4.0);
}

// --- Music -------------------------------------------------------------------------------------

TEST_F(SimAudioTest, LoopingMusicWrapsAtItsLength) {
    audio.playMusic(files.wav("loop.wav", 2.5), true);
    EXPECT_DOUBLE_EQ(audio.getMusicLength(), 2.5);
    run(audio, 3.0);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_DOUBLE_EQ(audio.getMusicPosition(), 0.5);
    run(audio, 5.0); // two more turns
    // Eight seconds in total are three turns of 2.5 s and 0.5 s more.
    EXPECT_DOUBLE_EQ(audio.getMusicPosition(), 0.5);
}

TEST_F(SimAudioTest, MusicWithoutLoopStopsAtItsLengthAndReportsNotPlaying) {
    audio.playMusic(files.wav("once.wav", 2.5), false);
    // Stops one step short of the end. The sums are exact, so the next step lands on 2.5 precisely
    // and must already count as the end.
    run(audio, 2.5 - kDt);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.advance(kDt);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.getMusicState(), MusicState::Finished);
    EXPECT_DOUBLE_EQ(audio.getMusicPosition(), 2.5);
    audio.resumeMusic(); // a finished music does not start again by itself
    audio.advance(kDt);
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SimAudioTest, PauseKeepsThePositionAndResumeContinuesFromIt) {
    audio.playMusic(files.wav("m.wav", 4.0), false);
    run(audio, 1.0);
    audio.pauseMusic();
    // The two seconds spent in pause do not count: 1.0 before it and 0.5 after it give 1.5.
    run(audio, 2.0);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_DOUBLE_EQ(audio.getMusicPosition(), 1.0);
    audio.resumeMusic();
    run(audio, 0.5);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_DOUBLE_EQ(audio.getMusicPosition(), 1.5);
}

TEST_F(SimAudioTest, NoMusicMeansNotPlayingAndPositionZeroWhateverIsCalled) {
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.getMusicPosition(), 0.0);
    // Without music these calls must neither start anything nor leave a position behind for the
    // music played next.
    audio.resumeMusic();
    audio.seekMusic(1.0);
    run(audio, 1.0);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.getMusicPosition(), 0.0);

    audio.playMusic(files.wav("m.wav", 4.0), true);
    run(audio, 1.0);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.getMusicPosition(), 0.0);
    EXPECT_EQ(audio.getMusicPath(), "");
}

TEST_F(SimAudioTest, PlayingMusicReplacesTheOldOneAndStartsFromZero) {
    const std::string first = files.wav("first.wav", 4.0);
    const std::string second = files.wav("second.wav", 1.0);
    audio.playMusic(first, true);
    run(audio, 1.5);
    // The old music is at 1.5 s, beyond the new one's whole length of 1.0 s, so a position carried
    // over would be out of range.
    audio.playMusic(second, false);
    EXPECT_EQ(audio.getMusicPath(), second);
    EXPECT_EQ(audio.getMusicPosition(), 0.0);
    EXPECT_DOUBLE_EQ(audio.getMusicLength(), 1.0);
    EXPECT_FALSE(audio.isMusicLooping());
}

TEST_F(SimAudioTest, SeekClampsToTheLengthWrapsLoopsAndReopensFinishedMusic) {
    struct Case {
        bool loop;
        double seek;
        double expected;
    };
    // Without a loop the target is held between 0 and the 2 s length. With one it wraps, so 5.0
    // becomes 1.0, and 2.0 is already the start of the next turn. NaN counts as 0 and never
    // reaches the position.
    const Case cases[] = {
        {false, 1.25, 1.25}, {false, -3.0, 0.0}, {false, 9.0, 2.0},
        {true, 5.0, 1.0},    {true, 2.0, 0.0},   {false, std::nan(""), 0.0},
    };
    const std::string path = files.wav("s.wav", 2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seek);
        // Played anew for each case, so that the seek starts from position 0 with the loop flag of
        // that case.
        audio.playMusic(path, c.loop);
        audio.seekMusic(c.seek);
        EXPECT_DOUBLE_EQ(audio.getMusicPosition(), c.expected);
    }

    audio.playMusic(path, false);
    run(audio, 2.0);
    ASSERT_EQ(audio.getMusicState(), MusicState::Finished);
    // Seeking takes finished music back to a position it can play from, but leaves it paused. It
    // takes resumeMusic to run on, from 0.5 to 1.5.
    audio.seekMusic(0.5);
    EXPECT_EQ(audio.getMusicState(), MusicState::Paused);
    audio.resumeMusic();
    run(audio, 1.0);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_DOUBLE_EQ(audio.getMusicPosition(), 1.5);
}

TEST_F(SimAudioTest, VolumesAreClampedAndMusicVolumePersistsAcrossPlays) {
    audio.setMusicVolume(0.25);
    audio.playMusic(files.wav("v.wav", 1.0), true);
    EXPECT_EQ(audio.getMusicVolume(), 0.25);
    audio.stopMusic();
    EXPECT_EQ(audio.getMusicVolume(), 0.25);
    // Volumes are held between 0 and 1, and NaN becomes 0, that is silence and not full volume.
    audio.setMusicVolume(3.0);
    EXPECT_EQ(audio.getMusicVolume(), 1.0);
    audio.setMusicVolume(std::nan(""));
    EXPECT_EQ(audio.getMusicVolume(), 0.0);
    audio.setEffectsVolume(-0.5);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0);
    audio.setEffectsVolume(0.75);
    audio.playEffect(files.wav("e.wav", 1.0));
    EXPECT_EQ(audio.getEffectsVolume(), 0.75);
}

TEST_F(SimAudioTest, NegativeOrNonNumberTimeStepsMoveNothing) {
    audio.playMusic(files.wav("m.wav", 4.0), false);
    const unsigned id = audio.playEffect(files.wav("e.wav", 1.0));
    audio.advance(0.25);
    // HUGE_VAL is infinity. Like NaN it would spoil a position for good once added, so such a step
    // is dropped whole for music and effects alike.
    for (double dt : {-1.0, std::nan(""), -HUGE_VAL, HUGE_VAL})
        audio.advance(dt);
    EXPECT_DOUBLE_EQ(audio.getMusicPosition(), 0.25);
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(id), 0.25);
}

// --- Effects -----------------------------------------------------------------------------------

TEST_F(SimAudioTest, EffectIsRemovedWhenItReachesItsEnd) {
    const unsigned id = audio.playEffect(files.wav("e.wav", 0.5));
    ASSERT_NE(id, 0u);
    // 31 of the 32 steps, which puts the position at 0.484375. The last step reaches 0.5 and
    // removes the instance, so its id is unknown from then on, unlike music, which stays as
    // finished.
    run(audio, 0.5 - kDt);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(id), 0.5 - kDt);
    audio.advance(kDt);
    EXPECT_FALSE(audio.hasEffect(id));
    EXPECT_EQ(audio.getEffectCount(), 0u);
    // The file stays loaded after its instance ended.
    EXPECT_TRUE(audio.isEffectLoaded(files.dir() + "/e.wav"));
}

TEST_F(SimAudioTest, LoopingEffectWrapsInsteadOfEnding) {
    const unsigned id = audio.playEffect(files.wav("e.wav", 0.5), true);
    run(audio, 1.25);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    // 1.25 s are two turns of 0.5 s and 0.25 s of the third.
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(id), 0.25);
}

TEST_F(SimAudioTest, EffectIdsAreNeverReusedAndZeroMeansFailure) {
    const std::string path = files.wav("e.wav", 0.25);
    std::vector<unsigned> ids;
    for (int round = 0; round < 3; ++round) {
        const unsigned a = audio.playEffect(path);
        const unsigned b = audio.playEffect(path);
        ids.push_back(a);
        ids.push_back(b);
        // The two instances end in different ways, one stopped by id and the other by unloading
        // its file. Neither way may free an id for the next round.
        audio.stopEffect(a);
        audio.unloadEffect(path);
        run(audio, 0.25);
    }
    // Compares each of the six ids with those before it, so a repeat is found even across rounds.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]) << i << " " << j;
    }
    EXPECT_EQ(audio.playEffect(""), 0u);
}

TEST_F(SimAudioTest, PlaysBeyondTheInstanceLimitFailWithZero) {
    const std::string path = files.wav("e.wav", 5.0);
    // No time passes here and the sounds are long, so no instance ends and frees a place while the
    // limit is being filled.
    for (std::size_t i = 0; i < kAudioEffectsMax; ++i)
        ASSERT_NE(audio.playEffect(path), 0u) << i;
    // A play over the limit is refused; it does not push out an older instance, so the count stays
    // at the limit.
    EXPECT_EQ(audio.playEffect(path), 0u);
    EXPECT_EQ(audio.getEffectCount(), kAudioEffectsMax);
}

TEST_F(SimAudioTest, StopOfAnUnknownOrFinishedIdIsIgnored) {
    const unsigned done = audio.playEffect(files.wav("short.wav", 0.25));
    const unsigned other = audio.playEffect(files.wav("long.wav", 2.0));
    run(audio, 0.5);
    // The first effect ended at 0.25 s, so its id is stale by now. Calls with it or with an id
    // never given out must not reach the instance that still plays.
    audio.stopEffect(done);
    audio.stopEffect(9999);
    audio.pauseEffect(9999);
    audio.resumeEffect(done);
    EXPECT_TRUE(audio.isEffectPlaying(other));
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(other), 0.5);
}

TEST_F(SimAudioTest, PauseAndResumeByIdKeepThePosition) {
    const unsigned a = audio.playEffect(files.wav("a.wav", 3.0));
    const unsigned b = audio.playEffect(files.wav("b.wav", 3.0));
    run(audio, 0.5);
    audio.pauseEffect(a);
    run(audio, 1.0);
    // Pausing by id holds one instance: a waits at 0.5 while b runs on to 1.5, and a then goes on
    // from 0.5 to 0.75.
    EXPECT_TRUE(audio.isEffectPaused(a));
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(a), 0.5);
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(b), 1.5);
    audio.resumeEffect(a);
    run(audio, 0.25);
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(a), 0.75);
}

TEST_F(SimAudioTest, PauseAllAndPauseByIdAreSeparateHolds) {
    const unsigned own = audio.playEffect(files.wav("a.wav", 5.0));
    const unsigned other = audio.playEffect(files.wav("b.wav", 5.0));
    // An effect moves when neither hold is on it. Here own has both holds and other has just the
    // common one.
    audio.pauseEffect(own);  // its action was paused
    audio.pauseAllEffects(); // the app goes to the background
    run(audio, 1.0);
    // resumeEffect lifts the hold set by id and not the common one, so other still stands at 0
    // after this second.
    audio.resumeEffect(other); // held by the background pause still
    run(audio, 1.0);
    EXPECT_EQ(audio.getEffectPosition(other), 0.0);
    // Lifts the common hold alone. other runs to 1.0, while own keeps the hold set by its id until
    // resumeEffect(own). With a single flag for both, own would start here.
    audio.resumeAllEffects(); // back from the background
    run(audio, 1.0);
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(other), 1.0);
    EXPECT_FALSE(audio.isEffectPlaying(own));
    EXPECT_EQ(audio.getEffectPosition(own), 0.0);
    audio.resumeEffect(own);
    run(audio, 1.0);
    EXPECT_DOUBLE_EQ(audio.getEffectPosition(own), 1.0);
}

TEST_F(SimAudioTest, UnloadingAFileStopsItsInstancesOnly) {
    const std::string voice = files.wav("voice.wav", 5.0);
    const std::string click = files.wav("click.wav", 5.0);
    audio.preloadEffect(voice);
    // Preloading marks the file as loaded without creating an instance.
    EXPECT_TRUE(audio.isEffectLoaded(voice));
    const unsigned v1 = audio.playEffect(voice);
    const unsigned v2 = audio.playEffect(voice);
    const unsigned c = audio.playEffect(click);
    audio.unloadEffect(voice);
    EXPECT_FALSE(audio.hasEffect(v1));
    EXPECT_FALSE(audio.hasEffect(v2));
    EXPECT_TRUE(audio.isEffectPlaying(c));
    EXPECT_FALSE(audio.isEffectLoaded(voice));
    // click was never preloaded, so playing a file loads it too.
    EXPECT_TRUE(audio.isEffectLoaded(click));
}

TEST_F(SimAudioTest, SlicesPlayedOnTheirScheduleEndAndUnloadAsTheSequenceSays) {
    // Three slices of 3, 2.5 and 4 s played and unloaded at the times a sliced sound uses.
    const std::string s0 = files.wav("voice_0.wav", 3.0);
    const std::string s1 = files.wav("voice_1.wav", 2.5);
    const std::string s2 = files.wav("voice_2.wav", 4.0);
    const unsigned id0 = audio.playEffect(s0);
    // The slices follow one another: the first runs from 0 to 3 s, the second to 5.5 s and the
    // third to 9.5 s. The first is unloaded at 3.5 s, while the second plays, and must not disturb
    // it.
    run(audio, 3.0);
    EXPECT_FALSE(audio.hasEffect(id0));
    const unsigned id1 = audio.playEffect(s1);
    run(audio, 0.5);
    audio.unloadEffect(s0);
    EXPECT_TRUE(audio.isEffectPlaying(id1));
    run(audio, 2.0);
    EXPECT_FALSE(audio.hasEffect(id1));
    const unsigned id2 = audio.playEffect(s2);
    run(audio, 4.0);
    EXPECT_FALSE(audio.hasEffect(id2));
    // Ending does not unload a file: of the three that were played, the first alone was unloaded.
    EXPECT_EQ(audio.getLoadedEffectCount(), 2u);
}

// --- Listener ----------------------------------------------------------------------------------

TEST_F(SimAudioTest, ListenerReceivesEveryCallWithItsArguments) {
    std::vector<SimAudio::Call> calls;
    // The lambda holds a reference to calls, so calls has to live through all the audio calls
    // below.
    audio.setListener([&](const SimAudio::Call& call) { calls.push_back(call); });
    const std::string music = files.wav("m.wav", 4.0);
    const std::string fx = files.wav("fx.wav", 1.0);
    audio.playMusic(music, true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.seekMusic(1.5);
    // The listener gets the value in force after clamping, so 2.0 is recorded as 1.0.
    audio.setMusicVolume(2.0);
    audio.stopMusic();
    audio.preloadEffect(fx);
    const unsigned id = audio.playEffect(fx, true);
    audio.pauseEffect(id);
    audio.resumeEffect(id);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopEffect(id);
    // Recorded although no instance is left, since the effect was stopped just before. The call
    // counts, not its result.
    audio.stopAllEffects();
    audio.setEffectsVolume(0.5);
    audio.unloadEffect(fx);
    // Queries are not calls that act.
    (void)audio.isMusicPlaying();
    (void)audio.getMusicPosition();

    struct Expected {
        Op op;
        std::string path;
        bool loop;
        unsigned id;
        bool all;
        double value;
    };
    // One row for each acting call, in call order. The forms for all effects share the operation
    // of the form by id and differ by all being true and id being 0.
    const std::vector<Expected> expected = {
        {Op::PlayMusic, music, true, 0, false, 0.0},
        {Op::PauseMusic, "", false, 0, false, 0.0},
        {Op::ResumeMusic, "", false, 0, false, 0.0},
        {Op::SeekMusic, "", false, 0, false, 1.5},
        {Op::MusicVolume, "", false, 0, false, 1.0},
        {Op::StopMusic, "", false, 0, false, 0.0},
        {Op::PreloadEffect, fx, false, 0, false, 0.0},
        {Op::PlayEffect, fx, true, id, false, 0.0},
        {Op::PauseEffect, "", false, id, false, 0.0},
        {Op::ResumeEffect, "", false, id, false, 0.0},
        {Op::PauseEffect, "", false, 0, true, 0.0},
        {Op::ResumeEffect, "", false, 0, true, 0.0},
        {Op::StopEffect, "", false, id, false, 0.0},
        {Op::StopEffect, "", false, 0, true, 0.0},
        {Op::EffectsVolume, "", false, 0, false, 0.5},
        {Op::UnloadEffect, fx, false, 0, false, 0.0},
    };
    // An assertion, because the loop indexes both lists by the size of calls.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].op, expected[i].op);
        EXPECT_EQ(calls[i].path, expected[i].path);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
        EXPECT_EQ(calls[i].id, expected[i].id);
        EXPECT_EQ(calls[i].all, expected[i].all);
        EXPECT_EQ(calls[i].value, expected[i].value);
    }
    EXPECT_NE(id, 0u);
}

TEST(SimAudioOps, NamesAreTheTraceOperations) {
    const std::pair<Op, const char*> names[] = {
        {Op::PlayMusic, "playMusic"},         {Op::StopMusic, "stopMusic"},
        {Op::PauseMusic, "pauseMusic"},       {Op::ResumeMusic, "resumeMusic"},
        {Op::SeekMusic, "seekMusic"},         {Op::MusicVolume, "musicVolume"},
        {Op::PlayEffect, "playEffect"},       {Op::StopEffect, "stopEffect"},
        {Op::PauseEffect, "pauseEffect"},     {Op::ResumeEffect, "resumeEffect"},
        {Op::PreloadEffect, "preloadEffect"}, {Op::UnloadEffect, "unloadEffect"},
        {Op::EffectsVolume, "effectsVolume"},
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    for (const auto& [op, name] : names)
        EXPECT_STREQ(SimAudio::opName(op), name);
}

// --- Director ----------------------------------------------------------------------------------

TEST(SimAudioDirector, TheDirectorsAudioHookAdvancesTheSharedEngineEachFrame) {
    // Shared instances outlive a test, so both are purged first. The hook is then installed before
    // any frame is stepped.
    Director::purgeShared();
    SimAudio::purgeShared();
    SoundFiles files;
    SimAudio::installDirectorHook();
    SimAudio::shared().playMusic(files.wav("m.wav", 4.0), false);
    // 32 steps of 1/64 s are 0.5 s. 1/64 is exact as a float too, so passing it through the
    // Director's float step adds no error.
    for (int i = 0; i < 32; ++i)
        Director::shared().stepFrame(1.0f / 64.0f);
    EXPECT_DOUBLE_EQ(SimAudio::shared().getMusicPosition(), 0.5);
    // A fresh engine starts its ids again and knows nothing of the old one.
    SimAudio::purgeShared();
    EXPECT_EQ(SimAudio::shared().getMusicPosition(), 0.0);
    // Ids start at 1, so getting 1 shows that the counter began again with the new engine.
    EXPECT_EQ(SimAudio::shared().playEffect(files.wav("e.wav", 1.0)), 1u);
    // Leaves no shared state to later tests. The pool is drained last, so that whatever was put in
    // it until then goes too.
    Director::purgeShared();
    SimAudio::purgeShared();
    ReleasePool::current().drain();
}

} // namespace
