#include "vorlen/player/VorlenPlayer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/system/Log.h"
#include "vorlen/player/MyPageObserver.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

std::string VorlenPlayer::msPath;
std::string VorlenPlayer::msProjectID;
std::string VorlenPlayer::msStartPage;
std::int32_t VorlenPlayer::msiWidth = 0;
std::int32_t VorlenPlayer::msiHeight = 0;
std::string VorlenPlayer::msWpath;

namespace {

// Created by the first play() and kept for the process's life (never released).
MyPageObserver* g_pageObserver = nullptr;

} // namespace

// Null until play() has run once with a project id.
MyPageObserver* VorlenPlayer::getPageObserver() {
    return g_pageObserver;
}

void VorlenPlayer::play() {
    engine::log("#################");
    if (msProjectID.empty()) {
        stop();
        return;
    }
    if (!g_pageObserver)
        g_pageObserver = new MyPageObserver();

    engine::Director& director = engine::Director::shared();
    if (engine::GLView* view = director.getOpenGLView())
        view->setFrameSize(static_cast<float>(msiWidth), static_cast<float>(msiHeight));
    // Set on every start, since a platform created after a purge begins with the engine's own
    // path, and before start() so that the controller already finds the host's directory.
    VLSPlatform::sharedPlatform()->setWritablePath(msWpath);
    director.getTouchDispatcher().removeAllDelegates();

    VLSPageController* controller = VLSPageController::sharedPageController();
    controller->start(msProjectID, msPath, msStartPage);
    controller->addPageObserver(g_pageObserver);
    controller->addNotificationObserver(g_pageObserver, "");

    VLSResourceManager* manager = controller->getResourceManager();
    // Read after start(), from the manager of the project just started. A setting of 2 gives 5; a
    // setting of 1 or a missing manager gives 0. The platform is fetched again rather than kept
    // from above, because a purge in between would leave an old pointer dangling.
    VLSPlatform::sharedPlatform()->setOrientationCode(manager && manager->getCode110Setting() > 1
                                                          ? kOrientationCodeRotated
                                                          : kOrientationCodeDefault);
    director.startAnimation();
}

void VorlenPlayer::stop() {
    engine::Director::shared().end();
    // Asks for an existing controller, so that stopping does not create one just to stop it.
    if (VLSPageController* controller = VLSPageController::existingPageController())
        controller->stop();
}

} // namespace vorlen
