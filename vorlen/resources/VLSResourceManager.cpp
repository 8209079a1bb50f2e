#include "vorlen/resources/VLSResourceManager.h"

#include "engine/audio/SimAudio.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/system/Clock.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/system/Random48.h"
#include "vorlen/actions/VLSAction.h"
#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSDevice.h"
#include "vorlen/player/VLSDeviceInfo.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/player/VLSUtil.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSMedium.h"
#include "vorlen/resources/VLSNotificationObserver.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSEnvDBManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace vorlen {

namespace {

VLSResourceManager::ProjectDirectoryLookup& projectDirectoryLookup() {
    static auto* lookup = new VLSResourceManager::ProjectDirectoryLookup();
    return *lookup;
}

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
    if (path.empty()) {
        reason = "no such file";
        return nullptr;
    }
    const engine::FileData data = engine::FileUtils::shared().getFileData(path, "rb");
    if (data.empty()) {
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (!std::filesystem::exists(status))
            reason = "no such file";
        else if (!std::filesystem::is_regular_file(status))
            reason = "not a regular file";
        else if (std::filesystem::file_size(path, error) == 0 && !error)
            reason = "the file is empty";
        else
            reason = "the file cannot be read";
        return nullptr;
    }
    VLFReader reader;
    reader.readData(reinterpret_cast<const char*>(data.data()), data.size());
    VLSCodeDictionary* dictionary = reader.getDictionary();
    if (!dictionary) {
        reason = reader.getRoot() ? "the root object is not a dictionary"
                                  : "the file holds no root dictionary";
        return nullptr;
    }
    dictionary->retain();
    return dictionary;
}

// Creation and loading.

VLSResourceManager* VLSResourceManager::getResourceManagerForProjectId(const char* projectId,
                                                                       const char* directory) {
    std::string error;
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
    if (!isSafeRelativeName(projectId))
        return fail(fileName, "refused: the project id \"" + projectId +
                                  "\" is not a name inside the project directory");
    if (!directory.empty()) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(directory, ignored))
            return fail(directory, "no such project directory");
    }

    VLSResourceManager* manager =
        new VLSResourceManager(projectId.c_str(), directory.c_str(), nullptr);
    std::string path, reason;
    manager->resolveFilename(fileName, path, reason);
    const std::string shown = path.empty() ? fileName : path;
    VLSCodeDictionary* properties = readPropertiesFile(path, reason);
    if (!properties) {
        manager->release();
        return fail(shown, reason);
    }
    const bool ok = manager->initWithProperties(properties);
    properties->release();
    if (!ok) {
        const std::string why = manager->getLoadError();
        manager->release();
        return fail(shown, why);
    }
    // The device that fits the running screen best; the main model device stays current when
    // none fits (a screen without a size, no candidate device).
    if (VLSDevice* device = manager->m_deviceInfo->getMostFittingDevice())
        manager->m_deviceInfo->setCurrentDevice(device);
    manager->autorelease();
    return manager;
}

VLSResourceManager::VLSResourceManager(const char* projectId, const char* directory,
                                       VLSResourceManager* parent)
    : m_projectId(projectId ? projectId : ""), m_parent(parent),
      m_projectDirectory(directory ? directory : "") {
    // The script stack and the instance with the global variables come with the script
    // classes; the project has none until then (getInstance() is null).
    engine::Random48::shared().seedFromClock(static_cast<long>(engine::Clock::shared().time()));
}

VLS_DEFINE_CLASS_NAME(VLSResourceManager)

VLSResourceManager::~VLSResourceManager() {
    m_destroying = true;
    m_variablesDatabase.reset();
    if (m_variablesConnection)
        m_variablesConnection->close();
    m_variablesConnection.reset();
    if (m_projectDatabase)
        m_projectDatabase->close();
    m_projectDatabase.reset();
    m_loadingPhaseListeners.clear();
    for (VLSResource*& resource : m_resources) {
        if (resource) {
            VLSResource* held = resource;
            resource = nullptr;
            held->setResourceManager(nullptr);
            held->release();
        }
    }
    m_resources.clear();
    for (auto& [name, symbol] : m_sharedSymbols)
        symbol->release();
    m_sharedSymbols.clear();
    for (auto& [id, sub] : m_subManagers) {
        sub->m_parent = nullptr;
        sub->release();
    }
    m_subManagers.clear();
    m_deviceInfo.reset();
    if (m_initialVariables)
        m_initialVariables->release();
    m_initialVariables = nullptr;
    clearRegistry(m_observers);
    clearRegistry(m_internalObservers);
    if (m_savingVariables)
        m_savingVariables->release();
    m_savingVariables = nullptr;
}

