#pragma once

// One loaded project and everything project-wide: the table of its resources, the device
// information that scales pages to the screen, the registries of notification observers,
// shared symbols, data tables and sub-projects, the mute state of sound, the save directory
// with the project's two databases, and the hooks of the host's recording and capture services.
//
// A project is a directory of project files: project id + "_RM.vltf" (the project file, whose
// root dictionary holds the properties below and the project-wide resources) and one file per
// page or shared symbol, project id + "_SYM_" + name + ".vltf", read when first needed. The
// player writes into the save directory, the platform's writable path + project id + "/": the
// saved variables (project id + "_env.db", table "gv"), the data tables (project id + ".db"),
// voice recordings and screen captures.
//
// Names from project files that become paths (symbol names, media file names, the project id
// itself) must stay inside the project directory or the save directory: an absolute name or one
// that climbs out with ".." is refused with a log line and treated as missing.
//
// Counted with the engine's retain and release (the second base); everything runs on the
// engine's thread except the pending saved variables, which the saving lock guards.

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/system/Language.h"
#include "engine/system/Mutex.h"
#include "vorlen/resources/VLSNamedResources.h"
#include "vorlen/resources/VLSNotificationRegistry.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceSlotTable.h"
#include "vorlen/resources/VLSSaveDirectory.h"
#include "vorlen/resources/VLSSavedVariables.h"
#include "vorlen/resources/VLSScreenFit.h"
#include "vorlen/resources/VLSSoundMute.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlen {

class VLSBGMAction;
class VLSCodeDictionary;
class VLSDBManager;
class VLSDeviceInfo;
class VLSEnvDBManager;
class VLSFuncValue;
class VLSScriptStack;
class VLSRestorableVariableObserver;
class VLSImportVoiceRecordingAction;
class VLSNotificationObserver;
class VLSObject;
class VLSObjectValue;
class VLSResource;
class VLSSymbol;
class VLSTable;
class VLSTableItem;

class VLSResourceManager : public VLSResourceContainer, public engine::Object {
public:
    // Properties of the project file's root dictionary, in the order they are applied.
    static constexpr std::uint32_t kPropertyProjectId = 102;
    static constexpr std::uint32_t kPropertyStartSymbolName = 109;
    static constexpr std::uint32_t kPropertyPageOrder = 122;
    static constexpr std::uint32_t kPropertyTableSize = 106;
    static constexpr std::uint32_t kPropertyCode110 = 110;
    static constexpr std::uint32_t kPropertyScaleMode = 111;
    static constexpr std::uint32_t kPropertyPageTurnBackImage = 114;
    static constexpr std::uint32_t kPropertyRecordingHolder = 115;
    static constexpr std::uint32_t kPropertyCaptureHolder = 118;
    static constexpr std::uint32_t kPropertyTouchXVariable = 116;
    static constexpr std::uint32_t kPropertyTouchYVariable = 117;
    static constexpr std::uint32_t kPropertyGyroscopeXVariable = 123;
    static constexpr std::uint32_t kPropertyGyroscopeYVariable = 124;
    static constexpr std::uint32_t kPropertyGyroscopeZVariable = 125;
    static constexpr std::uint32_t kPropertyBGMPlayTimeBinding = 120;
    static constexpr std::uint32_t kPropertyLanguageVariable = 121;
    static constexpr std::uint32_t kPropertySavedVariableNames = 108;
    static constexpr std::uint32_t kPropertySharedVariableFlags = 119;
    static constexpr std::uint32_t kPropertyDeviceInfo = 104;
    static constexpr std::uint32_t kPropertyInitialVariables = 105;
    static constexpr std::uint32_t kPropertyResources = 107;

    // Scale modes of code 111 (see getScaleModelToDevice); any other value keeps scale 1.
    static constexpr std::int32_t kScaleModeFit = VLSScreenFit::kScaleModeFit;
    static constexpr std::int32_t kScaleModeFill = VLSScreenFit::kScaleModeFill;
    static constexpr std::int32_t kScaleModeStretch = VLSScreenFit::kScaleModeStretch;

