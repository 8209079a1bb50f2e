#pragma once

// The page controller: owns the running project's resource manager, shows one page at a time as
// an engine scene, changes pages with the engine's timed transitions, moves to other projects,
// tells page observers when pages enter and leave, passes notifications to the resource
// manager, pauses and resumes the page, and keeps what survives across projects: the shared
// database ("vorlen_share.db" under the writable path) with its environment store (table
// "env"), and the registry of data tables.
//
// One process-wide instance, created on first use with its touch delegate and destroyed by
// stop(). Everything runs on the engine's thread.
//
// Page changes: gotoPage blocks touches, interrupts the old page and builds the new page on the
// next frame (commitTransition); the change ends when the new page's layer has finished entering
// (restoreRunningPageTouch). One change at a time: a gotoPage during a change is dropped.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "vorlen/graphics/VLSTouch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlen {

class VLSCCPageScene;
class VLSCCPageTouchDelegate;
class VLSDBManager;
class VLSEnvDBManager;
class VLSVariableBlock;
class VLSGraphicGroup;
class VLSNotificationObserver;
class VLSPageObserver;
class VLSResource;
class VLSResourceManager;
class VLSSymbol;
class VLSTable;

class VLSPageController : public engine::Object {
public:
    // File of the shared database under the platform's writable path, and its name/value table.
    static constexpr const char* kSharedDatabaseFileName = "vorlen_share.db";
    static constexpr const char* kEnvironmentTableName = "env";

    // The single instance, created on first use together with its touch delegate.
    static VLSPageController* sharedPageController();
    // The instance when one exists, null otherwise (never creates one): for callers that run
    // while the player stops, such as a scene leaving the stage.
    static VLSPageController* existingPageController();

    static const std::string& className();
    virtual const std::string& getClassName() const;

    // Clears the touches-disabled flag.
    virtual void initialize();
    // Records the directory when not empty (otherwise takes the recorded one), loads the
    // project, registers the touch delegate, takes a non-empty start page as the project's
    // start symbol name and calls start(). False, showing nothing, when the project does not
    // load.
    virtual bool start(const std::string& projectId, const std::string& directory,
                       const std::string& startPage);
    // initialize(), then runPage(start symbol name, 0, 0, 0). False without a resource manager.
    virtual bool start();
    // Loads the project from its recorded path and goes to its start page. False, leaving the
    // running project as it is, when it does not load or a page change is in progress.
    virtual bool gotoProject(const std::string& projectId, float duration, float delay,
                             std::uint32_t transition);
    // Unregisters the touch delegate, interrupts and releases both scenes, forgets the page
    // observers, discards the shared platform and destroys the controller: `this` is gone when
    // it returns.
    virtual void stop();
    // The same as gotoPage.
    virtual void runPage(const std::string& name, float duration, float delay,
                         std::uint32_t transition);
    virtual void gotoPage(const std::string& name, float duration, float delay,
                          std::uint32_t transition);
    // An observer is held once however often it is added; not retained.
    virtual void addPageObserver(VLSPageObserver* observer);
    virtual void removePageObserver(VLSPageObserver* observer);
    virtual void removeAllPageObservers();
    // Passed to the running project's resource manager; nothing without one. Observers
    // registered here are also registered with every manager that becomes the running one
    // later (a project change), so they keep hearing the running project.
    virtual void notifyMessage(const std::string& message);
    virtual void addNotificationObserver(VLSNotificationObserver* observer,
                                         const std::string& message);
    virtual void removeNotificationObserver(VLSNotificationObserver* observer,
                                            const std::string& message);
    virtual void removeAllNotificationObservers();
    // Every page observer hears didCallExitBook, over a copy of the set (observers may remove
    // themselves).
    virtual void exitBook();
    // Pause or resume every action of the current page; nothing without a current scene.
    virtual void pauseBook();
    virtual void resumeBook();
    virtual void setProjectPath(const std::string& directory, const std::string& projectId);
    // Stops the director's frame loop, pauses the music and every sound effect.
    virtual void applicationDidEnterBackground();
    // Restarts the frame loop, resumes the music when the project's current music action does
    // not play the recording holder, and resumes every sound effect.
    virtual void applicationWillEnterForeground();
    // Builds the target page and puts it on stage (see gotoPage).
    virtual void commitTransition();

    // Ends a page change: touches come back, the delegate's multi-touch information is
    // cleared. The page layer calls it when its enter transition has finished.
    void restoreRunningPageTouch();
    // Every page observer hears didExitPage (a page scene left the stage).
    void tellPageObserversDidExitPage(VLSSymbol* page);
    // Every page observer hears willEnterPage.
    void tellPageObserversWillEnterPage(VLSSymbol* page);

    // The graphic owning a two-finger gesture, held by the touch delegate.
    void setMultiTouchOwner(VLSGraphicGroup* graphic);
    VLSGraphicGroup* getMultiTouchOwner() const;

    // The speed (points per second) of the current drag, from the touch delegate's touch
    // stack, the points taken through the transform.
    engine::Vec2 calculateDragSpeed(const engine::Affine& transform) const;
    // The same over any list of touch records, oldest first.
    static engine::Vec2 calculateDragSpeed(const std::vector<VLSTouch>& records,
                                           const engine::Affine& transform);

