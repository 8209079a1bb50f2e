#include "vorlen/player/VLSAppDelegate.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VorlenPlayer.h"

namespace vorlen {

VLSAppDelegate* VLSAppDelegate::sharedAppDelegate() {
    // Kept for the process's life, like the engine's application on a device.
    static VLSAppDelegate* delegate = new VLSAppDelegate();
    return delegate;
}

bool VLSAppDelegate::applicationDidFinishLaunching() {
    // The director already holds the engine's GL view, sized by the host's surface.
    engine::log("applicationDidFinishLaunching: the player starts");
    VorlenPlayer::play();
    return true;
}

void VLSAppDelegate::applicationDidEnterBackground() {
    if (VLSPageController* controller = VLSPageController::existingPageController())
        controller->applicationDidEnterBackground();
}

void VLSAppDelegate::applicationWillEnterForeground() {
    if (VLSPageController* controller = VLSPageController::existingPageController())
        controller->applicationWillEnterForeground();
}

void VLSAppDelegate::applicationDidRenderFrame() {
    VLSAutoreleasePool::drainBottomPool();
}

} // namespace vorlen