    // The index of no resource.
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    // The table of the saved variables in the variables database.
    static constexpr const char* kVLSResourceManager_glovalVariablesTableName =
        VLSSaveDirectory::kVariablesTableName;

    using ObserverList = VLSNotificationRegistry::ObserverList;
    // Where a project's directory is found by its id (the page controller keeps the host's
    // project paths); true with the directory when the project is known.
    using ProjectDirectoryLookup =
        std::function<bool(const std::string& projectId, std::string& directory)>;

    // What setRootPropertiesForSymbol gives a symbol of an orientation: its scale, its
    // position (the centre of the window) and its rotation in degrees.
    struct RootPlacement {
        std::pair<float, float> scale{1.0f, 1.0f};
        engine::Vec2 position;
        float rotation = 0.0f;
    };

    // Loads a project: reads directory + "/" + projectId + "_RM.vltf" (the engine's search paths
    // when directory is empty or null) and initialises a manager from it. Null when the
    // directory does not exist, the file is missing, empty, unreadable or holds no root
    // dictionary, the device information is invalid or the project id is not a safe name; one
    // log line then names the file and the reason. The result is autoreleased.
    static VLSResourceManager* getResourceManagerForProjectId(const char* projectId,
                                                              const char* directory);
    // The same, with the reason in *error (the logged line) instead of only in the log.
    static VLSResourceManager* loadProject(const std::string& projectId,
                                           const std::string& directory, std::string* error);

    // Default fields; the project id and the directory (null for none) are copied. Seeds the
    // process's 48-bit random generator with the current time in seconds.
    VLSResourceManager(const char* projectId, const char* directory, VLSResourceManager* parent);

    // The resource table.
    // The resource at that index, or null (an empty slot or an index outside the table).
    VLSResource* getResource(std::uint32_t index) override;
    // Sets the resource's manager and global flag, stores it in the first empty slot at or
    // after the static count (appending a slot when there is none) and sets and returns its
    // index. Takes over the caller's reference. A null resource is refused (kNoIndex).
    std::uint32_t addRuntimeResource(VLSResource* resource) override;
    // Releases the resource there and empties the slot; nothing outside the table.
    void removeRuntimeResource(std::uint32_t index) override;
    // Retains the new one, releases the old one, stores the new one; nothing outside the table.
    void replaceRuntimeResource(std::uint32_t index, VLSResource* resource) override;

    static const std::string& className();
    virtual const std::string& getClassName() const;
    ~VLSResourceManager() override;

    // Applies the project file's root dictionary (see the properties above). False, with the
    // reason in getLoadError(), for invalid device information (absent, not a dictionary, or
    // refused by the device info), a resource table size beyond kVLSResourceTableMax, or a
    // project id that is not a safe name.
    virtual bool initWithProperties(VLSCodeDictionary* properties);
    // Voice recording into the save directory for the recording holder (see the .cpp).
    virtual void startRecordingVoice(VLSImportVoiceRecordingAction* action);
    virtual void stopRecordingVoice();
    // Creates the save directory through the host's directory creation when it does not exist.
    virtual void createSaveDiretory();

    // Why the last initWithProperties failed; empty after one that succeeded.
    const std::string& getLoadError() const { return m_loadError; }

    // File names: projectId + "_RM.vltf"; projectId + "_SYM_" + name + ".vltf";
    // projectId + "_syssheet.plist".
    static std::string getVLTFNameForProjectId(const std::string& projectId);
    static std::string getVLTFNameForSymbol(const std::string& projectId, const std::string& name);
    std::string getSystemSheetName() const;
    // Appends "var_", the project id, "." and "vltf" to the path.
    void appendVariableFilename(std::string& path) const;

    // True for a name that stays inside the directory it is resolved in: not empty, not
    // absolute, no "..", "." or empty path component, no NUL byte.
    static bool isSafeRelativeName(std::string_view name);
    // The project directory, "/" and the name; the engine's full path for the name when the
    // directory is empty. An unsafe name is refused with a log line and gives "".
    std::string getPathForFilename(const std::string& name) const;
    // The same without the log line: false, with the reason, for an unsafe name.
    bool resolveFilename(const std::string& name, std::string& path, std::string& reason) const;

