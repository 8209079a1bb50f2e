#pragma once

// An action whose engine action is a timeline: it triggers its members at their start times,
// counts how many of them have not stopped yet, and when the count reaches zero it is finished;
// it then restarts at its next trigger time, loops, or stops.
//
// The timeline groups the members into buckets of equal start time (within
// kVLSActionTimeTolerance) and fires each bucket with one spawn of engine triggers after a
// pausable delay. Instant call members at time 0 are called directly inside the group's start;
// instant calls with a later start time are fired in member order through triggerNextLinker.
// When the group's duration outlasts the last bucket, a tail delay counts as one more running
// member. The end of the timeline itself does not stop the group.
//
// Properties (after those of VLSAction): 301 member ids (id list string), 302 group flag
// (stored, no behaviour), 304 trigger times, 305 loops.
//
// Everything runs on the engine's thread.

#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlen {

namespace engine {
class Node;
}

class VLSGraphicGroup;
class VLSInstantCallAction;

// The editor's default group tags; the player gives them no special treatment.
extern const char* const kVLSAutoTriggerActionGroupTag;
extern const char* const kVLSDefaultActionGroupTag;

class VLSActionGroup : public VLSAction {
public:
    static constexpr std::uint32_t kPropertyMemberIds = 301;
    static constexpr std::uint32_t kPropertyGroupFlag = 302;
    static constexpr std::uint32_t kPropertyTriggerTimes = 304;
    static constexpr std::uint32_t kPropertyLoops = 305;

    // A member and its engine trigger (null for an instant call started directly).
    using ActionPair = std::pair<VLSAction*, engine::FiniteTimeAction*>;

    explicit VLSActionGroup(VLSCodeDictionary* properties = nullptr);
    // Releases the restart engine action; frees the member array and the call lists.
    ~VLSActionGroup() override;

    VLS_DECLARE_CLASS_NAME()
    VLSActionGroup* asActionGroup() override { return this; }
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // See the .cpp: resets the count, runs the timeline, tells the container, calls the
    // start calls.
    void startFunc() override;
    // The action's stop, then the container symbol's notifyStop.
    void stopFunc() override;
    // Through the container symbol's triggerAction; _trigger() without a container.
    void trigger() override;
    // Clears interrupting, removes a previous run of the timeline, startFunc().
    void _trigger() override;
    // Interrupts every running member, drops a pending restart, stops.
    void _interrupt() override;
    // The group's own engine action, the restart engine action and those of every action
    // below it (members, their members...), each once.
    void pause() override;
    void resume() override;
    // The timeline (both arguments are ignored); none without members.
    engine::FiniteTimeAction* makeMidCCAction(bool universal, float scale) override;
    // A pausable move by (0, 0) lasting kVLSActionMinimalDuration, not a stop.
    engine::FiniteTimeAction* makePostCCAction() override;

    // Triggers the delayed call at the next-delayed-call index and advances the index.
    virtual void triggerNextLinker();

    // The engine callback that starts one member: the container's triggerAction(action).
    void notifyTrigger(engine::Node* node, VLSAction* action);
    // running action count := loaded members + (1 with a tail).
    void resetRunningActionCount();
    // One member (or the tail) has stopped; see the .cpp for finishing, restarting and looping.
    void decreaseRunningActionCount();
    // Stops the group and runs a pausable wait of seconds followed by trigger() on the target's
    // node.
    void createRestartAction(int seconds);
    // The member at that position and its engine trigger; (null, null) when it cannot be loaded.
    ActionPair getActionPair(unsigned index);
    // One pair's trigger, or an engine spawn of all the pairs' triggers (pairs without one are
    // left out); none for no trigger at all. Autoreleased.
    engine::FiniteTimeAction* spawnWithActions(const std::vector<ActionPair>& pairs);
    // Appends every member whose target graphic is that group; nothing when either is null.
    void getActionsForTargetGraphic(std::vector<VLSAction*>* out, VLSGraphicGroup* group);

    // The members, created on first use (container: the action's container; owner: the group).
    VLSResourceArray* getMembers();
    // The members that load as actions, in order: a list kept between calls and rebuilt only
    // when the member array changed (or still has items to resolve), since starts, stops and
    // interruptions walk it. Walk it by index: a member may change the array.
    const std::vector<VLSAction*>& loadedMembers() {
        if (m_members && m_loadedMembersRevision == m_members->getRevision() &&
            m_members->isFullyResolved())
            return m_loadedMembers;
        return reloadMembers();
    }
    const std::vector<float>& getTriggerTimes() const { return m_triggerTimes; }
    void setTriggerTimes(std::vector<float> times) { m_triggerTimes = std::move(times); }
    bool getGroupFlag() const { return m_groupFlag; }
    void setGroupFlag(bool flag) { m_groupFlag = flag; }
    bool getLoops() const { return m_loops; }
    void setLoops(bool loops) { m_loops = loops; }
    bool isInterrupting() const { return m_interrupting; }
    engine::FiniteTimeAction* getRestartAction() const { return m_restartAction.get(); }
    // Built with the timeline; null before.
    const std::vector<VLSInstantCallAction*>* getStartCalls() const { return m_startCalls.get(); }
    const std::vector<VLSInstantCallAction*>* getDelayedCalls() const {
        return m_delayedCalls.get();
    }
    std::int32_t getNextDelayedCall() const { return m_nextDelayedCall; }
    std::int32_t getRunningActionCount() const { return m_runningActionCount; }
    std::int32_t getTriggerTimeIndex() const { return m_triggerTimeIndex; }
    bool getHasTail() const { return m_hasTail; }
    // Where the container symbol keeps the group among its running groups, so that a start or
    // a stop costs the same however many groups run; kNotRunning when it is not listed.
    static constexpr std::size_t kNotRunning = static_cast<std::size_t>(-1);
    std::size_t getRunningSlot() const { return m_runningSlot; }
    void setRunningSlot(std::size_t slot) { m_runningSlot = slot; }

protected:
    // pause() and resume(): the group's own engine action and restart, and every action below
    // it once.
    void pauseOrResumeOnce(bool pause);
    // Releases the restart engine action, stopping it on its node first when it runs.
    void releaseRestartAction(bool stopOnNode);
    // trigger() of a member as the group starts it directly (start and delayed calls): a
    // disabled member counts as stopped at once.
    void triggerMemberDirectly(VLSAction* member);
    // loadedMembers() when the kept list is out of date.
    const std::vector<VLSAction*>& reloadMembers();

    bool m_groupFlag = false;
    bool m_loops = false;
    std::unique_ptr<VLSResourceArray> m_members;
    std::vector<float> m_triggerTimes;
    bool m_interrupting = false;
    engine::Ref<engine::FiniteTimeAction> m_restartAction;
    std::unique_ptr<std::vector<VLSInstantCallAction*>> m_startCalls;
    std::unique_ptr<std::vector<VLSInstantCallAction*>> m_delayedCalls;
    std::int32_t m_nextDelayedCall = 0;
    std::int32_t m_runningActionCount = 0;
    std::int32_t m_triggerTimeIndex = 0;
    bool m_hasTail = false;
    bool m_starting = false;
    std::size_t m_runningSlot = kNotRunning;
    std::vector<VLSAction*> m_loadedMembers;
    std::uint64_t m_loadedMembersRevision = 0;
    // The member array's revision the timeline was built for.
    std::uint64_t m_timelineRevision = 0;
};

} // namespace vorlen
