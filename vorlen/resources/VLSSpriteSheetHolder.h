#pragma once

// A sprite sheet: an image holder whose picture holds many frames, described by a property list
// beside the picture with the same base name (the list of "/p/sheet_hd.png" is
// "/p/sheet_hd.plist", layout in docs/sprite-sheets.md). Code 401 lists the frames the project
// uses, each a dictionary of a VLSSpriteFrame.
//
// The frames are loaded into the engine's sprite-frame cache on first use. A list that is missing
// or cannot be read, and a frame key the list does not hold, leave null engine frames.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSImageHolder.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

namespace engine {
class SpriteFrame;
}

class VLSSpriteFrame;

class VLSSpriteSheetHolder : public VLSImageHolder {
public:
    static constexpr std::uint32_t kPropertyFrames = 401;

    using FrameList = std::vector<std::unique_ptr<VLSSpriteFrame>>;

    explicit VLSSpriteSheetHolder(VLSCodeDictionary* properties = nullptr);
    ~VLSSpriteSheetHolder() override;

    VLS_DECLARE_CLASS_NAME()
    // The image holder's codes, then 401: one frame per dictionary (other elements skipped).
    bool initWithProperties(VLSCodeDictionary* properties) override;

    // getFrames(true).
    void preloadData() override;
    // The image holder's, then, when the property-list path was ever computed, the list's
    // frames leave the engine's sprite-frame cache and every frame forgets its engine frame; the
    // frames are marked not loaded.
    void clearCachedData() override;

    // The image path with everything after the last "." of its file name replaced by "plist".
    // Decision: a "." inside a directory name does not count; a name without one gets ".plist"
    // appended.
    static void getPlFilenameWithImageFilename(std::string& out, const std::string& imagePath);
    // That name for the image's run-time full path, computed once and kept (empty while the
    // image has no path).
    const std::string& getRuntimePlPath();

    // The frames; when load is true and they are not loaded, loads them first (see the .cpp).
    const FrameList& getFrames(bool load);
    // The engine frame at a position of the list, loading the frames when needed; null for a
    // position outside the list or a frame the sheet does not hold.
    engine::SpriteFrame* getCCSpriteFrameAtIndex(std::size_t index);

    bool areFramesLoaded() const { return m_framesLoaded; }

private:
    void loadFrames();

    bool m_framesLoaded = false;
    FrameList m_frames;
    std::string m_plPath;
    bool m_hasPlPath = false;
};

} // namespace vorlen