    // Reads a project file into its root dictionary, retained for the caller; null with the
    // reason (no such file, empty, unreadable, no root dictionary).
    static VLSCodeDictionary* readPropertiesFile(const std::string& path, std::string& reason);
    // Reads the file of a symbol (the start symbol when name is null) on demand: a new
    // dictionary, retained for the caller, or null with one log line naming the file and the
    // reason (an unsafe name, a missing, empty or unreadable file, no root dictionary).
    VLSCodeDictionary* readSymbolProperties(const char* name, std::string* error = nullptr);
    // Reads a symbol file and creates the symbol from its root dictionary; the caller owns the
    // result. Null when the file cannot be read (logged) or its dictionary makes no symbol.
    VLSSymbol* newSymbol(const char* name, bool root);

    // Creates a resource from a dictionary through the class factory: null without code 1 or
    // for a code that makes nothing; otherwise the resource, with this manager, the parent
    // symbol and the global flag set and initWithProperties applied (its result is not looked
    // at). The caller owns the one reference.
    VLSResource* newResourceWithProperties(VLSCodeDictionary* properties, VLSSymbol* parent,
                                           bool global);
    // The class factory (see VLSClassFactory).
    static VLSResource* allocForClassCode(std::uint32_t code);
    static std::uint32_t classCodeForClassName(std::string_view name);

    // Sub-projects: the registered manager of that id, or the project loaded from the
    // directory that the project directory lookup gives; retained, its parent set to this
    // manager once its loading is complete, and registered. Null when it cannot be loaded.
    VLSResourceManager* getSubResourceManager(const std::string& projectId);
    static void setProjectDirectoryLookup(ProjectDirectoryLookup lookup);

    // Shared symbols by name, retained. A second symbol of a registered name is not taken.
    // The symbol's name is its resource name.
    void addSharedResource(const std::string& name, VLSResource* symbol);
    VLSResource* getSharedResource(const std::string& name) const;

    // Loading phase: listeners are told didFinishLoadingPhase() once, in registration order,
    // when the project's resources all exist.
    void addLoadingPhaseListener(VLSResource* resource);

    // The script instance of the top-level manager (its variable block holds the project's global
    // variables), found by following parents. Every manager makes one and pushes it on its
    // script stack when it is constructed.
    VLSFuncValue* getInstance() const;
    // The script stack of this manager's evaluations (function frames of the calls under way,
    // symbol instances pushed around evaluations in their context).
    VLSScriptStack& getScriptStack();
    // Persistent variables: each saved variable name is read back from its database into the
    // global variables (a number stays a number, a boolean a boolean, anything else becomes
    // text), or, when the database has no value yet, its current value is stored there.
    void loadVariables();
    // One restorable observer per saved variable name, registered with the global variables.
    void setRestorableVariableObservers();
    // Clears the current music action, decodes the initial variables again and loads the saved
    // ones.
    void reset();
    // Saving: a changed saved variable waits until the end of the frame, then goes to its
    // database in the frame's one transaction (VLSSavedVariables). No change, no database call.
    void saveVariable(const std::string& name, const std::string& text, bool shared);
    // Writes the waiting values now (the end-of-frame timer, and the destructor).
    void flushSavedVariables(float dt = 0.0f);
    std::size_t getPendingSaveCount() const { return m_savedVariables.getPendingCount(); }
    // The database of a saved variable: the shared environment database of the page controller
    // (shared) or the project's variables database; null when it is not open.
    VLSEnvDBManager* databaseForSavedVariable(bool shared) const;
    // True when the saved variable at that position is shared between projects.
    bool isSharedVariable(std::size_t i) const;
    // Under the saving lock, releases the pending saved variables.
    void clearSavingVariables();
    // Replaces the pending saved variables (retained) under the saving lock.
    void setSavingVariables(VLSObject* variables);
    VLSObject* getSavingVariables() const { return m_savingVariables.get(); }

