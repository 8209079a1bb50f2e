#pragma once

// A long sound stored as consecutive slices, each its own file: the file name "voice.mp3" stands
// for "voice_0.mp3", "voice_1.mp3" ... in the project directory. Code 401 lists the slices'
// lengths in seconds ("3,2.5,4"). The slices play one after the other as sound effects on a timed
// sequence run on the engine node of the playing action's symbol; each slice stays loaded
// kVLSSliceUnloadDelay seconds into the next, so there is no gap, and is unloaded then.
//
// The sequence for lengths d0 ... d(n-1):
//   delay 0, playNext;
//   for i = 1 .. n-1: delay d0 (i = 1) or d(i-1) - 0.5 (i > 1), playNext, delay 0.5,
//   clearLastPlay;
//   delay d(n-1), clearEndPlay.
// Decisions: a delay that comes out negative (a slice shorter than 0.5 s) waits 0 s; a holder
// without slice lengths has no sequence and plays nothing.

#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSAudioHolder.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlen {

namespace engine {
class Action;
class Node;
} // namespace engine

class VLSSlicedAudioSequence;

class VLSSlicedAudioHolder : public VLSAudioHolder {
public:
    static constexpr std::uint32_t kPropertySliceDurations = 401;

    explicit VLSSlicedAudioHolder(VLSCodeDictionary* properties = nullptr);
    ~VLSSlicedAudioHolder() override;

    VLS_DECLARE_CLASS_NAME()
    // The audio holder's codes, then 401 when present.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCodeDictionary* properties() override;

    // Decision: slices are loaded when they play, so preloading does nothing (the sound's own
    // file name names no file).
    void preloadData() override;
    // Unloads the slice that started last (the one before the next-slice counter), if any.
    void clearCachedData() override;
    // Decision: true when every slice file is found (the sound's own name names no file).
    bool isFileAccessible() override;

    // When the action is already the playing action, its sequence stops; then the action becomes
    // the playing action, the next-slice counter goes back to 0 and the sequence runs on the
    // engine node of the action's symbol. Decision: the one sequence never runs twice at once, so
    // it is stopped wherever it still runs before it runs again. Decision: played with no action
    // (a page move's sound) the sequence runs on the holder's own node, where it used to play
    // nothing; an action outside a symbol plays nothing.
    void playForAction(VLSAction* action, bool loop) override;
    // When the action is the playing action its sequence stops; then the audio holder's.
    void stopForAction(VLSAction* action) override;
    // The audio holder's, then the sequence pauses or resumes.
    void pause() override;
    void resume() override;

    // One name per slice: name part + "_" + i + "." + extension (no "." without an extension);
    // the directory part is dropped, as for images. Appends to out.
    void getFilenames(std::vector<std::string>& out) const;
    // The resource manager's path for each slice name, computed once and kept (empty paths for
    // names it refuses).
    const std::vector<std::string>& getFilePaths();

    // Plays the slice of the next-slice counter as an effect (not looping), keeps its effect id
    // and advances the counter. Past the last slice nothing plays.
    void playNext();
    // When at least two slices have started, unloads the one that started before the last.
    void clearLastPlay();
    // Unloads the last slice.
    void clearEndPlay();
    // The slice sequence, built once and retained; null without slice lengths.
    engine::Action* getAudioSequence();

    const std::vector<float>& getSliceDurations() const { return m_sliceDurations; }
    std::int32_t getNextSlice() const { return m_nextSlice; }
    VLSSlicedAudioSequence* getSequenceTarget() const { return m_sequenceTarget.get(); }

protected:
    // The engine node of the action's symbol, where the sequence runs; null when there is none.
    virtual engine::Node* nodeForAction(VLSAction* action);

private:
    void stopSequence();
    void unloadSlice(std::int32_t slice);

    std::vector<float> m_sliceDurations;
    std::int32_t m_nextSlice = 0;
    std::vector<std::string> m_slicePaths;
    bool m_hasSlicePaths = false;
    engine::Ref<engine::Action> m_sequence;
    engine::Ref<VLSSlicedAudioSequence> m_sequenceTarget;
    // Where the sequence runs when no action plays the sound; made on first use.
    engine::Ref<engine::Node> m_ownNode;
};

} // namespace vorlen
