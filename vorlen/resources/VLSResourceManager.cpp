#include "vorlen/resources/VLSResourceManager.h"

#include "engine/audio/SimAudio.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scheduler.h"
#include "engine/system/Clock.h"
#include "engine/system/Log.h"
#include "engine/system/NumberParser.h"
#include "engine/system/Random48.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/actions/VLSBGMAction.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSDevice.h"
#include "vorlen/player/VLSDeviceInfo.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/player/VLSUtil.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSMedium.h"
#include "vorlen/resources/VLSNotificationObserver.h"
#include "vorlen/resources/VLSProjectFiles.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSScreenFit.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSRestorableVariableObserver.h"
#include "vorlen/scripts/VLSScriptStack.h"
#include "vorlen/scripts/VLSStringValue.h"
#include "vorlen/scripts/VLSVariableBlock.h"
#include "vorlen/scripts/VLSVariableNode.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSEnvDBManager.h"
#include "vorlen/tables/VLSImportVoiceRecordingAction.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableItem.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace vorlen {

namespace {

// One lookup serves all managers of the process. It is allocated once and never destroyed, so it
// can still be called while static objects are torn down.
VLSResourceManager::ProjectDirectoryLookup& projectDirectoryLookup() {
    static auto* lookup = new VLSResourceManager::ProjectDirectoryLookup();
    return *lookup;
}

// The result can be shorter than the array: a string, a number and a string give two entries, so
// positions in the two need not match. A null array gives an empty list.
std::vector<std::string> stringsOf(VLSArray* array) {
    std::vector<std::string> strings;
    if (!array)
        return strings;
    for (std::size_t i = 0; i < array->count(); ++i) {
        // Elements that are not strings are skipped.
        if (auto* text = dynamic_cast<VLSString*>(array->getObjectAtIndex(i)))
            strings.push_back(text->getString());
    }
    return strings;
}

} // namespace

VLSCodeDictionary* VLSResourceManager::readPropertiesFile(const std::string& path,
                                                          std::string& reason) {
    // Handed out with the caller's reference, as the name says.
    return VLSProjectFiles::readProperties(path, reason).detach();
}

// Creation and loading.

VLSResourceManager* VLSResourceManager::getResourceManagerForProjectId(const char* projectId,
                                                                       const char* directory) {
    std::string error;
    // Null arguments become empty strings first, because a std::string must not be built from a
    // null pointer. An empty id is then refused by loadProject.
    VLSResourceManager* manager =
        loadProject(projectId ? projectId : "", directory ? directory : "", &error);
    if (!manager)
        engine::log("%s", error.c_str());
    return manager;
}

VLSResourceManager* VLSResourceManager::loadProject(const std::string& projectId,
                                                    const std::string& directory,
                                                    std::string* error) {
    const std::string fileName = getVLTFNameForProjectId(projectId);
    auto fail = [&](const std::string& file, const std::string& reason) -> VLSResourceManager* {
        if (error)
            *error = file + ": " + reason;
        return nullptr;
    };
    // The project id names the project file and the save directory.
    if (!isSafeRelativeName(projectId) || projectId.find('/') != std::string::npos)
        return fail(fileName, "refused: the project id \"" + projectId +
                                  "\" is not a name inside the project directory");
    if (!directory.empty()) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(directory, ignored))
            return fail(directory, "no such project directory");
    }

    auto manager =
        engine::adoptRef(new VLSResourceManager(projectId.c_str(), directory.c_str(), nullptr));
    std::string path, reason;
    manager->resolveFilename(fileName, path, reason);
    const std::string shown = path.empty() ? fileName : path;
    const engine::Ref<VLSCodeDictionary> properties = VLSProjectFiles::readProperties(path, reason);
    if (!properties)
        return fail(shown, reason);
    if (!manager->initWithProperties(properties))
        return fail(shown, manager->getLoadError());
    // The device that fits the running screen best; the main model device stays current when
    // none fits (a screen without a size, no candidate device).
    if (VLSDevice* device = manager->m_deviceInfo->getMostFittingDevice())
        manager->m_deviceInfo->setCurrentDevice(device);
    manager->autorelease();
    return manager.detach();
}

VLSResourceManager::VLSResourceManager(const char* projectId, const char* directory,
                                       VLSResourceManager* parent)
    : m_projectId(projectId ? projectId : ""), m_parent(parent),
      m_projectDirectory(directory ? directory : "") {
    // The instance holds the global variables and is the bottom frame of the script stack.
    m_instance = VLSFuncValue::newFrame();
    getScriptStack().push(m_instance);
    engine::Random48::shared().seedFromClock(static_cast<long>(engine::Clock::shared().time()));
}

VLS_DEFINE_CLASS_NAME(VLSResourceManager)

