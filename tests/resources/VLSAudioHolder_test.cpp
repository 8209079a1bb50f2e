// Audio holders: music and effects on the audio engine, stopping only for the playing action,
// preloading and unloading, and the music play-time checker.

#include "engine/audio/SimAudio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "tests/resources/MediaHolderTestSupport.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSBGMAction.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSNumberValue.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::boolean;
using test::dict;
using test::MediaHoldersTest;
using test::num;
using test::real;
using test::str;
using Strings = std::vector<std::string>;

// Adds two bare actions to the media fixture, so a test can tell the action that started a sound,
// m_action, from one that did not, m_other. Both are made after the base set-up and released
// before the base tear-down, which releases the managers, empties the pool and purges the engine.
class AudioHolderTest : public MediaHoldersTest {
public:
    void SetUp() override {
        MediaHoldersTest::SetUp();
        m_action = new VLSAction(nullptr);
        m_other = new VLSAction(nullptr);
    }
    void TearDown() override {
        m_action->release();
        m_other->release();
        MediaHoldersTest::TearDown();
    }
    // A project with a music holder (index 0) and an effect holder (index 1).
    VLSResourceManager* sounds() {
        // The indices 1 and 2 written here are 1-based, so the tests fetch the holders with 0 and
        // 1. Entry 301 marks background music, 303 is the duration and 302 asks for preloading.
        return project({holder(3001, 1, "theme.wav", {{301, boolean(true)}, {303, real(12.5)}}),
                        holder(3001, 2, "ding.wav", {{302, boolean(true)}})});
    }
    VLSAction* m_action = nullptr;
    VLSAction* m_other = nullptr;
};