bool VLSResourceManager::refuse(std::string reason) {
    m_loadError = std::move(reason);
    return false;
}

bool VLSResourceManager::initWithProperties(VLSCodeDictionary* properties) {
    m_loadError.clear();
    if (!properties)
        return refuse("no properties");

    if (VLSString* id = properties->stringFor(kPropertyProjectId)) {
        if (!isSafeRelativeName(id->getString()))
            return refuse("refused: the project id \"" + id->getString() +
                          "\" is not a name inside the save directory");
        m_projectId = id->getString();
    }
    if (VLSString* start = properties->stringFor(kPropertyStartSymbolName))
        m_startSymbolName = start->getString();
    if (properties->getObjectForKey(kPropertyPageOrder))
        m_pageOrder = stringsOf(properties->arrayFor(kPropertyPageOrder));
    if (VLSNumber* size = properties->numberFor(kPropertyTableSize)) {
        const std::int64_t slots = size->getInteger();
        if (slots < 0 || static_cast<std::uint64_t>(slots) > kVLSResourceTableMax)
            return refuse("a resource table of " + std::to_string(slots) +
                          " slots is outside 0 to " + std::to_string(kVLSResourceTableMax));
        m_resources.resize(static_cast<std::size_t>(slots), nullptr);
        m_staticCount = static_cast<std::uint32_t>(slots);
    }
    if (VLSNumber* code110 = properties->numberFor(kPropertyCode110))
        m_code110 = code110->getInteger();
    if (VLSNumber* mode = properties->numberFor(kPropertyScaleMode))
        m_scaleMode = mode->getInteger();
    const std::pair<std::uint32_t, std::uint32_t*> indexes[] = {
        {kPropertyPageTurnBackImage, &m_pageTurnBackImage},
        {kPropertyRecordingHolder, &m_recordingHolder},
        {kPropertyCaptureHolder, &m_captureHolder},
        {kPropertyTouchXVariable, &m_touchXVariable},
        {kPropertyTouchYVariable, &m_touchYVariable},
        {kPropertyGyroscopeXVariable, &m_gyroscopeXVariable},
        {kPropertyGyroscopeYVariable, &m_gyroscopeYVariable},
        {kPropertyGyroscopeZVariable, &m_gyroscopeZVariable},
        {kPropertyBGMPlayTimeBinding, &m_bgmPlayTimeBinding},
        {kPropertyLanguageVariable, &m_languageVariable},
    };
    for (const auto& [code, field] : indexes) {
        if (VLSNumber* index = properties->numberFor(code))
            *field = VLSNumber::indexWithNumber(index);
    }
    if (properties->getObjectForKey(kPropertySavedVariableNames))
        m_savedVariableNames = stringsOf(properties->arrayFor(kPropertySavedVariableNames));
    if (VLSString* flags = properties->stringFor(kPropertySharedVariableFlags)) {
        std::vector<int> values;
        flags->getInts(values);
        m_sharedVariableFlags.clear();
        for (int value : values)
            m_sharedVariableFlags.push_back(value != 0);
    }

    // Every scale from model pixels to the screen divides by the main model device's size, so
    // a project without valid device information cannot be shown: it is refused.
    VLSObject* deviceValue = properties->getObjectForKey(kPropertyDeviceInfo);
    if (!deviceValue)
        return refuse("invalid device information: the project file has none (code 104)");
    auto* deviceProperties = dynamic_cast<VLSCodeDictionary*>(deviceValue);
    if (!deviceProperties)
        return refuse("invalid device information: code 104 is not a dictionary");
    auto deviceInfo = std::make_unique<VLSDeviceInfo>();
    if (!deviceInfo->initWithProperties(deviceProperties))
        return refuse("invalid device information: " + deviceInfo->getError());
    m_deviceInfo = std::move(deviceInfo);

    engine::SimAudio::shared().setMusicVolume(1.0);

    if (!m_parent) {
        if (VLSObject* initial = properties->getObjectForKey(kPropertyInitialVariables)) {
            vlsAssignRetained(m_initialVariables, initial);
            decodeInitialVariables();
        }
    }

    m_saveDirectory = VLSPlatform::sharedPlatform()->getWritablePath() + m_projectId + "/";
    createSaveDiretory();
    openDatabases();
    loadVariables();
    if (m_languageVariable != kNoIndex)
        assignLanguageVariable(strForLanguageType(engine::Language::getCurrentLanguage()));
    if (!m_parent)
        setRestorableVariableObservers();

    applyResources(properties);
    // The capture holder is one of the resources: it exists only now.
    pointCaptureHolderIntoSaveDirectory();

    // Listeners may register further listeners while they are told; those are told too. The
    // list is emptied afterwards: it holds no references, and resources may go away later.
    for (std::size_t i = 0; i < m_loadingPhaseListeners.size(); ++i)
        m_loadingPhaseListeners[i]->didFinishLoadingPhase();
    m_loadingPhaseListeners.clear();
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
            storeResource(resource);
    }
}

