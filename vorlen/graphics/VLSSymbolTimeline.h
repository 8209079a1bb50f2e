#pragma once

// The timeline half of a symbol: the prologue action groups and their delayed start, the ticker
// that drives the frequent call actions, the action groups that run, how one action is
// triggered, and the observers of tagged actions. The symbol keeps its public operations and
// hands them to its timeline; the timeline calls the symbol's virtual operations back
// (triggerAction, _triggerPrologueActionGroups, shouldRunUpdater, getRootNode), so subclasses
// of the symbol still decide.
//
// Everything runs on the engine's thread.

#include "engine/base/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

namespace engine {
class Action;
} // namespace engine

class VLSAction;
class VLSActionGroup;
class VLSActionObserver;
class VLSCCSymbolLayer;
class VLSInstantCallAction;
class VLSResourceArray;
class VLSSymbol;

class VLSSymbolTimeline {
public:
    // An empty prologue whose array belongs to the symbol.
    explicit VLSSymbolTimeline(VLSSymbol& symbol);
    ~VLSSymbolTimeline();
    VLSSymbolTimeline(const VLSSymbolTimeline&) = delete;
    VLSSymbolTimeline& operator=(const VLSSymbolTimeline&) = delete;

    // Stops the ticker and the delayed prologue on the layer (which may outlive the symbol) and
    // drops both.
    void stop(VLSCCSymbolLayer* layer);

    // Prologue.
    VLSResourceArray* getPrologue() const { return m_prologue.get(); }
    // The largest end time of the prologue groups, computed once (0 without groups).
    float getPrologueDuration();
    // After delay seconds (a pausable wait on the symbol's root node) or at once for delay <= 0.
    void triggerPrologueActionGroups(float delay);
    // Drops a waiting delayed start, triggers every prologue group in order, then starts the
    // ticker when the symbol needs it.
    void triggerPrologue();
    // Replaces the delayed prologue action by a pausable wait of delay seconds followed by the
    // symbol's _triggerPrologueActionGroups, not yet run.
    void assignDelayedPrologueAction(float delay);
    engine::Action* getDelayedPrologueAction() const { return m_delayedPrologueAction; }
    engine::Action* getTicker() const { return m_ticker; }

    // Actions.
    // Disabled actions release their group's count; a graphic action whose kind already runs
    // for the same group on the same target is first jumped to its end; a running general
    // action is interrupted first.
    void triggerAction(VLSAction* action);
    // Interrupts every running group but exceptGroup (null: every group).
    void interruptRunningGroups(VLSActionGroup* exceptGroup);
    // The delayed prologue and every running group.
    void pause();
    void resume();
    void notifyStart(VLSAction* action);
    void notifyStop(VLSAction* action);
    // The running groups in the order they started.
    std::vector<VLSActionGroup*> getRunningActionGroups() const;
    std::size_t getRunningActionGroupCount() const { return m_runningCount; }

    // Observers of tagged actions, not retained.
    void addActionObserver(VLSActionObserver* observer, const std::string& tag);
    void removeActionObserver(VLSActionObserver* observer, const std::string& tag);
    void removeActionObserver(VLSActionObserver* observer);
    void removeAllActionObservers();
    std::vector<VLSActionObserver*>* getActionObservers(const std::string& tag, bool create);

    // Actions called on every tick. No duplicates; not retained.
    void addFrequentCallAction(VLSInstantCallAction* action);
    void removeFrequentCallAction(VLSInstantCallAction* action);
    bool hasFrequentCallActions() const;
    const std::vector<VLSInstantCallAction*>* getFrequentCallActions() const {
        return m_frequentCallActions.get();
    }
    // Every frequent call action's actionCall, in order.
    void callFrequentCallActions();

private:
    // The end of the delayed prologue action: drops it, then starts the prologue.
    void delayedPrologueFired();
    // Stops the delayed prologue action on the layer and drops it.
    void dropDelayedPrologueAction();
    bool isObserving(VLSActionObserver* observer) const;
    // The running list keeps start order; a stopped group leaves a hole (null) that a later
    // compaction closes, so that starts and stops take constant time.
    void addRunningGroup(VLSActionGroup* group);
    void removeRunningGroup(VLSActionGroup* group);
    // The group's position in the list, or npos.
    std::size_t findRunningGroup(const VLSActionGroup* group) const;
    // Closes the holes when they outnumber the groups, unless a walk over the list is going on.
    void compactRunningGroups();

    VLSSymbol& m_symbol;
    std::unique_ptr<VLSResourceArray> m_prologue;
    float m_prologueDuration = -1.0f;
    engine::Ref<engine::Action> m_delayedPrologueAction;
    engine::Ref<engine::Action> m_ticker;
    std::vector<VLSActionGroup*> m_runningActionGroups;
    std::size_t m_runningCount = 0;
    // Walks over m_runningActionGroups under way (the list must not move under them).
    int m_runningWalks = 0;
    std::map<std::string, std::vector<VLSActionObserver*>> m_actionObservers;
    std::unique_ptr<std::vector<VLSInstantCallAction*>> m_frequentCallActions;
};

} // namespace vorlen
