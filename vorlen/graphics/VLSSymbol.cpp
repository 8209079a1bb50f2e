#include "vorlen/graphics/VLSSymbol.h"

#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "engine/system/Log.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSActionGroup.h"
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
#include "vorlen/graphics/VLSVideoLayer.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSFuncBodyNode.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSScriptStack.h"

#include <algorithm>

namespace vorlen {

namespace {

// The built-in symbol control action of a reserved id: operation 0, this symbol as container,
// id = index, no target; the slot takes the reference.
VLSResource* makeSymbolControlAction(VLSSymbol* symbol, std::uint32_t id) {
    return VLSSymbolControlAction::createForSymbol(symbol, id);
}

} // namespace

VLSSymbol::VLSSymbol(VLSCodeDictionary* properties) : VLSGraphicGroup(nullptr) {
    setParentSymbol(this);
    // The symbol's variables; the instance definition is decoded into it.
    m_instance = VLSFuncValue::newFrame();
    if (properties)
        VLSSymbol::initWithProperties(properties);
}

VLSSymbol::~VLSSymbol() {
    m_destroying = true;
    // The layer may outlive the symbol inside a scene: nothing on it may call back into this
    // symbol any more.
    m_timeline.stop(m_layer);
    if (m_layer)
        m_layer->setSymbol(nullptr);
    m_resources.forEach([](VLSResource* resource) { resource->prepareDestruct(); });
    m_resources.releaseAll();
    m_instanceDefinition = nullptr;
    m_instance = nullptr;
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
    if (VLSNumber* slots = properties->numberFor(kPropertyResourceSlots)) {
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
    if (VLSString* color = properties->stringFor(kPropertyLayerColor)) {
        const VLSColor4B c = color->getColorValue();
        m_layerColor = engine::Color4B(c.r, c.g, c.b, c.a);
    }
    if (VLSNumber* clip = properties->numberFor(kPropertyClipChildIndex))
        m_clipChildIndex = clip->getUnsignedInteger();
    if (VLSNumber* root = properties->numberFor(kPropertyRoot))
        m_root = root->getBoolean();
    if (VLSNumber* shared = properties->numberFor(kPropertyShared))
        m_shared = shared->getBoolean();
    if (VLSNumber* orientation = properties->numberFor(kPropertyOrientation))
        m_orientation = orientation->getInteger();
    if (VLSObject* definition = properties->getObjectForKey(kPropertyInstanceDefinition)) {
        m_instanceDefinition.reset(definition);
        decodeInstanceDefinition();
    }
    if (VLSString* prologue = properties->stringFor(kPropertyPrologueActionGroups))
        prologue->getResourceArray(m_timeline.getPrologue());
    if (VLSNumber* script = properties->numberFor(kPropertyInitScript))
        m_initScriptId = VLSNumber::indexWithNumber(script);
    const std::pair<std::uint32_t, unsigned> listenerCodes[] = {
        {kPropertyTouchBeganListeners, VLSTouch::kBegan},
        {kPropertyTouchMovedListeners, VLSTouch::kMoved},
        {kPropertyTouchEndedListeners, VLSTouch::kEnded},
        {kPropertyMultiTouchOwners, kTouchEventMultiTouch},
    };
    for (const auto& [code, event] : listenerCodes) {
        if (VLSString* ids = properties->stringFor(code))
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
        const engine::Ref<VLSResource> resource =
            engine::adoptRef(manager->newResourceWithProperties(dictionary, this, false));
        // Messages name the resource and its index as the project file has them (the entry
        // counted from 1, the index one above the slot), the numbers vorlen-vltf check gives.
        if (!resource) {
            // Decision: an entry the factory makes nothing of (a node of an unknown class, say)
            // was dropped without a word; the line names it as vorlen-vltf check does.
            logUnmadeResource(dictionary, i + 1);
            continue;
        }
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
            forgetResource(resource);
            continue;
        }
        if (engine::Ref<VLSResource> previous = m_resources.take(id)) {
            engine::log("symbol %s: %s has index %u, which an earlier resource has; the later one "
                        "is kept",
                        getName().c_str(), what.c_str(), id + 1);
            forgetResource(previous);
        }
        m_resources.put(id, resource);
        if (!resource->getName().empty())
            m_tags[resource->getName()] = resource;
    }
}

void VLSSymbol::logUnmadeResource(VLSCodeDictionary* properties, std::size_t entry) const {
    VLSString* name = properties->stringFor(kPropertyName);
    const std::string what =
        "resource #" + std::to_string(entry) +
        (!name || name->getString().empty() ? std::string() : " (\"" + name->getString() + "\")");
    VLSNumber* code = properties->numberFor(kPropertyClassCode);
    if (code)
        engine::log("symbol %s: %s has an unknown class code %u; dropped", getName().c_str(),
                    what.c_str(), code->getUnsignedInteger());
    else
        engine::log("symbol %s: %s has no class code; dropped", getName().c_str(), what.c_str());
}

void VLSSymbol::clearCachedData() {
    m_resources.forEach([](VLSResource* resource) { resource->clearCachedData(); });
}

void VLSSymbol::preloadData() {
    m_resources.forEach([](VLSResource* resource) { resource->preloadData(); });
}

// Nodes.

engine::Node* VLSSymbol::getNode() {
    // createNode sets m_layer before it visits the children, so a child that asks for this node
    // during the build gets the layer under construction and does not start a second build.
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

// Builds the layer and hangs the children's nodes on it, with the position in the list as z order.
// A child without a node leaves a gap and keeps the order intact: of three children whose second
// has no node, the others get 0 and 2.
engine::Node* VLSSymbol::createNode() {
    createLayerOnce();
    if (!m_layer)
        return nullptr;
    const std::vector<VLSGraphic*> children = loadedChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (engine::Node* node = children[i] ? children[i]->getNode() : nullptr)
            m_layer->addChild(node, static_cast<int>(i));
    }
    // Told after the children are attached; when the build comes from getNode, initNode has not
    // run on the layer yet.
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
        // getNode has come back into this method with a layer in place and done the work below, so
        // going on would do it a second time.
        return true;
    }
    decodeInstanceDefinition();
    VLSGraphicGroup::initNode();
    // Makes the layer's position refer to its anchor point.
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
    // The colour is taken when the layer is made, so it has to be read from the properties before
    // the first getNode.
    return VLSCCSymbolLayer::create(m_layerColor);
}

