#include "vorlen/player/VLSPlatform.h"

#include "engine/scene/Director.h"
#include "engine/system/FileUtils.h"

namespace vorlen {

namespace {

VLSPlatform* g_sharedPlatform = nullptr;

} // namespace

VLSPlatform* VLSPlatform::sharedPlatform() {
    if (!g_sharedPlatform)
        g_sharedPlatform = new VLSPlatform();
    return g_sharedPlatform;
}

void VLSPlatform::purgeSharedPlatform() {
    delete g_sharedPlatform;
    g_sharedPlatform = nullptr;
}

// The path goes through setWritablePath() as a copy, so the engine's path gets the same closing
// slash as one from the host.
VLSPlatform::VLSPlatform() : m_writablePath(engine::FileUtils::shared().getWritablePath()) {
    setWritablePath(m_writablePath);
}

VLSPlatform::~VLSPlatform() = default;

engine::Size VLSPlatform::getPixelSize() const {
    return engine::Director::shared().getWinSizeInPixels();
}

float VLSPlatform::getContentScaleFactor() const {
    return engine::Director::shared().getContentScaleFactor();
}

void VLSPlatform::setWritablePath(std::string path) {
    // Save directories and databases are named by appending to this path.
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    m_writablePath = std::move(path);
}

std::string VLSPlatform::getResourcePathForFile(const std::string& name) const {
    return engine::FileUtils::shared().fullPathForFilename(name);
}

engine::Vec2 VLSPlatform::convertPointToPixels(const engine::Vec2& point) const {
    return point * getContentScaleFactor();
}

engine::Vec2 VLSPlatform::convertPointFromPixels(const engine::Vec2& point) const {
    return point / getContentScaleFactor();
}

engine::Size VLSPlatform::convertSizeToPixels(const engine::Size& size) const {
    return size * getContentScaleFactor();
}

engine::Size VLSPlatform::convertSizeFromPixels(const engine::Size& size) const {
    return size / getContentScaleFactor();
}

// 2048 x 1536 pixels at a factor of 2 give 1024 x 768 points.
engine::Size VLSPlatform::getWinSize() const {
    return convertSizeFromPixels(getPixelSize());
}

} // namespace vorlen
