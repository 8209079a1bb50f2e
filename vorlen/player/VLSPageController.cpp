#include "vorlen/player/VLSPageController.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/SimAudio.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scheduler.h"
#include "engine/system/Log.h"
#include "engine/transitions/TransitionFactory.h"
#include "vorlen/actions/VLSBGMAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/graphics/VLSCCPageTouchDelegate.h"
#include "vorlen/graphics/VLSPage.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSVideoLayer.h"
#include "vorlen/player/VLSPageObserver.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/player/VLSUtil.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSPageBudget.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/resources/VLSVideoHolder.h"
#include "vorlen/scripts/VLSBooleanValue.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/scripts/VLSNumberValue.h"
#include "vorlen/scripts/VLSStringValue.h"
#include "vorlen/scripts/VLSVariableBlock.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSEnvDBManager.h"

#include <cmath>

namespace vorlen {

namespace {

VLSPageController* g_instance = nullptr;

// Page-curl types: the page-turn image runs on the incoming page (played backwards) or on the
// outgoing page (played forwards).
constexpr std::uint32_t kTransitionPageCurlBackward = 16;
constexpr std::uint32_t kTransitionPageCurlForward = 17;

// Runs `call` on the next frame: a zero delay followed by the call, on the node.
void runOnNextFrame(engine::Node* node, std::function<void()> call) {
    node->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(0.0f), engine::CallFunc::create(std::move(call))));
}

} // namespace

VLSPageController* VLSPageController::sharedPageController() {
    if (!g_instance)
        g_instance = new VLSPageController();
    return g_instance;
}

VLSPageController* VLSPageController::existingPageController() {
    return g_instance;
}

VLS_DEFINE_CLASS_NAME(VLSPageController)

VLSPageController::VLSPageController()
    : m_touchDelegate(engine::adoptRef(new VLSCCPageTouchDelegate(this))) {
    // Sub-projects are found by the directories the host made known.
    VLSResourceManager::setProjectDirectoryLookup(
        [](const std::string& projectId, std::string& directory) {
            VLSPageController* controller = existingPageController();
            return controller != nullptr && controller->getProjectPath(projectId, directory);
        });
}

VLSPageController::~VLSPageController() {
    if (g_instance == this)
        g_instance = nullptr;
    VLSResourceManager::setProjectDirectoryLookup(nullptr);
    m_tables.clear();
    // The project's shared tables write into the shared database: they let go of it first.
    if (m_resourceManager)
        m_resourceManager->detachTables();
    // The store works on the database: it goes first.
    m_envManager.reset();
    m_dbManager.reset();
    if (m_touchDelegate) {
        m_touchDelegate->unregisterTouches();
        m_touchDelegate = nullptr;
    }
    // A fixed order: the manager, then the scenes.
    m_resourceManager = nullptr;
    m_incomingScene = nullptr;
    m_currentScene = nullptr;
    m_sceneBehindSnapshot = nullptr;
}

void VLSPageController::initialize() {
    m_touchesDisabled = false;
}

bool VLSPageController::start(const std::string& projectId, const std::string& directory,
                              const std::string& startPage) {
    std::string path = directory;
    if (!path.empty())
        m_projectPaths[projectId] = path;
    else
        getProjectPath(projectId, path);

    // Decision: a project that does not load leaves a running project in place (the loader has
    // logged the file and the reason).
    if (!switchToProject(projectId, path))
        return false;

    m_touchDelegate->registerTouches();
    m_touchesRegistered = true;
    if (!startPage.empty())
        m_resourceManager->setStartSymbolName(startPage);
    return start();
}

bool VLSPageController::start() {
    if (!m_resourceManager)
        return false;
    initialize();
    runPage(m_resourceManager->getStartSymbolName(), 0.0f, 0.0f, 0);
    return true;
}

bool VLSPageController::gotoProject(const std::string& projectId, float duration, float delay,
                                    std::uint32_t transition) {
    // Decision: like a page change, a project change asked for during a page change is dropped;
    // switching the manager under the change would build its target from another project.
    if (m_changing)
        return false;
    std::string path;
    getProjectPath(projectId, path);
    if (!switchToProject(projectId, path))
        return false;
    gotoPage(m_resourceManager->getStartSymbolName(), duration, delay, transition);
    return true;
}

bool VLSPageController::switchToProject(const std::string& projectId, const std::string& path) {
    VLSResourceManager* manager = VLSResourceManager::getResourceManagerForProjectId(
        projectId.c_str(), path.empty() ? nullptr : path.c_str());
    if (!manager)
        return false;
    setResourceManager(manager);
    return true;
}

