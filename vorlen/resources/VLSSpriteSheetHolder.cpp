#include "vorlen/resources/VLSSpriteSheetHolder.h"

#include "engine/scene/SpriteFrameCache.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSSpriteFrame.h"

namespace vorlen {

VLSSpriteSheetHolder::VLSSpriteSheetHolder(VLSCodeDictionary* properties)
    : VLSImageHolder(nullptr) {
    if (properties)
        VLSSpriteSheetHolder::initWithProperties(properties);
}

VLSSpriteSheetHolder::~VLSSpriteSheetHolder() = default;

VLS_DEFINE_CLASS_NAME(VLSSpriteSheetHolder)

bool VLSSpriteSheetHolder::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSImageHolder::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* list = properties->arrayFor(kPropertyFrames)) {
        m_frames.clear();
        // Decision: each listed frame becomes an object of its own and an engine frame once
        // loaded; a list beyond the budget leaves the sheet without frames, so it shows nothing.
        if (list->count() > kVLSSpriteSheetFramesMax) {
            engine::log("%s: %zu frames (code %u) are more than %zu; the sheet shows nothing",
                        describe().c_str(), list->count(), kPropertyFrames,
                        kVLSSpriteSheetFramesMax);
            return true;
        }
        for (std::size_t i = 0; i < list->count(); ++i) {
            if (auto* frame = dynamic_cast<VLSCodeDictionary*>(list->getObjectAtIndex(i)))
                m_frames.push_back(std::make_unique<VLSSpriteFrame>(frame, this));
        }
    }
    return true;
}

void VLSSpriteSheetHolder::preloadData() {
    getFrames(true);
}

void VLSSpriteSheetHolder::clearCachedData() {
    VLSImageHolder::clearCachedData();
    if (m_hasPlPath) {
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(m_plPath);
        for (const auto& frame : m_frames)
            frame->setCCSpriteFrame(nullptr);
    }
    m_framesLoaded = false;
}

void VLSSpriteSheetHolder::getPlFilenameWithImageFilename(std::string& out,
                                                          const std::string& imagePath) {
    const std::size_t slash = imagePath.rfind('/');
    const std::size_t dot = imagePath.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        out = imagePath + ".plist";
    else
        out = imagePath.substr(0, dot + 1) + "plist";
}

const std::string& VLSSpriteSheetHolder::getRuntimePlPath() {
    if (!m_hasPlPath) {
        const std::string& image = getRuntimeFullPath();
        if (!image.empty()) {
            getPlFilenameWithImageFilename(m_plPath, image);
            m_hasPlPath = true;
        }
    }
    return m_plPath;
}

const VLSSpriteSheetHolder::FrameList& VLSSpriteSheetHolder::getFrames(bool load) {
    if (load && !m_framesLoaded)
        loadFrames();
    return m_frames;
}

engine::SpriteFrame* VLSSpriteSheetHolder::getCCSpriteFrameAtIndex(std::size_t index) {
    const FrameList& frames = getFrames(true);
    return index < frames.size() ? frames[index]->getCCSpriteFrame() : nullptr;
}

void VLSSpriteSheetHolder::loadFrames() {
    // Decision: the frames are cut from this holder's own picture (decoded by its image type and
    // kept in the texture cache under its path), so clearing the holder drops the picture the
    // frames showed. A missing picture or list leaves every frame null (each logged once per
    // attempt); the frames count as loaded until clearCachedData, so a broken sheet is not read
    // again on every use.
    const std::string& list = getRuntimePlPath();
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    bool added = false;
    if (!list.empty()) {
        if (engine::Texture* texture = getTexture())
            added = cache.addSpriteFramesWithFile(list, texture);
    }
    for (const auto& frame : m_frames)
        frame->setCCSpriteFrame(added ? cache.getSpriteFrameByName(frame->getFrameKey()) : nullptr);
    m_framesLoaded = true;
}

} // namespace vorlen