VLSResourceManager::~VLSResourceManager() {
    m_destroying = true;
    // Saved variables still waiting for the end of the frame are written before the databases
    // close.
    flushSavedVariables();
    // The tables commit their frame's writes and let go of the databases before they close.
    detachTables();
    m_tables.clear();
    m_saveDirectory.closeDatabases();
    m_loadingPhaseListeners.clear();
    m_resources.releaseAll([](VLSResource* resource) { resource->setResourceManager(nullptr); });
    // Each map is emptied before its references go, so nothing finds a symbol or a sub-project
    // that is being released.
    std::exchange(m_sharedSymbols, {}).clear();
    for (auto& [id, sub] : m_subManagers)
        sub->m_parent = nullptr;
    std::exchange(m_subManagers, {}).clear();
    m_deviceInfo.reset();
    m_initialVariables = nullptr;
    m_observers.clear();
    m_internalObservers.clear();
    m_savingVariables = nullptr;
    // The observers go before the instance whose variables they watch; the stack releases its
    // reference to the instance, then the manager its own.
    if (m_instance)
        m_instance->getLocals().removeAllObservers();
    m_restorableObservers.clear();
    m_scriptStack.reset();
    m_instance = nullptr;
}

// Returning false lets a caller record the reason and leave in one statement; loadProject picks
// the text up through getLoadError.
bool VLSResourceManager::refuse(std::string reason) {
    m_loadError = std::move(reason);
    return false;
}

bool VLSResourceManager::initWithProperties(VLSCodeDictionary* properties) {
    m_loadError.clear();
    if (!properties)
        return refuse("no properties");
    if (!applyProjectProperties(properties) || !applyDeviceInfo(properties))
        return false;

    engine::SimAudio::shared().setMusicVolume(1.0);

    if (!m_parent) {
        if (VLSObject* initial = properties->getObjectForKey(kPropertyInitialVariables)) {
            m_initialVariables.reset(initial);
            decodeInitialVariables();
        }
    }

    m_saveDirectory.setPath(VLSPlatform::sharedPlatform()->getWritablePath() + m_projectId + "/");
    createSaveDiretory();
    // Decision: a database that cannot be opened would lose every saved value without a word;
    // the project is refused instead.
    if (std::string failed; !m_saveDirectory.openDatabases(m_projectId, &failed))
        return refuse(failed + ": the database cannot be opened");
    loadVariables();
    if (!m_parent)
        setRestorableVariableObservers();

    applyResources(properties);
    // Decision: the language variable is assigned once the resources exist; before, its
    // variable node is not there yet and the language would never reach the project.
    if (indexOf(VLSNamedResources::kLanguageVariable) != kNoIndex)
        assignLanguageVariable(strForLanguageType(engine::Language::getCurrentLanguage()));
    // The capture holder is one of the resources: it exists only now.
    pointCaptureHolderIntoSaveDirectory();

    // Listeners may register further listeners while they are told; those are told too. The
    // list is emptied afterwards: it holds no references, and resources may go away later.
    for (std::size_t i = 0; i < m_loadingPhaseListeners.size(); ++i)
        m_loadingPhaseListeners[i]->didFinishLoadingPhase();
    m_loadingPhaseListeners.clear();
    return true;
}

bool VLSResourceManager::applyProjectProperties(VLSCodeDictionary* properties) {
    // Codes 102 to 119 of the table, in order, each only when present.
    if (VLSString* id = properties->stringFor(kPropertyProjectId)) {
        // Decision: the id names files of its own (project file, databases): a path of several
        // parts is refused as well.
        if (!isSafeRelativeName(id->getString()) || id->getString().find('/') != std::string::npos)
            return refuse("refused: the project id \"" + id->getString() +
                          "\" is not a name inside the save directory");
        m_projectId = id->getString();
    }
    if (VLSString* start = properties->stringFor(kPropertyStartSymbolName))
        m_startSymbolName = start->getString();
    if (properties->getObjectForKey(kPropertyPageOrder)) {
        m_pageOrder = stringsOf(properties->arrayFor(kPropertyPageOrder));
        m_pageOrderPositions.clear();
        for (std::size_t i = 0; i < m_pageOrder.size(); ++i)
            m_pageOrderPositions.emplace(m_pageOrder[i], i); // the first one stays
    }
    if (VLSNumber* size = properties->numberFor(kPropertyTableSize)) {
        const std::int64_t slots = size->getInteger();
        if (slots < 0 || static_cast<std::uint64_t>(slots) > kVLSResourceTableMax)
            return refuse("a resource table of " + std::to_string(slots) +
                          " slots is outside 0 to " + std::to_string(kVLSResourceTableMax));
        m_resources.resize(static_cast<std::size_t>(slots), static_cast<std::uint32_t>(slots));
    }
    if (VLSNumber* code110 = properties->numberFor(kPropertyCode110))
        m_code110 = code110->getInteger();
    if (VLSNumber* mode = properties->numberFor(kPropertyScaleMode))
        m_scaleMode = mode->getInteger();
    const std::pair<std::uint32_t, VLSNamedResources::Name> indexes[] = {
        {kPropertyPageTurnBackImage, VLSNamedResources::kPageTurnBackImage},
        {kPropertyRecordingHolder, VLSNamedResources::kRecordingHolder},
        {kPropertyCaptureHolder, VLSNamedResources::kCaptureHolder},
        {kPropertyTouchXVariable, VLSNamedResources::kTouchXVariable},
        {kPropertyTouchYVariable, VLSNamedResources::kTouchYVariable},
        {kPropertyGyroscopeXVariable, VLSNamedResources::kGyroscopeXVariable},
        {kPropertyGyroscopeYVariable, VLSNamedResources::kGyroscopeYVariable},
        {kPropertyGyroscopeZVariable, VLSNamedResources::kGyroscopeZVariable},
        {kPropertyBGMPlayTimeBinding, VLSNamedResources::kBGMPlayTimeBinding},
        {kPropertyLanguageVariable, VLSNamedResources::kLanguageVariable},
    };
    for (const auto& [code, name] : indexes) {
        if (VLSNumber* index = properties->numberFor(code))
            m_named.setIndex(name, VLSNumber::indexWithNumber(index));
    }
    if (properties->getObjectForKey(kPropertySavedVariableNames))
        m_savedVariables.setNames(stringsOf(properties->arrayFor(kPropertySavedVariableNames)));
    if (VLSString* flags = properties->stringFor(kPropertySharedVariableFlags)) {
        std::vector<int> values;
        flags->getInts(values);
        std::vector<bool> shared;
        for (int value : values)
            shared.push_back(value != 0);
        m_savedVariables.setSharedFlags(std::move(shared));
    }
    return true;
}

