#include "vorlen/resources/VLSImageHolder.h"

#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/VLSDevice.h"
#include "vorlen/player/VLSDeviceInfo.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace vorlen {

// The base gets null so that it reads nothing itself; the call below then reads the base codes and
// the image codes in one pass.
VLSImageHolder::VLSImageHolder(VLSCodeDictionary* properties) : VLSMedium(nullptr) {
    if (properties)
        VLSImageHolder::initWithProperties(properties);
}

VLSImageHolder::~VLSImageHolder() {
    givePagePixelsBack();
}

VLS_DEFINE_CLASS_NAME(VLSImageHolder)

bool VLSImageHolder::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSMedium::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* size = properties->stringFor(kPropertyImageSize)) {
        const VLSSize value = size->getSizeValue();
        m_imageSize = engine::Size(value.width, value.height);
    }
    if (auto* type = properties->numberFor(kPropertyImageType))
        m_imageType = type->getInteger();
    return true;
}

VLSCodeDictionary* VLSImageHolder::properties() {
    VLSCodeDictionary* dictionary = VLSMedium::properties();
    // Size and type are written even when they still have their defaults, unlike the file name,
    // which the base leaves out when empty.
    dictionary->setObjectForKey(
        VLSString::stringWithSize(VLSSize{m_imageSize.width, m_imageSize.height}),
        kPropertyImageSize);
    dictionary->setObjectForKey(VLSNumber::numberWithLong(m_imageType), kPropertyImageType);
    return dictionary;
}

void VLSImageHolder::preloadData() {
    getTexture();
}

void VLSImageHolder::clearCachedData() {
    if (!m_texture)
        return;
    // Kept for a page shown again, within the cache's budget.
    engine::TextureCache::shared().keepUnusedTexture(m_texture);
    m_texture = nullptr;
    givePagePixelsBack();
}

// Replaces the base version so that the path is built from the device-specific name rather than
// the plain file name.
const std::string& VLSImageHolder::getRuntimeFullPath() {
    if (!m_hasRuntimeFullPath && getResourceManager()) {
        const std::string& name = getRuntimeFilename();
        if (!name.empty())
            keepRuntimeFullPath(pathForFilename(name));
    }
    return m_runtimeFullPath;
}

// With a device named "tablet", "art/cat.png" splits into "cat" and "png" and gives
// "cat_tablet.png".
std::string VLSImageHolder::getFilenameForDevice(VLSDevice* device) {
    if (m_fileName.empty())
        return std::string();
    if (!device) {
        VLSResourceManager* manager = getResourceManager();
        if (VLSDeviceInfo* info = manager ? manager->getDeviceInfo() : nullptr)
            device = info->getMainModelDevice();
    }
    VLSPathFields fields;
    VLSString::getPathFields(m_fileName, &fields);
    std::string name = fields.name;
    if (device)
        name += "_" + device->getName();
    if (!fields.extension.empty())
        name += "." + fields.extension;
    return name;
}

// The file name and current device should be settled before the first call with a manager, since
// that result is kept.
const std::string& VLSImageHolder::getRuntimeFilename() {
    if (!m_hasRuntimeFilename) {
        VLSResourceManager* manager = getResourceManager();
        VLSDeviceInfo* info = manager ? manager->getDeviceInfo() : nullptr;
        // getFilenameForDevice takes a null device as the main model device.
        m_runtimeFilename = getFilenameForDevice(info ? info->getCurrentDevice() : nullptr);
        // Without a manager the device is not known yet: try again once there is one.
        m_hasRuntimeFilename = manager != nullptr;
    }
    return m_runtimeFilename;
}

engine::Image::Format VLSImageHolder::formatForImageType(std::int32_t type) {
    switch (type) {
    case kImageTypeTiff:
        return engine::Image::Format::Tiff;
    case kImageTypeJpeg:
        return engine::Image::Format::Jpeg;
    default:
        return engine::Image::Format::Png;
    }
}

