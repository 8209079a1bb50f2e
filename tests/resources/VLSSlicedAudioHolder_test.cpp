// Sliced sounds: slice names, the slice timeline (when each slice plays and is unloaded, read
// from the audio engine's calls), replaying, stopping, pausing, and a sequence that never runs
// in two places.

#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "tests/resources/MediaHolderTestSupport.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSSlicedAudioHolder.h"
#include "vorlen/resources/VLSSlicedAudioSequence.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vorlen {
namespace {

using test::MediaHoldersTest;
using test::str;
using Strings = std::vector<std::string>;

// One frame of the timeline tests: 1/64 s, exact in binary, so frame times add up exactly.
constexpr float kFrame = 1.0f / 64.0f;

// Records the audio engine's calls against a clock that the tests step by hand, and supplies two
// actions, each in its own symbol, so that a test can tell where a sequence runs.
class SlicedAudioTest : public MediaHoldersTest {
public:
    void SetUp() override {
        MediaHoldersTest::SetUp();
        // Every audio call with the time of the frame it happened in.
        engine::SimAudio::shared().setListener([this](const engine::SimAudio::Call& call) {
            // The two lists grow together: entry i of m_times is the time of call i in m_audio, so
            // they must also be cleared together.
            m_audio.push_back(describe(call));
            m_times.push_back(m_now);
        });
        // The loop variable is a reference to the pointer, so the new symbols land in the array
        // itself.
        for (VLSSymbol*& symbol : m_symbols)
            symbol = new VLSSymbol(nullptr);
        for (std::size_t i = 0; i < 2; ++i) {
            m_actions[i] = new VLSAction(nullptr);
            // An action needs a parent symbol to play a sliced sound, and the sequence then runs
            // on that symbol's node, where runningOn counts it.
            m_actions[i]->setParentSymbol(m_symbols[i]);
        }
    }
    void TearDown() override {
        for (VLSAction* action : m_actions)
            action->release();
        for (VLSSymbol* symbol : m_symbols)
            symbol->release();
        MediaHoldersTest::TearDown();
    }

    // "voice.wav" cut into slices of 3, 2.5 and 4 seconds, each slice file written.
    VLSSlicedAudioHolder* voice(const char* durations = "3,2.5,4") {
        VLSResourceManager* manager =
            project({holder(3006, 1, "sounds/voice.wav", {{401, str(durations)}})});
        auto* sliced = resource<VLSSlicedAudioHolder>(manager, 0);
        if (sliced) {
            // Files are written from the durations the holder kept, not from the text passed in,
            // so an empty list writes none.
            std::vector<float> lengths = sliced->getSliceDurations();
            for (std::size_t i = 0; i < lengths.size(); ++i)
                writeSound("voice_" + std::to_string(i) + ".wav", lengths[i]);
        }
        // Calls made while the project loads do not belong to a timeline. The clock is left alone
        // here; tests that need a new start set m_now themselves.
        clearHeard();
        return sliced;
    }
    void advance(float seconds) {
        const float end = m_now + seconds;
        while (m_now < end) {
            // The clock moves before the frame is stepped, so a call is stamped with the end of
            // its frame. As kFrame is exact, advance(3.25f) runs 208 frames with no rounding
            // drift.
            m_now += kFrame;
            engine::Director::shared().stepFrame(kFrame);
        }
    }
    // The calls heard so far, each checked to come within one frame after its time.
    void expectTimeline(const std::vector<std::pair<float, std::string>>& expected) {
        // The count must match before the loop, which indexes both recorded lists by the expected
        // one. It also makes every unexpected extra call a failure.
        ASSERT_EQ(m_audio.size(), expected.size()) << ::testing::PrintToString(m_audio);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].second);
            EXPECT_EQ(m_audio[i], expected[i].second);
            // A call expected at 3 s may be stamped from 3 to 3.015625 s, with 0.0001 s of slack
            // on either side for sums of float waits.
            EXPECT_GE(m_times[i], expected[i].first - 1e-4f);
            EXPECT_LE(m_times[i], expected[i].first + kFrame + 1e-4f);
        }
    }
    void clearHeard() {
        m_audio.clear();
        m_times.clear();
    }
    // Counts the actions running on the node of that symbol; a sequence under way shows as 1.
    std::size_t runningOn(std::size_t symbol) {
        return engine::Director::shared().getActionManager().getNumberOfRunningActionsInTarget(
            m_symbols[symbol]->getNode());
    }

    float m_now = 0.0f;
    std::vector<float> m_times;
    VLSSymbol* m_symbols[2] = {};
    VLSAction* m_actions[2] = {};
};