bool VLSResourceManager::applyDeviceInfo(VLSCodeDictionary* properties) {
    // Without device information, or with values of the wrong kind, the project loads with the
    // defaults: no devices, pages at scale 1.
    auto deviceInfo = std::make_unique<VLSDeviceInfo>();
    VLSObject* deviceValue = properties->getObjectForKey(kPropertyDeviceInfo);
    if (auto* deviceProperties = dynamic_cast<VLSCodeDictionary*>(deviceValue)) {
        deviceInfo->initWithProperties(deviceProperties);
        if (!deviceInfo->getIgnored().empty())
            engine::log("%s: device information: %s; the default is used", m_projectId.c_str(),
                        deviceInfo->getIgnored().c_str());
    } else if (deviceValue) {
        engine::log("%s: device information (code 104) is not a dictionary; the defaults are used",
                    m_projectId.c_str());
    }
    m_deviceInfo = std::move(deviceInfo);
    return true;
}

void VLSResourceManager::applyResources(VLSCodeDictionary* properties) {
    VLSArray* resources = properties->arrayFor(kPropertyResources);
    if (!resources)
        return;
    for (std::size_t i = 0; i < resources->count(); ++i) {
        auto* dictionary = dynamic_cast<VLSCodeDictionary*>(resources->getObjectAtIndex(i));
        if (!dictionary)
            continue;
        if (VLSResource* resource = newResourceWithProperties(dictionary, nullptr, true))
            storeResource(engine::adoptRef(resource));
    }
}

void VLSResourceManager::storeResource(engine::Ref<VLSResource> resource) {
    const std::uint32_t index = resource->getIndex();
    if (!m_resources.holdsSlot(index)) {
        dropResource(std::move(resource));
        return;
    }
    // Two resources of one index: the later one is kept, as a later entry of a dictionary
    // replaces the earlier (the earlier would otherwise be lost without being released).
    if (engine::Ref<VLSResource> earlier = m_resources.take(index)) {
        engine::log("%s: two resources have index %u; the later one is kept",
                    getVLTFNameForProjectId(m_projectId).c_str(), index + 1);
        dropResource(std::move(earlier));
    }
    m_resources.put(index, std::move(resource));
}

void VLSResourceManager::dropResource(engine::Ref<VLSResource> resource) {
    // A resource that is not stored is released now (with the holder); it must not be told
    // about the end of the loading phase afterwards.
    std::erase(m_loadingPhaseListeners, resource.get());
}

VLSResource* VLSResourceManager::newResourceWithProperties(VLSCodeDictionary* properties,
                                                           VLSSymbol* parent, bool global) {
    if (!properties)
        return nullptr;
    // A class code stored as a real number is read with the number conversion.
    VLSNumber* code = properties->numberFor(VLSResource::kPropertyClassCode);
    if (!code)
        return nullptr;
    VLSResource* resource = VLSClassFactory::allocForClassCode(code->getUnsignedInteger());
    if (!resource)
        return nullptr;
    resource->setResourceManager(this);
    if (parent)
        resource->setParentSymbol(parent);
    resource->setGlobal(global);
    resource->initWithProperties(properties);
    return resource;
}

