#include "vorlen/graphics/VLSSymbol.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/Repeat.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/actions/VLSActionObserver.h"
#include "vorlen/actions/VLSCCDelayTime.h"
#include "vorlen/actions/VLSCCSequence.h"
#include "vorlen/actions/VLSCCTickingAction.h"
#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/actions/VLSPausableAction.h"
#include "vorlen/actions/VLSSymbolControlAction.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSCCSymbolLayer.h"
#include "vorlen/graphics/VLSResourceGraph.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <algorithm>

namespace vorlen {

namespace {

VLSNumber* numberAt(VLSCodeDictionary* properties, std::uint32_t code) {
    return properties->numberFor(code);
}

VLSString* stringAt(VLSCodeDictionary* properties, std::uint32_t code) {
    return properties->stringFor(code);
}

// The built-in symbol control action of a reserved id: operation 0, this symbol as container,
// id = index, no target; the slot takes the reference.
VLSResource* makeSymbolControlAction(VLSSymbol* symbol, std::uint32_t id) {
    return VLSSymbolControlAction::createForSymbol(symbol, id);
}

} // namespace

VLSSymbol::VLSSymbol(VLSCodeDictionary* properties) : VLSGraphicGroup(nullptr) {
    setParentSymbol(this);
    m_prologue = std::make_unique<VLSResourceArray>(this, this, 0);
    if (properties)
        VLSSymbol::initWithProperties(properties);
}

VLSSymbol::~VLSSymbol() {
    m_destroying = true;
    // The layer may outlive the symbol inside a scene: nothing on it may call back into this
    // symbol any more.
    if (m_layer) {
        if (m_ticker)
            m_layer->stopAction(m_ticker);
        if (m_delayedPrologueAction)
            m_layer->stopAction(m_delayedPrologueAction);
        m_layer->setSymbol(nullptr);
    }
    m_ticker = nullptr;
    m_delayedPrologueAction = nullptr;
    m_resources.forEach([](VLSResource* resource) { resource->prepareDestruct(); });
    m_resources.releaseAll();
    m_instanceDefinition = nullptr;
    // The manager goes last: the resources above may still reach it while they are destroyed.
    m_heldManager = nullptr;
}

VLS_DEFINE_CLASS_NAME(VLSSymbol)

bool VLSSymbol::initWithProperties(VLSCodeDictionary* properties) {
    if (!properties)
        return true;
    // The manager that makes a symbol clears its parent symbol: a symbol is its own container,
    // with id 0 unless its dictionary says otherwise. (A bare maker-built symbol keeps no id,
    // like every resource the factory makes.)
    setParentSymbol(this);
    setIndex(0);
    if (VLSNumber* slots = numberAt(properties, kPropertyResourceSlots)) {
        const std::uint32_t count = slots->getUnsignedInteger();
        if (count > kVLSResourceTableMax) {
            engine::log("symbol %s: %u resource slots is more than %zu; the table keeps %zu slots",
                        getName().c_str(), count, kVLSResourceTableMax, m_resources.size());
        } else {
            // Slot 0 is the symbol itself and always stays.
            m_resources.resize(count, count);
        }
    }
    VLSGraphicGroup::initWithProperties(properties);
    if (VLSString* color = stringAt(properties, kPropertyLayerColor)) {
        const VLSColor4B c = color->getColorValue();
        m_layerColor = engine::Color4B(c.r, c.g, c.b, c.a);
    }
    if (VLSNumber* clip = numberAt(properties, kPropertyClipChildIndex))
        m_clipChildIndex = clip->getUnsignedInteger();
    if (VLSNumber* root = numberAt(properties, kPropertyRoot))
        m_root = root->getBoolean();
    if (VLSNumber* shared = numberAt(properties, kPropertyShared))
        m_shared = shared->getBoolean();
    if (VLSNumber* orientation = numberAt(properties, kPropertyOrientation))
        m_orientation = orientation->getInteger();
    if (VLSObject* definition = properties->getObjectForKey(kPropertyInstanceDefinition)) {
        m_instanceDefinition.reset(definition);
        decodeInstanceDefinition();
    }
    if (VLSString* prologue = stringAt(properties, kPropertyPrologueActionGroups))
        prologue->getResourceArray(m_prologue.get());
    if (VLSNumber* script = numberAt(properties, kPropertyInitScript))
        m_initScriptId = VLSNumber::indexWithNumber(script);
    const std::pair<std::uint32_t, unsigned> listenerCodes[] = {
        {kPropertyTouchBeganListeners, VLSTouch::kBegan},
        {kPropertyTouchMovedListeners, VLSTouch::kMoved},
        {kPropertyTouchEndedListeners, VLSTouch::kEnded},
        {kPropertyMultiTouchOwners, kTouchEventMultiTouch},
    };
    for (const auto& [code, event] : listenerCodes) {
        if (VLSString* ids = stringAt(properties, code))
            ids->getResourceArray(getTouchListeners(event, true));
    }
    if (auto* resources = properties->arrayFor(kPropertyResources))
        createResources(resources);
    // Decision: links that would make a recursive walk of the table endless or too deep
    // (cycles, a second parent, great depth) are dropped here, before anything walks them.
    VLSResourceGraph::prune(this, VLSResourceGraph::fileOf(this));
    if (m_clipChildIndex != kNoIndex)
        resolveClipGraphic(m_clipChildIndex);
    return true;
}

void VLSSymbol::createResources(VLSArray* resources) {
    VLSResourceManager* manager = getResourceManager();
    if (!manager) {
        engine::log("symbol %s: no resource manager to make its resources", getName().c_str());
        return;
    }
    // The first entry describes the symbol itself.
    for (std::size_t i = 1; i < resources->count(); ++i) {
        auto* dictionary = dynamic_cast<VLSCodeDictionary*>(resources->getObjectAtIndex(i));
        if (!dictionary)
            continue;
        VLSResource* resource = manager->newResourceWithProperties(dictionary, this, false);
        if (!resource)
            continue;
        // Messages name the resource and its index as the project file has them (the entry
        // counted from 1, the index one above the slot), the numbers vorlen-vltf check gives.
        const std::uint32_t id = resource->getIndex();
        const std::string what =
            "resource #" + std::to_string(i + 1) +
            (resource->getName().empty() ? std::string() : " (\"" + resource->getName() + "\")");
        if (!m_resources.holdsSlot(id)) {
            if (id == kNoIndex)
                engine::log("symbol %s: %s has no index; dropped", getName().c_str(), what.c_str());
            else if (id == 0) // the symbol's own slot
                engine::log("symbol %s: %s has index 1, which an earlier resource has; dropped",
                            getName().c_str(), what.c_str());
            else
                engine::log("symbol %s: %s has index %u, outside the symbol's table of %zu slots; "
                            "dropped",
                            getName().c_str(), what.c_str(), id + 1, m_resources.size());
            resource->release();
            continue;
        }
        if (engine::Ref<VLSResource> previous = m_resources.take(id)) {
            engine::log("symbol %s: %s has index %u, which an earlier resource has; the later one "
                        "is kept",
                        getName().c_str(), what.c_str(), id + 1);
            dropTagsOf(previous);
        }
        m_resources.put(id, engine::adoptRef(resource));
        if (!resource->getName().empty())
            m_tags[resource->getName()] = resource;
    }
}

void VLSSymbol::clearCachedData() {
    m_resources.forEach([](VLSResource* resource) { resource->clearCachedData(); });
}

void VLSSymbol::preloadData() {
    m_resources.forEach([](VLSResource* resource) { resource->preloadData(); });
}

// Nodes.

engine::Node* VLSSymbol::getNode() {
    if (!m_layer) {
        createNode();
        initNode();
    }
    return m_layer;
}

void VLSSymbol::createLayerOnce() {
    if (m_layer)
        return;
    VLSCCSymbolLayer* layer = createCCLayer();
    if (!layer)
        return;
    layer->setSymbol(this);
    // The graphic's node slot holds the one reference (released with the graphic).
    m_node.reset(layer);
    m_layer = layer;
}

engine::Node* VLSSymbol::createNode() {
    createLayerOnce();
    if (!m_layer)
        return nullptr;
    const std::vector<VLSGraphic*> children = loadedChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (engine::Node* node = children[i] ? children[i]->getNode() : nullptr)
            m_layer->addChild(node, static_cast<int>(i));
    }
    tellLoadingPhaseListeners();
    return m_layer;
}