// The longest list of slices and the longest slice are kept; one slice more, or a slice a little
// longer, leaves the sound without slices, with one line.
TEST_F(SlicedAudioTest, TheMostSlicesAndTheLongestSliceAreKeptAndBeyondThemNothingPlays) {
    // Repeats one duration, joined by commas: three times 0.5 gives "0.5,0.5,0.5".
    auto slices = [](std::size_t count, const std::string& each) {
        std::string list = each;
        for (std::size_t i = 1; i < count; ++i)
            list += "," + each;
        return list;
    };
    const std::string longest = std::to_string(kVLSActionDurationMax);
    const std::string longer = std::to_string(kVLSActionDurationMax * 1.001f);
    const struct {
        std::string list;
        std::size_t kept;
    } cases[] = {
        {slices(kVLSAudioSlicesMax, "0.5"), kVLSAudioSlicesMax},
        {slices(kVLSAudioSlicesMax + 1, "0.5"), 0},
        {"1," + longest, 2},
        {"1," + longer, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.substr(0, 40));
        // Each case counts only the log lines of its own load.
        engine::Log::clear();
        VLSResourceManager* manager =
            project({holder(3006, 1, "sounds/voice.wav", {{401, str(c.list)}})});
        auto* sliced = resource<VLSSlicedAudioHolder>(manager, 0);
        ASSERT_NE(sliced, nullptr);
        // A list is kept whole or not at all: the valid 1 s slice before a too long one is dropped
        // with it, giving 0 and not 1.
        EXPECT_EQ(sliced->getSliceDurations().size(), c.kept);
        EXPECT_EQ(logLines().size(), c.kept ? 0u : 1u);
    }
}