VLSResource* VLSResourceManager::allocForClassCode(std::uint32_t code) {
    return VLSClassFactory::allocForClassCode(code);
}

std::uint32_t VLSResourceManager::classCodeForClassName(std::string_view name) {
    return VLSClassFactory::classCodeForClassName(name);
}

// File names and paths.

std::string VLSResourceManager::getVLTFNameForProjectId(const std::string& projectId) {
    return VLSProjectFiles::projectFileName(projectId);
}

std::string VLSResourceManager::getVLTFNameForSymbol(const std::string& projectId,
                                                     const std::string& name) {
    return VLSProjectFiles::symbolFileName(projectId, name);
}

std::string VLSResourceManager::getSystemSheetName() const {
    return m_projectId + "_syssheet" + ".plist";
}

void VLSResourceManager::appendVariableFilename(std::string& path) const {
    // Nothing is put between the path and the name, so path must already end in a slash: /save/
    // becomes /save/var_demo.vltf for the id demo.
    path += "var_" + m_projectId + "." + "vltf";
}

bool VLSResourceManager::isSafeRelativeName(std::string_view name) {
    return VLSProjectFiles::isSafeRelativeName(name);
}

bool VLSResourceManager::resolveFilename(const std::string& name, std::string& path,
                                         std::string& reason) const {
    return VLSProjectFiles::resolve(m_projectDirectory, name, path, reason);
}

std::string VLSResourceManager::getPathForFilename(const std::string& name) const {
    // The reason for a refusal goes to the log, and the caller sees just an empty path.
    std::string path, reason;
    if (!resolveFilename(name, path, reason))
        engine::log("%s: %s", name.c_str(), reason.c_str());
    return path;
}

// Symbols.

VLSCodeDictionary* VLSResourceManager::readSymbolProperties(const char* name, std::string* error) {
    const std::string symbolName = name ? name : m_startSymbolName;
    const std::string fileName = getVLTFNameForSymbol(m_projectId, symbolName);
    std::string path, reason;
    engine::Ref<VLSCodeDictionary> properties;
    // The symbol name itself must be a plain name: it becomes part of a file name.
    if (symbolName.find('/') != std::string::npos || !isSafeRelativeName(symbolName))
        reason = "refused: the symbol name \"" + symbolName +
                 "\" is empty or leaves the project directory";
    else if (resolveFilename(fileName, path, reason))
        properties = VLSProjectFiles::readProperties(path, reason);
    if (!properties) {
        const std::string line = (path.empty() ? fileName : path) + ": " + reason;
        engine::log("%s", line.c_str());
        if (error)
            *error = line;
    }
    // Handed out with the caller's reference (a new dictionary).
    return properties.detach();
}

VLSSymbol* VLSResourceManager::newSymbol(const char* name, bool root) {
    const auto properties = engine::adoptRef(readSymbolProperties(name));
    if (!properties)
        return nullptr;
    auto resource = engine::adoptRef(newResourceWithProperties(properties, nullptr, false));
    if (!resource)
        return nullptr;
    return adoptSymbol(std::move(resource), root);
}

// The resource table.

VLSResource* VLSResourceManager::getResource(std::uint32_t index) {
    return m_resources.get(index);
}

std::uint32_t VLSResourceManager::addRuntimeResource(VLSResource* resource) {
    if (!resource)
        return kNoIndex;
    resource->setResourceManager(this);
    resource->setGlobal(true);
    return m_resources.addRuntime(engine::adoptRef(resource));
}

void VLSResourceManager::removeRuntimeResource(std::uint32_t index) {
    if (engine::Ref<VLSResource> old = m_resources.take(index))
        m_named.forget(old);
}

void VLSResourceManager::replaceRuntimeResource(std::uint32_t index, VLSResource* resource) {
    if (!m_resources.holdsSlot(index) || m_resources.get(index) == resource)
        return;
    if (engine::Ref<VLSResource> old = m_resources.put(index, engine::retainRef(resource)))
        m_named.forget(old);
}

VLSResource* VLSResourceManager::getTouchXVariableNode() {
    return m_named.cached(VLSNamedResources::kTouchXVariable, *this);
}
VLSResource* VLSResourceManager::getTouchYVariableNode() {
    return m_named.cached(VLSNamedResources::kTouchYVariable, *this);
}
VLSResource* VLSResourceManager::getGyroscopeXVariableNode() {
    return m_named.cached(VLSNamedResources::kGyroscopeXVariable, *this);
}
VLSResource* VLSResourceManager::getGyroscopeYVariableNode() {
    return m_named.cached(VLSNamedResources::kGyroscopeYVariable, *this);
}
VLSResource* VLSResourceManager::getGyroscopeZVariableNode() {
    return m_named.cached(VLSNamedResources::kGyroscopeZVariable, *this);
}
VLSResource* VLSResourceManager::getBGMPlayTimeBindingAction() {
    return m_named.cached(VLSNamedResources::kBGMPlayTimeBinding, *this);
}