void VLSSymbol::tellLoadingPhaseListeners() {
    // Indexes: a listener may register further listeners, which are told as well.
    for (std::size_t i = 0; i < m_loadingPhaseListeners.size(); ++i)
        m_loadingPhaseListeners[i]->didFinishLoadingPhase();
}

bool VLSSymbol::initNode() {
    // Without a node the first getNode builds the tree and initialises it once.
    if (!m_layer) {
        getNode();
        return true;
    }
    decodeInstanceDefinition();
    VLSGraphicGroup::initNode();
    m_layer->setIgnoreAnchorPointForPosition(false);
    m_layer->setTouchEnabled(true);
    updateAccOpacity();
    commitInitScript();
    return true;
}

engine::Node* VLSSymbol::getRootNode() {
    return getNode();
}

VLSCCSymbolLayer* VLSSymbol::createCCLayer() {
    return VLSCCSymbolLayer::create(m_layerColor);
}

void VLSSymbol::addRuntimeChild(VLSGraphicGroup* group, int z) {
    if (!group)
        return;
    engine::Node* layer = getNode();
    if (engine::Node* node = group->getNode(); node && layer)
        layer->addChild(node, z);
}

engine::Vec2 VLSSymbol::getGraphicPosition(const engine::Vec2& point, VLSGraphic* graphic) {
    const engine::Vec2 inSymbol = convertPositionFromParentNode(point);
    if (!graphic)
        return inSymbol;
    return graphic->getSymbolToNodeTransform().apply(inSymbol);
}

