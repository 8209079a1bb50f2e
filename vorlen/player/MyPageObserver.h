#pragma once

// The player's page observer and notification observer: forwards notifications to the host and,
// when a book-control action asks to leave the project, stops the player on the next frame.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/player/MyNotificationObserver.h"
#include "vorlen/player/VLSPageObserver.h"

namespace vorlen {

class MyPageObserver : public VLSPageObserver, public MyNotificationObserver {
public:
    MyPageObserver();
    ~MyPageObserver() override;

    VLS_DECLARE_CLASS_NAME()

    // Nothing.
    void willEnterPage(VLSSymbol* page) override;
    void didExitPage(VLSSymbol* page) override;
    // Runs on the page controller's current scene a zero delay followed by a call of exitBook();
    // without a current scene, exitBook() at once.
    void didCallExitBook() override;

    // VorlenPlayer::stop().
    static void exitBook();
};

} // namespace vorlen