TEST_F(SlicedAudioTest, SliceNamesNumberTheNamePartAndResolveInTheProject) {
    const struct {
        const char* file;
        // The number goes before the last dot, so "a.b.ogg" gives "a.b_0.ogg". A name without an
        // extension gets it at the end, and the directory part is dropped.
        Strings names;
    } cases[] = {{"voice.mp3", {"voice_0.mp3", "voice_1.mp3", "voice_2.mp3"}},
                 {"dir/voice", {"voice_0", "voice_1", "voice_2"}},
                 {"a.b.ogg", {"a.b_0.ogg", "a.b_1.ogg", "a.b_2.ogg"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        VLSResourceManager* manager = project({holder(3006, 1, c.file, {{401, str("3,2.5,4")}})});
        auto* sliced = resource<VLSSlicedAudioHolder>(manager, 0);
        ASSERT_NE(sliced, nullptr);
        Strings names;
        sliced->getFilenames(names);
        EXPECT_EQ(names, c.names);
        ASSERT_EQ(sliced->getFilePaths().size(), 3u);
        EXPECT_EQ(sliced->getFilePaths()[2], inProject(c.names[2]));
    }
}

TEST_F(SlicedAudioTest, SlicesPlayBackToBackAndEachIsUnloadedHalfASecondIntoTheNext) {
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    sliced->playForAction(m_actions[0], true);
    EXPECT_EQ(sliced->getPlayingAction(), m_actions[0]);
    // The slices last 9.5 s together and the last unload comes at 10 s, so 11 s covers the whole
    // run.
    advance(11.0f);
    // Starts are running sums of the durations: 0, 3 and 3 + 2.5 = 5.5. Each unload comes 0.5 s
    // after the end of its slice, the last one at 9.5 + 0.5 = 10.
    expectTimeline({{0.0f, "playEffect voice_0.wav"},
                    {3.0f, "playEffect voice_1.wav"},
                    {3.5f, "unloadEffect voice_0.wav"},
                    {5.5f, "playEffect voice_2.wav"},
                    {6.0f, "unloadEffect voice_1.wav"},
                    {10.0f, "unloadEffect voice_2.wav"}});
    // One past the last index: no slice is left to start.
    EXPECT_EQ(sliced->getNextSlice(), 3);
    EXPECT_EQ(engine::SimAudio::shared().getLoadedEffectCount(), 0u);
    EXPECT_EQ(runningOn(0), 0u);
}

// A lone slice is unloaded right at its end, with no extra half second. In the other case slice 1
// ends at 1.25 s, but slice 2 starts only at 1.5 s, because the half-second wait before slice 0 is
// unloaded has to pass first.
TEST_F(SlicedAudioTest, SingleSliceAndSlicesShorterThanTheOverlap) {
    const struct {
        const char* durations;
        std::vector<std::pair<float, std::string>> timeline;
    } cases[] = {
        {"2", {{0.0f, "playEffect voice_0.wav"}, {2.0f, "unloadEffect voice_0.wav"}}},
        // The second wait would be 0.25 - 0.5: it waits 0 s.
        {"1,0.25,1",
         {{0.0f, "playEffect voice_0.wav"},
          {1.0f, "playEffect voice_1.wav"},
          {1.5f, "unloadEffect voice_0.wav"},
          {1.5f, "playEffect voice_2.wav"},
          {2.0f, "unloadEffect voice_1.wav"},
          {3.0f, "unloadEffect voice_2.wav"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.durations);
        VLSSlicedAudioHolder* sliced = voice(c.durations);
        ASSERT_NE(sliced, nullptr);
        clearHeard();
        // The clock still holds the 4 s of the case before.
        m_now = 0.0f;
        sliced->playForAction(m_actions[0], false);
        advance(4.0f);
        expectTimeline(c.timeline);
    }
}

TEST_F(SlicedAudioTest, PlayingAgainRestartsFromTheFirstSlice) {
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    sliced->playForAction(m_actions[0], false);
    // Four seconds end inside slice 1. Had the old run gone on, its slice 2 would sound 1.5 s into
    // the new run, within the time checked below.
    advance(4.0f);
    clearHeard();
    m_now = 0.0f;
    sliced->playForAction(m_actions[0], false);
    // Playing only sets the sequence up; the first slice starts with the next frame.
    EXPECT_EQ(sliced->getNextSlice(), 0);
    EXPECT_EQ(runningOn(0), 1u);
    advance(3.25f);
    // The old run left nothing behind: only the new run's calls, from its start.
    expectTimeline({{0.0f, "playEffect voice_0.wav"}, {3.0f, "playEffect voice_1.wav"}});
}

TEST_F(SlicedAudioTest, StoppingEndsTheTimelineAndTheSliceThatPlays) {
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    sliced->playForAction(m_actions[0], false);
    advance(1.0f);
    // Another action does not stop it.
    sliced->stopForAction(m_actions[1]);
    EXPECT_EQ(runningOn(0), 1u);
    clearHeard();
    sliced->stopForAction(m_actions[0]);
    // Stopping makes a single engine call and unloads nothing; the slice stays loaded until the
    // cached data is cleared.
    EXPECT_EQ(m_audio, Strings{"stopEffect"});
    EXPECT_EQ(sliced->getPlayingAction(), nullptr);
    // Ten more seconds would reach the remaining slices if the sequence were still running.
    advance(10.0f);
    EXPECT_EQ(m_audio, Strings{"stopEffect"});
    // The slice that started last is unloaded when the holder drops its data.
    clearHeard();
    sliced->clearCachedData();
    EXPECT_EQ(m_audio, Strings{"unloadEffect voice_0.wav"});
}

TEST_F(SlicedAudioTest, PauseHoldsTheSliceAndTheTimeline) {
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    sliced->playForAction(m_actions[0], false);
    advance(1.0f);
    sliced->pause();
    EXPECT_TRUE(engine::SimAudio::shared().isEffectPaused(sliced->getEffectId()));
    clearHeard();
    // Without the pause these five seconds would bring slices 1 and 2 and the unloading of slice
    // 0.
    advance(5.0f);
    EXPECT_EQ(m_audio, Strings{});
    sliced->resume();
    // The clock ran on to 6 s during the pause. Setting it back to 1 s lets the expected times
    // read as time played.
    m_now = 1.0f;
    clearHeard();
    advance(2.75f);
    // Two seconds of slice 0 were left when it paused.
    expectTimeline({{3.0f, "playEffect voice_1.wav"}, {3.5f, "unloadEffect voice_0.wav"}});
}

TEST_F(SlicedAudioTest, AnotherActionTakesTheSequenceOverInsteadOfRunningItTwice) {
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    sliced->playForAction(m_actions[0], false);
    advance(1.0f);
    sliced->playForAction(m_actions[1], false);
    // The sequence has left the first symbol's node and runs on the second's alone.
    EXPECT_EQ(runningOn(0), 0u);
    EXPECT_EQ(runningOn(1), 1u);
    EXPECT_EQ(sliced->getPlayingAction(), m_actions[1]);
    clearHeard();
    m_now = 0.0f;
    advance(3.25f);
    // The new action starts from slice 0 instead of carrying on one second in.
    expectTimeline({{0.0f, "playEffect voice_0.wav"}, {3.0f, "playEffect voice_1.wav"}});
}

TEST_F(SlicedAudioTest, PlayedWithNoActionTheSlicesStillPlay) {
    // A page move plays its sound with no action.
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    sliced->playForAction(nullptr, false);
    EXPECT_EQ(sliced->getPlayingAction(), nullptr);
    m_now = 0.0f;
    advance(3.25f);
    expectTimeline({{0.0f, "playEffect voice_0.wav"}, {3.0f, "playEffect voice_1.wav"}});
    // Played again, it starts over from the first slice.
    clearHeard();
    sliced->playForAction(nullptr, false);
    m_now = 0.0f;
    advance(0.25f);
    // The exact count also shows that the replay makes no stop or unload call.
    expectTimeline({{0.0f, "playEffect voice_0.wav"}});
}

TEST_F(SlicedAudioTest, NothingPlaysForAnActionOutsideASymbolOrWithoutSlices) {
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    // This action never gets a parent symbol, so there is no node to run the sequence on.
    VLSAction* loose = new VLSAction(nullptr);
    sliced->playForAction(loose, false);
    EXPECT_EQ(sliced->getPlayingAction(), nullptr);
    VLSSlicedAudioHolder* silent = voice("");
    ASSERT_NE(silent, nullptr);
    // Without slices no sequence is built at all.
    EXPECT_EQ(silent->getAudioSequence(), nullptr);
    silent->playForAction(m_actions[0], false);
    advance(1.0f);
    EXPECT_EQ(m_audio, Strings{});
    loose->release();
}

TEST_F(SlicedAudioTest, AccessibleOnlyWhenEverySliceFileExists) {
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    // The sound's own name names no file; its slices do.
    EXPECT_TRUE(sliced->isFileAccessible());
    // One missing slice in the middle is enough to make the whole sound inaccessible.
    std::filesystem::remove(inProject("voice_1.wav"));
    EXPECT_FALSE(sliced->isFileAccessible());
    EXPECT_FALSE(voice("")->isFileAccessible());
}

TEST_F(SlicedAudioTest, SequenceTargetForwardsToItsHolder) {
    VLSSlicedAudioHolder* sliced = voice();
    ASSERT_NE(sliced, nullptr);
    VLSSlicedAudioSequence* target = sliced->getSequenceTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getHolder(), sliced);
    // The steps are called by hand here, without frames, to show what each one does on its own.
    target->playNext();
    // One slice started: nothing before it to unload.
    target->clearLastPlay();
    // With two slices started, the next clearLastPlay unloads the one before the latest, slice 0.
    target->playNext();
    target->clearLastPlay();
    // This unloads the last slice of the list, voice_2, although only two slices were started.
    target->clearEndPlay();
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(m_audio, (Strings{"playEffect voice_0.wav", "playEffect voice_1.wav",
                                "unloadEffect voice_0.wav", "unloadEffect voice_2.wav"}));
}

} // namespace
} // namespace vorlen