VLSGraphic* VLSSymbol::getSceneGraphic() {
    return this;
}

void VLSSymbol::resolveClipGraphic(std::uint32_t childPosition) {
    m_clipGraphic = nullptr;
    VLSResourceArray* children = getChildren();
    if (childPosition == kNoIndex || childPosition >= children->count())
        return;
    m_clipGraphic = dynamic_cast<VLSGraphic*>(children->getResourceAtIndex(childPosition));
}

// Resource container.

VLSResource* VLSSymbol::getResource(std::uint32_t id) {
    return getResourceAtIndex(id);
}

VLSResource* VLSSymbol::getResourceAtIndex(std::uint32_t id) {
    if (id == kSelfId)
        return this;
    if (m_resources.holdsSlot(id) && !m_resources.get(id) && id >= kFirstReservedId &&
        id <= kLastReservedId)
        m_resources.put(id, engine::adoptRef(makeSymbolControlAction(this, id)));
    return m_resources.get(id);
}

std::uint32_t VLSSymbol::addRuntimeResource(VLSResource* resource) {
    if (!resource)
        return kNoIndex;
    resource->setParentSymbol(this);
    if (!resource->getResourceManager())
        resource->setResourceManager(getResourceManager());
    resource->setGlobal(false);
    return m_resources.addRuntime(engine::adoptRef(resource));
}

void VLSSymbol::removeRuntimeResource(std::uint32_t id) {
    // Slot 0 is the symbol itself: the table never empties it.
    if (engine::Ref<VLSResource> resource = m_resources.take(id))
        dropTagsOf(resource);
}

void VLSSymbol::replaceRuntimeResource(std::uint32_t id, VLSResource* resource) {
    if (!m_resources.holdsSlot(id) || m_resources.get(id) == resource)
        return;
    if (engine::Ref<VLSResource> old = m_resources.put(id, engine::retainRef(resource)))
        dropTagsOf(old);
}

void VLSSymbol::dropTagsOf(VLSResource* resource) {
    // The tags map does not hold references: a resource that leaves the table leaves the map.
    for (auto it = m_tags.begin(); it != m_tags.end();) {
        if (it->second == resource)
            it = m_tags.erase(it);
        else
            ++it;
    }
}

