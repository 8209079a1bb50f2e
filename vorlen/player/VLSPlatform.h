#pragma once

// Screen and file-system facts of the running device, shared by the whole player: the window
// size in pixels and the content scale factor (both read live from the director, so a platform
// made before the surface got its size never reports a stale one), the writable path, and the
// orientation code that pages use to turn the accelerometer's axes.

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSPlatform {
public:
    // The orientation code the player sets for projects whose code 110 setting is above 1.
    static constexpr std::int32_t kOrientationCodeTurned = 5;

    // The shared platform, created on first use.
    static VLSPlatform* sharedPlatform();
    // Deletes the shared platform (the page controller does this when it stops); the next
    // sharedPlatform() creates a new one.
    static void purgeSharedPlatform();

    VLSPlatform();
    VLSPlatform(const VLSPlatform&) = delete;
    VLSPlatform& operator=(const VLSPlatform&) = delete;
    ~VLSPlatform();

    // The director's window size in pixels and its content scale factor (pixels per point).
    engine::Size getPixelSize() const;
    float getContentScaleFactor() const;

    // Starts as the engine's writable path; the host's writable directory replaces it. Files
    // are named by appending to it, so a non-empty path always ends with "/" (one is added when
    // missing).
    const std::string& getWritablePath() const { return m_writablePath; }
    void setWritablePath(std::string path);

    // 0 by default.
    std::int32_t getOrientationCode() const { return m_orientationCode; }
    void setOrientationCode(std::int32_t code) { m_orientationCode = code; }

    // The engine's full path for the name through its search paths, files packed with the
    // application included; empty when no such file exists.
    std::string getResourcePathForFile(const std::string& name) const;

    // Points to pixels (times the content scale factor) and back (divided by it).
    engine::Vec2 convertPointToPixels(const engine::Vec2& point) const;
    engine::Vec2 convertPointFromPixels(const engine::Vec2& point) const;
    engine::Size convertSizeToPixels(const engine::Size& size) const;
    engine::Size convertSizeFromPixels(const engine::Size& size) const;
    // The window size in points: the pixel size converted from pixels.
    engine::Size getWinSize() const;

private:
    std::string m_writablePath;
    std::int32_t m_orientationCode = 0;
};

} // namespace vorlen