void VLSResourceManager::storeResource(VLSResource* resource) {
    const std::uint32_t index = resource->getIndex();
    if (index >= m_resources.size()) {
        dropResource(resource);
        return;
    }
    // Two resources of one index: the later one is kept, as a later entry of a dictionary
    // replaces the earlier (the earlier would otherwise be lost without being released).
    if (VLSResource* earlier = m_resources[index]) {
        engine::log("%s: two resources have index %u; the later one is kept",
                    getVLTFNameForProjectId(m_projectId).c_str(), index + 1);
        m_resources[index] = nullptr;
        dropResource(earlier);
    }
    m_resources[index] = resource;
}

void VLSResourceManager::dropResource(VLSResource* resource) {
    // A resource that is not stored is released now; it must not be told about the end of the
    // loading phase afterwards.
    std::erase(m_loadingPhaseListeners, resource);
    resource->release();
}

VLSResource* VLSResourceManager::newResourceWithProperties(VLSCodeDictionary* properties,
                                                           VLSSymbol* parent, bool global) {
    if (!properties)
        return nullptr;
    VLSNumber* code = properties->numberFor(VLSResource::kPropertyClassCode);
    if (!code || !code->isKindOfInteger())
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
    return projectId + "_RM.vltf";
}

std::string VLSResourceManager::getVLTFNameForSymbol(const std::string& projectId,
                                                     const std::string& name) {
    return projectId + "_SYM_" + name + ".vltf";
}

std::string VLSResourceManager::getSystemSheetName() const {
    return m_projectId + "_syssheet" + ".plist";
}

void VLSResourceManager::appendVariableFilename(std::string& path) const {
    path += "var_" + m_projectId + "." + "vltf";
}

bool VLSResourceManager::isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool VLSResourceManager::resolveFilename(const std::string& name, std::string& path,
                                         std::string& reason) const {
    path.clear();
    if (!isSafeRelativeName(name)) {
        reason = "refused: the name is empty, absolute or climbs out of the project directory";
        return false;
    }
    if (m_projectDirectory.empty())
        path = VLSPlatform::sharedPlatform()->getResourcePathForFile(name);
    else
        path = m_projectDirectory + "/" + name;
    return true;
}

std::string VLSResourceManager::getPathForFilename(const std::string& name) const {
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
    VLSCodeDictionary* properties = nullptr;
    // The symbol name itself must be a plain name: it becomes part of a file name.
    if (symbolName.find('/') != std::string::npos || !isSafeRelativeName(symbolName))
        reason = "refused: the symbol name \"" + symbolName +
                 "\" is empty or leaves the project directory";
    else if (resolveFilename(fileName, path, reason))
        properties = readPropertiesFile(path, reason);
    if (!properties) {
        const std::string line = (path.empty() ? fileName : path) + ": " + reason;
        engine::log("%s", line.c_str());
        if (error)
            *error = line;
    }
    return properties;
}

VLSSymbol* VLSResourceManager::newSymbol(const char* name, bool root) {
    VLSCodeDictionary* properties = readSymbolProperties(name);
    if (!properties)
        return nullptr;
    VLSResource* resource = newResourceWithProperties(properties, nullptr, false);
    properties->release();
    if (!resource)
        return nullptr;
    return adoptSymbol(resource, root);
}

// The resource table.

VLSResource* VLSResourceManager::getResource(std::uint32_t index) {
    return index < m_resources.size() ? m_resources[index] : nullptr;
}