VLSResource* VLSSymbol::getResourceForTag(const std::string& tag) const {
    const auto found = m_tags.find(tag);
    return found == m_tags.end() ? nullptr : found->second;
}

void VLSSymbol::setResourceForTag(VLSResource* resource, const std::string& tag) {
    if (resource)
        m_tags[tag] = resource;
    else
        m_tags.erase(tag);
}

void VLSSymbol::addLoadingPhaseListener(VLSResource* resource) {
    if (resource)
        m_loadingPhaseListeners.push_back(resource);
}

// Timeline.

float VLSSymbol::getPrologueDuration() {
    if (m_prologueDuration < 0.0f) {
        float duration = 0.0f;
        for (unsigned i = 0; i < m_prologue->count(); ++i) {
            if (auto* group = dynamic_cast<VLSAction*>(m_prologue->getResourceAtIndex(i)))
                duration = std::max(duration, group->getEndTime());
        }
        m_prologueDuration = duration;
    }
    return m_prologueDuration;
}

void VLSSymbol::assignDelayedPrologueAction(float delay) {
    if (m_delayedPrologueAction) {
        if (m_layer)
            m_layer->stopAction(m_delayedPrologueAction);
        m_delayedPrologueAction = nullptr;
    }
    m_delayedPrologueAction.reset(VLSCCSequence::createWithTwoActions(
        VLSCCDelayTime::create(delay),
        engine::CallFunc::create([this] { delayedPrologueFired(); })));
}

void VLSSymbol::delayedPrologueFired() {
    // The call runs inside the delayed action itself: it stays alive until the frame ends.
    if (m_delayedPrologueAction) {
        // By hand: the action is still running this call, so it lives to the end of the frame.
        m_delayedPrologueAction.detach()->autorelease();
    }
    _triggerPrologueActionGroups();
}

void VLSSymbol::triggerPrologueActionGroups(float delay) {
    if (delay > 0.0f) {
        assignDelayedPrologueAction(delay);
        if (m_delayedPrologueAction) {
            if (engine::Node* root = getRootNode())
                root->runAction(m_delayedPrologueAction);
        }
        return;
    }
    _triggerPrologueActionGroups();
}

void VLSSymbol::_triggerPrologueActionGroups() {
    if (m_delayedPrologueAction) {
        // Started directly while a delayed start waits: the delayed one must not start the
        // prologue a second time.
        if (m_layer)
            m_layer->stopAction(m_delayedPrologueAction);
        m_delayedPrologueAction = nullptr;
    }
    for (unsigned i = 0; i < m_prologue->count(); ++i)
        triggerAction(dynamic_cast<VLSAction*>(m_prologue->getResourceAtIndex(i)));
    if (shouldRunUpdater() && !m_ticker) {
        engine::Node* node = getNode();
        VLSCCTickingAction* ticking = VLSCCTickingAction::actionWithHandler(this, kTickerDuration);
        engine::Action* ticker =
            ticking ? engine::Repeat::create(ticking, kTickerRepeatCount) : nullptr;
        if (ticker && node) {
            m_ticker.reset(ticker);
            node->runAction(ticker);
        }
    }
}

bool VLSSymbol::shouldRunUpdater() {
    return m_frequentCallActions && !m_frequentCallActions->empty();
}

// Actions.

void VLSSymbol::triggerAction(VLSAction* action) {
    if (!action)
        return;
    if (!action->isEnabled()) {
        // A disabled member still counts down its group, so the group can finish.
        if (VLSActionGroup* group = action->getActionGroup())
            group->decreaseRunningActionCount();
        return;
    }
    const unsigned kind = action->getActionType();
    if (kind != VLSAction::kActionTypeGeneral) {
        VLSGraphic* target = action->getTargetGraphic();
        auto* group = dynamic_cast<VLSGraphicGroup*>(target ? target : this);
        VLSAction* running = group ? group->getRunningActionForType(kind) : nullptr;
        if (running && running->isRunning() &&
            running->getActionGroup() == action->getActionGroup()) {
            // The running action of the same group reaches its final state first.
            if (engine::FiniteTimeAction* engineAction = running->getCachedCCAction())
                engineAction->update(1.0f);
        }
    } else if (action->isRunning()) {
        action->interrupt();
    }
    action->_trigger();
}