    // Notifications. Observers are not retained. A manager with a parent forwards
    // registrations, removals and posts to the top-level manager, where every observer lives.
    void addNotificationObserver(VLSNotificationObserver* observer, const std::string& message);
    void addInternalNotificationObserver(VLSNotificationObserver* observer,
                                         const std::string& message);
    // Blanks every occurrence of the observer in that message's list (the list keeps its
    // length), so a delivery in progress skips it from then on.
    void removeNotificationObserver(VLSNotificationObserver* observer, const std::string& message);
    void removeInternalNotificationObserver(VLSNotificationObserver* observer,
                                            const std::string& message);
    // The list of a message in this manager's own registry: created empty when absent and
    // create is true, else null when absent.
    ObserverList* getNotificationObserversForMessage(const std::string& message, bool create);
    ObserverList* getInternalNotificationObserversForMessage(const std::string& message,
                                                             bool create);
    // Delivers to the internal observers of the message, then to its normal observers, then to
    // the observers of "" (which hear every message), each list in order. Observers registered
    // during the delivery are not called for it; observers removed during it are skipped.
    void notifyMessage(const std::string& message);
    // Delivers to one list: notify(message) on every non-empty entry, in order.
    void notifyMessage(ObserverList* list, const std::string& message);
    void removeAllNotificationObservers();
    void removeAllInternalNotificationObservers();
    // Before a page change: removes all internal observers.
    void willChangePage();
    // "$" + the next 48-bit random value in upper-case hexadecimal + "$", drawn again until no
    // list of the normal registry has that name.
    std::string getTempNotificationMessage();

    // Data tables by name, not retained; a later table of a name replaces the earlier.
    void addTable(const std::string& tableName, VLSTable* table);
    VLSTable* getTable(const std::string& tableName) const;
    // The row of that id of the named table gets the values (column name to text; "rowid"
    // and "date" set those fields) and is written; a missing row is made. Nothing without the
    // table (a log line).
    void updateTableItem(const std::string& tableName,
                         const std::map<std::string, std::string>& values, std::int64_t rowId);
    // Reads the row into the table's cache; the row, or null.
    VLSTableItem* searchTableItem(const std::string& tableName, std::int64_t rowId);
    // Commits the frame's writes of every table now.
    void commitTables();
    // Every table of this manager and its sub-projects commits and lets go of its database
    // (before the databases close); the tables then write nothing.
    void detachTables();

    // Screen and language.
    // Scale factors (x, y) from model pixels to screen pixels for a root symbol of that
    // orientation (0 upright, 1 upside down, 2 and 3 turned), by the scale mode.
    std::pair<float, float> getScaleModelToDevice(std::int32_t orientation) const;
    // The same for a given screen size in pixels.
    std::pair<float, float> getScaleModelToDevice(std::int32_t orientation,
                                                  const engine::Size& screenInPixels) const;
    // What setRootPropertiesForSymbol applies to a symbol of that orientation: the scale only
    // when root is true (else it stays 1, 1), the window centre, the rotation.
    RootPlacement getRootPlacement(std::int32_t orientation, bool root) const;
    // Places a root symbol on the screen by its orientation: with root, its stored scale
    // becomes getScaleModelToDevice; its position the window centre; its rotation 180, 90 or
    // -90 degrees for orientations 1, 2 and 3, else 0.
    void setRootPropertiesForSymbol(VLSSymbol* symbol, bool root);
    // "zh", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt", "ar"; "en" for the rest.
    static const char* strForLanguageType(engine::LanguageType language);

    // Sound: the engine's effects and music volumes, remembered while muted.
    void muteSoundEffects();
    void unmuteSoundEffects();
    void muteBGM();
    void unmuteBGM();
    bool isBGMMuted() const { return m_sound.isMusicMuted(); }
    bool areSoundEffectsMuted() const { return m_sound.areEffectsMuted(); }
    bool isMusicEnabled() const { return m_musicEnabled; }
    void setMusicEnabled(bool enabled) { m_musicEnabled = enabled; }
    VLSBGMAction* getCurrentBGMAction() const { return m_currentMusicAction; }
    void setCurrentBGMAction(VLSBGMAction* action) { m_currentMusicAction = action; }

