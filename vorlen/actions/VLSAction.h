#pragma once

// Base of every action: a resource of a symbol that does its work through one engine action run
// on its target graphic's node. The engine action is built once from three parts (pre, mid,
// post; only mid and post go into it, starting is always startFunc) and cached for every later
// run. An action may belong to an action group, which counts its stop, and may answer project
// notifications.
//
// Life cycle: trigger -> _trigger -> startFunc (running) ... the engine action ends with its
// post call -> stopFunc (idle). interrupt -> _interrupt -> stopFunc. Triggering through the
// container symbol (VLSSymbol::triggerAction) is the normal way in.
//
// Properties (after those of VLSResource): 201 target graphic id (index; none = the container
// symbol), 202 action group id (index; none = no group), 204 enabled, 205 start time, 206
// duration, 207 observed notification messages (array of strings).
//
// Everything runs on the engine's thread.

#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSNotificationObserver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

namespace engine {
class FiniteTimeAction;
}

class VLSActionGroup;
class VLSCodeDictionary;
class VLSGraphic;
class VLSLinkerAction;
class VLSResourceContainer;

class VLSAction : public VLSNotificationObserver {
public:
    static constexpr std::uint32_t kPropertyTargetGraphicId = 201;
    static constexpr std::uint32_t kPropertyActionGroupId = 202;
    static constexpr std::uint32_t kPropertyEnabled = 204;
    static constexpr std::uint32_t kPropertyStartTime = 205;
    static constexpr std::uint32_t kPropertyDuration = 206;
    static constexpr std::uint32_t kPropertyObservedMessages = 207;

    // Action kinds (getActionType).
    static constexpr unsigned kActionTypePlain = 0;
    static constexpr unsigned kActionTypeGeneral = 1;
    static constexpr unsigned kActionTypeMove = 2;
    static constexpr unsigned kActionTypeScale = 3;
    static constexpr unsigned kActionTypeRotation = 4;
    static constexpr unsigned kActionTypeFade = 5;
    static constexpr unsigned kActionTypeAnimate = 6;
    static constexpr unsigned kActionTypeVisibility = 7;
    static constexpr unsigned kActionTypeLinker = 8;
    static constexpr unsigned kActionTypeAudio = 9;
    static constexpr unsigned kActionTypeSkew = 10;

    explicit VLSAction(VLSCodeDictionary* properties = nullptr);
    VLSAction(const VLSAction&) = delete;
    VLSAction& operator=(const VLSAction&) = delete;
    // Releases the cached engine action (stopping it first when it still runs) and unregisters
    // from the notifications it observes.
    ~VLSAction() override;

    VLS_DECLARE_CLASS_NAME()
    // Releases the cached engine action when there is one (not while running).
    void clearCachedData() override;
    // Builds the engine action when none is cached.
    void preloadData() override;
    // The resource codes, then 201, 202, 204, 205, 206 and 207, each only when present; 207
    // registers the action for each message with its resource manager (see notify). True.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // For an observed message: an instant call makes its call (actionCall) at once, whatever
    // its enabled flag or running state; any other action is interrupted when running, then
    // triggered. Other messages are ignored.
    void notify(const char* message) override;

    // This action when it is an action group, else null: the kind test of the start, stop and
    // restart paths, without a dynamic_cast.
    virtual VLSActionGroup* asActionGroup() { return nullptr; }

    // Virtual operations, in slot order.
    virtual unsigned getActionType() const;
    // start time + duration.
    virtual float getEndTime() const;
    // When running, interrupt(); drops the cached engine action and builds a new one.
    virtual engine::FiniteTimeAction* resetCCAction();
    // The container symbol when the target id is none; otherwise the container's resource with
    // that id when it is a graphic. Looked up once and cached (a failed look-up is tried again).
    virtual VLSGraphic* getTargetGraphic();
    // None when the group id is none; otherwise the container's resource with that id when it is
    // an action group. Looked up once and cached.
    virtual VLSActionGroup* getActionGroup();
    // running := true; the target graphic runs this action (VLSGraphic::runAction).
    virtual void startFunc();
    // The target graphic stops this action; running := false; sending linker := none; the
    // group, when there is one, counts the stop.
    virtual void stopFunc();
    // _trigger() when enabled; nothing otherwise.
    virtual void trigger();
    // _interrupt().
    virtual void interrupt();
    // startFunc().
    virtual void _trigger();
    // stopFunc().
    virtual void _interrupt();
    // The engine action (built when missing) is paused / resumed when it is pausable.
    virtual void pause();
    virtual void resume();
    // mid then post as a pausable sequence; only one of them alone; with neither, a move by
    // (0, 0) lasting kVLSActionMinimalDuration. Remembers mid. Autoreleased.
    virtual engine::FiniteTimeAction* makeCCAction();
    // An engine call of startFunc. Autoreleased.
    virtual engine::FiniteTimeAction* makePreCCAction();
    // The engine action that does the work; none in the base. universal is true when a
    // stand-alone engine action is asked for; scale multiplies positions.
    virtual engine::FiniteTimeAction* makeMidCCAction(bool universal, float scale);
    // An engine call of stopFunc. Autoreleased.
    virtual engine::FiniteTimeAction* makePostCCAction();