TEST_F(AudioHolderTest, MusicLoopsAsAskedAndEffectsAlwaysPlayOnce) {
    VLSResourceManager* manager = sounds();
    auto* music = resource<VLSAudioHolder>(manager, 0);
    auto* effect = resource<VLSAudioHolder>(manager, 1);
    ASSERT_TRUE(music && effect);
    EXPECT_TRUE(music->isBackgroundMusic());
    EXPECT_FLOAT_EQ(music->getDuration(), 12.5f);
    EXPECT_TRUE(effect->isPreload());
    // The loop flag reaches the engine for music only: the effect asked to loop must give the same
    // call text as the one that is not, because describe() adds " loop" only when the call carries
    // the flag.
    const struct {
        VLSAudioHolder* holder;
        bool loop;
        const char* call;
    } cases[] = {{music, true, "playMusic theme.wav loop"},
                 {music, false, "playMusic theme.wav"},
                 {effect, true, "playEffect ding.wav"},
                 {effect, false, "playEffect ding.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Emptied for each row, so the comparison also proves that playing over a sound still
        // running sends one call, with no stop before it.
        m_audio.clear();
        c.holder->playForAction(m_action, c.loop);
        EXPECT_EQ(m_audio, Strings{c.call});
        EXPECT_EQ(c.holder->getPlayingAction(), m_action);
    }
    // The effect id is the one the engine answered for the last play.
    EXPECT_TRUE(engine::SimAudio::shared().hasEffect(effect->getEffectId()));
    // The two effect rows were never stopped, so the engine still holds both, although the holder
    // remembers just the later id.
    EXPECT_EQ(engine::SimAudio::shared().getEffectCount(), 2u);
}

TEST_F(AudioHolderTest, OnlyThePlayingActionStopsTheSound) {
    VLSResourceManager* manager = sounds();
    // Music and effect follow the same ownership rule, so both holders go through the same steps;
    // only the stop call differs.
    for (std::uint32_t index : {0u, 1u}) {
        auto* holder = resource<VLSAudioHolder>(manager, index);
        ASSERT_NE(holder, nullptr);
        SCOPED_TRACE(holder->getFileName());
        holder->playForAction(m_action, false);
        // Drops the play call, so that what follows shows the stop requests alone.
        m_audio.clear();
        // A stop from an action that did not start the sound must reach neither the engine nor the
        // stored playing action.
        holder->stopForAction(m_other);
        EXPECT_TRUE(m_audio.empty());
        EXPECT_EQ(holder->getPlayingAction(), m_action);
        holder->stopForAction(m_action);
        EXPECT_EQ(m_audio, Strings{holder->isBackgroundMusic() ? "stopMusic" : "stopEffect"});
        EXPECT_EQ(holder->getPlayingAction(), nullptr);
    }
    EXPECT_FALSE(engine::SimAudio::shared().isMusicPlaying());
    EXPECT_EQ(engine::SimAudio::shared().getEffectCount(), 0u);
}

TEST_F(AudioHolderTest, PauseAndResumeHoldTheEffectOfTheLastPlay) {
    VLSResourceManager* manager = sounds();
    auto* effect = resource<VLSAudioHolder>(manager, 1);
    ASSERT_NE(effect, nullptr);
    // Playing comes first because pause() and resume() take no id: they act on the one this play
    // stored in the holder.
    effect->playForAction(m_action, false);
    engine::SimAudio& audio = engine::SimAudio::shared();
    effect->pause();
    EXPECT_TRUE(audio.isEffectPaused(effect->getEffectId()));
    effect->resume();
    EXPECT_TRUE(audio.isEffectPlaying(effect->getEffectId()));
}

TEST_F(AudioHolderTest, EffectsPreloadAndUnloadOnlyWhenNoActionPlaysThem) {
    VLSResourceManager* manager = sounds();
    auto* music = resource<VLSAudioHolder>(manager, 0);
    auto* effect = resource<VLSAudioHolder>(manager, 1);
    ASSERT_TRUE(music && effect);
    // For music both calls are no-ops towards the engine; the same calls on the effect below do
    // reach it.
    music->preloadData();
    music->clearCachedData();
    EXPECT_TRUE(m_audio.empty());
    effect->preloadData();
    EXPECT_EQ(m_audio, Strings{"preloadEffect ding.wav"});
    effect->playForAction(m_action, false);
    m_audio.clear();
    // m_action still plays the effect, so the request to unload is ignored rather than put off:
    // nothing is unloaded until it is asked for again after the stop.
    effect->clearCachedData();
    EXPECT_TRUE(m_audio.empty());
    effect->stopForAction(m_action);
    // Removes the stopEffect entry, leaving the unload as the only call to compare.
    m_audio.clear();
    effect->clearCachedData();
    EXPECT_EQ(m_audio, Strings{"unloadEffect ding.wav"});
    // The engine is asked by full path, while the log above shows the path relative to the project
    // folder.
    EXPECT_FALSE(engine::SimAudio::shared().isEffectLoaded(effect->getRuntimeFullPath()));
}

// Counts the binding updates the checker asks for.
class CountingMusicHolder : public VLSAudioHolder {
public:
    // Sets by hand what a dictionary would otherwise supply. The music flag matters most: it sends
    // playForAction to the music player, whose position the checker reads.
    explicit CountingMusicHolder(VLSResourceManager* manager) {
        setResourceManager(manager);
        setFileName("theme.wav");
        m_backgroundMusic = true;
    }
    std::vector<VLSResource*> updates;

protected:
    // Replaces the real update, so a test can count the calls and see which resource each one was
    // given.
    void updatePlayTimeBinding(VLSResource* binding) override { updates.push_back(binding); }
};

TEST_F(AudioHolderTest, PlayTimeCheckerRunsOnlyWithABindingAndSkipsPositionZero) {
    // The checks below need the play position to move with the frames that runFor steps, so the
    // hook goes in before the first play.
    engine::SimAudio::installDirectorHook();
    engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
    // Without a binding the checker never starts.
    VLSResourceManager* plain = sounds();
    auto* music = resource<VLSAudioHolder>(plain, 0);
    ASSERT_NE(music, nullptr);
    music->playForAction(m_action, true);
    EXPECT_FALSE(music->isCheckerScheduled());
    EXPECT_EQ(scheduler.getTimerCount(music), 0u);
    music->stopForAction(m_action);

    // Root entry 120 names the binding by its 1-based index: 1 is the plain resource that
    // getResource(0) returns.
    VLSResourceManager* manager =
        project({test::dict({{1, num(1000)}, {101, num(1)}})}, {{120, num(1)}});
    VLSResource* binding = manager->getResource(0);
    ASSERT_NE(binding, nullptr);
    auto* holder = new CountingMusicHolder(manager);
    holder->playForAction(m_action, true);
    // Whatever playForAction has already scheduled, asking for the checker again must leave
    // exactly one timer.
    holder->runTimeChecker();
    EXPECT_TRUE(holder->isCheckerScheduled());
    EXPECT_EQ(scheduler.getTimerCount(holder), 1u);
    // Every half second while the music plays; the binding is the project's.
    runFor(2.0f, 0.125f);
    // Sixteen frames of 0.125 s make 2 s, and one update each 0.5 s makes four. The step is exact
    // in binary, so no rounding adds or loses a frame.
    EXPECT_EQ(holder->updates, std::vector<VLSResource*>(4, binding));
    EXPECT_GT(holder->getCurrentPlayTime(), 1.5f);
    // Read back with no frame in between, so the position must equal the target.
    holder->seekToTime(0.25f);
    EXPECT_FLOAT_EQ(holder->getCurrentPlayTime(), 0.25f);

    // Music stopped elsewhere: position 0, so no update, though the checker still runs.
    VLSAudioHolder::stopBGM();
    holder->updates.clear();
    // One second covers two checker periods, enough for an update to show up if position 0 were
    // not skipped.
    runFor(1.0f, 0.125f);
    EXPECT_TRUE(holder->updates.empty());
    // The checker is unscheduled even though m_other is not the action that started the music.
    holder->stopForAction(m_other);
    EXPECT_FALSE(holder->isCheckerScheduled());
    EXPECT_EQ(scheduler.getTimerCount(holder), 0u);
    // This holder was made with new and never given to the manager's list, so the test releases
    // its own reference, after the timer is gone.
    holder->release();
}

// The project's music bindings as a project has them: resource 120 names the binding the
// play-time checker updates; the variables drive the music back. A play-time binding (type 12,
// scale 2) and a progress binding (type 13, percent of the current music action's sound).
class MusicBindingTest : public AudioHolderTest {
protected:
    // Binding 1 (type 12, variable "musicTime"), binding 3 (type 13, variable "progress"), the
    // music holder 5 (10 s long), the music action 6; 120 names the given binding.
    VLSResourceManager* bound(int checkedBinding) {
        VLSResourceManager* manager = project(
            {dict({{1, num(2039)}, {101, num(1)}, {401, num(2)}, {402, num(12)}, {403, real(2.0)}}),
             dict({{1, num(4007)}, {101, num(2)}, {402, str("musicTime")}}),
             dict({{1, num(2039)}, {101, num(3)}, {401, num(4)}, {402, num(13)}}),
             dict({{1, num(4007)}, {101, num(4)}, {402, str("progress")}}),
             holder(3001, 5, "theme.wav", {{301, boolean(true)}, {303, real(10.0)}}),
             dict({{1, num(2030)}, {101, num(6)}, {401, num(5)}, {402, boolean(true)}})},
            {{120, num(checkedBinding)}});
        auto* music = resource<VLSAudioHolder>(manager, 4);
        EXPECT_NE(music, nullptr);
        if (music)
            engine::SimAudio::shared().registerLength(music->getRuntimeFullPath(), 10.0);
        return manager;
    }
    static std::string variable(VLSResourceManager* manager, const std::string& name) {
        return manager->getInstance()->getLocals().getValueForName(name)->printed();
    }
    // Runs two seconds; every change of the variable must be the music's time times the factor,
    // the time the checker saw (the scheduler runs before the audio engine advances in a frame:
    // the time the frame began with). The number of changes.
    static int updatesFollow(VLSResourceManager* manager, const std::string& name, double factor) {
        std::string last = variable(manager, name);
        double began = engine::SimAudio::shared().getMusicPosition();
        int changes = 0;
        runFor(2.0f, 0.125f, [&](float) {
            const std::string now = variable(manager, name);
            if (now != last) {
                ++changes;
                last = now;
                EXPECT_EQ(now, VLSNumberValue::newWithDouble(began * factor)->printed()) << began;
            }
            began = engine::SimAudio::shared().getMusicPosition();
        });
        return changes;
    }
    static void write(VLSResourceManager* manager, const std::string& name, double v) {
        VLSValueRef value = VLSNumberValue::newWithDouble(v);
        manager->getInstance()->getLocals().setValueForName(value.get(), name, nullptr, true);
    }
};

TEST_F(MusicBindingTest, PlayTimeFollowsTheMusicAndSeeksIt) {
    engine::SimAudio::installDirectorHook();
    VLSResourceManager* manager = bound(1);
    EXPECT_EQ(variable(manager, "musicTime"), "0") << "at load: the silent music's time, scaled";
    EXPECT_EQ(variable(manager, "progress"), "null") << "no current music: nothing written";
    auto* action = resource<VLSBGMAction>(manager, 5);
    ASSERT_NE(action, nullptr);
    action->playMusic(true);
    EXPECT_EQ(updatesFollow(manager, "musicTime", 2.0), 4) << "the time times the scale";
    write(manager, "musicTime", 7.0);
    EXPECT_DOUBLE_EQ(engine::SimAudio::shared().getMusicPosition(), 3.5) << "7 / 2";
    write(manager, "progress", 25.0);
    EXPECT_DOUBLE_EQ(engine::SimAudio::shared().getMusicPosition(), 2.5) << "25 % of 10 s";
    VLSAudioHolder::stopBGM();
}

TEST_F(MusicBindingTest, ProgressFollowsTheCurrentMusicOnly) {
    engine::SimAudio::installDirectorHook();
    VLSResourceManager* manager = bound(3);
    auto* action = resource<VLSBGMAction>(manager, 5);
    ASSERT_NE(action, nullptr);
    action->playMusic(true);
    EXPECT_EQ(updatesFollow(manager, "progress", 10.0), 4) << "percent of 10 s";
    VLSAudioHolder::stopBGM();
}

} // namespace
} // namespace vorlen