void VLSPageController::stop() {
    m_touchDelegate->unregisterTouches();
    m_touchesRegistered = false;
    engine::Director::shared().getScheduler().unscheduleAllForTarget(this);

    for (engine::Ref<VLSCCPageScene>* slot :
         {&m_currentScene, &m_incomingScene, &m_sceneBehindSnapshot}) {
        if (!*slot)
            continue;
        if (VLSSymbol* page = (*slot)->getSymbol())
            page->interruptAllActions(nullptr);
        (*slot)->stopAllActions();
        *slot = nullptr;
    }
    removeAllPageObservers();
    VLSPlatform::purgeSharedPlatform();
    if (g_instance == this)
        g_instance = nullptr;
    // By hand: stopping ends the controller, which holds its own reference.
    release();
}

void VLSPageController::runPage(const std::string& name, float duration, float delay,
                                std::uint32_t transition) {
    gotoPage(name, duration, delay, transition);
}

void VLSPageController::gotoPage(const std::string& name, float duration, float delay,
                                 std::uint32_t transition) {
    if (m_changing)
        return;
    // Decision: a transition or prologue delay beyond the budget (or not a number) would keep
    // the page change from ever ending, and every later page move would be dropped; it is cut
    // to the budget with a log line.
    auto bounded = [&name](float seconds, const char* what) {
        if (seconds >= 0.0f && seconds <= kVLSTransitionDurationMax)
            return seconds;
        const float cut = seconds > kVLSTransitionDurationMax ? kVLSTransitionDurationMax : 0.0f;
        engine::log("page move to %s: %s of %g s is outside 0 .. %g s; it is %g s", name.c_str(),
                    what, static_cast<double>(seconds),
                    static_cast<double>(kVLSTransitionDurationMax), static_cast<double>(cut));
        return cut;
    };
    duration = bounded(duration, "a transition");
    delay = bounded(delay, "a prologue delay");
    m_changing = true;
    m_touchesDisabledBeforeChange = m_touchesDisabled;
    m_touchesDisabled = true;
    setMultiTouchOwner(nullptr);

    if (m_showProgress) {
        VLSUtil::sharedUtil()->showProgressIndicator();
        m_progressShown = true;
    }

    m_targetPageName = name;
    m_transitionDuration = duration;
    m_prologueDelay = delay;
    m_transitionType = transition;

    if (!m_currentScene) {
        commitTransition();
        return;
    }

    if (VLSSymbol* page = m_currentScene->getSymbol()) {
        if (auto* asPage = dynamic_cast<VLSPage*>(page))
            asPage->setPhysicsRunning(false);
        removeExternalViews(page);
        page->interruptAllActions(nullptr);
    }
    if (m_resourceManager)
        m_resourceManager->willChangePage();

    VLSCCPageScene* snapshotScene = nullptr;
    if (m_snapshot) {
        snapshotScene = VLSCCPageScene::create();
        engine::Director& director = engine::Director::shared();
        const engine::Size window = director.getWinSize();
        if (engine::RenderTexture* picture = VLSUtil::sharedUtil()->captureScreen(
                engine::Rect(0.0f, 0.0f, window.width, window.height))) {
            picture->setPosition(engine::Vec2(window.width * 0.5f, window.height * 0.5f));
            snapshotScene->addChild(picture);
        }
        director.replaceScene(snapshotScene);
        // Decision: the page observers hear didExitPage when the old page's scene leaves the
        // stage (the scene tells them), which the replace above brings about; telling them here
        // as well would report the same exit twice.
    }

    runOnNextFrame(snapshotScene ? snapshotScene : m_currentScene, [] {
        if (VLSPageController* controller = existingPageController())
            controller->commitTransition();
    });

    if (snapshotScene) {
        m_sceneBehindSnapshot = m_currentScene;
        m_currentScene.reset(snapshotScene);
    }
}