void VLSSymbol::addRuntimeChild(VLSGraphicGroup* group, int z) {
    if (!group)
        return;
    // Builds the symbol's own tree first if needed. The z given here competes with the child
    // positions used in createNode: with three children at 0 to 2, a z of 3 puts the group in
    // front of them.
    engine::Node* layer = getNode();
    if (engine::Node* node = group->getNode(); node && layer)
        layer->addChild(node, z);
}

// Converts in two steps, from the parent node's space into the symbol's and from there into the
// graphic's node. Without a graphic the first step is the result.
engine::Vec2 VLSSymbol::getGraphicPosition(const engine::Vec2& point, VLSGraphic* graphic) {
    const engine::Vec2 inSymbol = convertPositionFromParentNode(point);
    if (!graphic)
        return inSymbol;
    return graphic->getSymbolToNodeTransform().apply(inSymbol);
}

VLSGraphic* VLSSymbol::getSceneGraphic() {
    return this;
}

// The argument is a place in the list of children, not a resource id. The old clip graphic is
// cleared first, so a place past the end, or a child that is no graphic, leaves none.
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
        forgetResource(resource);
}

void VLSSymbol::replaceRuntimeResource(std::uint32_t id, VLSResource* resource) {
    if (!m_resources.holdsSlot(id) || m_resources.get(id) == resource)
        return;
    if (engine::Ref<VLSResource> old = m_resources.put(id, engine::retainRef(resource)))
        forgetResource(old);
}

