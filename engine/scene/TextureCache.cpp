/*
 * Loads pictures into textures and holds one reference to each under a string key. A file path is
 * resolved, looked up, then read and decoded on a miss; pictures made in memory go straight to the
 * lookup. Three side tables follow the main map: stamps, kept entries and the order in which they
 * were kept, with a running pixel total. Handing a texture out through an add or take ends its
 * kept state, while going over the pixel limit or a reclaim request drops kept textures from the
 * oldest end.
 */
#include "engine/scene/TextureCache.h"

#include "engine/base/Limits.h"
#include "engine/render/Image.h"
#include "engine/scene/Texture.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <memory>

namespace vorlen::engine {

namespace {
std::unique_ptr<TextureCache>& sharedSlot() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

// The pictures' reclaimer: the shared cache's kept textures, on the thread that made it.
bool reclaimKept(unsigned long long pixels) {
    // Reads the slot directly rather than through shared(), so a reclaim request never creates a
    // cache just to find it empty.
    TextureCache* cache = sharedSlot().get();
    return cache && cache->dropKeptTextures(pixels);
}

unsigned long long pixelsOf(const Texture* texture) {
    // Both factors are widened before the multiplication: 65536 by 65536 pixels gives 4294967296,
    // which a 32-bit int could not hold.
    return static_cast<unsigned long long>(std::max(texture->getPixelsWide(), 0)) *
           static_cast<unsigned long long>(std::max(texture->getPixelsHigh(), 0));
}
} // namespace

TextureCache::TextureCache() {
    Image::setLivePixelsReclaimer(reclaimKept);
}

TextureCache& TextureCache::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<TextureCache>();
    return *slot;
}

void TextureCache::purgeShared() {
    // reset() clears the slot before the destructor runs, so a reclaim request during the teardown
    // finds no cache and answers false.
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
    // The lookup uses the resolved path, so two spellings that resolve to the same file share one
    // texture. A hit also ends the kept state; otherwise a texture back in use could still be
    // evicted as an old kept one.
    if (auto it = m_textures.find(fullPath); it != m_textures.end()) {
        unkeep(fullPath);
        return it->second;
    }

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
    if (auto it = m_textures.find(key); it != m_textures.end()) {
        unkeep(key);
        return it->second.get();
    }
    Texture* texture = Texture::createWithImage(image);
    if (!texture)
        return nullptr;
    m_textures.emplace(key, texture);
    return texture;
}

std::map<std::string, Ref<Texture>>::const_iterator
TextureCache::find(const std::string& key) const {
    // The key as given wins over its resolved path, so a picture added under a caller's own key is
    // found without asking FileUtils.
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
    // A linear search in key order; if one texture sits under several keys, the first key in that
    // order is returned.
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
            eraseKey(it->first);
            return true;
        }
    }
    return false;
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    auto it = find(key);
    if (it == m_textures.end())
        return false;
    eraseKey(it->first);
    return true;
}

void TextureCache::removeAllTextures() {
    m_stamps.clear();
    m_kept.clear();
    m_keptOrder.clear();
    m_keptPixels = 0;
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
        // A count of 1 means the cache's own reference is the last one. Kept textures get no
        // exemption here.
        if (it->second->getReferenceCount() == 1) {
            unkeep(it->first);
            m_stamps.erase(it->first);
            // Moving the reference out lets the map node be erased before the texture is released
            // at the end of this block.
            const Ref<Texture> held = std::move(it->second);
            it = m_textures.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

bool TextureCache::keepUnusedTexture(Texture* texture) {
    if (!texture)
        return false;
    auto it = std::find_if(m_textures.begin(), m_textures.end(),
                           [texture](const auto& entry) { return entry.second == texture; });
    if (it == m_textures.end())
        return false;
    const std::string key = it->first;
    // Keeping a texture again first removes its old entry, so its pixels are not counted twice and
    // it moves to the newest end.
    unkeep(key);
    Kept kept;
    // The list position is stored with the entry so that unkeep can remove it without searching
    // the list.
    kept.order = m_keptOrder.insert(m_keptOrder.end(), key);
    kept.pixels = pixelsOf(texture);
    m_keptPixels += kept.pixels;
    m_kept.emplace(key, kept);
    // The new entry is last in line, but a texture that alone exceeds the limit is dropped here
    // too, and the result is still true.
    while (m_keptPixels > kTextureKeptPixelsMax && !m_keptOrder.empty())
        eraseKey(m_keptOrder.front());
    return true;
}

Texture* TextureCache::takeTexture(const std::string& key, std::uint64_t stamp) {
    auto it = m_textures.find(key);
    if (it == m_textures.end())
        return nullptr;
    auto held = m_stamps.find(key);
    // A key without a recorded stamp counts as stamp 0, so a texture added with stamp 7 is not
    // given out to a caller asking with the default.
    if ((held == m_stamps.end() ? 0 : held->second) != stamp)
        return nullptr;
    unkeep(key);
    return it->second.get();
}

Texture* TextureCache::addImage(Image* image, const std::string& key, std::uint64_t stamp) {
    if (key.empty())
        return nullptr;
    if (Texture* same = takeTexture(key, stamp))
        return same;
    // The stale entry has to go first, because the two-argument addImage would find the key and
    // answer the old texture.
    if (m_textures.count(key))
        eraseKey(key); // made from other bytes
    Texture* texture = addImage(image, key);
    // Stamp 0 is not recorded, since a missing entry already means 0.
    if (texture && stamp != 0)
        m_stamps[key] = stamp;
    return texture;
}

bool TextureCache::dropKeptTextures(unsigned long long pixels) {
    // Only on the thread that owns the cache; elsewhere nothing is let go of.
    if (m_keptOrder.empty() || std::this_thread::get_id() != m_thread)
        return false;
    unsigned long long dropped = 0;
    // Whole textures are dropped, so more may go than was asked: with 300, 500 and 200 pixels
    // kept, oldest first, a request for 600 drops the first two, 800 in all, and leaves 200.
    while (dropped < pixels && !m_keptOrder.empty()) {
        const std::string key = m_keptOrder.front();
        dropped += m_kept[key].pixels;
        eraseKey(key);
    }
    return true;
}

void TextureCache::unkeep(const std::string& key) {
    auto it = m_kept.find(key);
    if (it == m_kept.end())
        return;
    // The total and the list are updated while the entry still exists, as both its pixel count and
    // its list position are read from it.
    m_keptPixels -= it->second.pixels;
    m_keptOrder.erase(it->second.order);
    m_kept.erase(it);
}

void TextureCache::eraseKey(std::string key) {
    unkeep(key);
    m_stamps.erase(key);
    auto it = m_textures.find(key);
    if (it == m_textures.end())
        return;
    const Ref<Texture> held = std::move(it->second);
    m_textures.erase(it);
}

} // namespace vorlen::engine
