// The music action: the project's one current music action, play once unless restarted, stop,
// pause and resume, music switched off and on, mute and unmute (unmuting a stopped music plays
// the current one again), and a destroyed action that stops being current.

#include "engine/system/Log.h"
#include "tests/actions/SoundTestSupport.h"
#include "vorlen/actions/VLSBGMAction.h"
#include "vorlen/player/VLSUtil.h"

#include <algorithm>

namespace {

using namespace sound_test;
using Strings = std::vector<std::string>;
using State = engine::SimAudio::MusicState;

class BGMActionTest : public SoundTest {
protected:
    // A music action at id made by the factory: operation, holder, restart, loop.
    VLSBGMAction* music(std::uint32_t id, int operation, std::uint32_t holder, bool restart = false,
                        bool loop = true) {
        return made<VLSBGMAction>(id, dict({{1, num(2030)},
                                            {401, ref(holder)},
                                            {402, boolean(loop)},
                                            {403, num(operation)},
                                            {404, boolean(restart)}}));
    }
    int playCount() const {
        return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [](const auto& c) {
            return c.rfind("playMusic", 0) == 0;
        }));
    }
};

TEST_F(BGMActionTest, TheFactoryMakesItFromItsCodes) {
    VLSBGMAction* action = music(5, 3, m_music, true, false);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getClassName(), std::string("VLSBGMAction"));
    EXPECT_EQ(action->getActionType(), VLSAction::kActionTypeGeneral);
    EXPECT_EQ(action->getOperation(), 3u);
    EXPECT_TRUE(action->isRestart());
    EXPECT_FALSE(action->isLoop());
    EXPECT_EQ(action->getAudioHolder(), holderAt(m_music));
    // Without 402 the music loops; without 403 the operation is play.
    auto* plain = made<VLSBGMAction>(6, dict({{1, num(2030)}, {401, ref(m_music)}}));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isLoop());
    EXPECT_EQ(plain->getOperation(), 0u);
}

TEST_F(BGMActionTest, PlayingTwicePlaysOnceUnlessRestartIsSet) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "no restart");
        VLSBGMAction* play = music(5, 0, m_music, restart);
        m_calls.clear();
        play->trigger();
        seconds(1.0f);
        play->trigger();
        EXPECT_EQ(playCount(), restart ? 2 : 1);
        EXPECT_EQ(m_manager->getCurrentBGMAction(), play);
        EXPECT_TRUE(audioEngine().isMusicPlaying());
        EXPECT_TRUE(audioEngine().isMusicLooping());
        // Started again from the beginning, or still one second in.
        EXPECT_NEAR(audioEngine().getMusicPosition(), restart ? 0.0 : 1.0, 0.05);
        music(6, 1, m_music)->trigger();
    }
}

TEST_F(BGMActionTest, AnotherMusicReplacesTheCurrentOne) {
    VLSBGMAction* first = music(5, 0, m_music);
    VLSBGMAction* second = music(6, 0, m_recording, false, false);
    first->trigger();
    second->trigger();
    EXPECT_EQ(m_manager->getCurrentBGMAction(), second);
    EXPECT_EQ(audioEngine().getMusicPath(), "voice.wav");
    EXPECT_FALSE(audioEngine().isMusicLooping());
    EXPECT_EQ(holderAt(m_music)->getPlayingAction(), nullptr);
    EXPECT_EQ(holderAt(m_recording)->getPlayingAction(), second);
}