std::uint32_t VLSResourceManager::addRuntimeResource(VLSResource* resource) {
    if (!resource)
        return kNoIndex;
    resource->setResourceManager(this);
    resource->setGlobal(true);
    std::size_t slot = m_staticCount;
    while (slot < m_resources.size() && m_resources[slot])
        ++slot;
    if (slot == m_resources.size())
        m_resources.push_back(nullptr);
    m_resources[slot] = resource;
    resource->setIndex(static_cast<std::uint32_t>(slot));
    return static_cast<std::uint32_t>(slot);
}

void VLSResourceManager::removeRuntimeResource(std::uint32_t index) {
    if (index >= m_resources.size() || !m_resources[index])
        return;
    VLSResource* old = m_resources[index];
    m_resources[index] = nullptr;
    for (VLSResource** cache : {&m_touchXNode, &m_touchYNode, &m_gyroscopeXNode, &m_gyroscopeYNode,
                                &m_gyroscopeZNode, &m_bgmPlayTimeBindingAction}) {
        if (*cache == old)
            *cache = nullptr;
    }
    old->release();
}

void VLSResourceManager::replaceRuntimeResource(std::uint32_t index, VLSResource* resource) {
    if (index >= m_resources.size())
        return;
    VLSResource* old = m_resources[index];
    if (old == resource)
        return;
    if (resource)
        resource->retain();
    m_resources[index] = resource;
    if (old) {
        for (VLSResource** cache :
             {&m_touchXNode, &m_touchYNode, &m_gyroscopeXNode, &m_gyroscopeYNode, &m_gyroscopeZNode,
              &m_bgmPlayTimeBindingAction}) {
            if (*cache == old)
                *cache = nullptr;
        }
        old->release();
    }
}

VLSResource* VLSResourceManager::cachedResource(VLSResource*& cache, std::uint32_t index) {
    if (!cache)
        cache = getResource(index);
    return cache;
}

VLSResource* VLSResourceManager::getTouchXVariableNode() {
    return cachedResource(m_touchXNode, m_touchXVariable);
}
VLSResource* VLSResourceManager::getTouchYVariableNode() {
    return cachedResource(m_touchYNode, m_touchYVariable);
}
VLSResource* VLSResourceManager::getGyroscopeXVariableNode() {
    return cachedResource(m_gyroscopeXNode, m_gyroscopeXVariable);
}
VLSResource* VLSResourceManager::getGyroscopeYVariableNode() {
    return cachedResource(m_gyroscopeYNode, m_gyroscopeYVariable);
}
VLSResource* VLSResourceManager::getGyroscopeZVariableNode() {
    return cachedResource(m_gyroscopeZNode, m_gyroscopeZVariable);
}
VLSResource* VLSResourceManager::getBGMPlayTimeBindingAction() {
    return cachedResource(m_bgmPlayTimeBindingAction, m_bgmPlayTimeBinding);
}

// Loading phase, sub-projects, shared symbols, tables.

void VLSResourceManager::addLoadingPhaseListener(VLSResource* resource) {
    if (resource)
        m_loadingPhaseListeners.push_back(resource);
}

void VLSResourceManager::setProjectDirectoryLookup(ProjectDirectoryLookup lookup) {
    projectDirectoryLookup() = std::move(lookup);
}

VLSResourceManager* VLSResourceManager::getSubResourceManager(const std::string& projectId) {
    const auto found = m_subManagers.find(projectId);
    if (found != m_subManagers.end())
        return found->second;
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
    sub->retain();
    // Only now: its own loading ran as a top-level project's.
    sub->setParent(this);
    m_subManagers[projectId] = sub;
    return sub;
}

void VLSResourceManager::setParent(VLSResourceManager* parent) {
    m_parent = parent;
    if (!parent)
        return;
    // Observers live with the top-level manager: those registered while the sub-project loaded
    // move there, in order.
    VLSResourceManager* top = topLevel();
    for (auto* registries : {&m_internalObservers, &m_observers}) {
        Registry& target = registries == &m_observers ? top->m_observers : top->m_internalObservers;
        for (auto& [message, list] : *registries) {
            for (VLSNotificationObserver* observer : *list) {
                if (observer)
                    addObserver(target, observer, message);
            }
        }
        clearRegistry(*registries);
    }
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
    symbol->retain();
    m_sharedSymbols[name] = symbol;
}

VLSResource* VLSResourceManager::getSharedResource(const std::string& name) const {
    const auto found = m_sharedSymbols.find(name);
    return found == m_sharedSymbols.end() ? nullptr : found->second;
}

