// The audio action: a sound for the length of the action, played at once, stopped with the
// action only when asked, always stopped by an interrupt, paused with its group, silent while
// the symbol's effects are off or the music is disabled, and one of the symbol's running effects
// while it runs.

#include "tests/actions/SoundTestSupport.h"
#include "vorlen/actions/VLSAudioAction.h"
#include "vorlen/actions/VLSBGMAction.h"

namespace {

using namespace sound_test;
using Strings = std::vector<std::string>;

class AudioActionTest : public SoundTest {
protected:
    // An audio action of the given holder lasting `duration`, placed at id 5, in group 4 when
    // grouped.
    VLSAudioAction* audioAction(std::uint32_t holder, float duration, bool stopWithAction,
                                bool grouped = false) {
        VLSCodeDictionary* properties = dict({{1, num(2003)},
                                              {100, str("sound")},
                                              {206, real(duration)},
                                              {301, boolean(stopWithAction)},
                                              {302, ref(holder)}});
        return made<VLSAudioAction>(5, withGroup(properties, grouped ? 4u : kNone));
    }
    // The one effect instance of the engine, 0 when none.
    static unsigned onlyEffect(VLSAudioHolder* holder) {
        return audioEngine().hasEffect(holder->getEffectId()) ? holder->getEffectId() : 0u;
    }
};

TEST_F(AudioActionTest, TheFactoryMakesItFromItsCodes) {
    VLSAudioAction* action = audioAction(m_effect, 3.0f, true);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getClassName(), std::string("VLSAudioAction"));
    EXPECT_EQ(action->getActionType(), VLSAction::kActionTypeAudio);
    EXPECT_EQ(action->getAudioHolderId(), m_effect);
    EXPECT_TRUE(action->isStopWithAction());
    EXPECT_EQ(action->getAudioHolder(), holderAt(m_effect));
}

TEST_F(AudioActionTest, AnEffectLongerThanTheActionIsCutOnlyWithStopWithAction) {
    // The effect lasts 5 s, the action 3 s.
    const struct {
        bool stopWithAction;
        bool playingAfterAction;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopWithAction ? "stop with action" : "plays to its end");
        VLSAudioAction* action = audioAction(m_effect, 3.0f, c.stopWithAction);
        VLSAudioHolder* effect = holderAt(m_effect);
        m_calls.clear();
        action->trigger();
        frames(1);
        EXPECT_EQ(m_calls, Strings{"playEffect ding.wav"});
        const unsigned id = onlyEffect(effect);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(action->isRunning());
        EXPECT_EQ(m_symbol->getRunningSoundEffects().count(action->getIndex()), 1u);
        seconds(2.5f);
        EXPECT_TRUE(audioEngine().isEffectPlaying(id));
        seconds(1.0f);
        EXPECT_FALSE(action->isRunning());
        EXPECT_TRUE(m_symbol->getRunningSoundEffects().empty());
        EXPECT_EQ(audioEngine().isEffectPlaying(id), c.playingAfterAction);
        EXPECT_EQ(effect->getPlayingAction(), nullptr);
        // The 5 s effect has ended on its own either way.
        seconds(2.0f);
        EXPECT_FALSE(audioEngine().hasEffect(id));
    }
}

TEST_F(AudioActionTest, AnInterruptAlwaysStopsTheSound) {
    VLSAudioAction* action = audioAction(m_effect, 3.0f, false);
    action->trigger();
    seconds(1.0f);
    const unsigned id = onlyEffect(holderAt(m_effect));
    ASSERT_NE(id, 0u);
    action->interrupt();
    EXPECT_FALSE(action->isRunning());
    EXPECT_FALSE(audioEngine().hasEffect(id));
    EXPECT_TRUE(m_symbol->getRunningSoundEffects().empty());
}