void VLSSymbol::interruptAction(VLSAction* action) {
    if (action)
        action->_interrupt();
}

void VLSSymbol::triggerAction(const std::string& tag) {
    triggerAction(dynamic_cast<VLSAction*>(getResourceForTag(tag)));
}

void VLSSymbol::interruptAction(const std::string& tag) {
    interruptAction(dynamic_cast<VLSAction*>(getResourceForTag(tag)));
}

void VLSSymbol::interruptAllActions(VLSActionGroup* exceptGroup) {
    // Each interrupted group leaves the list through notifyStop. The excepted group goes to the
    // back; once it is the only one left (or a group refuses to leave) the walk ends.
    std::size_t keptAtBack = 0;
    while (m_runningActionGroups.size() > keptAtBack) {
        VLSActionGroup* group = m_runningActionGroups.front();
        if (group == exceptGroup) {
            m_runningActionGroups.erase(m_runningActionGroups.begin());
            m_runningActionGroups.push_back(group);
            ++keptAtBack;
            continue;
        }
        group->interrupt();
        if (!m_runningActionGroups.empty() && m_runningActionGroups.front() == group) {
            // The group did not report its stop: take it out so the walk ends.
            m_runningActionGroups.erase(m_runningActionGroups.begin());
        }
    }
    for (VLSSymbol* nested : getNestedSymbols()) {
        if (nested && !nested->isShared())
            nested->interruptAllActions(nullptr);
    }
    stopExternalVideos();
}

void VLSSymbol::disableAction(const std::string& tag) {
    if (auto* action = dynamic_cast<VLSAction*>(getResourceForTag(tag)))
        action->setEnabled(false);
}

void VLSSymbol::enableAction(const std::string& tag) {
    if (auto* action = dynamic_cast<VLSAction*>(getResourceForTag(tag)))
        action->setEnabled(true);
}

void VLSSymbol::pauseAllActions() {
    VLSPausableAction::pauseAction(m_delayedPrologueAction);
    const std::vector<VLSActionGroup*> groups = m_runningActionGroups;
    for (VLSActionGroup* group : groups)
        group->pause();
    for (VLSSymbol* nested : getNestedSymbols()) {
        if (nested)
            nested->pauseAllActions();
    }
}

void VLSSymbol::resumeAllActions() {
    VLSPausableAction::resumeAction(m_delayedPrologueAction);
    const std::vector<VLSActionGroup*> groups = m_runningActionGroups;
    for (VLSActionGroup* group : groups)
        group->resume();
    for (VLSSymbol* nested : getNestedSymbols()) {
        if (nested)
            nested->resumeAllActions();
    }
}

void VLSSymbol::triggerActions(VLSResourceArray* actions) {
    if (!actions)
        return;
    for (unsigned i = 0; i < actions->count(); ++i)
        triggerAction(dynamic_cast<VLSAction*>(actions->getResourceAtIndex(i)));
}

void VLSSymbol::triggerLinkers(VLSResourceArray* linkers) {
    if (!linkers)
        return;
    for (unsigned i = 0; i < linkers->count(); ++i) {
        auto* linker = dynamic_cast<VLSAction*>(linkers->getResourceAtIndex(i));
        if (linker && !linker->isRunning())
            linker->trigger();
    }
}

void VLSSymbol::notifyStart(VLSAction* action) {
    if (!action)
        return;
    if (!action->getName().empty()) {
        // A copy: an observer may register or remove observers while it is told.
        if (const auto* observers = getActionObservers(action->getName(), false)) {
            const std::vector<VLSActionObserver*> copy = *observers;
            for (VLSActionObserver* observer : copy)
                observer->actionStarted(action);
        }
    }
    if (action->getActionType() == VLSAction::kActionTypeGeneral) {
        if (auto* group = dynamic_cast<VLSActionGroup*>(action)) {
            if (std::find(m_runningActionGroups.begin(), m_runningActionGroups.end(), group) ==
                m_runningActionGroups.end())
                m_runningActionGroups.push_back(group);
        }
    }
}

