/*
 * Plays one long sound as a chain of short files, driven by a timed action sequence. The slice
 * lengths read from the properties fix both the number of files and the timing of the steps.
 * Playing resets the slice counter and runs the sequence on a node; its calls go to the target
 * object, which forwards them to this holder to start a slice or unload a finished one. The
 * counter ties these together: it names the next slice to start, and the unloading steps count
 * back from it. The sequence and the file paths are built on first use and then kept.
 */
#include "vorlen/resources/VLSSlicedAudioHolder.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/audio/SimAudio.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSPausableAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSSlicedAudioSequence.h"

#include <algorithm>

namespace vorlen {

VLSSlicedAudioHolder::VLSSlicedAudioHolder(VLSCodeDictionary* properties)
    : VLSAudioHolder(nullptr),
      m_sequenceTarget(engine::adoptRef(new VLSSlicedAudioSequence(this))) {
    // The base gets null and the properties are read here, because a virtual call made inside the
    // base constructor would not reach this class's override.
    if (properties)
        VLSSlicedAudioHolder::initWithProperties(properties);
}

VLSSlicedAudioHolder::~VLSSlicedAudioHolder() {
    if (m_sequence) {
        // Its calls name the target, which goes with this holder.
        engine::Director::shared().getActionManager().removeAction(m_sequence);
        // Members are destroyed in reverse order of declaration, so the target would go before the
        // sequence. Letting go of the sequence here keeps that order from mattering.
        m_sequence = nullptr;
    }
}

VLS_DEFINE_CLASS_NAME(VLSSlicedAudioHolder)

bool VLSSlicedAudioHolder::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSAudioHolder::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    // Without code 401 the lengths already held stay as they are.
    if (auto* list = properties->stringFor(kPropertySliceDurations)) {
        m_sliceDurations.clear();
        list->getFloats(m_sliceDurations);
    }
    // Decision: every slice becomes four steps of one engine sequence and a length that is not
    // a number, or beyond the budget of action times, would keep it from ever ending; a list
    // beyond the budgets leaves the holder without slices, so it plays nothing.
    const auto bad = std::find_if(m_sliceDurations.begin(), m_sliceDurations.end(), [](float d) {
        // Every comparison with NaN is false, so the negated range test catches NaN as well as
        // negative and overlong lengths.
        return !(d >= 0.0f && d <= kVLSActionDurationMax);
    });
    if (m_sliceDurations.size() > kVLSAudioSlicesMax) {
        engine::log("%s: %zu slices (code %u) are more than %zu; the sound plays nothing",
                    describe().c_str(), m_sliceDurations.size(), kPropertySliceDurations,
                    kVLSAudioSlicesMax);
        m_sliceDurations.clear();
    } else if (bad != m_sliceDurations.end()) {
        engine::log("%s: a slice of %g s (code %u) is outside 0 .. %g s; the sound plays nothing",
                    describe().c_str(), static_cast<double>(*bad), kPropertySliceDurations,
                    static_cast<double>(kVLSActionDurationMax));
        // The list is cleared after the log line, since the iterator to the bad length points into
        // it.
        m_sliceDurations.clear();
    }
    return true;
}

VLSCodeDictionary* VLSSlicedAudioHolder::properties() {
    VLSCodeDictionary* dictionary = VLSAudioHolder::properties();
    dictionary->setObjectForKey(VLSString::stringWithList(m_sliceDurations),
                                kPropertySliceDurations);
    return dictionary;
}

void VLSSlicedAudioHolder::preloadData() {}

void VLSSlicedAudioHolder::clearCachedData() {
    // The counter is already one past the slice that started last; at 0 nothing has started and
    // there is nothing to unload.
    if (m_nextSlice > 0)
        unloadSlice(m_nextSlice - 1);
}

bool VLSSlicedAudioHolder::isFileAccessible() {
    if (!getResourceManager())
        return false;
    const std::vector<std::string>& paths = getFilePaths();
    // all_of is true for an empty list, so a holder without slices has to be turned away first.
    if (paths.empty())
        return false;
    engine::FileUtils& files = engine::FileUtils::shared();
    return std::all_of(paths.begin(), paths.end(), [&files](const std::string& path) {
        return !path.empty() && files.isFileExist(path);
    });
}

void VLSSlicedAudioHolder::getFilenames(std::vector<std::string>& out) const {
    VLSPathFields fields;
    VLSString::getPathFields(m_fileName, &fields);
    for (std::size_t i = 0; i < m_sliceDurations.size(); ++i) {
        std::string name = fields.name + "_" + std::to_string(i);
        if (!fields.extension.empty())
            name += "." + fields.extension;
        out.push_back(std::move(name));
    }
}

const std::vector<std::string>& VLSSlicedAudioHolder::getFilePaths() {
    // Until there is a resource manager the empty list is returned without being marked as
    // computed, so a later call tries again.
    if (!m_hasSlicePaths && getResourceManager()) {
        std::vector<std::string> names;
        getFilenames(names);
        m_slicePaths.clear();
        for (const std::string& name : names)
            m_slicePaths.push_back(pathForFilename(name));
        m_hasSlicePaths = true;
    }
    return m_slicePaths;
}