// Loading phase, sub-projects, shared symbols, tables.

void VLSResourceManager::addLoadingPhaseListener(VLSResource* resource) {
    // No reference is taken, so a listener released before loading ends must leave the list first,
    // as dropResource arranges.
    if (resource)
        m_loadingPhaseListeners.push_back(resource);
}

void VLSResourceManager::setProjectDirectoryLookup(ProjectDirectoryLookup lookup) {
    // Replaces the lookup for every manager of the process. With an empty function,
    // getSubResourceManager can return only sub-projects it has already loaded.
    projectDirectoryLookup() = std::move(lookup);
}

VLSResourceManager* VLSResourceManager::getSubResourceManager(const std::string& projectId) {
    const auto found = m_subManagers.find(projectId);
    if (found != m_subManagers.end())
        return found->second;
    // Decision: a sub-project that is this project or one of the projects this one is shown
    // in, or one nested too deep, is refused; loading it would load it again without end.
    unsigned depth = 0;
    for (VLSResourceManager* outer = this; outer; outer = outer->m_parent) {
        const bool itself = outer->m_projectId == projectId;
        if (itself || ++depth >= kVLSSubProjectNestingMax) {
            engine::log("%s: the sub-project \"%s\" is %s; it is not loaded",
                        getVLTFNameForProjectId(m_projectId).c_str(), projectId.c_str(),
                        itself ? "this project or one it is shown in" : "nested too deep");
            return nullptr;
        }
    }
    std::string directory;
    const ProjectDirectoryLookup& lookup = projectDirectoryLookup();
    if (!lookup || !lookup(projectId, directory)) {
        engine::log("%s: no directory is known for the sub-project \"%s\"",
                    getVLTFNameForProjectId(projectId).c_str(), projectId.c_str());
        return nullptr;
    }
    VLSResourceManager* sub = getResourceManagerForProjectId(projectId.c_str(), directory.c_str());
    if (!sub)
        return nullptr;
    // Only now: its own loading ran as a top-level project's.
    sub->setParent(this);
    m_subManagers[projectId] = engine::retainRef(sub);
    return sub;
}

void VLSResourceManager::setParent(VLSResourceManager* parent) {
    m_parent = parent;
    if (!parent)
        return;
    // Observers live with the top-level manager: those registered while the sub-project loaded
    // move there, in order.
    VLSResourceManager* top = topLevel();
    m_internalObservers.moveInto(top->m_internalObservers);
    m_observers.moveInto(top->m_observers);
}

VLSResourceManager* VLSResourceManager::topLevel() {
    VLSResourceManager* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top;
}

void VLSResourceManager::addSharedResource(const std::string& name, VLSResource* symbol) {
    if (!symbol || m_sharedSymbols.count(name))
        return;
    m_sharedSymbols[name] = engine::retainRef(symbol);
}

VLSResource* VLSResourceManager::getSharedResource(const std::string& name) const {
    const auto found = m_sharedSymbols.find(name);
    return found == m_sharedSymbols.end() ? nullptr : found->second;
}

void VLSResourceManager::addTable(const std::string& tableName, VLSTable* table) {
    // Unlike a shared symbol, a table is not retained here, and a later table of the same name
    // replaces the earlier one. The pointer must stay valid for as long as it can be looked up.
    if (table)
        m_tables[tableName] = table;
}

VLSTable* VLSResourceManager::getTable(const std::string& tableName) const {
    const auto found = m_tables.find(tableName);
    return found == m_tables.end() ? nullptr : found->second;
}

void VLSResourceManager::updateTableItem(const std::string& tableName,
                                         const std::map<std::string, std::string>& values,
                                         std::int64_t rowId) {
    VLSTable* table = getTable(tableName);
    if (!table) {
        engine::log("%s: no table \"%s\"; the row is not written",
                    getVLTFNameForProjectId(m_projectId).c_str(), tableName.c_str());
        return;
    }
    // Row id 0 is a new row: there is nothing to look up.
    engine::Ref<VLSTableItem> item =
        engine::retainRef(rowId != 0 ? table->searchItemAtRow(rowId) : nullptr);
    if (!item)
        item = engine::adoptRef(new VLSTableItem(table, rowId));
    item->setColumnValues(values);
    table->updateItem(item.get());
}

VLSTableItem* VLSResourceManager::searchTableItem(const std::string& tableName,
                                                  std::int64_t rowId) {
    VLSTable* table = getTable(tableName);
    return table ? table->searchItemAtRow(rowId) : nullptr;
}

void VLSResourceManager::detachTables() {
    for (auto& [name, table] : m_tables)
        table->detachDatabase();
    for (auto& [id, sub] : m_subManagers)
        sub->detachTables();
}

void VLSResourceManager::commitTables() {
    for (auto& [name, table] : m_tables)
        table->commitWrites();
}

// Variables.