void VLSPageController::commitTransition() {
    // What the new page decodes and emits counts from nothing, whatever the page leaving holds.
    const VLSPageBudget::State leaving = VLSPageBudget::openPage();
    // Held to the end: the scene holds the page from its initWithSymbol on.
    const engine::Ref<VLSSymbol> symbol = engine::adoptRef(
        m_resourceManager ? m_resourceManager->newSymbol(m_targetPageName.c_str(), true) : nullptr);
    if (!symbol) {
        VLSPageBudget::restore(leaving);
        abandonPageChange();
        return;
    }
    if (!symbol->isRoot()) {
        symbol->setRoot(true);
        m_resourceManager->setRootPropertiesForSymbol(symbol, true);
    }

    VLSCCPageScene* scene = VLSCCPageScene::create();
    m_incomingScene.reset(scene);
    scene->initWithSymbol(symbol);

    // Touches reach pages through the touch delegate, never through the layer itself.
    if (auto* layer = dynamic_cast<engine::LayerColor*>(symbol->getRootNode()))
        layer->setTouchEnabled(false);

    // The first page, and every type without an animated transition, comes on stage at once.
    const bool animated = m_currentScene != nullptr &&
                          engine::TransitionFactory::isAnimatedType(m_transitionType) &&
                          m_transitionDuration > 0.0f;
    const float duration = animated ? m_transitionDuration : 0.0f;
    engine::Scene* shown =
        animated ? engine::TransitionFactory::create(m_transitionType, duration, scene) : scene;

    if (animated && m_transitionType == kTransitionPageCurlBackward)
        scene->runPageTurnBackAction(duration, true, m_resourceManager->getPageTurnBackImage());
    else if (animated && m_transitionType == kTransitionPageCurlForward)
        m_currentScene->runPageTurnBackAction(duration, false,
                                              m_resourceManager->getPageTurnBackImage());

    tellPageObserversWillEnterPage(symbol);

    engine::Director& director = engine::Director::shared();
    if (director.hasScene())
        director.replaceScene(shown);
    else
        director.runWithScene(shown);

    // The prologue's timing counts the stored duration whether or not the type animates: a delay
    // of at least the duration waits for the page to finish entering (at once without an
    // animation) and then for the rest of the delay.
    auto* page = dynamic_cast<VLSPage*>(symbol.get());
    if (page && m_prologueDelay >= m_transitionDuration)
        page->triggerPrologueActionGroups(m_prologueDelay - m_transitionDuration, true);
    else
        symbol->triggerPrologueActionGroups(m_prologueDelay);

    m_currentScene = std::move(m_incomingScene);
    m_sceneBehindSnapshot = nullptr;
    hideProgressIfShown();
}

void VLSPageController::abandonPageChange() {
    engine::log("the page \"%s\" cannot be shown: the page change is abandoned",
                m_targetPageName.c_str());
    m_changing = false;
    m_touchesDisabled = false;
    hideProgressIfShown();
    // Decision: a snapshot that stood in for the old page gives the stage back to it, so the old
    // page stays whether or not a snapshot was taken.
    if (m_sceneBehindSnapshot) {
        engine::Ref<VLSCCPageScene> old = std::move(m_sceneBehindSnapshot);
        tellPageObserversWillEnterPage(old->getSymbol());
        engine::Director::shared().replaceScene(old);
        m_currentScene = std::move(old);
    }
}

void VLSPageController::restoreRunningPageTouch() {
    m_touchesDisabled = false;
    m_touchDelegate->clearMultiTouchInformation();
    m_changing = false;
}

void VLSPageController::hideProgressIfShown() {
    if (!m_progressShown)
        return;
    m_progressShown = false;
    VLSUtil::sharedUtil()->hideProgressIndicator();
}

void VLSPageController::setResourceManager(VLSResourceManager* manager) {
    if (manager == m_resourceManager)
        return;
    m_resourceManager.reset(manager);
    // Decision: the observers registered through the controller (the player's own, which
    // passes every notification to the host) follow the running project, so that a project
    // change does not silence them.
    if (m_resourceManager)
        for (const auto& [observer, message] : m_notificationObservers)
            m_resourceManager->addNotificationObserver(observer, message);
}

VLSSymbol* VLSPageController::getCurrentPage() const {
    return m_currentScene ? m_currentScene->getSymbol() : nullptr;
}

// Page observers.

void VLSPageController::addPageObserver(VLSPageObserver* observer) {
    if (observer)
        m_pageObservers.insert(observer);
}

void VLSPageController::removePageObserver(VLSPageObserver* observer) {
    m_pageObservers.erase(observer);
}

void VLSPageController::removeAllPageObservers() {
    m_pageObservers.clear();
}

// Each notice goes over a copy of the set, and skips observers removed meanwhile, so observers
// may add or remove observers (themselves included) while they are told.
void VLSPageController::tellPageObserversWillEnterPage(VLSSymbol* page) {
    const std::set<VLSPageObserver*> observers = m_pageObservers;
    for (VLSPageObserver* observer : observers)
        if (m_pageObservers.count(observer))
            observer->willEnterPage(page);
}