void VLSResourceManager::addTable(const std::string& tableName, VLSTable* table) {
    if (table)
        m_tables[tableName] = table;
}

VLSTable* VLSResourceManager::getTable(const std::string& tableName) const {
    const auto found = m_tables.find(tableName);
    return found == m_tables.end() ? nullptr : found->second;
}

// Variables.

VLSFuncValue* VLSResourceManager::getInstance() const {
    const VLSResourceManager* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top->m_instance;
}

void VLSResourceManager::loadVariables() {
    // Each saved variable is restored from its database into the instance's variable block,
    // or its current value is stored when the database has none. Both need the script values
    // and variable blocks, which the script classes provide; without them the project has no
    // instance and nothing is read or written here.
    if (!getInstance())
        return;
}

void VLSResourceManager::setRestorableVariableObservers() {
    // One restorable variable observer per saved variable name, registered with the
    // instance's variable block: that needs the script classes, as loadVariables does.
    if (!getInstance())
        return;
}

void VLSResourceManager::reset() {
    m_currentMusicAction = nullptr;
    if (m_initialVariables)
        decodeInitialVariables();
    loadVariables();
}

void VLSResourceManager::clearSavingVariables() {
    std::lock_guard<engine::Mutex> lock(m_savingLock);
    if (m_savingVariables)
        m_savingVariables->release();
    m_savingVariables = nullptr;
}

void VLSResourceManager::setSavingVariables(VLSObject* variables) {
    std::lock_guard<engine::Mutex> lock(m_savingLock);
    vlsAssignRetained(m_savingVariables, variables);
}

// Notifications.

void VLSResourceManager::addObserver(Registry& registry, VLSNotificationObserver* observer,
                                     const std::string& message) {
    observersFor(registry, message, true)->push_back(observer);
}

void VLSResourceManager::removeObserver(Registry& registry, VLSNotificationObserver* observer,
                                        const std::string& message) {
    if (ObserverList* list = observersFor(registry, message, false))
        std::replace(list->begin(), list->end(), observer,
                     static_cast<VLSNotificationObserver*>(nullptr));
}

