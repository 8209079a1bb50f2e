#pragma once

// The application object of the player: on launch it starts playing, and going to the background
// and back pauses and resumes the page controller's frame loop and sound.

#include "engine/scene/Application.h"

namespace vorlen {

class VLSAppDelegate : public engine::Application {
public:
    VLSAppDelegate() = default;
    ~VLSAppDelegate() override = default;

    // The player's application, created on first use (the host's SetVorlenPlayerStatus does so,
    // before the engine launches) and kept for the process's life. Creating it makes it the
    // engine's application.
    static VLSAppDelegate* sharedAppDelegate();

    // Gives the director the engine's GL view, writes a log line and calls VorlenPlayer::play().
    // True.
    bool applicationDidFinishLaunching() override;
    // The page controller's applicationDidEnterBackground(), when one exists.
    void applicationDidEnterBackground() override;
    // The page controller's applicationWillEnterForeground(), when one exists.
    void applicationWillEnterForeground() override;
    // After every frame: drains the value objects autoreleased outside any pushed pool.
    void applicationDidRenderFrame() override;
};

} // namespace vorlen