void VLSSymbol::forgetResource(VLSResource* resource) {
    for (auto it = m_tags.begin(); it != m_tags.end();) {
        if (it->second == resource)
            it = m_tags.erase(it);
        else
            ++it;
    }
    // Decision: a resource dropped while the table loads (no slot, or a later one of its index
    // kept) may have asked to hear the end of the loading phase; it was told after it was freed.
    std::erase(m_loadingPhaseListeners, resource);
}

VLSResource* VLSSymbol::getResourceForTag(const std::string& tag) const {
    const auto found = m_tags.find(tag);
    return found == m_tags.end() ? nullptr : found->second;
}

// Null removes the tag. The map holds a bare pointer, so a tagged resource outside the table has
// to be untagged before it is destroyed.
void VLSSymbol::setResourceForTag(VLSResource* resource, const std::string& tag) {
    if (resource)
        m_tags[tag] = resource;
    else
        m_tags.erase(tag);
}

void VLSSymbol::addLoadingPhaseListener(VLSResource* resource) {
    // No check for duplicates: a resource added twice is told twice.
    if (resource)
        m_loadingPhaseListeners.push_back(resource);
}

// Timeline: run by the timeline; the virtual operations stay here for subclasses.

float VLSSymbol::getPrologueDuration() {
    return m_timeline.getPrologueDuration();
}

void VLSSymbol::assignDelayedPrologueAction(float delay) {
    m_timeline.assignDelayedPrologueAction(delay);
}

void VLSSymbol::triggerPrologueActionGroups(float delay) {
    m_timeline.triggerPrologueActionGroups(delay);
}

void VLSSymbol::_triggerPrologueActionGroups() {
    m_timeline.triggerPrologue();
}

bool VLSSymbol::shouldRunUpdater() {
    return m_timeline.hasFrequentCallActions();
}

// Actions.

void VLSSymbol::triggerAction(VLSAction* action) {
    m_timeline.triggerAction(action);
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
    m_timeline.interruptRunningGroups(exceptGroup);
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
    m_timeline.pause();
    for (VLSSymbol* nested : getNestedSymbols()) {
        if (nested)
            nested->pauseAllActions();
    }
}

void VLSSymbol::resumeAllActions() {
    m_timeline.resume();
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
        // Unlike triggerActions, which restarts a running general action, this leaves a running
        // linker to go on.
        if (linker && !linker->isRunning())
            linker->trigger();
    }
}

void VLSSymbol::notifyStart(VLSAction* action) {
    m_timeline.notifyStart(action);
}

void VLSSymbol::notifyStop(VLSAction* action) {
    m_timeline.notifyStop(action);
}

void VLSSymbol::addActionObserver(VLSActionObserver* observer, const std::string& tag) {
    m_timeline.addActionObserver(observer, tag);
}

void VLSSymbol::removeActionObserver(VLSActionObserver* observer, const std::string& tag) {
    m_timeline.removeActionObserver(observer, tag);
}

void VLSSymbol::removeActionObserver(VLSActionObserver* observer) {
    m_timeline.removeActionObserver(observer);
}

void VLSSymbol::removeAllActionObservers() {
    m_timeline.removeAllActionObservers();
}

std::vector<VLSActionObserver*>* VLSSymbol::getActionObservers(const std::string& tag,
                                                               bool create) {
    return m_timeline.getActionObservers(tag, create);
}

// Sound effects.

void VLSSymbol::addRunningSoundEffect(VLSAction* audioAction) {
    // Keyed by the action's index, so a later action with the same index takes the place of the
    // earlier one.
    if (audioAction)
        m_runningSoundEffects[audioAction->getIndex()] = audioAction;
}

void VLSSymbol::removeRunningSoundEffect(VLSAction* audioAction) {
    if (!audioAction)
        return;
    const auto found = m_runningSoundEffects.find(audioAction->getIndex());
    // The entry may by now belong to another action with the same index; that one stays.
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

// Switching off stops the running effects; switching on does not start them again. Nested symbols
// that are not made yet are not reached.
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
    m_timeline.addFrequentCallAction(action);
}