bool VLSImageHolder::takePagePixels(int width, int height, const std::string& path) {
    const auto pixels =
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    if (VLSPageBudget::take(VLSPageBudget::Kind::Pixels, pixels, &m_pageShare))
        return true;
    // Decision: pictures that are each within their limit could together take gigabytes of one
    // page; the picture that would take the page beyond its budget is not shown.
    m_refusedOnPage = VLSPageBudget::current().page;
    engine::log("%s: its picture %s of %d x %d pixels would take the page's pictures beyond %llu "
                "pixels; it is not shown",
                describe().c_str(), path.c_str(), width, height,
                VLSPageBudget::limit(VLSPageBudget::Kind::Pixels));
    return false;
}

void VLSImageHolder::givePagePixelsBack() {
    VLSPageBudget::giveBack(VLSPageBudget::Kind::Pixels, &m_pageShare);
}

engine::Texture* VLSImageHolder::getTexture() {
    const std::uint64_t page = VLSPageBudget::current().page;
    if (m_refusedOnPage != 0 && m_refusedOnPage == page)
        return nullptr;
    if (m_texture) {
        // A picture held since an earlier page counts for this page as well.
        if (page == 0 || m_pageShare.page == page ||
            takePagePixels(m_texture->getPixelsWide(), m_texture->getPixelsHigh(),
                           getRuntimeFullPath()))
            return m_texture;
        clearCachedData();
        return nullptr;
    }
    const std::string& path = getRuntimeFullPath();
    if (path.empty()) {
        // A name the manager refused was logged when the path was computed.
        if (!m_fileName.empty() && !getResourceManager())
            engine::log("%s: the image has no project to be found in", m_fileName.c_str());
        return nullptr;
    }
    engine::FileData data = engine::FileUtils::shared().getFileData(path, "r");
    if (data.empty()) {
        engine::log("%s: the image file is missing or cannot be read", path.c_str());
        return nullptr;
    }
    // A picture kept from an earlier showing is used again while the file holds the same
    // bytes; the stamp is a digest of them (never 0, which marks unstamped textures).
    const std::uint64_t stamp = (std::hash<std::string_view>{}(std::string_view(
                                     reinterpret_cast<const char*>(data.data()), data.size())) ^
                                 (static_cast<std::uint64_t>(data.size()) << 1)) |
                                1u;
    engine::TextureCache& cache = engine::TextureCache::shared();
    if (engine::Texture* kept = cache.takeTexture(path, stamp)) {
        if (!takePagePixels(kept->getPixelsWide(), kept->getPixelsHigh(), path)) {
            cache.keepUnusedTexture(kept);
            return nullptr;
        }
        m_texture.reset(kept);
        return m_texture;
    }
    const engine::Image::Format format = formatForImageType(m_imageType);
    // The size from the header, before any pixel is decoded; a header that does not read, or a
    // picture beyond the limits of one picture, is left to the decoder, which logs it.
    int width = 0, height = 0;
    if (engine::Image::readSize(data.data(), data.size(), format, &width, &height) &&
        engine::Image::isWithinPictureLimits(static_cast<unsigned long long>(width),
                                             static_cast<unsigned long long>(height)) &&
        !takePagePixels(width, height, path))
        return nullptr;
    // A file that does not decode is logged by the decoder, naming the path.
    engine::Image* image =
        engine::Image::createWithImageData(data.data(), data.size(), format, path);
    engine::Texture* texture = image ? cache.addImage(image, path, stamp) : nullptr;
    if (!texture) {
        givePagePixelsBack();
        return nullptr;
    }
    // The decoded size is what the page holds, should the header have said otherwise.
    if ((texture->getPixelsWide() != width || texture->getPixelsHigh() != height) &&
        !takePagePixels(texture->getPixelsWide(), texture->getPixelsHigh(), path)) {
        cache.keepUnusedTexture(texture);
        return nullptr;
    }
    m_texture.reset(texture);
    return m_texture;
}

std::string VLSImageHolder::getNameField(const std::string& name, const std::string& suffix) {
    return name + "_IH_" + suffix;
}

} // namespace vorlen