TEST_F(BGMActionTest, EachOperationActsOnTheProjectMusic) {
    const struct {
        const char* name;
        int operation;
        State state;
        bool current;
        double volume;
    } cases[] = {
        {"stop", 1, State::Stopped, false, 1.0},  {"pause", 2, State::Paused, true, 1.0},
        {"enable", 4, State::Playing, true, 1.0}, {"disable", 5, State::Stopped, false, 1.0},
        {"mute", 6, State::Playing, true, 0.0},   {"unknown", 12, State::Playing, true, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VLSBGMAction* play = music(5, 0, m_music, true);
        play->trigger();
        seconds(0.5f);
        music(6, c.operation, m_effect)->trigger();
        EXPECT_EQ(audioEngine().getMusicState(), c.state);
        EXPECT_EQ(m_manager->getCurrentBGMAction(), c.current ? play : nullptr);
        EXPECT_DOUBLE_EQ(audioEngine().getMusicVolume(), c.volume);
        // Back to the start: music on, unmuted, stopped.
        m_manager->setMusicEnabled(true);
        m_manager->unmuteBGM();
        music(6, 1, m_music)->trigger();
    }
}

TEST_F(BGMActionTest, ResumeNeedsACurrentMusicAction) {
    music(5, 0, m_music)->trigger();
    music(6, 2, m_music)->trigger();
    EXPECT_EQ(audioEngine().getMusicState(), State::Paused);
    music(7, 3, m_music)->trigger();
    EXPECT_EQ(audioEngine().getMusicState(), State::Playing);
    // Paused by the engine directly while no music action is current: resume does nothing.
    m_manager->getCurrentBGMAction()->interrupt();
    audioEngine().playMusic("theme.wav", true);
    audioEngine().pauseMusic();
    music(7, 3, m_music)->trigger();
    EXPECT_EQ(audioEngine().getMusicState(), State::Paused);
}

TEST_F(BGMActionTest, DisabledMusicStaysSilentUntilEnabledAgain) {
    VLSBGMAction* play = music(5, 0, m_music, true);
    play->trigger();
    music(6, 5, m_music)->trigger();
    EXPECT_FALSE(m_manager->isMusicEnabled());
    EXPECT_FALSE(audioEngine().isMusicPlaying());
    m_calls.clear();
    play->trigger();
    EXPECT_EQ(playCount(), 0);
    EXPECT_EQ(m_manager->getCurrentBGMAction(), nullptr);
    music(7, 4, m_music)->trigger();
    play->trigger();
    EXPECT_EQ(playCount(), 1);
    EXPECT_TRUE(audioEngine().isMusicPlaying());
}

TEST_F(BGMActionTest, UnmutingAStoppedMusicPlaysTheCurrentOneAgain) {
    VLSBGMAction* play = music(5, 0, m_music);
    play->trigger();
    music(6, 6, m_music)->trigger();
    EXPECT_DOUBLE_EQ(audioEngine().getMusicVolume(), 0.0);
    // The music stopped on its own (the engine, not an action), the action is still current.
    audioEngine().stopMusic();
    m_calls.clear();
    music(7, 7, m_music)->trigger();
    EXPECT_DOUBLE_EQ(audioEngine().getMusicVolume(), 1.0);
    EXPECT_EQ(playCount(), 1);
    EXPECT_TRUE(audioEngine().isMusicPlaying());
    EXPECT_EQ(m_manager->getCurrentBGMAction(), play);
}

TEST_F(BGMActionTest, ADestroyedCurrentActionIsCurrentNoLonger) {
    music(5, 0, m_music)->trigger();
    ASSERT_NE(m_manager->getCurrentBGMAction(), nullptr);
    m_symbol->replaceRuntimeResource(5, nullptr);
    EXPECT_EQ(m_manager->getCurrentBGMAction(), nullptr);
    // Its music plays on; unmuting does not reach the gone action.
    EXPECT_TRUE(audioEngine().isMusicPlaying());
    m_manager->muteBGM();
    audioEngine().stopMusic();
    m_manager->unmuteBGM();
    EXPECT_FALSE(audioEngine().isMusicPlaying());
}

TEST_F(BGMActionTest, RecordingOperationsReachTheHost) {
    // This project names no recording holder: starting records nothing and says so once.
    engine::Log::clear();
    music(5, 8, m_music)->trigger();
    EXPECT_FALSE(VLSUtil::sharedUtil()->isRecording());
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_NE(engine::Log::lines().front().find("no recording holder"), std::string::npos)
        << engine::Log::lines().front();
    // A recording under way stops through the host.
    VLSUtil::sharedUtil()->startRecordingVoice("voice.wav");
    ASSERT_TRUE(VLSUtil::sharedUtil()->isRecording());
    music(6, 9, m_music)->trigger();
    EXPECT_FALSE(VLSUtil::sharedUtil()->isRecording());
}

} // namespace