void VLSSymbol::notifyStop(VLSAction* action) {
    if (!action)
        return;
    if (auto* group = dynamic_cast<VLSActionGroup*>(action)) {
        m_runningActionGroups.erase(
            std::remove(m_runningActionGroups.begin(), m_runningActionGroups.end(), group),
            m_runningActionGroups.end());
    } else if (VLSActionGroup* owner = action->getActionGroup()) {
        owner->decreaseRunningActionCount();
    }
    if (!action->getName().empty() && m_layer) {
        if (const auto* observers = getActionObservers(action->getName(), false)) {
            for (VLSActionObserver* observer : *observers)
                m_layer->addFinishedActionObserver(observer, action);
        }
    }
}

void VLSSymbol::addActionObserver(VLSActionObserver* observer, const std::string& tag) {
    if (!observer)
        return;
    std::vector<VLSActionObserver*>& list = *getActionObservers(tag, true);
    if (std::find(list.begin(), list.end(), observer) == list.end())
        list.push_back(observer);
}

void VLSSymbol::removeActionObserver(VLSActionObserver* observer, const std::string& tag) {
    if (auto* list = getActionObservers(tag, false)) {
        list->erase(std::remove(list->begin(), list->end(), observer), list->end());
        if (list->empty())
            m_actionObservers.erase(tag);
    }
    // Its queued finished notices would reach an observer that may be gone.
    if (m_layer && !isObserving(observer))
        m_layer->dropFinishedActionObserver(observer);
}

void VLSSymbol::removeActionObserver(VLSActionObserver* observer) {
    for (auto it = m_actionObservers.begin(); it != m_actionObservers.end();) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), observer), list.end());
        if (list.empty())
            it = m_actionObservers.erase(it);
        else
            ++it;
    }
    if (m_layer)
        m_layer->dropFinishedActionObserver(observer);
}

void VLSSymbol::removeAllActionObservers() {
    if (m_layer) {
        for (const auto& [tag, list] : m_actionObservers) {
            for (VLSActionObserver* observer : list)
                m_layer->dropFinishedActionObserver(observer);
        }
    }
    m_actionObservers.clear();
}

bool VLSSymbol::isObserving(VLSActionObserver* observer) const {
    for (const auto& [tag, list] : m_actionObservers) {
        if (std::find(list.begin(), list.end(), observer) != list.end())
            return true;
    }
    return false;
}

std::vector<VLSActionObserver*>* VLSSymbol::getActionObservers(const std::string& tag,
                                                               bool create) {
    const auto found = m_actionObservers.find(tag);
    if (found != m_actionObservers.end())
        return &found->second;
    if (!create)
        return nullptr;
    return &m_actionObservers[tag];
}

// Sound effects.

void VLSSymbol::addRunningSoundEffect(VLSAction* audioAction) {
    if (audioAction)
        m_runningSoundEffects[audioAction->getIndex()] = audioAction;
}

void VLSSymbol::removeRunningSoundEffect(VLSAction* audioAction) {
    if (!audioAction)
        return;
    const auto found = m_runningSoundEffects.find(audioAction->getIndex());
    if (found != m_runningSoundEffects.end() && found->second == audioAction)
        m_runningSoundEffects.erase(found);
}

void VLSSymbol::stopAllSoundEffects() {
    // Taken out first: a stopping effect may remove itself from the map.
    std::map<std::uint32_t, VLSAction*> running;
    running.swap(m_runningSoundEffects);
    for (const auto& [id, action] : running)
        action->interrupt();
}

void VLSSymbol::setIsSoundEffectEnabled(bool enabled) {
    m_soundEffectsEnabled = enabled;
    if (!enabled)
        stopAllSoundEffects();
    for (VLSSymbol* nested : getNestedSymbols()) {
        if (nested)
            nested->setIsSoundEffectEnabled(enabled);
    }
}

// Frequent calls and ticking.

void VLSSymbol::addFrequentCallAction(VLSInstantCallAction* action) {
    if (!action)
        return;
    if (!m_frequentCallActions)
        m_frequentCallActions = std::make_unique<std::vector<VLSInstantCallAction*>>();
    auto& list = *m_frequentCallActions;
    if (std::find(list.begin(), list.end(), action) == list.end())
        list.push_back(action);
}