    // Host services: capture of a screen rectangle into the capture holder's file, and the
    // recording file prefix, which alternates "2", "1", "2" ... over the process's recordings.
    void captureScreen(const engine::Rect& rect);
    static const char* nextRecordingPrefix();
    VLSImportVoiceRecordingAction* getRecordingAction() const { return m_recordingAction; }
    // A recording action that goes away is not told about the recording under way.
    void forgetRecordingAction(VLSImportVoiceRecordingAction* action) {
        if (m_recordingAction == action)
            m_recordingAction = nullptr;
    }

    // Resource indexes of the project file (kNoIndex for none) and the resources there.
    std::uint32_t getPageTurnBackImageIndex() const {
        return indexOf(VLSNamedResources::kPageTurnBackImage);
    }
    std::uint32_t getRecordingHolderIndex() const {
        return indexOf(VLSNamedResources::kRecordingHolder);
    }
    std::uint32_t getCaptureHolderIndex() const {
        return indexOf(VLSNamedResources::kCaptureHolder);
    }
    std::uint32_t getBGMPlayTimeBindingIndex() const {
        return indexOf(VLSNamedResources::kBGMPlayTimeBinding);
    }
    std::uint32_t getLanguageVariableIndex() const {
        return indexOf(VLSNamedResources::kLanguageVariable);
    }
    std::uint32_t getTouchXVariableIndex() const {
        return indexOf(VLSNamedResources::kTouchXVariable);
    }
    std::uint32_t getTouchYVariableIndex() const {
        return indexOf(VLSNamedResources::kTouchYVariable);
    }
    std::uint32_t getGyroscopeXVariableIndex() const {
        return indexOf(VLSNamedResources::kGyroscopeXVariable);
    }
    std::uint32_t getGyroscopeYVariableIndex() const {
        return indexOf(VLSNamedResources::kGyroscopeYVariable);
    }
    std::uint32_t getGyroscopeZVariableIndex() const {
        return indexOf(VLSNamedResources::kGyroscopeZVariable);
    }
    // The resource at each index, resolved on the first call and cached; null for none.
    VLSResource* getTouchXVariableNode();
    VLSResource* getTouchYVariableNode();
    VLSResource* getGyroscopeXVariableNode();
    VLSResource* getGyroscopeYVariableNode();
    VLSResource* getGyroscopeZVariableNode();
    VLSResource* getBGMPlayTimeBindingAction();
    // The resources at the holder indexes (not cached); the page-turn back image is null when
    // its index is none.
    VLSResource* getRecordingAudioHolder() {
        return getResource(indexOf(VLSNamedResources::kRecordingHolder));
    }
    VLSResource* getCaptureImageHolder() {
        return getResource(indexOf(VLSNamedResources::kCaptureHolder));
    }
    VLSResource* getPageTurnBackImage() {
        return getResource(indexOf(VLSNamedResources::kPageTurnBackImage));
    }

    // False as soon as one media holder of the table names a file that is not accessible.
    bool checkIsAllResourcesReachable();

