// The sound-effect action: the container symbol's effects on and off (the running ones stop),
// all effects muted and unmuted, and off when the file gives no operation.

#include "tests/actions/SoundTestSupport.h"
#include "vorlen/actions/VLSAudioAction.h"
#include "vorlen/actions/VLSSoundEffectAction.h"

#include <optional>

namespace {

using namespace sound_test;

class SoundEffectActionTest : public SoundTest {
protected:
    // A sound-effect action at id made by the factory; without an operation, no code 401.
    VLSSoundEffectAction* effects(std::uint32_t id, std::optional<int> operation) {
        VLSCodeDictionary* properties = dict({{1, num(2029)}});
        // The code is left out rather than given a default number, so the action's own default is
        // what gets tested.
        if (operation)
            properties->setObjectForKey(num(*operation), 401);
        return made<VLSSoundEffectAction>(id, properties);
    }
    // An audio action of the effect lasting 3 s at id 5, triggered.
    VLSAudioAction* playingEffect() {
        // The effect's action takes id 5; the tests place the sound-effect actions at 6 and 7, so
        // both stay on the symbol together.
        auto* action = made<VLSAudioAction>(
            5, dict({{1, num(2003)}, {206, real(3.0f)}, {302, ref(m_effect)}}));
        action->trigger();
        frames(2);
        return action;
    }
};

TEST_F(SoundEffectActionTest, WithoutAnOperationItSwitchesTheEffectsOff) {
    VLSSoundEffectAction* action = effects(6, std::nullopt);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getClassName(), std::string("VLSSoundEffectAction"));
    EXPECT_EQ(action->getOperation(), 5);
    VLSAudioAction* sound = playingEffect();
    // The engine's id is read while the effect plays, because it is needed after the effect has
    // been removed.
    const unsigned id = holderAt(m_effect)->getEffectId();
    ASSERT_TRUE(audioEngine().isEffectPlaying(id));
    action->trigger();
    EXPECT_FALSE(m_symbol->isSoundEffectEnabled());
    EXPECT_FALSE(audioEngine().hasEffect(id));
    EXPECT_FALSE(sound->isRunning());
}

TEST_F(SoundEffectActionTest, EachOperationActsOnTheSymbolOrOnAllEffects) {
    const struct {
        // Off and mute differ in what they leave behind: off stops the effect at volume 1, mute
        // lets it play on at volume 0. Operations 9 and -1 leave everything as it was.
        const char* name;
        int operation;
        bool enabledAfter;
        double volumeAfter;
        bool effectPlaysAfter;
    } cases[] = {
        {"on", 4, true, 1.0, true},      {"off", 5, false, 1.0, false},
        {"mute", 6, true, 0.0, true},    {"unmute", 7, true, 1.0, true},
        {"unknown", 9, true, 1.0, true}, {"negative", -1, true, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one symbol and one engine. Without these two lines the "off" case would
        // leave the effects disabled for "mute", which expects them enabled.
        m_symbol->setIsSoundEffectEnabled(true);
        m_manager->unmuteSoundEffects();
        playingEffect();
        const unsigned id = holderAt(m_effect)->getEffectId();
        effects(6, c.operation)->trigger();
        EXPECT_EQ(m_symbol->isSoundEffectEnabled(), c.enabledAfter);
        EXPECT_DOUBLE_EQ(audioEngine().getEffectsVolume(), c.volumeAfter);
        EXPECT_EQ(audioEngine().isEffectPlaying(id), c.effectPlaysAfter);
        // Ends the effect that four of the six cases leave playing, before the next round starts
        // it again.
        m_symbol->stopAllSoundEffects();
    }
}

TEST_F(SoundEffectActionTest, EffectsOffSilenceNewEffectsUntilSwitchedOn) {
    effects(6, 5)->trigger();
    m_calls.clear();
    VLSAudioAction* sound = playingEffect();
    // The action runs its time although the engine was asked to play nothing.
    EXPECT_TRUE(sound->isRunning());
    EXPECT_TRUE(m_calls.empty());
    // Together with the two frames already run, this outlasts the action's 3 s before it is
    // triggered a second time.
    seconds(3.0f);
    effects(7, 4)->trigger();
    // Clears the list after switching on, so the comparison below sees just the calls of the new
    // trigger.
    m_calls.clear();
    sound->trigger();
    frames(1);
    EXPECT_EQ(m_calls, std::vector<std::string>{"playEffect ding.wav"});
}

} // namespace