TEST_F(AudioActionTest, TheSymbolStopsItsRunningEffectsWhenTheyAreSwitchedOff) {
    VLSAudioAction* action = audioAction(m_effect, 3.0f, false);
    action->trigger();
    seconds(1.0f);
    const unsigned id = onlyEffect(holderAt(m_effect));
    ASSERT_NE(id, 0u);
    m_symbol->setIsSoundEffectEnabled(false);
    EXPECT_FALSE(audioEngine().hasEffect(id));
    EXPECT_FALSE(action->isRunning());
    // Switched off, a new run plays nothing but still lasts its time.
    m_calls.clear();
    action->trigger();
    frames(1);
    EXPECT_TRUE(action->isRunning());
    seconds(3.0f);
    EXPECT_FALSE(action->isRunning());
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(AudioActionTest, PausingTheGroupHoldsTheEffectAndTheTimerTogether) {
    VLSAudioAction* action = audioAction(m_effect, 3.0f, true, true);
    VLSActionGroup* g = group(4, "group", "6", 3.0f);
    g->trigger();
    seconds(1.0f);
    const unsigned id = onlyEffect(holderAt(m_effect));
    ASSERT_NE(id, 0u);
    const double before = audioEngine().getEffectPosition(id);
    EXPECT_GT(before, 0.5);
    g->pause();
    seconds(4.0f);
    EXPECT_TRUE(action->isRunning());
    EXPECT_TRUE(audioEngine().isEffectPaused(id));
    EXPECT_DOUBLE_EQ(audioEngine().getEffectPosition(id), before);
    g->resume();
    seconds(1.0f);
    EXPECT_TRUE(audioEngine().isEffectPlaying(id));
    EXPECT_GT(audioEngine().getEffectPosition(id), before);
    seconds(1.5f);
    // 3 s of playing in all: the action has stopped and cut its effect.
    EXPECT_FALSE(action->isRunning());
    EXPECT_FALSE(audioEngine().hasEffect(id));
}

TEST_F(AudioActionTest, OnAMusicItInterruptsTheCurrentMusicActionAndRespectsDisabledMusic) {
    auto* bgm =
        made<VLSBGMAction>(7, dict({{1, num(2030)}, {401, ref(m_recording)}, {403, num(0)}}));
    ASSERT_NE(bgm, nullptr);
    bgm->trigger();
    EXPECT_EQ(m_manager->getCurrentBGMAction(), bgm);
    EXPECT_EQ(audioEngine().getMusicPath(), "voice.wav");

    VLSAudioAction* action = audioAction(m_music, 3.0f, true);
    action->trigger();
    EXPECT_EQ(m_manager->getCurrentBGMAction(), nullptr);
    frames(1);
    EXPECT_EQ(audioEngine().getMusicPath(), "theme.wav");
    EXPECT_FALSE(audioEngine().isMusicLooping());
    EXPECT_TRUE(audioEngine().isMusicPlaying());
    // A music is not one of the symbol's effects.
    EXPECT_TRUE(m_symbol->getRunningSoundEffects().empty());
    seconds(3.0f);
    EXPECT_FALSE(action->isRunning());
    EXPECT_FALSE(audioEngine().isMusicPlaying());

    m_manager->setMusicEnabled(false);
    m_calls.clear();
    action->trigger();
    seconds(3.5f);
    EXPECT_FALSE(action->isRunning());
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(AudioActionTest, AnActionNamingNoHolderRunsSilently) {
    VLSAudioAction* action = audioAction(20, 1.0f, true);
    m_calls.clear();
    action->trigger();
    frames(1);
    EXPECT_TRUE(action->isRunning());
    seconds(1.5f);
    EXPECT_FALSE(action->isRunning());
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(AudioActionTest, ANotPreloadedEffectDropsTheEngineActionTwoSecondsAfterItStops) {
    VLSAudioAction* action = audioAction(m_effect, 0.5f, true);
    action->trigger();
    seconds(1.0f);
    EXPECT_FALSE(action->isRunning());
    EXPECT_NE(action->getCachedCCAction(), nullptr);
    seconds(2.25f);
    EXPECT_EQ(action->getCachedCCAction(), nullptr);
}

} // namespace
