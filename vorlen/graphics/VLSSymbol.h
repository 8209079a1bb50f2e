#pragma once

// A symbol: a graphic group that owns a numbered table of its own resources (graphics, actions,
// script nodes), runs a timeline of prologue action groups when it is shown, keeps the running
// action groups, the observers of tagged actions, the running sound effects and the actions
// called on every tick. The timeline half (prologue, ticker, running groups, observers,
// frequent calls) is a VLSSymbolTimeline the symbol hands those operations to. Its node is a
// VLSCCSymbolLayer. Pages are symbols that fill the screen; symbols also appear inside pages
// through symbol sprites.
//
// Resource table: index 0 is the symbol itself (not retained); every other slot holds one
// reference. Indexes 1 to 3 stand for the built-in symbol control actions, made on first use
// when their slot is empty. A resource's tag is its name.
//
// Everything runs on the engine's thread.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSSymbolTimeline.h"
#include "vorlen/graphics/VLSTickHandler.h"
#include "vorlen/graphics/VLSTouch.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceSlotTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlen {

namespace engine {
class Action;
class Node;
} // namespace engine

class VLSAction;
class VLSActionGroup;
class VLSActionObserver;
class VLSArray;
class VLSCCSymbolLayer;
class VLSCodeDictionary;
class VLSExternalViewLayer;
class VLSFuncValue;
class VLSInstantCallAction;
class VLSObject;
class VLSResourceArray;
class VLSSymbolSprite;

class VLSSymbol : public VLSGraphicGroup, public VLSResourceContainer, public VLSTickHandler {
public:
    static constexpr std::uint32_t kPropertyLayerColor = 401;
    static constexpr std::uint32_t kPropertyPrologueActionGroups = 402;
    static constexpr std::uint32_t kPropertyRoot = 403;
    static constexpr std::uint32_t kPropertyOrientation = 404;
    static constexpr std::uint32_t kPropertyInstanceDefinition = 405;
    static constexpr std::uint32_t kPropertyResources = 406;
    static constexpr std::uint32_t kPropertyResourceSlots = 407;
    static constexpr std::uint32_t kPropertyTouchBeganListeners = 408;
    static constexpr std::uint32_t kPropertyTouchMovedListeners = 409;
    static constexpr std::uint32_t kPropertyTouchEndedListeners = 410;
    static constexpr std::uint32_t kPropertyInitScript = 411;
    static constexpr std::uint32_t kPropertyClipChildIndex = 413;
    static constexpr std::uint32_t kPropertyShared = 415;
    static constexpr std::uint32_t kPropertyMultiTouchOwners = 416;

    // Touch events of the listener arrays: 0 began, 1 ended, 2 moved, 3 cancelled, 4 the
    // owners of two-finger gestures.
    static constexpr unsigned kTouchListenerEventCount = 5;
    static constexpr unsigned kTouchEventMultiTouch = 4;

    // Slots of a new symbol: itself and the three reserved control-action ids.
    static constexpr std::uint32_t kInitialResourceSlots = 4;
    // The id of the symbol itself in its own table.
    static constexpr std::uint32_t kSelfId = 0;
    static constexpr std::uint32_t kFirstReservedId = 1;
    static constexpr std::uint32_t kLastReservedId = 3;

    // The ticker: a ticking action of this length, repeated this many times (for ever).
    static constexpr float kTickerDuration = 512.0f;
    static constexpr unsigned kTickerRepeatCount = 0xFFFFFFFFu;

    // Empty table of four slots with the symbol at index 0, its own container, an empty
    // prologue; then, when properties is not null, initWithProperties (which gives it id 0
    // unless code 101 says otherwise).
    explicit VLSSymbol(VLSCodeDictionary* properties = nullptr);
    ~VLSSymbol() override;

    VLS_DECLARE_CLASS_NAME()

    // Reads 407 first, then the group's codes, then the symbol's own (see the constants). The
    // resources of 406 are made through the resource manager with this symbol as their
    // container; the first entry (the symbol itself) is skipped. A resource without an id, with
    // id 0 or with an id beyond the table is released with a log line.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Forwarded to every resource of the table but the symbol itself.
    void clearCachedData() override;
    void preloadData() override;