VLSFuncValue* VLSResourceManager::getInstance() const {
    const VLSResourceManager* top = this;
    // Walks up as topLevel does, but in const form, because the instance is taken from the
    // top-level manager.
    while (top->m_parent)
        top = top->m_parent;
    return top->m_instance;
}

VLSScriptStack& VLSResourceManager::getScriptStack() {
    if (!m_scriptStack)
        m_scriptStack = std::make_unique<VLSScriptStack>(kVLSScriptStackCapacity);
    return *m_scriptStack;
}

VLSEnvDBManager* VLSResourceManager::databaseForSavedVariable(bool shared) const {
    if (!shared)
        return getVariablesDatabase();
    VLSPageController* controller = VLSPageController::existingPageController();
    return controller ? controller->getEnvManager() : nullptr;
}

bool VLSResourceManager::isSharedVariable(std::size_t i) const {
    return m_savedVariables.isShared(i);
}

void VLSResourceManager::loadVariables() {
    if (VLSFuncValue* instance = getInstance())
        m_savedVariables.load(instance->getLocals(), databaseForSavedVariable(false),
                              databaseForSavedVariable(true));
}

void VLSResourceManager::setRestorableVariableObservers() {
    VLSFuncValue* instance = getInstance();
    if (!instance)
        return;
    for (std::size_t i = 0; i < m_savedVariables.getNames().size(); ++i) {
        auto observer = std::make_unique<VLSRestorableVariableObserver>(
            this, m_savedVariables.getNames()[i], isSharedVariable(i));
        instance->getLocals().addObserverForName(observer.get(), m_savedVariables.getNames()[i]);
        m_restorableObservers.push_back(std::move(observer));
    }
}

void VLSResourceManager::saveVariable(const std::string& name, const std::string& text,
                                      bool shared) {
    if (!m_savedVariables.queue(name, text, shared))
        return;
    if (m_destroying) {
        flushSavedVariables();
        return;
    }
    engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
    if (!scheduler.isScheduled(this, &VLSResourceManager::flushSavedVariables))
        scheduler.scheduleOnce(this, &VLSResourceManager::flushSavedVariables, 0.0f);
}

void VLSResourceManager::flushSavedVariables(float /*dt*/) {
    if (m_savedVariables.getPendingCount() == 0)
        return;
    m_savedVariables.flush(m_projectId, databaseForSavedVariable(false),
                           databaseForSavedVariable(true));
}

void VLSResourceManager::reset() {
    // Forgetting the action does not stop music that is playing; it only leaves unmuteBGM without
    // an action to act on.
    m_currentMusicAction = nullptr;
    if (m_initialVariables)
        decodeInitialVariables();
    loadVariables();
}

void VLSResourceManager::clearSavingVariables() {
    std::lock_guard<engine::Mutex> lock(m_savingLock);
    m_savingVariables = nullptr;
}

void VLSResourceManager::setSavingVariables(VLSObject* variables) {
    std::lock_guard<engine::Mutex> lock(m_savingLock);
    m_savingVariables.reset(variables);
}

// Notifications.

void VLSResourceManager::addNotificationObserver(VLSNotificationObserver* observer,
                                                 const std::string& message) {
    if (observer)
        topLevel()->m_observers.add(observer, message);
}

void VLSResourceManager::addInternalNotificationObserver(VLSNotificationObserver* observer,
                                                         const std::string& message) {
    if (observer)
        topLevel()->m_internalObservers.add(observer, message);
}

void VLSResourceManager::removeNotificationObserver(VLSNotificationObserver* observer,
                                                    const std::string& message) {
    if (observer)
        topLevel()->m_observers.remove(observer, message);
}

void VLSResourceManager::removeInternalNotificationObserver(VLSNotificationObserver* observer,
                                                            const std::string& message) {
    if (observer)
        topLevel()->m_internalObservers.remove(observer, message);
}

VLSResourceManager::ObserverList*
VLSResourceManager::getNotificationObserversForMessage(const std::string& message, bool create) {
    return m_observers.observersFor(message, create);
}

VLSResourceManager::ObserverList*
VLSResourceManager::getInternalNotificationObserversForMessage(const std::string& message,
                                                               bool create) {
    return m_internalObservers.observersFor(message, create);
}

void VLSResourceManager::notifyMessage(const std::string& message) {
    // Decision: a sub-project's notifications reach the top-level observers, where every
    // observer registers; otherwise they would reach no one.
    if (m_parent) {
        topLevel()->notifyMessage(message);
        return;
    }
    // The message may belong to an observer that goes away during the delivery, and an
    // observer may release the last reference to this manager.
    const std::string posted = message;
    const engine::Ref<VLSResourceManager> keepAlive(this);
    VLSNotificationRegistry::post(m_internalObservers, m_observers, posted);
}

