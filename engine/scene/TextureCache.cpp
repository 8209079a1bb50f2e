#include "engine/scene/TextureCache.h"

#include "engine/render/Image.h"
#include "engine/scene/Texture.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

#include <memory>

namespace vorlen::engine {

namespace {
std::unique_ptr<TextureCache>& sharedSlot() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}
} // namespace

TextureCache& TextureCache::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<TextureCache>();
    return *slot;
}

void TextureCache::purgeShared() {
    sharedSlot().reset();
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& problem) -> Texture* {
        std::string line = path + ": " + problem;
        log("%s", line.c_str());
        if (error)
            *error = std::move(line);
        return nullptr;
    };
    if (path.empty())
        return fail("no file name");
    FileUtils& files = FileUtils::shared();
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty())
        return fail("file not found");
    if (auto it = m_textures.find(fullPath); it != m_textures.end())
        return it->second;

    const FileData data = files.getFileData(fullPath, "r");
    if (data.empty())
        return fail("file could not be read or is empty");
    Image::Format format;
    if (!Image::detectFormat(data.data(), data.size(), &format))
        return fail("not a PNG, JPEG or TIFF picture");
    std::string decodeError;
    Image* image =
        Image::createWithImageData(data.data(), data.size(), format, fullPath, &decodeError);
    if (!image) {
        // The decoder has logged "<full path>: <problem>" already.
        if (error)
            *error = std::move(decodeError);
        return nullptr;
    }
    Texture* texture = Texture::createWithImage(image);
    if (!texture)
        return fail("no picture in the file");
    m_textures.emplace(fullPath, texture);
    return texture;
}

Texture* TextureCache::addImage(Image* image, const std::string& key) {
    if (key.empty())
        return nullptr;
    if (auto it = m_textures.find(key); it != m_textures.end())
        return it->second.get();
    Texture* texture = Texture::createWithImage(image);
    if (!texture)
        return nullptr;
    m_textures.emplace(key, texture);
    return texture;
}

std::map<std::string, Ref<Texture>>::const_iterator
TextureCache::find(const std::string& key) const {
    auto it = m_textures.find(key);
    if (it != m_textures.end() || key.empty())
        return it;
    const std::string fullPath = FileUtils::shared().fullPathForFilename(key);
    return fullPath.empty() ? m_textures.end() : m_textures.find(fullPath);
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

std::string TextureCache::getKeyForTexture(const Texture* texture) const {
    for (const auto& [key, value] : m_textures)
        if (value == texture)
            return key;
    return {};
}

bool TextureCache::removeTexture(Texture* texture) {
    if (!texture)
        return false;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            // Released after the erase, so a destructor that reaches the cache sees it
            // consistent.
            const Ref<Texture> held = std::move(it->second);
            m_textures.erase(it);
            return true;
        }
    }
    return false;
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    auto it = find(key);
    if (it == m_textures.end())
        return false;
    const Ref<Texture> held = std::move(it->second);
    m_textures.erase(it);
    return true;
}

void TextureCache::removeAllTextures() {
    // Released after the map is emptied, so a destructor that reaches the cache sees it
    // consistent.
    std::map<std::string, Ref<Texture>> textures;
    textures.swap(m_textures);
    for (auto& [key, texture] : textures)
        texture = nullptr; // in key order
}

std::size_t TextureCache::removeUnusedTextures() {
    std::size_t removed = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            const Ref<Texture> held = std::move(it->second);
            it = m_textures.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

} // namespace vorlen::engine
