#pragma once

// The sprite-frame cache: sprite frames by name, loaded from sprite-sheet property lists (the
// layout is described in docs/sprite-sheets.md) or added one by one.
//
// Each sheet file is remembered by its full path with the names it added, so that its frames can
// be removed again. A name that a later sheet (or addSpriteFrame) takes over belongs to the later
// one: removing the first sheet leaves it alone. Frames handed out are the cache's: a caller that
// keeps one retains it.

#include "engine/base/Ref.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace vorlen::engine {

class Dictionary;
class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();
    // Drops every frame and destroys the shared cache; the next shared() makes a new one.
    static void purgeShared();

    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;
    ~SpriteFrameCache();

    // Adds the frames of a sheet property list. The picture is the one the list names, found in
    // the list's folder, loaded through the shared texture cache. A sheet already loaded is not
    // read again (true). False when the list cannot be read, has no frame table, names an
    // unsupported layout version, or its picture cannot be loaded; then nothing is added and the
    // reason "<path>: <problem>" is in *error and in the log. Single frames that are malformed or
    // lie outside the picture are left out, each with a log line; the others load.
    bool addSpriteFramesWithFile(const std::string& plistPath, std::string* error = nullptr);
    // The same with the picture given (the list's picture name is not used).
    bool addSpriteFramesWithFile(const std::string& plistPath, Texture* texture,
                                 std::string* error = nullptr);
    // The same for a sheet dictionary already read; origin names it in messages and is the name
    // under which its frames are remembered. The picture must be given.
    bool addSpriteFramesWithDictionary(const Dictionary& sheet, Texture* texture,
                                       const std::string& origin, std::string* error = nullptr);

    // Adds (retains) one frame under a name, replacing a frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Names in order.
    std::vector<std::string> getSpriteFrameNames() const;
    std::size_t getSpriteFrameCount() const { return m_frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that the sheet file added (and that no later sheet took over) and
    // forgets the file, so that adding it again reads it again. Unknown files do nothing.
    void removeSpriteFramesFromFile(const std::string& plistPath);
    // Whether the sheet file is loaded.
    bool isSheetLoaded(const std::string& plistPath) const;
    void removeSpriteFrames();
    // Removes the frames nobody else holds; returns how many.
    std::size_t removeUnusedSpriteFrames();

private:
    std::string sheetKey(const std::string& plistPath) const;
    bool addFromFile(const std::string& plistPath, Texture* texture, std::string* error);
    void releaseFrame(const std::string& name);

    struct Entry {
        Ref<SpriteFrame> frame;
        // The sheet that added it; empty for frames added one by one.
        std::string sheet;
    };
    std::map<std::string, Entry> m_frames;
    // Sheet key -> names it added.
    std::map<std::string, std::vector<std::string>> m_sheets;
};

} // namespace vorlen::engine