void VLSResourceManager::notifyMessage(ObserverList* list, const std::string& message) {
    if (!list)
        return;
    const std::string posted = message;
    // A list of a registry is kept alive while it is told, as a registry may be cleared by one
    // of its observers; a list of the caller's own is the caller's to keep.
    const VLSNotificationRegistry::Delivery delivery{holderOf(list), list->size()};
    if (delivery.list)
        VLSNotificationRegistry::deliver(delivery, posted);
    else
        VLSNotificationRegistry::deliver(*list, posted);
}

std::shared_ptr<VLSResourceManager::ObserverList>
VLSResourceManager::holderOf(const ObserverList* list) {
    for (VLSResourceManager* manager = this; manager; manager = manager->m_parent) {
        for (const VLSNotificationRegistry* registry :
             {&manager->m_internalObservers, &manager->m_observers}) {
            if (auto held = registry->holderOf(list))
                return held;
        }
    }
    return nullptr;
}

void VLSResourceManager::removeAllNotificationObservers() {
    topLevel()->m_observers.clear();
}

void VLSResourceManager::removeAllInternalNotificationObservers() {
    topLevel()->m_internalObservers.clear();
}

void VLSResourceManager::willChangePage() {
    // Observers in the ordinary registry survive a page change; just the internal ones of the
    // top-level manager are dropped.
    removeAllInternalNotificationObservers();
}

std::string VLSResourceManager::getTempNotificationMessage() {
    return topLevel()->m_observers.newTempMessage();
}

// Screen and language.

std::pair<float, float> VLSResourceManager::getScaleModelToDevice(std::int32_t orientation) const {
    return getScaleModelToDevice(orientation, VLSPlatform::sharedPlatform()->getPixelSize());
}

std::pair<float, float>
VLSResourceManager::getScaleModelToDevice(std::int32_t orientation,
                                          const engine::Size& screen) const {
    const VLSDevice* model = m_deviceInfo ? m_deviceInfo->getMainModelDevice() : nullptr;
    // Loaded projects always have a main model of positive size; a manager that was never
    // loaded keeps scale 1.
    if (!model)
        return {1.0f, 1.0f};
    return VLSScreenFit::scale(m_scaleMode, model->getSize(), orientation, screen);
}

VLSResourceManager::RootPlacement VLSResourceManager::getRootPlacement(std::int32_t orientation,
                                                                       bool root) const {
    RootPlacement placement;
    if (root)
        placement.scale = getScaleModelToDevice(orientation);
    const engine::Size window = engine::Director::shared().getWinSize();
    placement.position = engine::Vec2(window.width * 0.5f, window.height * 0.5f);
    placement.rotation = VLSScreenFit::rotation(orientation);
    return placement;
}

const char* VLSResourceManager::strForLanguageType(engine::LanguageType language) {
    using engine::LanguageType;
    static constexpr std::pair<LanguageType, const char*> kCodes[] = {
        {LanguageType::Chinese, "zh"},   {LanguageType::French, "fr"},
        {LanguageType::Italian, "it"},   {LanguageType::German, "de"},
        {LanguageType::Spanish, "es"},   {LanguageType::Russian, "ru"},
        {LanguageType::Korean, "ko"},    {LanguageType::Japanese, "ja"},
        {LanguageType::Hungarian, "hu"}, {LanguageType::Portuguese, "pt"},
        {LanguageType::Arabic, "ar"},
    };
    for (const auto& [type, code] : kCodes) {
        if (type == language)
            return code;
    }
    return "en";
}

// Sound.

void VLSResourceManager::muteSoundEffects() {
    m_sound.muteEffects();
}

void VLSResourceManager::unmuteSoundEffects() {
    m_sound.unmuteEffects();
}

void VLSResourceManager::muteBGM() {
    m_sound.muteMusic();
}

void VLSResourceManager::unmuteBGM() {
    m_sound.unmuteMusic();
    if (!engine::SimAudio::shared().isMusicPlaying() && m_currentMusicAction)
        restartCurrentBGMAction();
}

// Host services.

void VLSResourceManager::createSaveDiretory() {
    m_saveDirectory.create();
}

const char* VLSResourceManager::nextRecordingPrefix() {
    return VLSSaveDirectory::nextRecordingPrefix();
}

void VLSResourceManager::startRecordingVoice(VLSImportVoiceRecordingAction* action) {
    auto* holder = dynamic_cast<VLSMedium*>(getRecordingAudioHolder());
    // Without a media holder with a file name there is no file to record into (and no action
    // to tell).
    if (!holder || holder->getFileName().empty()) {
        engine::log("%s: no recording holder; the recording does not start",
                    getVLTFNameForProjectId(m_projectId).c_str());
        return;
    }
    std::string path;
    if (!m_saveDirectory.recordingPathFor(holder->getFileName(), path))
        return;
    m_recordingAction = action;
    // The action playing the recording holder, if any, is interrupted.
    auto* audio = dynamic_cast<VLSAudioHolder*>(holder);
    if (VLSAction* playing = audio ? audio->getPlayingAction() : nullptr)
        playing->interrupt();
    holder->setRuntimeFullPath(path.c_str());
    createSaveDiretory();
    VLSUtil::sharedUtil()->startRecordingVoice(path);
}