    // Nodes.
    // Builds the layer and the node tree on first use (createNode, then initNode); the layer.
    engine::Node* getNode() override;
    // Layer, children with z-orders 0, 1, 2 ..., then the loading-phase listeners are told.
    engine::Node* createNode() override;
    // Decodes the instance definition again, applies the group's stored values, keeps the
    // layer's anchor for positioning, switches the layer's touch handling on, updates the
    // opacity and commits the init script.
    bool initNode() override;
    virtual engine::Node* getRootNode();
    // A VLSCCSymbolLayer of the layer colour, autoreleased.
    virtual VLSCCSymbolLayer* createCCLayer();
    // Adds the group's node to the layer with that z-order.
    virtual void addRuntimeChild(VLSGraphicGroup* group, int z);
    VLSCCSymbolLayer* getLayer() const { return m_layer; }
    // The point, taken in the symbol's parent space, in the graphic's node space.
    virtual engine::Vec2 getGraphicPosition(const engine::Vec2& point, VLSGraphic* graphic);
    // The graphic that stands for the whole scene: the symbol itself (pages differ).
    virtual VLSGraphic* getSceneGraphic();

    // Resource container.
    VLSResource* getResource(std::uint32_t id) override;
    // The resource at that index; none beyond the end. Ids 1 to 3 with an empty slot give the
    // symbol control action of that id (made once, stored in the slot).
    VLSResource* getResourceAtIndex(std::uint32_t id);
    // Takes over the caller's reference: container and id set, stored in the first empty slot
    // at or after the static resource count, or appended. Null is refused (kNoIndex).
    std::uint32_t addRuntimeResource(VLSResource* resource) override;
    void removeRuntimeResource(std::uint32_t id) override;
    void replaceRuntimeResource(std::uint32_t id, VLSResource* resource) override;
    VLSResource* getResourceForTag(const std::string& tag) const;
    void setResourceForTag(VLSResource* resource, const std::string& tag);
    // Told didFinishLoadingPhase once the node tree exists (end of createNode).
    void addLoadingPhaseListener(VLSResource* resource);
    std::size_t getResourceCount() const { return m_resources.size(); }
    std::uint32_t getStaticResourceCount() const { return m_resources.getStaticCount(); }

    // Timeline.
    // The largest end time of the prologue groups, computed once (0 without groups).
    virtual float getPrologueDuration();
    // After delay seconds (a pausable wait on the root node) or at once for delay <= 0.
    virtual void triggerPrologueActionGroups(float delay);
    // Triggers every prologue group in order, then starts the ticker when it is needed.
    virtual void _triggerPrologueActionGroups();
    // Frequent call actions exist.
    virtual bool shouldRunUpdater();
    VLSResourceArray* getPrologueActionGroups() const { return m_timeline.getPrologue(); }
    engine::Action* getDelayedPrologueAction() const {
        return m_timeline.getDelayedPrologueAction();
    }
    engine::Action* getTicker() const { return m_timeline.getTicker(); }

    // Actions.
    // See the .cpp: disabled actions release their group's count; a graphic action whose kind
    // already runs for the same group on the same target is first jumped to its end; a running
    // general action is interrupted first.
    virtual void triggerAction(VLSAction* action);
    virtual void interruptAction(VLSAction* action);
    virtual void triggerAction(const std::string& tag);
    virtual void interruptAction(const std::string& tag);
    // Interrupts every running group but exceptGroup (null: every group), then every nested
    // symbol that is not shared, and stops the videos of the external views.
    virtual void interruptAllActions(VLSActionGroup* exceptGroup);
    virtual void disableAction(const std::string& tag);
    virtual void enableAction(const std::string& tag);
    // The delayed prologue, every running group and every nested symbol.
    virtual void pauseAllActions();
    virtual void resumeAllActions();
    void triggerActions(VLSResourceArray* actions);
    // Every linker of the array that is not running is triggered.
    void triggerLinkers(VLSResourceArray* linkers);
    // Told by actions when they start and stop.
    void notifyStart(VLSAction* action);
    void notifyStop(VLSAction* action);
    // Groups started and not yet stopped, in the order they started.
    std::vector<VLSActionGroup*> getRunningActionGroups() const {
        return m_timeline.getRunningActionGroups();
    }

    // Observers of tagged actions: told actionStarted at once and actionFinished on the next
    // frame, in registration order. Not retained.
    void addActionObserver(VLSActionObserver* observer, const std::string& tag);
    void removeActionObserver(VLSActionObserver* observer, const std::string& tag);
    void removeActionObserver(VLSActionObserver* observer);
    void removeAllActionObservers();
    std::vector<VLSActionObserver*>* getActionObservers(const std::string& tag, bool create);

