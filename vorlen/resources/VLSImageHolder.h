#pragma once

// An image of the project, loaded as an engine texture on first use. Images exist once per
// device of the project: the file "art/cat.png" stands for "cat_<device name>.png" in the project
// directory, for the device chosen when the project was loaded. Codes: 301 the size as a
// "width,height" string, 302 the image type, which picks the decoder (1 TIFF, 2 JPEG, any other
// value PNG).
//
// A file that is missing or cannot be decoded gives no texture and one log line naming the file;
// the next getTexture tries again. Textures sit in the engine's texture cache under the run-time
// full path.
//
// A picture counts against the budget of the page on the screen (VLSPageBudget), read from the
// file's header before it is decoded: one that would take the page beyond it gives no texture,
// with one log line naming the holder and the file, and the holder stays without a texture for
// the rest of that page.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSMedium.h"
#include "vorlen/resources/VLSPageBudget.h"

#include <cstdint>
#include <string>

namespace vorlen {

namespace engine {
class Texture;
}

class VLSDevice;

class VLSImageHolder : public VLSMedium {
public:
    static constexpr std::uint32_t kPropertyImageSize = 301;
    static constexpr std::uint32_t kPropertyImageType = 302;
    static constexpr std::int32_t kImageTypeTiff = 1;
    static constexpr std::int32_t kImageTypeJpeg = 2;

    explicit VLSImageHolder(VLSCodeDictionary* properties = nullptr);
    ~VLSImageHolder() override;

    VLS_DECLARE_CLASS_NAME()
    // The medium's codes, then 301 and 302, each when present.
    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCodeDictionary* properties() override;

    // getTexture().
    void preloadData() override;
    // Removes the texture from the engine's texture cache and releases it.
    void clearCachedData() override;

    // The resource manager's path for the run-time file name, computed once and kept (unless
    // set with setRuntimeFullPath).
    const std::string& getRuntimeFullPath() override;

    // The device-specific name of the file: name part + "_" + device name + "." + extension
    // (no "." without an extension); the directory part is dropped. A null device means the
    // main model device of the project's device info. An empty file name gives "". Decision:
    // without any device (no manager or device info), the name part and extension are kept
    // without a device suffix.
    virtual std::string getFilenameForDevice(VLSDevice* device);
    // The texture, loaded when needed (see the header comment); null when the file cannot be
    // read or decoded, or the picture is beyond the page's budget. The holder keeps (retains) a
    // loaded texture until clearCachedData.
    virtual engine::Texture* getTexture();

    // getFilenameForDevice of the device info's current device (the main model device when
    // there is none), computed once and kept.
    const std::string& getRuntimeFilename();

    // name + "_IH_" + suffix.
    static std::string getNameField(const std::string& name, const std::string& suffix);
    // The decoder of an image type: 1 TIFF, 2 JPEG, any other value PNG.
    static engine::Image::Format formatForImageType(std::int32_t type);

    const engine::Size& getImageSize() const { return m_imageSize; }
    std::int32_t getImageType() const { return m_imageType; }
    // The texture when it is loaded, without loading it.
    engine::Texture* getLoadedTexture() const { return m_texture; }

protected:
    engine::Size m_imageSize;
    std::int32_t m_imageType = 0;
    std::string m_runtimeFilename;
    bool m_hasRuntimeFilename = false;
    engine::Ref<engine::Texture> m_texture;

private:
    // Takes the picture's pixels of the page's budget; false (one log line) when beyond it,
    // and the holder is then inert for the rest of the page.
    bool takePagePixels(int width, int height, const std::string& path);
    void givePagePixelsBack();

    VLSPageBudget::Share m_pageShare;
    std::uint64_t m_refusedOnPage = 0;
};

} // namespace vorlen