void VLSResourceManager::stopRecordingVoice() {
    const float seconds = VLSUtil::sharedUtil()->stopRecordingVoice();
    // The recorded length becomes the holder's duration.
    if (auto* audio = dynamic_cast<VLSAudioHolder*>(getRecordingAudioHolder()))
        audio->setDuration(seconds);
    // The action is forgotten before it is told: what it does may start the next recording.
    if (VLSImportVoiceRecordingAction* action = std::exchange(m_recordingAction, nullptr))
        tellRecordingComplete(action);
}

void VLSResourceManager::captureScreen(const engine::Rect& rect) {
    auto* holder = dynamic_cast<VLSMedium*>(getCaptureImageHolder());
    const std::string path = holder ? holder->getRuntimeFullPath() : std::string();
    if (path.empty())
        return;
    engine::RenderTexture* texture = VLSUtil::sharedUtil()->captureScreen(rect);
    if (!texture) {
        engine::log("%s: the screen rectangle could not be captured", path.c_str());
        return;
    }
    std::string error;
    if (!texture->saveToFile(path, &error))
        engine::log("%s: the capture could not be saved: %s", path.c_str(), error.c_str());
}

void VLSResourceManager::pointCaptureHolderIntoSaveDirectory() {
    // The capture holder's run-time full path becomes the save directory + its file name.
    // A name that would leave the save directory gives the holder no path: nothing is
    // captured into it.
    auto* holder = dynamic_cast<VLSMedium*>(getCaptureImageHolder());
    if (!holder || holder->getFileName().empty())
        return;
    std::string path;
    m_saveDirectory.pathForFile(holder->getFileName(), "capture", path);
    holder->setRuntimeFullPath(path.c_str());
}

bool VLSResourceManager::checkIsAllResourcesReachable() {
    for (std::uint32_t i = 0; i < m_resources.size(); ++i) {
        auto* medium = dynamic_cast<VLSMedium*>(m_resources.get(i));
        if (medium && !medium->isFileAccessible())
            return false;
    }
    return true;
}

// Symbols.

VLSSymbol* VLSResourceManager::adoptSymbol(engine::Ref<VLSResource> resource, bool root) {
    // A root symbol is placed on the screen and holds one reference of this manager, which it
    // releases when it is destroyed.
    auto* symbol = dynamic_cast<VLSSymbol*>(resource.get());
    if (!symbol) {
        engine::log("%s: the symbol file describes a %s, not a symbol", m_projectId.c_str(),
                    resource->getClassName().c_str());
        return nullptr;
    }
    if (symbol->isRoot()) {
        setRootPropertiesForSymbol(symbol, root);
        symbol->holdResourceManager();
    }
    // The caller owns the symbol (a new… function).
    static_cast<void>(resource.detach());
    return symbol;
}

void VLSResourceManager::setRootPropertiesForSymbol(VLSSymbol* symbol, bool root) {
    if (!symbol)
        return;
    const RootPlacement placement = getRootPlacement(symbol->getOrientation(), root);
    // A symbol placed without root keeps the scale it already has.
    if (root)
        symbol->setScale(engine::Vec2(placement.scale.first, placement.scale.second));
    symbol->setPosition(placement.position);
    symbol->setRotation(placement.rotation);
}

// Work that needs classes the player does not have yet (script values, music actions, the
// media-import actions). Each function is the single place that work goes.

void VLSResourceManager::assignLanguageVariable(const char* language) {
    auto* node =
        dynamic_cast<VLSVariableNode*>(getResource(indexOf(VLSNamedResources::kLanguageVariable)));
    if (!node || !language)
        return;
    VLSValueRef text = VLSStringValue::newWithText(language);
    node->writeValue(text.get(), nullptr, true);
}

void VLSResourceManager::decodeInitialVariables() {
    if (m_instance && m_initialVariables)
        m_instance->decode(m_initialVariables);
}

void VLSResourceManager::restartCurrentBGMAction() {
    // Decision: running the current action's call again would do nothing unless its restart
    // flag is set (it is already the current music action), so the music would stay silent
    // after an unmute; the current action plays its music again instead.
    if (m_currentMusicAction)
        m_currentMusicAction->playMusic(true);
}

void VLSResourceManager::tellRecordingComplete(VLSImportVoiceRecordingAction* action) {
    // The waiting import action hears that the recording is complete.
    if (action)
        action->completeTableItemTransaction();
}

std::size_t VLSResourceManager::getPageOrderPosition(const std::string& name) const {
    auto it = m_pageOrderPositions.find(name);
    return it == m_pageOrderPositions.end() ? std::string::npos : it->second;
}

} // namespace vorlen