VLSResourceManager::ObserverList*
VLSResourceManager::observersFor(Registry& registry, const std::string& message, bool create) {
    auto found = registry.find(message);
    if (found != registry.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto list = std::make_shared<ObserverList>();
    ObserverList* raw = list.get();
    registry.emplace(message, std::move(list));
    return raw;
}

void VLSResourceManager::clearRegistry(Registry& registry) {
    // A delivery in progress holds its list: blanking the entries makes it skip them.
    for (auto& [message, list] : registry)
        std::fill(list->begin(), list->end(), nullptr);
    registry.clear();
}

void VLSResourceManager::addNotificationObserver(VLSNotificationObserver* observer,
                                                 const std::string& message) {
    if (observer)
        addObserver(topLevel()->m_observers, observer, message);
}

void VLSResourceManager::addInternalNotificationObserver(VLSNotificationObserver* observer,
                                                         const std::string& message) {
    if (observer)
        addObserver(topLevel()->m_internalObservers, observer, message);
}

void VLSResourceManager::removeNotificationObserver(VLSNotificationObserver* observer,
                                                    const std::string& message) {
    if (observer)
        removeObserver(topLevel()->m_observers, observer, message);
}

void VLSResourceManager::removeInternalNotificationObserver(VLSNotificationObserver* observer,
                                                            const std::string& message) {
    if (observer)
        removeObserver(topLevel()->m_internalObservers, observer, message);
}

VLSResourceManager::ObserverList*
VLSResourceManager::getNotificationObserversForMessage(const std::string& message, bool create) {
    return observersFor(m_observers, message, create);
}

VLSResourceManager::ObserverList*
VLSResourceManager::getInternalNotificationObserversForMessage(const std::string& message,
                                                               bool create) {
    return observersFor(m_internalObservers, message, create);
}

VLSResourceManager::Delivery VLSResourceManager::takeDelivery(Registry& registry,
                                                              const std::string& key) {
    // The list stays alive even when the registry drops it during the delivery; observers
    // appended after this point lie beyond the length taken here.
    const auto found = registry.find(key);
    if (found == registry.end())
        return {};
    return {found->second, found->second->size()};
}

void VLSResourceManager::deliver(const Delivery& delivery, const std::string& message) {
    if (!delivery.list)
        return;
    const ObserverList& list = *delivery.list;
    for (std::size_t i = 0; i < delivery.length && i < list.size(); ++i) {
        if (VLSNotificationObserver* observer = list[i])
            observer->notify(message.c_str());
    }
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
    retain();
    // The three lists are taken before any observer is told, so that an observer registered
    // by an earlier list of this post (in any registry) waits for the next post.
    const Delivery internal = takeDelivery(m_internalObservers, posted);
    const Delivery normal = takeDelivery(m_observers, posted);
    // Observers of "" hear every message once: a posted "" reaches them as its own list.
    const Delivery every = posted.empty() ? Delivery{} : takeDelivery(m_observers, std::string());
    deliver(internal, posted);
    deliver(normal, posted);
    deliver(every, posted);
    release();
}

void VLSResourceManager::notifyMessage(ObserverList* list, const std::string& message) {
    if (!list)
        return;
    const std::string posted = message;
    // A list of a registry is kept alive while it is told, as a registry may be cleared by one
    // of its observers; a list of the caller's own is the caller's to keep.
    Delivery delivery{holderOf(list), list->size()};
    if (delivery.list) {
        deliver(delivery, posted);
        return;
    }
    const std::size_t length = list->size();
    for (std::size_t i = 0; i < length && i < list->size(); ++i) {
        if (VLSNotificationObserver* observer = (*list)[i])
            observer->notify(posted.c_str());
    }
}

std::shared_ptr<VLSResourceManager::ObserverList>
VLSResourceManager::holderOf(const ObserverList* list) {
    for (VLSResourceManager* manager = this; manager; manager = manager->m_parent) {
        for (Registry* registry : {&manager->m_internalObservers, &manager->m_observers}) {
            for (const auto& [message, held] : *registry) {
                if (held.get() == list)
                    return held;
            }
        }
    }
    return nullptr;
}

void VLSResourceManager::removeAllNotificationObservers() {
    clearRegistry(topLevel()->m_observers);
}

void VLSResourceManager::removeAllInternalNotificationObservers() {
    clearRegistry(topLevel()->m_internalObservers);
}

void VLSResourceManager::willChangePage() {
    removeAllInternalNotificationObservers();
}

std::string VLSResourceManager::getTempNotificationMessage() {
    const Registry& registry = topLevel()->m_observers;
    for (;;) {
        char text[32];
        std::snprintf(text, sizeof text, "$%lX$", engine::Random48::shared().lrand48());
        if (!registry.count(text))
            return text;
    }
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
    if (!model || !(model->getSize().width > 0.0f) || !(model->getSize().height > 0.0f))
        return {1.0f, 1.0f};
    float modelWidth = model->getSize().width;
    float modelHeight = model->getSize().height;
    const bool turned = orientation == 2 || orientation == 3;
    if (turned)
        std::swap(modelWidth, modelHeight);
    const float ratioX = screen.width / modelWidth;
    const float ratioY = screen.height / modelHeight;
    switch (m_scaleMode) {
    case kScaleModeFit: {
        const float s = std::min(ratioX, ratioY);
        return {s, s};
    }
    case kScaleModeFill: {
        const float s = std::max(ratioX, ratioY);
        return {s, s};
    }
    case kScaleModeStretch:
        if (turned)
            return {screen.height / modelHeight, screen.width / modelWidth};
        return {ratioX, ratioY};
    default:
        return {1.0f, 1.0f};
    }
}

VLSResourceManager::RootPlacement VLSResourceManager::getRootPlacement(std::int32_t orientation,
                                                                       bool root) const {
    RootPlacement placement;
    if (root)
        placement.scale = getScaleModelToDevice(orientation);
    const engine::Size window = engine::Director::shared().getWinSize();
    placement.position = engine::Vec2(window.width * 0.5f, window.height * 0.5f);
    switch (orientation) {
    case 1:
        placement.rotation = 180.0f;
        break;
    case 2:
        placement.rotation = 90.0f;
        break;
    case 3:
        placement.rotation = -90.0f;
        break;
    default:
        placement.rotation = 0.0f;
        break;
    }
    return placement;
}

const char* VLSResourceManager::strForLanguageType(engine::LanguageType language) {
    using engine::LanguageType;
    switch (language) {
    case LanguageType::Chinese:
        return "zh";
    case LanguageType::French:
        return "fr";
    case LanguageType::Italian:
        return "it";
    case LanguageType::German:
        return "de";
    case LanguageType::Spanish:
        return "es";
    case LanguageType::Russian:
        return "ru";
    case LanguageType::Korean:
        return "ko";
    case LanguageType::Japanese:
        return "ja";
    case LanguageType::Hungarian:
        return "hu";
    case LanguageType::Portuguese:
        return "pt";
    case LanguageType::Arabic:
        return "ar";
    default:
        return "en";
    }
}

// Sound.

void VLSResourceManager::muteSoundEffects() {
    // Muting twice must not remember the silence as the volume to restore.
    if (m_effectsMuted)
        return;
    m_effectsMuted = true;
    m_savedEffectsVolume = static_cast<float>(engine::SimAudio::shared().getEffectsVolume());
    engine::SimAudio::shared().setEffectsVolume(0.0);
}

void VLSResourceManager::unmuteSoundEffects() {
    if (!m_effectsMuted)
        return;
    m_effectsMuted = false;
    engine::SimAudio::shared().setEffectsVolume(m_savedEffectsVolume);
}

void VLSResourceManager::muteBGM() {
    if (m_musicMuted)
        return;
    m_musicMuted = true;
    m_savedMusicVolume = static_cast<float>(engine::SimAudio::shared().getMusicVolume());
    engine::SimAudio::shared().setMusicVolume(0.0);
}

void VLSResourceManager::unmuteBGM() {
    if (m_musicMuted) {
        m_musicMuted = false;
        engine::SimAudio::shared().setMusicVolume(m_savedMusicVolume);
    }
    if (!engine::SimAudio::shared().isMusicPlaying() && m_currentMusicAction)
        restartCurrentBGMAction();
}

// Host services.

void VLSResourceManager::createSaveDiretory() {
    if (m_saveDirectory.empty())
        return;
    std::error_code error;
    if (std::filesystem::is_directory(m_saveDirectory, error))
        return;
    VLSUtil::sharedUtil()->createDirectory(m_saveDirectory);
    if (!std::filesystem::is_directory(m_saveDirectory, error))
        engine::log("%s: the save directory could not be created", m_saveDirectory.c_str());
}

void VLSResourceManager::openDatabases() {
    const std::string variablesPath = m_saveDirectory + m_projectId + "_env" + ".db";
    m_variablesConnection = std::make_unique<VLSDBManager>();
    m_variablesConnection->open(variablesPath);
    m_variablesDatabase = std::make_unique<VLSEnvDBManager>(
        kVLSResourceManager_glovalVariablesTableName, m_variablesConnection.get());
    const std::string projectPath = m_saveDirectory + m_projectId + ".db";
    m_projectDatabase = std::make_unique<VLSDBManager>();
    m_projectDatabase->open(projectPath);
}

const char* VLSResourceManager::nextRecordingPrefix() {
    // Alternates 1, 0, 1 ... from 1 over the process: "2" for 1, "1" for 0, so a new recording
    // never overwrites the one before it, which may still be in use.
    static int counter = 0;
    counter = counter ? 0 : 1;
    return counter ? "2" : "1";
}

void VLSResourceManager::startRecordingVoice(VLSImportVoiceRecordingAction* action) {
    VLSResource* holder = getRecordingAudioHolder();
    std::string fileName;
    if (holder)
        fileName = mediumFileName(holder);
    // Without an audio holder there is no file to record into (and no action to tell).
    if (fileName.empty()) {
        engine::log("%s: no recording holder; the recording does not start",
                    getVLTFNameForProjectId(m_projectId).c_str());
        return;
    }
    if (!isSafeRelativeName(fileName)) {
        engine::log("%s: refused: the recording file name leaves the save directory",
                    fileName.c_str());
        return;
    }
    m_recordingAction = action;
    interruptPlayingAction(holder);
    const std::string path = m_saveDirectory + nextRecordingPrefix() + fileName;
    setMediumRuntimeFullPath(holder, path);
    createSaveDiretory();
    VLSUtil::sharedUtil()->startRecordingVoice(path);
}

void VLSResourceManager::stopRecordingVoice() {
    const float seconds = VLSUtil::sharedUtil()->stopRecordingVoice();
    if (VLSResource* holder = getRecordingAudioHolder())
        setRecordedDuration(holder, seconds);
    if (m_recordingAction) {
        tellRecordingComplete(m_recordingAction);
        m_recordingAction = nullptr;
    }
}

void VLSResourceManager::captureScreen(const engine::Rect& rect) {
    VLSResource* holder = getCaptureImageHolder();
    if (!holder)
        return;
    const std::string path = mediumRuntimeFullPath(holder);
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

bool VLSResourceManager::checkIsAllResourcesReachable() {
    for (VLSResource* resource : m_resources) {
        if (resource && isInaccessibleMedium(resource))
            return false;
    }
    return true;
}

// Work that needs classes the player does not have yet. Each function is the single place
// that work goes; the answers below are what holds while those classes do not exist (the
// class factory then makes no symbol, holder, music action or script value).

VLSSymbol* VLSResourceManager::adoptSymbol(VLSResource* resource, bool root) {
    // A root symbol is placed on the screen and holds one reference of this manager, which it
    // releases when it is destroyed.
    auto* symbol = dynamic_cast<VLSSymbol*>(resource);
    if (!symbol) {
        engine::log("%s: the symbol file describes a %s, not a symbol", m_projectId.c_str(),
                    resource->getClassName().c_str());
        resource->release();
        return nullptr;
    }
    if (symbol->isRoot()) {
        setRootPropertiesForSymbol(symbol, root);
        symbol->holdResourceManager();
    }
    return symbol;
}

void VLSResourceManager::setRootPropertiesForSymbol(VLSSymbol* symbol, bool root) {
    if (!symbol)
        return;
    const RootPlacement placement = getRootPlacement(symbol->getOrientation(), root);
    if (root)
        symbol->setScale(engine::Vec2(placement.scale.first, placement.scale.second));
    symbol->setPosition(placement.position);
    symbol->setRotation(placement.rotation);
}

void VLSResourceManager::pointCaptureHolderIntoSaveDirectory() {
    // The capture holder's run-time full path becomes the save directory + its file name.
    // A name that would leave the save directory gives the holder no path: nothing is
    // captured into it.
    if (VLSResource* holder = getCaptureImageHolder()) {
        const std::string fileName = mediumFileName(holder);
        if (fileName.empty())
            return;
        if (isSafeRelativeName(fileName)) {
            setMediumRuntimeFullPath(holder, m_saveDirectory + fileName);
        } else {
            engine::log("%s: refused: the capture file name leaves the save directory",
                        fileName.c_str());
            setMediumRuntimeFullPath(holder, "");
        }
    }
}

void VLSResourceManager::assignLanguageVariable(const char* language) {
    // The language variable's node gets a string value of the language code: a script value.
    (void)language;
}

void VLSResourceManager::decodeInitialVariables() {
    // The instance decodes the initial variables into the global variables: a script value.
}

void VLSResourceManager::restartCurrentBGMAction() {
    // The current music action's actionCall runs again: a music action.
}

std::string VLSResourceManager::mediumFileName(VLSResource* resource) {
    // A media holder's file name (code 201); empty for any other resource.
    auto* medium = dynamic_cast<VLSMedium*>(resource);
    return medium ? medium->getFileName() : std::string();
}

std::string VLSResourceManager::mediumRuntimeFullPath(VLSResource* resource) {
    auto* medium = dynamic_cast<VLSMedium*>(resource);
    return medium ? medium->getRuntimeFullPath() : std::string();
}

void VLSResourceManager::setMediumRuntimeFullPath(VLSResource* resource, const std::string& path) {
    if (auto* medium = dynamic_cast<VLSMedium*>(resource))
        medium->setRuntimeFullPath(path.c_str());
}

bool VLSResourceManager::isInaccessibleMedium(VLSResource* resource) {
    auto* medium = dynamic_cast<VLSMedium*>(resource);
    return medium && !medium->isFileAccessible();
}

void VLSResourceManager::interruptPlayingAction(VLSResource* holder) {
    // The action playing the recording holder, if any, is interrupted.
    auto* audio = dynamic_cast<VLSAudioHolder*>(holder);
    if (VLSAction* action = audio ? audio->getPlayingAction() : nullptr)
        action->interrupt();
}

void VLSResourceManager::setRecordedDuration(VLSResource* holder, float seconds) {
    // The recorded length becomes the holder's duration.
    if (auto* audio = dynamic_cast<VLSAudioHolder*>(holder))
        audio->setDuration(seconds);
}

void VLSResourceManager::tellRecordingComplete(VLSImportVoiceRecordingAction* action) {
    // The waiting import action hears that the recording is complete.
    (void)action;
}

} // namespace vorlen