void VLSPageController::tellPageObserversDidExitPage(VLSSymbol* page) {
    const std::set<VLSPageObserver*> observers = m_pageObservers;
    for (VLSPageObserver* observer : observers)
        if (m_pageObservers.count(observer))
            observer->didExitPage(page);
}

void VLSPageController::exitBook() {
    // Over a copy, so that an observer may remove itself when told. One that another observer
    // removed before its turn is skipped: it may be gone.
    const std::set<VLSPageObserver*> observers = m_pageObservers;
    for (VLSPageObserver* observer : observers)
        if (m_pageObservers.count(observer))
            observer->didCallExitBook();
}

// Notifications.

void VLSPageController::notifyMessage(const std::string& message) {
    if (m_resourceManager)
        m_resourceManager->notifyMessage(message);
}

void VLSPageController::addNotificationObserver(VLSNotificationObserver* observer,
                                                const std::string& message) {
    if (!observer)
        return;
    m_notificationObservers.emplace_back(observer, message);
    if (m_resourceManager)
        m_resourceManager->addNotificationObserver(observer, message);
}

void VLSPageController::removeNotificationObserver(VLSNotificationObserver* observer,
                                                   const std::string& message) {
    std::erase(m_notificationObservers, std::make_pair(observer, message));
    if (m_resourceManager)
        m_resourceManager->removeNotificationObserver(observer, message);
}

void VLSPageController::removeAllNotificationObservers() {
    m_notificationObservers.clear();
    if (m_resourceManager)
        m_resourceManager->removeAllNotificationObservers();
}

// Pausing, background and foreground.

void VLSPageController::pauseBook() {
    if (VLSSymbol* page = getCurrentPage())
        page->pauseAllActions();
}

void VLSPageController::resumeBook() {
    if (VLSSymbol* page = getCurrentPage())
        page->resumeAllActions();
}

void VLSPageController::setProjectPath(const std::string& directory, const std::string& projectId) {
    m_projectPaths[projectId] = directory;
}

bool VLSPageController::getProjectPath(const std::string& projectId, std::string& directory) const {
    const auto found = m_projectPaths.find(projectId);
    if (found == m_projectPaths.end())
        return false;
    directory = found->second;
    return true;
}

void VLSPageController::removeExternalViews(VLSSymbol* page) {
    std::vector<VLSExternalViewLayer*>* views = page ? page->getExternalViews(false) : nullptr;
    if (!views)
        return;
    // A copy: the host's answers must not change the walk.
    const std::vector<VLSExternalViewLayer*> leaving = *views;
    for (VLSExternalViewLayer* view : leaving) {
        if (auto* video = dynamic_cast<VLSVideoLayer*>(view)) {
            if (VLSVideoHolder* holder = video->getVideoHolder())
                holder->clearCachedData();
        }
        view->removeView();
    }
}

void VLSPageController::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    engine::SimAudio& audio = engine::SimAudio::shared();
    audio.pauseMusic();
    audio.pauseAllEffects();
}

void VLSPageController::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    engine::SimAudio& audio = engine::SimAudio::shared();
    // The music resumes only for a project whose current music action plays something other
    // than the recording holder.
    if (m_resourceManager && m_resourceManager->getCurrentBGMAction() &&
        !currentMusicPlaysRecording())
        audio.resumeMusic();
    audio.resumeAllEffects();
}

bool VLSPageController::currentMusicPlaysRecording() const {
    VLSBGMAction* current = m_resourceManager ? m_resourceManager->getCurrentBGMAction() : nullptr;
    if (!current)
        return false;
    VLSResource* holder = current->getAudioHolder();
    return holder && holder == m_resourceManager->getRecordingAudioHolder();
}

// Multi-touch owner and drag speed.

void VLSPageController::setMultiTouchOwner(VLSGraphicGroup* graphic) {
    m_touchDelegate->setMultiTouchOwner(graphic);
}

VLSGraphicGroup* VLSPageController::getMultiTouchOwner() const {
    return m_touchDelegate->getMultiTouchOwner();
}

engine::Vec2 VLSPageController::calculateDragSpeed(const engine::Affine& transform) const {
    return calculateDragSpeed(m_touchDelegate->getTouchStack(), transform);
}