void VLSSymbol::removeFrequentCallAction(VLSInstantCallAction* action) {
    m_timeline.removeFrequentCallAction(action);
}

void VLSSymbol::updateTick(float dt, engine::Action* tickingAction) {
    (void)dt;
    (void)tickingAction;
    m_timeline.callFrequentCallActions();
}

void VLSSymbol::endTick(engine::Action* tickingAction) {
    (void)tickingAction;
}

// Touches: dispatch, searching and following are in VLSSymbolTouch.cpp.

void VLSSymbol::startTouchFollowing(VLSGraphic* graphic) {
    m_followedGraphic = graphic;
}

// Lists come into being on demand: the table of all events with the first one created, and each
// event's own list when it is first asked for with create. Null therefore means no listeners, or
// an event number out of range, for which create makes no difference.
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
    // Collected once and kept, so children that come later are not in the list.
    if (!m_symbolSprites) {
        // Children that show a symbol: a group whose only child is a symbol sprite.
        m_symbolSprites = std::make_unique<std::vector<VLSSymbolSprite*>>();
        for (VLSGraphic* child : loadedChildren()) {
            auto* group = dynamic_cast<VLSGraphicGroup*>(child);
            VLSResourceArray* inner = group ? group->getChildren() : nullptr;
            // A group with a symbol sprite and a second child beside it does not count, even if
            // the sprite comes first.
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
        // Asks for an existing symbol and not through getSymbol, which would make it; pausing or
        // muting must not load symbols.
        if (VLSSymbol* symbol = sprite->getSymbolIfAny())
            nested.push_back(symbol);
    }
    return nested;
}

VLSSymbol* VLSSymbol::getChildSymbolForTag(const std::string& tag) {
    // Looks one level deep and compares the symbol's own name, not the sprite's; with equal names
    // the first child wins.
    for (VLSSymbol* nested : getNestedSymbols()) {
        if (nested && nested->getName() == tag)
            return nested;
    }
    return nullptr;
}

std::vector<VLSExternalViewLayer*>* VLSSymbol::getExternalViews(bool create) {
    // Without create, null means that no list was made so far.
    if (!m_externalViews && create)
        m_externalViews = std::make_unique<std::vector<VLSExternalViewLayer*>>();
    return m_externalViews.get();
}

void VLSSymbol::stopExternalVideos() {
    if (!m_externalViews)
        return;
    // A copy: stopping a video reaches the host, whose answer must not change the walk.
    const std::vector<VLSExternalViewLayer*> views = *m_externalViews;
    for (VLSExternalViewLayer* view : views) {
        if (auto* video = dynamic_cast<VLSVideoLayer*>(view))
            video->stopVideo();
    }
}

// Script instance: the symbol's variables, decoded from the instance definition whenever the
// node is initialised, and pushed on the manager's script stack around evaluations.

void VLSSymbol::decodeInstanceDefinition() {
    if (m_instance && m_instanceDefinition)
        m_instance->decode(m_instanceDefinition.get());
}

void VLSSymbol::commitInitScript() {
    if (m_initScriptId == kNoIndex || !m_instance)
        return;
    if (auto* body = dynamic_cast<VLSFuncBodyNode*>(getResource(m_initScriptId)))
        body->commit(m_instance);
}

void VLSSymbol::pushSymbolInstance() {
    if (m_instance && getResourceManager())
        getResourceManager()->getScriptStack().push(m_instance);
}

void VLSSymbol::popSymbolInstance() {
    if (m_instance && getResourceManager())
        getResourceManager()->getScriptStack().pop();
}

std::string VLSSymbol::getVLTFName(const std::string& prefix, const std::string& name) {
    // The prefix "hero" and the name "walk" give "hero_SYM_walk.vltf".
    return prefix + "_SYM_" + name + ".vltf";
}

void VLSSymbol::holdResourceManager() {
    if (m_heldManager || !getResourceManager())
        return;
    m_heldManager.reset(getResourceManager());
}

} // namespace vorlen
