#include "vorlen/player/MyPageObserver.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/graphics/VLSCCPageScene.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VorlenPlayer.h"

namespace vorlen {

MyPageObserver::MyPageObserver() = default;
MyPageObserver::~MyPageObserver() = default;

VLS_DEFINE_CLASS_NAME(MyPageObserver)

void MyPageObserver::willEnterPage(VLSSymbol*) {}

void MyPageObserver::didExitPage(VLSSymbol*) {}

void MyPageObserver::didCallExitBook() {
    VLSPageController* controller = VLSPageController::existingPageController();
    VLSCCPageScene* scene = controller ? controller->getCurrentScene() : nullptr;
    // Decision: without a scene to run the wait on, the player stops at once.
    if (!scene) {
        exitBook();
        return;
    }
    // The wait lets the calling code return before the player stops. The lambda captures nothing,
    // as exitBook() is static, so it does not depend on this observer still existing when it runs.
    scene->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(0.0f), engine::CallFunc::create([] { exitBook(); })));
}

void MyPageObserver::exitBook() {
    VorlenPlayer::stop();
}

} // namespace vorlen
