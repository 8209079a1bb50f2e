#pragma once

// The texture cache: textures by key, each held once by the cache. The key of a file is its full
// path (as FileUtils resolves it); pictures made in memory are added under a key of the caller's
// choosing. Textures handed out are the cache's: a caller that keeps one retains it. Removing a
// texture from the cache drops only the cache's reference, so a sprite still showing it keeps it
// alive.

#include "engine/base/Ref.h"

#include <cstddef>
#include <map>
#include <string>

namespace vorlen::engine {

class Image;
class Texture;

class TextureCache {
public:
    static TextureCache& shared();
    // Drops every texture and destroys the shared cache; the next shared() makes a new one.
    static void purgeShared();

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The texture of an image file, loaded on first use: the file is found through FileUtils,
    // read whole and decoded by its signature (PNG, JPEG or TIFF, whatever its extension). Null
    // when the file is missing, unreadable or not a picture; the reason "<path>: <problem>" in
    // *error when given and in the log. A failed load caches nothing, so the next call tries
    // again.
    Texture* addImage(const std::string& path, std::string* error = nullptr);
    // A texture of an image under a key. A key that is already there answers the texture it
    // holds (the new image is not used). Null for a null or empty image or an empty key.
    Texture* addImage(Image* image, const std::string& key);

    // The texture under the key as given, else under the key's full path; null when neither.
    Texture* getTextureForKey(const std::string& key) const;
    // The key under which the cache holds the texture; empty when it does not.
    std::string getKeyForTexture(const Texture* texture) const;

    // Drops the cache's reference to the texture, under whatever key; false when not held.
    bool removeTexture(Texture* texture);
    // Drops the texture under the key (as given, else its full path); false when absent.
    bool removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures nobody else holds; returns how many.
    std::size_t removeUnusedTextures();

    std::size_t getTextureCount() const { return m_textures.size(); }

private:
    std::map<std::string, Ref<Texture>>::const_iterator find(const std::string& key) const;

    // Ordered by key, so purges and listings are deterministic.
    std::map<std::string, Ref<Texture>> m_textures;
};

} // namespace vorlen::engine