    // Sound effects started by this symbol's actions, by action id. Not retained.
    void addRunningSoundEffect(VLSAction* audioAction);
    void removeRunningSoundEffect(VLSAction* audioAction);
    void stopAllSoundEffects();
    void setIsSoundEffectEnabled(bool enabled);
    bool isSoundEffectEnabled() const { return m_soundEffectsEnabled; }
    const std::map<std::uint32_t, VLSAction*>& getRunningSoundEffects() const {
        return m_runningSoundEffects;
    }

    // Actions called on every tick. No duplicates; not retained.
    virtual void addFrequentCallAction(VLSInstantCallAction* action);
    virtual void removeFrequentCallAction(VLSInstantCallAction* action);
    const std::vector<VLSInstantCallAction*>* getFrequentCallActions() const {
        return m_timeline.getFrequentCallActions();
    }

    // Ticking: every frequent call action's actionCall, in order; endTick does nothing.
    void updateTick(float dt, engine::Action* tickingAction) override;
    void endTick(engine::Action* tickingAction) override;

    // Touches.
    // One touch sample: point is in this symbol's own space, the sample's point is the raw point
    // in the symbol's parent space. Finds the touched graphic (or keeps the one holding the
    // touch), triggers its linkers for the phase and moves a followed graphic. True while a
    // graphic holds the touch, or when a symbol sprite took it.
    virtual bool dispatchTouch(const VLSTouch& touch, const engine::Vec2& point);
    // A two-finger gesture on the page controller's multi-touch owner: one pair per finger (its
    // start sample, its latest point), points in GL coordinates; node holds the owner's state at
    // the start of the gesture. Applies pinch scale, two-finger drag and rotation by the owner's
    // gesture bits. False without owner, node or two pairs.
    virtual bool dispatchMultiTouch(const std::vector<std::pair<VLSTouch, engine::Vec2>>& pairs,
                                    engine::Node* node);
    // Moves the group's node by delta (in the node's own space), clamped to its drag area when
    // drag restricted.
    virtual void followTouchEvent(VLSGraphicGroup* group, const engine::Vec2& delta);
    virtual void startTouchFollowing(VLSGraphic* graphic);
    // The first listener of the event, front to back, that takes a touch at point (symbol
    // space); outLocalPoint receives the point in its node space. A symbol sprite without
    // linkers for event 0 is offered the current touch when allowSymbolSprites; when it takes
    // it, outSpriteHit is set and the sprite returned. With nothing found on event 0, the first
    // multi-touch owner candidate containing the point becomes the page controller's owner.
    virtual VLSGraphic* searchTouchedGraphic(bool& outSpriteHit, const engine::Vec2& point,
                                             unsigned event, bool checkMoveEnter,
                                             engine::Vec2& outLocalPoint, bool allowSymbolSprites);
    VLSGraphic* getFollowedGraphic() const { return m_followedGraphic; }
    // The listener array of a touch event (0 to 4), created on demand; null otherwise.
    VLSResourceArray* getTouchListeners(unsigned event, bool create);
    bool getListenersUnsorted() const { return m_listenersUnsorted; }
    void setListenersUnsorted(bool unsorted) { m_listenersUnsorted = unsorted; }
    const VLSTouch& getBeganTouch() const { return m_beganTouch; }
    const VLSTouch& getCurrentTouch() const { return m_currentTouch; }
    VLSGraphic* getHeldGraphic() const { return m_heldGraphic; }
    // Lets go of the held graphic: the drag under way ends, the followed graphic stays.
    void releaseHeldGraphic() { m_heldGraphic = nullptr; }
    VLSGraphic* getTouchBeganGraphic() const { return m_touchBeganGraphic; }

    // Nested symbols and views. The symbol sprites among the children (built once), the
    // symbols they show, and the external view layers (created on demand).
    const std::vector<VLSSymbolSprite*>& getSymbolSprites();
    std::vector<VLSSymbol*> getNestedSymbols();
    VLSSymbol* getChildSymbolForTag(const std::string& tag);
    std::vector<VLSExternalViewLayer*>* getExternalViews(bool create);