    // Plain fields.
    bool isDestroying() const { return m_destroying; }
    const std::string& getProjectId() const { return m_projectId; }
    const std::string& getProjectDirectory() const { return m_projectDirectory; }
    VLSResourceManager* getParent() const { return m_parent; }
    VLSDeviceInfo* getDeviceInfo() const { return m_deviceInfo.get(); }
    const std::string& getStartSymbolName() const { return m_startSymbolName; }
    void setStartSymbolName(std::string name) { m_startSymbolName = std::move(name); }
    std::int32_t getCode110Setting() const { return m_code110; }
    std::int32_t getScaleMode() const { return m_scaleMode; }
    const std::vector<std::string>& getPageOrder() const { return m_pageOrder; }
    // The first position of that page in the page order (constant time), or npos.
    std::size_t getPageOrderPosition(const std::string& name) const;
    const std::vector<std::string>& getSavedVariableNames() const {
        return m_savedVariables.getNames();
    }
    const std::vector<bool>& getSharedVariableFlags() const {
        return m_savedVariables.getSharedFlags();
    }
    VLSObject* getInitialVariables() const { return m_initialVariables.get(); }
    const std::string& getSaveDirectory() const { return m_saveDirectory.getPath(); }
    std::size_t getResourceCount() const { return m_resources.size(); }
    std::uint32_t getStaticResourceCount() const { return m_resources.getStaticCount(); }
    VLSEnvDBManager* getVariablesDatabase() const { return m_saveDirectory.getVariablesDatabase(); }
    VLSDBManager* getVariablesConnection() const {
        return m_saveDirectory.getVariablesConnection();
    }
    VLSDBManager* getProjectDatabase() const { return m_saveDirectory.getProjectDatabase(); }
    const std::vector<VLSResource*>& getLoadingPhaseListeners() const {
        return m_loadingPhaseListeners;
    }

private:
    VLSResourceManager* topLevel();
    void setParent(VLSResourceManager* parent);
    bool refuse(std::string reason);
    void applyResources(VLSCodeDictionary* properties);
    void storeResource(engine::Ref<VLSResource> resource);
    void dropResource(engine::Ref<VLSResource> resource);
    std::uint32_t indexOf(VLSNamedResources::Name name) const { return m_named.getIndex(name); }
    bool applyProjectProperties(VLSCodeDictionary* properties);
    bool applyDeviceInfo(VLSCodeDictionary* properties);
    // The registry entry of this manager or one of its parents that owns the list, or null.
    std::shared_ptr<ObserverList> holderOf(const ObserverList* list);

    VLSSymbol* adoptSymbol(engine::Ref<VLSResource> resource, bool root);
    void pointCaptureHolderIntoSaveDirectory();
    // Work that needs classes the player does not have yet: music actions, script values, the
    // media-import actions. Each is the one place where that work goes.
    void assignLanguageVariable(const char* language);
    void decodeInitialVariables();
    void restartCurrentBGMAction();
    static void tellRecordingComplete(VLSImportVoiceRecordingAction* action);

    bool m_destroying = false;
    std::string m_projectId;
    VLSResourceManager* m_parent = nullptr;
    std::string m_projectDirectory;
    std::unique_ptr<VLSDeviceInfo> m_deviceInfo;
    std::string m_startSymbolName;
    std::int32_t m_code110 = 0;
    std::int32_t m_scaleMode = kScaleModeFit;
    bool m_musicEnabled = true;
    VLSSoundMute m_sound;
    VLSBGMAction* m_currentMusicAction = nullptr;
    // The page-turn back image, the touch, language and gyroscope variables, the recording and
    // capture holders and the music play-time binding, with the cached ones.
    VLSNamedResources m_named;
    engine::Ref<VLSObject> m_savingVariables;
    VLSSaveDirectory m_saveDirectory;
    VLSImportVoiceRecordingAction* m_recordingAction = nullptr;
    // The instance, owned (one reference; the script stack holds another).
    engine::Ref<VLSFuncValue> m_instance;
    std::vector<std::unique_ptr<VLSRestorableVariableObserver>> m_restorableObservers;
    VLSSavedVariables m_savedVariables;
    std::unique_ptr<VLSScriptStack> m_scriptStack;
    engine::Ref<VLSObject> m_initialVariables;
    std::vector<std::string> m_pageOrder;
    std::unordered_map<std::string, std::size_t> m_pageOrderPositions;
    VLSResourceSlotTable m_resources;
    std::map<std::string, engine::Ref<VLSResourceManager>> m_subManagers;
    VLSNotificationRegistry m_internalObservers;
    VLSNotificationRegistry m_observers;
    std::vector<VLSResource*> m_loadingPhaseListeners;
    std::map<std::string, engine::Ref<VLSResource>> m_sharedSymbols;
    std::map<std::string, VLSTable*> m_tables;
    engine::Mutex m_savingLock;
    std::string m_loadError;
};

} // namespace vorlen