void VLSSlicedAudioHolder::playNext() {
    const std::vector<std::string>& paths = getFilePaths();
    if (m_nextSlice < 0 || static_cast<std::size_t>(m_nextSlice) >= paths.size())
        return;
    const std::string& path = paths[static_cast<std::size_t>(m_nextSlice)];
    // A refused slice name has no path: the slice stays silent, the timeline goes on.
    if (!path.empty())
        m_effectId = engine::SimAudio::shared().playEffect(path, false);
    // The counter moves on even when the slice had no path, which keeps it in step with the
    // timeline and with the unloading calls.
    ++m_nextSlice;
}

void VLSSlicedAudioHolder::clearLastPlay() {
    // Once slice 1 has started the counter is 2, so slice 0 is unloaded while slice 1 goes on
    // playing.
    if (m_nextSlice >= 2)
        unloadSlice(m_nextSlice - 2);
}

void VLSSlicedAudioHolder::clearEndPlay() {
    if (!m_sliceDurations.empty())
        unloadSlice(static_cast<std::int32_t>(m_sliceDurations.size()) - 1);
}

void VLSSlicedAudioHolder::unloadSlice(std::int32_t slice) {
    const std::vector<std::string>& paths = getFilePaths();
    if (slice < 0 || static_cast<std::size_t>(slice) >= paths.size())
        return;
    const std::string& path = paths[static_cast<std::size_t>(slice)];
    if (!path.empty())
        engine::SimAudio::shared().unloadEffect(path);
}

engine::Action* VLSSlicedAudioHolder::getAudioSequence() {
    if (m_sequence || m_sliceDurations.empty())
        return m_sequence;
    VLSSlicedAudioSequence* target = m_sequenceTarget.get();
    auto call = [target](void (VLSSlicedAudioSequence::*member)()) {
        return engine::CallFunc::create(target, member);
    };
    // Negative waits (a slice shorter than the overlap) wait 0 s.
    auto wait = [](float seconds) { return VLSCCDelayTime::create(std::max(seconds, 0.0f)); };
    const std::vector<float>& d = m_sliceDurations;
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(wait(0.0f));
    steps.push_back(call(&VLSSlicedAudioSequence::playNext));
    // Each round starts slice i and then unloads slice i - 1. With lengths 3, 2.5 and 4 and the
    // 0.5 s unload delay, the slices start at 0, 3 and 5.5 s, and the first two are unloaded at
    // 3.5 and 6 s.
    for (std::size_t i = 1; i < d.size(); ++i) {
        // From the second round on, the previous round has already spent the unload delay inside
        // slice i - 1, so that much is taken off its length.
        steps.push_back(wait(i == 1 ? d[0] : d[i - 1] - kVLSSliceUnloadDelay));
        steps.push_back(call(&VLSSlicedAudioSequence::playNext));
        steps.push_back(wait(kVLSSliceUnloadDelay));
        steps.push_back(call(&VLSSlicedAudioSequence::clearLastPlay));
    }
    // The last wait is the full length. With two or more slices it begins after an unload delay,
    // so the final unload comes that much after the slice's end: at 10 s in the example above,
    // where the slice ends at 9.5 s.
    steps.push_back(wait(d.back()));
    steps.push_back(call(&VLSSlicedAudioSequence::clearEndPlay));
    m_sequence.reset(VLSCCSequence::create(steps));
    return m_sequence;
}

engine::Node* VLSSlicedAudioHolder::nodeForAction(VLSAction* action) {
    // A sound played with no action (a page move's sound, which outlives the page it leaves)
    // runs on the holder's own node, which no page change removes.
    if (!action) {
        if (!m_ownNode)
            m_ownNode = engine::retainRef(engine::Node::create());
        return m_ownNode.get();
    }
    VLSSymbol* symbol = action->getParentSymbol();
    return symbol ? symbol->getNode() : nullptr;
}

void VLSSlicedAudioHolder::stopSequence() {
    if (m_sequence)
        engine::Director::shared().getActionManager().removeAction(m_sequence);
}

void VLSSlicedAudioHolder::playForAction(VLSAction* action, bool loop) {
    (void)loop;
    // This comes before the node check, so replaying the same action stops its running sequence
    // even if the new play then finds no node.
    if (action && action == m_playingAction)
        stopSequence();
    engine::Node* node = nodeForAction(action);
    engine::Action* sequence = getAudioSequence();
    // Returning here leaves the playing action and the slice counter unchanged, so a sequence
    // running for another action carries on undisturbed.
    if (!node || !sequence)
        return;
    // One sequence object runs in one place at a time.
    stopSequence();
    m_playingAction = action;
    // The sequence object is reused for each play and its calls carry no slice number, so the
    // counter must be back at 0 before it runs.
    m_nextSlice = 0;
    node->runAction(sequence);
}

void VLSSlicedAudioHolder::stopForAction(VLSAction* action) {
    // A null action matches a sound that was started without one.
    if (action == m_playingAction)
        stopSequence();
    VLSAudioHolder::stopForAction(action);
}

void VLSSlicedAudioHolder::pause() {
    VLSAudioHolder::pause();
    // The timeline has to stop along with the sound, or its next step would start another slice
    // during the pause.
    VLSPausableAction::pauseAction(m_sequence);
}

void VLSSlicedAudioHolder::resume() {
    VLSAudioHolder::resume();
    VLSPausableAction::resumeAction(m_sequence);
}

} // namespace vorlen