    // The cached engine action, built with makeCCAction() and retained on first use.
    engine::FiniteTimeAction* getCCAction();
    // The cached engine action, or null, without building it.
    engine::FiniteTimeAction* getCachedCCAction() const { return m_ccAction.get(); }
    // The mid part of the last build (not retained; part of the cached engine action).
    engine::FiniteTimeAction* getMidCCAction() const { return m_midCCAction; }
    // The observed messages; with create an empty list is made when there is none.
    std::vector<std::string>* getObservations(bool create);

    // The table the target and group are looked up in: the parent symbol's, or the resource
    // manager's for a project-level action; null without either.
    VLSResourceContainer* getActionContainer() const;

    std::uint32_t getTargetGraphicId() const { return m_targetGraphicId; }
    void setTargetGraphicId(std::uint32_t id) {
        m_targetGraphicId = id;
        m_targetCache = nullptr;
    }
    std::uint32_t getActionGroupId() const { return m_actionGroupId; }
    void setActionGroupId(std::uint32_t id) {
        m_actionGroupId = id;
        m_groupCache = nullptr;
    }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    float getStartTime() const { return m_startTime; }
    void setStartTime(float time) { m_startTime = time; }
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    // The linker whose link message last reached this action; not retained.
    VLSLinkerAction* getSendingLinker() const { return m_sendingLinker; }
    void setSendingLinker(VLSLinkerAction* linker) { m_sendingLinker = linker; }
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

    // One level of actions calling actions (a trigger, an interrupt, a delivered message) for
    // the scope of the object. Deeper than kVLSActionNestingMax levels, or while such a run
    // unwinds, ok() is false: the call is dropped, with one log line naming the action where
    // the nesting first went too deep (links or messages that call each other in a cycle).
    // Inline: every trigger and interrupt passes through one or more.
    class Nesting {
    public:
        Nesting(VLSAction* action, const char* what) {
            ++s_depth;
            m_ok = !s_tripped && s_depth <= kVLSActionNestingMax;
            if (!m_ok && !s_tripped)
                trip(action, what);
        }
        ~Nesting() {
            if (--s_depth == 0)
                s_tripped = false;
        }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        bool ok() const { return m_ok; }

    private:
        // The run went too deep for the first time: refuses every call until it has unwound,
        // with one log line.
        static void trip(VLSAction* action, const char* what);
        // Levels of actions calling actions under way, and whether the current run went too
        // deep (it refuses every further call until it has unwound completely).
        static inline unsigned s_depth = 0;
        static inline bool s_tripped = false;
        bool m_ok;
    };

protected:
    // Releases the cached engine action; stops it first when an engine runner still holds it.
    void releaseCCAction();

    std::uint32_t m_targetGraphicId = kNoIndex;
    std::uint32_t m_actionGroupId = kNoIndex;
    bool m_enabled = true;
    float m_startTime = 0.0f;
    float m_duration = 0.0f;
    VLSLinkerAction* m_sendingLinker = nullptr;
    bool m_running = false;
    engine::FiniteTimeAction* m_midCCAction = nullptr;
    engine::Ref<engine::FiniteTimeAction> m_ccAction;
    VLSGraphic* m_targetCache = nullptr;
    VLSActionGroup* m_groupCache = nullptr;
    std::unique_ptr<std::vector<std::string>> m_observations;

private:
    // Whether the observers of m_observations went to the kept (true) or the page's registry.
    bool m_observesAcrossPages = false;
};

} // namespace vorlen