    // The shared database and its environment store, created on first use. Null when the
    // database cannot be opened.
    VLSDBManager* getDBManager();
    VLSEnvDBManager* getEnvManager();

    // Variables of the running project by name, in the top-level script instance's variable
    // block. Setters create the variable (a number, boolean or string value, observers told) and
    // do nothing without a project; getters give the number form's magnitude, the truth or the
    // text, or the default when the block has no variable of that name.
    void setDoubleValueForName(double value, const std::string& name);
    void setBooleanValueForName(bool value, const std::string& name);
    void setStringValueForName(const std::string& text, const std::string& name);
    double getDoubleValueForName(const std::string& name, double defaultValue);
    bool getBooleanValueForName(const std::string& name, bool defaultValue);
    std::string getStringValueForName(const std::string& name, const std::string& defaultValue);
    // The running project's global variables; null without a project.
    VLSVariableBlock* globalVariables() const;

    // Data tables by name. A table is a resource (class VLSTable); registering retains it under
    // its resource name and releases a table registered before under that name. Null is
    // refused.
    void registerTable(VLSResource* table);
    VLSResource* getTableResourceForName(const std::string& name) const;
    template <typename Table = VLSTable>
    Table* getTableForName(const std::string& name) const {
        return static_cast<Table*>(getTableResourceForName(name));
    }

    // The directory recorded for a project; false when none is.
    bool getProjectPath(const std::string& projectId, std::string& directory) const;

    // Plain fields.
    VLSCCPageScene* getCurrentScene() const { return m_currentScene; }
    VLSCCPageScene* getIncomingScene() const { return m_incomingScene; }
    // The page of the current scene, or null.
    VLSSymbol* getCurrentPage() const;
    VLSCCPageTouchDelegate* getTouchDelegate() const { return m_touchDelegate; }
    VLSResourceManager* getResourceManager() const { return m_resourceManager; }
    bool isTouchesDisabled() const { return m_touchesDisabled; }
    // A touch-enable action targeting the whole page switches page touches on and off.
    void setTouchesDisabled(bool disabled) { m_touchesDisabled = disabled; }
    bool isShowProgress() const { return m_showProgress; }
    void setShowProgress(bool show) { m_showProgress = show; }
    bool isSnapshot() const { return m_snapshot; }
    void setSnapshot(bool snapshot) { m_snapshot = snapshot; }
    bool isChanging() const { return m_changing; }
    bool areTouchesRegistered() const { return m_touchesRegistered; }
    const std::set<VLSPageObserver*>& getPageObservers() const { return m_pageObservers; }
    const std::string& getTargetPageName() const { return m_targetPageName; }
    float getTransitionDuration() const { return m_transitionDuration; }
    float getPrologueDelay() const { return m_prologueDelay; }
    std::uint32_t getTransitionType() const { return m_transitionType; }

protected:
    VLSPageController();
    ~VLSPageController() override;

private:
    // Every external view of the page leaves the screen (a video's holder drops its cached
    // data first).
    void removeExternalViews(VLSSymbol* page);
    // Whether the project's current music action plays the recording holder.
    bool currentMusicPlaysRecording() const;
    void setResourceManager(VLSResourceManager* manager);
    // Loads the project from path (none when empty) and makes its manager the running one;
    // false, changing nothing, when the project does not load.
    bool switchToProject(const std::string& projectId, const std::string& path);
    // A page change whose target cannot be shown ends with the old page still on stage.
    void abandonPageChange();
    void hideProgressIfShown();

    engine::Ref<VLSCCPageScene> m_currentScene;
    engine::Ref<VLSCCPageScene> m_incomingScene;
    engine::Ref<VLSCCPageTouchDelegate> m_touchDelegate;
    bool m_touchesDisabled = false;
    bool m_showProgress = false;
    bool m_snapshot = false;
    bool m_changing = false;
    bool m_touchesRegistered = true;
    std::set<VLSPageObserver*> m_pageObservers;
    std::string m_targetPageName;
    float m_transitionDuration = 0.0f;
    float m_prologueDelay = 0.0f;
    std::uint32_t m_transitionType = 0;
    std::map<std::string, std::string> m_projectPaths;
    engine::Ref<VLSResourceManager> m_resourceManager;
    bool m_touchesDisabledBeforeChange = false;
    std::unique_ptr<VLSEnvDBManager> m_envManager;
    std::unique_ptr<VLSDBManager> m_dbManager;
    std::map<std::string, engine::Ref<VLSResource>> m_tables;
    // Whether the progress indicator was shown for the change under way.
    bool m_progressShown = false;
    // The notification observers registered through the controller, in order, not retained.
    std::vector<std::pair<VLSNotificationObserver*, std::string>> m_notificationObservers;
    // While a snapshot stands in for the page being left: that page's scene, retained, so that
    // it can come back when the next page cannot be loaded.
    engine::Ref<VLSCCPageScene> m_sceneBehindSnapshot;
};

} // namespace vorlen