    // Script instance: pushed and popped on the manager's script stack around evaluations.
    void pushSymbolInstance();
    void popSymbolInstance();
    VLSFuncValue* getInstance() const { return m_instance; }
    VLSObject* getInstanceDefinition() const { return m_instanceDefinition; }
    std::uint32_t getInitScriptId() const { return m_initScriptId; }

    // prefix + "_SYM_" + name + ".vltf".
    static std::string getVLTFName(const std::string& prefix, const std::string& name);

    // Plain fields.
    const engine::Color4B& getLayerColor() const { return m_layerColor; }
    bool isRoot() const { return m_root; }
    // Marks the symbol root; a root symbol is placed on the screen by the resource manager.
    void setRoot(bool root) { m_root = root; }
    // Retains the resource manager once; the reference goes with the symbol. Called once for a
    // root symbol by the manager that made it; a second call changes nothing.
    void holdResourceManager();
    bool holdsResourceManager() const { return m_heldManager != nullptr; }
    bool isDestroying() const { return m_destroying; }
    bool isShared() const { return m_shared; }
    std::int32_t getOrientation() const { return m_orientation; }
    std::uint32_t getClipChildIndex() const { return m_clipChildIndex; }
    VLSGraphic* getClipGraphic() const { return m_clipGraphic; }
    const engine::Vec2& getTouchOffset() const { return m_touchOffset; }

protected:
    // Replaces the delayed prologue action by a pausable wait of delay seconds followed by a
    // call of _triggerPrologueActionGroups, not yet run.
    void assignDelayedPrologueAction(float delay);
    // Creates the layer once: createCCLayer, retained, its symbol set.
    void createLayerOnce();
    // Resolves the clip graphic: the child at that position of the children array.
    void resolveClipGraphic(std::uint32_t childPosition);
    void setClipGraphic(VLSGraphic* graphic) { m_clipGraphic = graphic; }
    void tellLoadingPhaseListeners();
    // Makes the resources of code 406 and stores them at their ids.
    void createResources(VLSArray* resources);
    // The line for an entry of 406 (counted from 1) that made no resource.
    void logUnmadeResource(VLSCodeDictionary* properties, std::size_t entry) const;
    // A resource leaves the table: every tag that names it and its place among the
    // loading-phase listeners go (neither holds a reference).
    void forgetResource(VLSResource* resource);
    // Every listener array sorted by the z-order of its listeners' layer nodes, highest first,
    // equal z-orders keeping their order.
    void sortTouchListeners();
    // Video layers among the external views stop their videos.
    void stopExternalVideos();
    // The instance definition decoded into the instance, and the init script committed with
    // it; both need script values.
    void decodeInstanceDefinition();
    void commitInitScript();

    engine::Color4B m_layerColor{0, 0, 0, 0};
    bool m_root = true;
    bool m_destroying = false;
    std::uint32_t m_clipChildIndex = kNoIndex;
    std::int32_t m_orientation = 0;
    std::uint32_t m_initScriptId = kNoIndex;
    VLSTouch m_beganTouch;
    VLSTouch m_currentTouch;
    engine::Vec2 m_touchOffset;
    VLSGraphic* m_followedGraphic = nullptr;
    VLSGraphic* m_heldGraphic = nullptr;
    bool m_shared = false;
    bool m_soundEffectsEnabled = true;
    std::map<std::uint32_t, VLSAction*> m_runningSoundEffects;
    VLSGraphic* m_clipGraphic = nullptr;
    VLSResourceSlotTable m_resources{kInitialResourceSlots, kSelfId + 1};
    std::map<std::string, VLSResource*> m_tags;
    engine::Ref<VLSFuncValue> m_instance;
    engine::Ref<VLSObject> m_instanceDefinition;
    std::vector<VLSResource*> m_loadingPhaseListeners;
    std::vector<std::unique_ptr<VLSResourceArray>> m_touchListeners;
    VLSGraphic* m_touchBeganGraphic = nullptr;
    std::unique_ptr<std::vector<VLSSymbolSprite*>> m_symbolSprites;
    std::unique_ptr<std::vector<VLSExternalViewLayer*>> m_externalViews;
    bool m_listenersUnsorted = false;

private:
    VLSSymbolTimeline m_timeline{*this};
    // The layer is the graphic's node; the node slot holds its reference.
    VLSCCSymbolLayer* m_layer = nullptr;
    engine::Ref<VLSResourceManager> m_heldManager;
};

} // namespace vorlen