engine::Vec2 VLSPageController::calculateDragSpeed(const std::vector<VLSTouch>& records,
                                                   const engine::Affine& transform) {
    if (records.size() < 2)
        return {};
    const VLSTouch& newest = records.back();
    const VLSTouch* oldest = &newest;
    for (auto it = records.rbegin() + 1; it != records.rend(); ++it) {
        if (!(it->getTime() > newest.getTime() - kVLSDragSpeedWindow))
            break;
        oldest = &*it;
    }
    const float dt = newest.getTime() - oldest->getTime();
    if (!(dt > kVLSDragSpeedMinSpan && dt < kVLSDragSpeedMaxSpan))
        return {};
    engine::Vec2 d = transform.apply(newest.getPoint()) - transform.apply(oldest->getPoint());
    if (std::fabs(d.x) < kVLSDragSpeedDeadZone)
        d.x = 0.0f;
    if (std::fabs(d.y) < kVLSDragSpeedDeadZone)
        d.y = 0.0f;
    return d / dt;
}

// Shared database and environment store.

VLSDBManager* VLSPageController::getDBManager() {
    if (!m_dbManager) {
        auto database = std::make_unique<VLSDBManager>();
        const std::string path =
            VLSPlatform::sharedPlatform()->getWritablePath() + kSharedDatabaseFileName;
        // Decision: a database that cannot be opened is not kept, so a later call tries again
        // (for example once the writable directory exists).
        if (!database->open(path)) {
            engine::log("the shared database \"%s\" cannot be opened", path.c_str());
            return nullptr;
        }
        // Shared saved variables are written in one short transaction per frame: a write-ahead
        // log keeps what was committed through a crash.
        database->execSQL("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
        m_dbManager = std::move(database);
    }
    return m_dbManager.get();
}

VLSEnvDBManager* VLSPageController::getEnvManager() {
    if (!m_envManager) {
        VLSDBManager* database = getDBManager();
        if (!database)
            return nullptr;
        m_envManager = std::make_unique<VLSEnvDBManager>(kEnvironmentTableName, database);
    }
    return m_envManager.get();
}

// Variables by name, in the global variables of the running project (the top-level instance).
// Setters create the variable; getters give the default when the project has no such variable
// (or no project runs).

VLSVariableBlock* VLSPageController::globalVariables() const {
    VLSFuncValue* instance = m_resourceManager ? m_resourceManager->getInstance() : nullptr;
    return instance ? &instance->getLocals() : nullptr;
}

void VLSPageController::setDoubleValueForName(double value, const std::string& name) {
    if (VLSVariableBlock* block = globalVariables())
        block->setValueForName(VLSNumberValue::newWithDouble(value).get(), name, nullptr, true);
}

void VLSPageController::setBooleanValueForName(bool value, const std::string& name) {
    if (VLSVariableBlock* block = globalVariables())
        block->setValueForName(VLSBooleanValue::newWithFlag(value).get(), name, nullptr, true);
}

void VLSPageController::setStringValueForName(const std::string& text, const std::string& name) {
    if (VLSVariableBlock* block = globalVariables())
        block->setValueForName(VLSStringValue::newWithText(text).get(), name, nullptr, true);
}

double VLSPageController::getDoubleValueForName(const std::string& name, double defaultValue) {
    VLSVariableBlock* block = globalVariables();
    if (!block || block->getIndexForName(name) == VLSVariableBlock::kNoVariable)
        return defaultValue;
    VLSNumberValue form;
    block->getValueForName(name)->getNumberValue(&form);
    return form.getMagnitude();
}

bool VLSPageController::getBooleanValueForName(const std::string& name, bool defaultValue) {
    VLSVariableBlock* block = globalVariables();
    if (!block || block->getIndexForName(name) == VLSVariableBlock::kNoVariable)
        return defaultValue;
    return block->getValueForName(name)->isTrue();
}

std::string VLSPageController::getStringValueForName(const std::string& name,
                                                     const std::string& defaultValue) {
    VLSVariableBlock* block = globalVariables();
    if (!block || block->getIndexForName(name) == VLSVariableBlock::kNoVariable)
        return defaultValue;
    return block->getValueForName(name)->printed();
}

// Tables.

void VLSPageController::registerTable(VLSResource* table) {
    if (!table)
        return;
    m_tables[table->getName()].reset(table);
}

VLSResource* VLSPageController::getTableResourceForName(const std::string& name) const {
    const auto found = m_tables.find(name);
    return found == m_tables.end() ? nullptr : found->second;
}

} // namespace vorlen
