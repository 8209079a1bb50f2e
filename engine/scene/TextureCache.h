#pragma once

// The texture cache: textures by key, each held once by the cache. The key of a file is its full
// path (as FileUtils resolves it); pictures made in memory are added under a key of the caller's
// choosing. Textures handed out are the cache's: a caller that keeps one retains it. Removing a
// texture from the cache drops only the cache's reference, so a sprite still showing it keeps it
// alive.

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <thread>

namespace vorlen::engine {

class Image;
class Texture;

class TextureCache {
public:
    static TextureCache& shared();
    // Drops every texture and destroys the shared cache; the next shared() makes a new one.
    static void purgeShared();

    // Installs the cache as the pictures' reclaimer (see keepUnusedTexture).
    TextureCache();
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

    // Kept textures: a caller done with a texture it may want again (the pictures of a page
    // that is left) keeps it here instead of removing it. takeTexture under the same key gives
    // it back without reading or decoding anything. The kept pictures stay within
    // kTextureKeptPixelsMax, the least recently kept going first, and give way to any picture
    // that needs the room under the pictures' live budget. False when the cache does not hold
    // the texture.
    bool keepUnusedTexture(Texture* texture);
    // The texture under exactly that key (no path resolution), no longer kept; null when the
    // cache does not hold one, or holds one added with another stamp.
    Texture* takeTexture(const std::string& key, std::uint64_t stamp = 0);
    // addImage(image, key) for a picture whose source may change under the same key: the stamp
    // (for example a digest of the file's bytes) is kept with the texture, and a texture under
    // the key with another stamp is dropped from the cache (its users keep it) for the new one.
    Texture* addImage(Image* image, const std::string& key, std::uint64_t stamp);
    // Drops kept textures, least recently kept first, until at least that many pixels are let
    // go of or none is left; false when there was none to drop.
    bool dropKeptTextures(unsigned long long pixels);
    std::size_t getKeptTextureCount() const { return m_kept.size(); }
    unsigned long long getKeptPixels() const { return m_keptPixels; }

    std::size_t getTextureCount() const { return m_textures.size(); }

private:
    std::map<std::string, Ref<Texture>>::const_iterator find(const std::string& key) const;

    struct Kept {
        std::list<std::string>::iterator order;
        unsigned long long pixels = 0;
    };
    // Forgets that the key's texture is kept (it is shown again, or removed).
    void unkeep(const std::string& key);
    // Drops the texture under the key: released after the erase, so a destructor that reaches
    // the cache sees it consistent.
    void eraseKey(std::string key); // a copy: the key may live in the lists it is erased from

    // Ordered by key, so purges and listings are deterministic.
    std::map<std::string, Ref<Texture>> m_textures;
    std::map<std::string, std::uint64_t> m_stamps; // keys added with a stamp other than 0
    std::map<std::string, Kept> m_kept;
    std::list<std::string> m_keptOrder; // least recently kept first
    unsigned long long m_keptPixels = 0;
    std::thread::id m_thread = std::this_thread::get_id();
};

} // namespace vorlen::engine
