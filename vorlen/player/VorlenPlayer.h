#pragma once

// Starts and stops playing. The host stores the project to show in the static fields before the
// engine launches the application; the application delegate then calls play().

#include <cstdint>
#include <string>

namespace vorlen {

class MyPageObserver;

class VorlenPlayer {
public:
    // Orientation codes given to the platform: 5 when the project's code 110 setting is above
    // 1, otherwise 0.
    static constexpr std::int32_t kOrientationCodeRotated = 5;
    static constexpr std::int32_t kOrientationCodeDefault = 0;

    // Set by the host (SetVorlenPlayerStatus).
    static std::string msPath;
    static std::string msProjectID;
    // Empty for the project's own start page.
    static std::string msStartPage;
    static std::int32_t msiWidth;
    static std::int32_t msiHeight;
    static std::string msWpath;

    // Starts the stored project: stops at once without a project id; otherwise sizes the GL
    // view, sets the writable path, starts the page controller, registers the player's observer
    // for page changes and every notification, sets the orientation code and restarts the frame
    // loop.
    static void play();
    // Ends the director, then stops the page controller (when one exists).
    static void stop();

    // The player's observer, created by the first play() and kept for the process's life.
    static MyPageObserver* getPageObserver();

    VorlenPlayer() = delete;
};

} // namespace vorlen