void VLSSymbol::removeFrequentCallAction(VLSInstantCallAction* action) {
    if (!m_frequentCallActions)
        return;
    auto& list = *m_frequentCallActions;
    list.erase(std::remove(list.begin(), list.end(), action), list.end());
}

void VLSSymbol::updateTick(float dt, engine::Action* tickingAction) {
    (void)dt;
    (void)tickingAction;
    if (!m_frequentCallActions)
        return;
    // A copy: a call may add or remove frequent calls.
    const std::vector<VLSInstantCallAction*> calls = *m_frequentCallActions;
    for (VLSInstantCallAction* call : calls)
        call->actionCall();
}

void VLSSymbol::endTick(engine::Action* tickingAction) {
    (void)tickingAction;
}

// Touches: dispatch, searching and following are in VLSSymbolTouch.cpp.

void VLSSymbol::startTouchFollowing(VLSGraphic* graphic) {
    m_followedGraphic = graphic;
}

VLSResourceArray* VLSSymbol::getTouchListeners(unsigned event, bool create) {
    if (event >= kTouchListenerEventCount)
        return nullptr;
    if (m_touchListeners.empty()) {
        if (!create)
            return nullptr;
        m_touchListeners.resize(kTouchListenerEventCount);
    }
    if (!m_touchListeners[event] && create)
        m_touchListeners[event] = std::make_unique<VLSResourceArray>(this, this, 0);
    return m_touchListeners[event].get();
}

// Nested symbols and views.

const std::vector<VLSSymbolSprite*>& VLSSymbol::getSymbolSprites() {
    if (!m_symbolSprites) {
        // Children that show a symbol: a group whose only child is a symbol sprite.
        m_symbolSprites = std::make_unique<std::vector<VLSSymbolSprite*>>();
        for (VLSGraphic* child : loadedChildren()) {
            auto* group = dynamic_cast<VLSGraphicGroup*>(child);
            VLSResourceArray* inner = group ? group->getChildren() : nullptr;
            if (!inner || inner->count() != 1)
                continue;
            if (auto* sprite = dynamic_cast<VLSSymbolSprite*>(inner->getResourceAtIndex(0)))
                m_symbolSprites->push_back(sprite);
        }
    }
    return *m_symbolSprites;
}

std::vector<VLSSymbol*> VLSSymbol::getNestedSymbols() {
    // The symbols the sprites show now; a sprite whose symbol is not made yet shows none.
    std::vector<VLSSymbol*> nested;
    for (VLSSymbolSprite* sprite : getSymbolSprites()) {
        if (VLSSymbol* symbol = sprite->getSymbolIfAny())
            nested.push_back(symbol);
    }
    return nested;
}

VLSSymbol* VLSSymbol::getChildSymbolForTag(const std::string& tag) {
    for (VLSSymbol* nested : getNestedSymbols()) {
        if (nested && nested->getName() == tag)
            return nested;
    }
    return nullptr;
}

std::vector<VLSExternalViewLayer*>* VLSSymbol::getExternalViews(bool create) {
    if (!m_externalViews && create)
        m_externalViews = std::make_unique<std::vector<VLSExternalViewLayer*>>();
    return m_externalViews.get();
}

void VLSSymbol::stopExternalVideos() {
    // Video layers among the external views stop their videos; external view layers are not
    // part of the player yet, so the list is always empty.
}

// Script instance: the script values and the script stack are not part of the player yet. A
// missing instance makes these do nothing.

void VLSSymbol::decodeInstanceDefinition() {}

void VLSSymbol::commitInitScript() {}

void VLSSymbol::pushSymbolInstance() {}

void VLSSymbol::popSymbolInstance() {}

std::string VLSSymbol::getVLTFName(const std::string& prefix, const std::string& name) {
    return prefix + "_SYM_" + name + ".vltf";
}

void VLSSymbol::holdResourceManager() {
    if (m_heldManager || !getResourceManager())
        return;
    m_heldManager.reset(getResourceManager());
}

} // namespace vorlen
