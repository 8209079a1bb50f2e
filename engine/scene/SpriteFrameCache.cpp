/*
 * Fills a table of named frames from property-list sprite sheets and hands the frames out by name.
 * A file goes through addFromFile, which finds the list and its picture, then through
 * addSpriteFramesWithDictionary, which parses the entries, drops unusable ones and registers the
 * rest. m_frames records the sheet a frame came from, and m_sheets the names a sheet brought in;
 * removal by sheet needs both, since a name may have passed to another sheet in between. An entry
 * in m_sheets also marks the sheet as loaded, which keeps its file from being read again.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Number.h"
#include "engine/base/String.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/system/PropertyList.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

namespace vorlen::engine {

namespace {

// The slot itself is a function static, so shared() can fill it, purgeShared() can empty it, and a
// later shared() can fill it again.
std::unique_ptr<SpriteFrameCache>& sharedSlot() {
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}

// Reads the numbers of "{{x, y}, {w, h}}", "{x, y}" or "{w, h}": braces, commas and spaces
// around plain decimal numbers. Exactly `count` numbers must be there.
bool parseNumbers(std::string_view text, std::size_t count, float* out) {
    // Braces only have to balance and separators are not counted, so "{1 2}" reads like "{1, 2}".
    // For "{{2, 4}, {30, 50}}" with count 4 the depth runs 1, 2, 1, 2, 1, 0 and out receives 2, 4,
    // 30, 50. On failure out may already hold the leading numbers.
    std::size_t found = 0;
    std::size_t i = 0;
    int depth = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{') {
            ++depth;
            ++i;
        } else if (c == '}') {
            // Catches a closing brace that comes too early: "}{" would otherwise end at depth 0
            // and pass.
            if (--depth < 0)
                return false;
            ++i;
        } else if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else {
            // Tested before the store, since out has room for count numbers only.
            if (found == count)
                return false;
            float value = 0.0f;
            const char* begin = text.data() + i;
            const char* end = text.data() + text.size();
            if (*begin == '+')
                ++begin;
            // from_chars takes no leading plus sign, hence the skip above, but it does accept
            // "inf" and "nan", which the isfinite test turns away.
            auto [next, ec] = std::from_chars(begin, end, value);
            if (ec != std::errc() || !std::isfinite(value))
                return false;
            out[found++] = value;
            // Measured from the start of the text, so a skipped plus sign is included in the
            // advance.
            i = static_cast<std::size_t>(next - text.data());
        }
    }
    return depth == 0 && found == count;
}

const std::string* stringFor(const Dictionary& d, std::string_view key) {
    const auto* s = d.objectForKeyAs<String>(key);
    return s ? &s->getString() : nullptr;
}

// A number stored as a number or as a text.
bool numberFor(const Dictionary& d, std::string_view key, float* out) {
    if (const auto* n = d.objectForKeyAs<Number>(key)) {
        const double v = n->getDouble();
        if (!std::isfinite(v))
            return false;
        *out = static_cast<float>(v);
        return true;
    }
    if (const std::string* s = stringFor(d, key))
        return parseNumbers(*s, 1, out);
    return false;
}

// A flag stored as a boolean, a number or a text ("true" / "false").
bool flagFor(const Dictionary& d, std::string_view key, bool fallback) {
    // The fallback applies only when the key yields neither a number nor a text. A text other than
    // the three listed reads as false, "True" included.
    if (const auto* n = d.objectForKeyAs<Number>(key))
        return n->getBool();
    if (const std::string* s = stringFor(d, key))
        return *s == "true" || *s == "YES" || *s == "1";
    return fallback;
}

bool rectFor(const Dictionary& d, std::string_view key, Rect* out) {
    const std::string* s = stringFor(d, key);
    // Parsed into a local array first, so a malformed text leaves *out untouched.
    float v[4];
    if (!s || !parseNumbers(*s, 4, v))
        return false;
    *out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool pairFor(const Dictionary& d, std::string_view key, float* first, float* second) {
    const std::string* s = stringFor(d, key);
    float v[2];
    if (!s || !parseNumbers(*s, 2, v))
        return false;
    *first = v[0];
    *second = v[1];
    return true;
}

// A sheet entry after parsing and before it becomes a SpriteFrame; all values are texture pixels,
// with the rectangle's size as the picture appears on screen.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// Reads one frame entry of a sheet of the given layout version; the problem in *problem when it
// cannot.
bool parseFrame(const Dictionary& entry, int format, ParsedFrame* frame, const char** problem) {
    // Stays false when the entry gives no source size; the frame then counts as untrimmed and
    // takes its rectangle's size below.
    bool hasOriginal = false;
    switch (format) {
    case 0: {
        float x, y, w, h;
        if (!numberFor(entry, "x", &x) || !numberFor(entry, "y", &y) ||
            !numberFor(entry, "width", &w) || !numberFor(entry, "height", &h)) {
            *problem = "needs x, y, width and height";
            return false;
        }
        frame->rect = Rect(x, y, w, h);
        float ox = 0.0f, oy = 0.0f;
        // The results are ignored on purpose: offsets are optional in this layout, and a missing
        // key leaves the 0 set above.
        numberFor(entry, "offsetX", &ox);
        numberFor(entry, "offsetY", &oy);
        frame->offset = Vec2(ox, oy);
        float ow = 0.0f, oh = 0.0f;
        // Both sizes are needed; when one is missing, the pair is dropped in favour of the
        // rectangle's size.
        if (numberFor(entry, "originalWidth", &ow) && numberFor(entry, "originalHeight", &oh)) {
            // Some writers store these sizes negated.
            frame->originalSize = Size(std::fabs(ow), std::fabs(oh));
            hasOriginal = true;
        }
        break;
    }
    case 1:
    case 2: {
        if (!rectFor(entry, "frame", &frame->rect)) {
            *problem = "needs a \"frame\" rectangle {{x,y},{w,h}}";
            return false;
        }
        // The separate presence test tells a missing offset, which means (0, 0), from an
        // unreadable one, which rejects the frame.
        if (entry.objectForKey("offset") &&
            !pairFor(entry, "offset", &frame->offset.x, &frame->offset.y)) {
            *problem = "has a malformed \"offset\"";
            return false;
        }
        if (entry.objectForKey("sourceSize")) {
            if (!pairFor(entry, "sourceSize", &frame->originalSize.width,
                         &frame->originalSize.height)) {
                *problem = "has a malformed \"sourceSize\"";
                return false;
            }
            hasOriginal = true;
        }
        // Layouts 1 and 2 share their keys, but the rotation flag counts only in 2; an entry of
        // layout 1 that carries it is still read as upright.
        frame->rotated = format == 2 && flagFor(entry, "rotated", false);
        break;
    }
    case 3: {
        if (!rectFor(entry, "textureRect", &frame->rect)) {
            *problem = "needs a \"textureRect\" rectangle {{x,y},{w,h}}";
            return false;
        }
        if (entry.objectForKey("spriteOffset") &&
            !pairFor(entry, "spriteOffset", &frame->offset.x, &frame->offset.y)) {
            *problem = "has a malformed \"spriteOffset\"";
            return false;
        }
        if (entry.objectForKey("spriteSourceSize")) {
            if (!pairFor(entry, "spriteSourceSize", &frame->originalSize.width,
                         &frame->originalSize.height)) {
                *problem = "has a malformed \"spriteSourceSize\"";
                return false;
            }
            hasOriginal = true;
        }
        frame->rotated = flagFor(entry, "textureRotated", false);
        // Aliases are further names for the same frame. Items that are not text, or are empty, are
        // skipped without rejecting the frame.
        if (const auto* aliases = entry.objectForKeyAs<Array>("aliases"))
            for (Object* alias : *aliases)
                if (const auto* s = dynamic_cast<String*>(alias); s && !s->getString().empty())
                    frame->aliases.push_back(s->getString());
        break;
    }
    // Not reached through this cache's own loading, because checkSheet lets only layouts 0 to 3
    // through.
    default:
        *problem = "unsupported layout";
        return false;
    }
    if (frame->rect.size.width < 0.0f || frame->rect.size.height < 0.0f) {
        *problem = "has a negative size";
        return false;
    }
    if (!hasOriginal)
        frame->originalSize = frame->rect.size;
    // Trimming can only shrink a picture, so a 60 x 40 rectangle fits a 100 x 100 source but not a
    // 50 x 100 one. Equal sizes pass. The test follows the default above, so entries without a
    // source size get through it.
    if (frame->originalSize.width < frame->rect.size.width ||
        frame->originalSize.height < frame->rect.size.height) {
        *problem = "is larger than its source size";
        return false;
    }
    return true;
}

// The frame table and the layout version of a sheet; false with the problem when either is
// unusable.
bool checkSheet(const Dictionary& sheet, int* format, std::string* problem) {
    if (!sheet.objectForKeyAs<Dictionary>("frames")) {
        *problem = "no \"frames\" dictionary";
        return false;
    }
    *format = 0;
    // A sheet without metadata, or whose metadata has no "format", is read as layout 0.
    if (const auto* metadata = sheet.objectForKeyAs<Dictionary>("metadata")) {
        if (const Object* value = metadata->objectForKey("format")) {
            // Unlike the frame values, the layout version must be stored as a number; the text "2"
            // is refused.
            const auto* number = dynamic_cast<const Number*>(value);
            if (!number || !number->isInteger()) {
                *problem = "\"format\" is not an integer";
                return false;
            }
            const std::int64_t v = number->getInt64();
            // The range is tested on the 64-bit value, before the cast to int could change it.
            if (v < 0 || v > 3) {
                *problem = "unsupported sheet format " + std::to_string(v);
                return false;
            }
            *format = static_cast<int>(v);
        }
    }
    return true;
}

std::string folderOf(const std::string& path) {
    // The slash is kept so that a file name can be appended directly: "art/sheet.plist" gives
    // "art/", and a bare "sheet.plist" gives an empty folder.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The extension with its dot ("" when the last name has none).
std::string extensionOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "art.v2/sheet" has no extension, while
    // "art/sheet.plist" has ".plist".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

std::string withoutExtension(const std::string& path) {
    return path.substr(0, path.size() - extensionOf(path).size());
}

} // namespace

// Creates the cache on first use. The reference is good until purgeShared(), which destroys the
// object; call shared() again after that instead of keeping the old reference.
SpriteFrameCache& SpriteFrameCache::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<SpriteFrameCache>();
    return *slot;
}

void SpriteFrameCache::purgeShared() {
    sharedSlot().reset();
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

std::string SpriteFrameCache::sheetKey(const std::string& plistPath) const {
    // Using the resolved path as the key lets different spellings of one file share a single
    // entry. A name that cannot be resolved stands for itself.
    std::string full = FileUtils::shared().fullPathForFilename(plistPath);
    return full.empty() ? plistPath : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, std::string* error) {
    return addFromFile(plistPath, nullptr, error);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, Texture* texture,
                                               std::string* error) {
    // A null picture has to be refused here, because addFromFile takes null as the request to look
    // for the picture named in the list.
    if (!texture) {
        std::string line = plistPath + ": no picture given";
        log("%s", line.c_str());
        if (error)
            *error = std::move(line);
        return false;
    }
    return addFromFile(plistPath, texture, error);
}

bool SpriteFrameCache::addFromFile(const std::string& plistPath, Texture* texture,
                                   std::string* error) {
    auto fail = [&](const std::string& origin, const std::string& problem) {
        std::string line = origin + ": " + problem;
        log("%s", line.c_str());
        if (error)
            *error = std::move(line);
        return false;
    };
    const std::string key = sheetKey(plistPath);
    // A loaded sheet counts as success without being read again, so a texture passed with the
    // second call is not used and frames removed by name do not come back. Remove the sheet first
    // to reload it.
    if (m_sheets.count(key))
        return true;
    if (FileUtils::shared().fullPathForFilename(key).empty())
        return fail(plistPath, "file not found");
    std::string readError;
    Dictionary* sheet = PropertyList::readDictionaryFile(key, &readError);
    if (!sheet) {
        if (error)
            *error = std::move(readError);
        return false;
    }
    int format = 0;
    std::string problem;
    // Checked here as well as in addSpriteFramesWithDictionary, so that an unusable list fails
    // before its picture is looked up and loaded.
    if (!checkSheet(*sheet, &format, &problem))
        return fail(key, problem);
    if (!texture) {
        // The picture the list names, in the list's folder. When that file is missing, the
        // list's own name with the picture's extension is tried: sheets renamed for a device
        // (sheet_hd.plist beside sheet_hd.png) keep the name they were made with inside.
        std::string name;
        if (const auto* metadata = sheet->objectForKeyAs<Dictionary>("metadata")) {
            if (const std::string* real = stringFor(*metadata, "realTextureFileName"))
                name = *real;
            if (name.empty())
                if (const std::string* plain = stringFor(*metadata, "textureFileName"))
                    name = *plain;
        }
        const std::string folder = folderOf(key);
        std::vector<std::string> candidates;
        // Example: "/res/sheet_hd.plist" naming "sheet.png" tries "/res/sheet.png", then
        // "/res/sheet_hd.png". A name starting with a slash is used as it stands. Either branch
        // adds at least one candidate, which the error message below relies on.
        if (!name.empty()) {
            candidates.push_back(name.front() == '/' ? name : folder + name);
            candidates.push_back(withoutExtension(key) + extensionOf(name));
        } else {
            candidates.push_back(withoutExtension(key) + ".png");
        }
        std::string imagePath;
        for (const std::string& candidate : candidates)
            if (FileUtils::shared().isFileExist(candidate)) {
                imagePath = candidate;
                break;
            }
        if (imagePath.empty())
            return fail(key, "picture \"" + candidates.front() + "\" not found beside the list");
        std::string textureError;
        texture = TextureCache::shared().addImage(imagePath, &textureError);
        if (!texture)
            return fail(key, "picture could not be loaded (" + textureError + ")");
    }
    // The key goes in as the origin, so the sheet is filed under the same path that the loaded
    // test above looks up.
    return addSpriteFramesWithDictionary(*sheet, texture, key, error);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const Dictionary& sheet, Texture* texture,
                                                     const std::string& origin,
                                                     std::string* error) {
    auto fail = [&](const std::string& problem) {
        std::string line = origin + ": " + problem;
        log("%s", line.c_str());
        if (error)
            *error = std::move(line);
        return false;
    };
    if (!texture)
        return fail("no picture given");
    int format = 0;
    std::string problem;
    if (!checkSheet(sheet, &format, &problem))
        return fail(problem);
    // Cannot be null here: checkSheet has just confirmed that "frames" is a dictionary.
    const auto* frames = sheet.objectForKeyAs<Dictionary>("frames");

    const float textureWidth = static_cast<float>(texture->getPixelsWide());
    const float textureHeight = static_cast<float>(texture->getPixelsHigh());
    // All entries are parsed before the cache is touched. A bad entry is logged and left out, and
    // the others still load.
    std::vector<ParsedFrame> parsed;
    for (const auto& [name, value] : *frames) {
        const auto* entry = dynamic_cast<const Dictionary*>(value.get());
        ParsedFrame frame;
        frame.name = name;
        const char* problem = nullptr;
        if (!entry) {
            problem = "is not a dictionary";
        } else if (parseFrame(*entry, format, &frame, &problem)) {
            const Rect& r = frame.rect;
            // A rotated frame covers its height across and its width down. With a rectangle of 30
            // x 50 at x = 100 it reaches x = 150, not 130, and the texture must be at least that
            // wide.
            const float w = frame.rotated ? r.size.height : r.size.width;
            const float h = frame.rotated ? r.size.width : r.size.height;
            if (r.origin.x < 0.0f || r.origin.y < 0.0f || r.origin.x + w > textureWidth ||
                r.origin.y + h > textureHeight)
                problem = "lies outside the picture";
        }
        if (problem) {
            log("%s: frame \"%s\" %s; left out", origin.c_str(), name.c_str(), problem);
            continue;
        }
        parsed.push_back(std::move(frame));
    }

    // The record is made even when no frame survived; the sheet then counts as loaded and the call
    // succeeds. A second call with the same origin appends to the existing list.
    std::vector<std::string>& names = m_sheets[origin];
    for (const ParsedFrame& p : parsed) {
        SpriteFrame* frame =
            SpriteFrame::create(texture, p.rect, p.rotated, p.offset, p.originalSize);
        if (!frame)
            continue;
        // The frame's own name and its aliases get separate entries that share one SpriteFrame,
        // each entry holding its own reference.
        std::vector<std::string> all{p.name};
        all.insert(all.end(), p.aliases.begin(), p.aliases.end());
        for (const std::string& name : all) {
            // A name already in use is taken over, whoever added it. Its entry then carries this
            // origin, so removing the earlier sheet leaves the new frame alone.
            releaseFrame(name);
            m_frames[name] = Entry{Ref<SpriteFrame>(frame), origin};
            names.push_back(name);
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    Ref<SpriteFrame> held(frame); // before the old entry goes: it may be the same frame
    releaseFrame(name);
    // A frame added by hand is stored without a sheet path, and its name is not entered in
    // m_sheets.
    m_frames[name] = Entry{std::move(held), std::string()};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    // The pointer is borrowed from the cache; a caller that keeps it beyond the entry's removal
    // must retain the frame.
    return it == m_frames.end() ? nullptr : it->second.frame.get();
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNames() const {
    std::vector<std::string> names;
    names.reserve(m_frames.size());
    for (const auto& [name, entry] : m_frames)
        names.push_back(name);
    return names;
}

void SpriteFrameCache::releaseFrame(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end())
        return;
    // Released after the erase, so a destructor that reaches the cache sees it consistent.
    const Ref<SpriteFrame> frame = std::move(it->second.frame);
    m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet's name list is left alone, so isSheetLoaded still reports true for the sheet the
    // frame came from.
    releaseFrame(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    std::string key = sheetKey(plistPath);
    auto sheet = m_sheets.find(key);
    if (sheet == m_sheets.end()) {
        // A list that has since been deleted resolves to nothing; try the name as given.
        sheet = m_sheets.find(plistPath);
        // The second lookup also finds sheets added through addSpriteFramesWithDictionary, which
        // are filed under their origin exactly as given. key must follow the entry found, because
        // the loop below compares it with each frame's recorded sheet.
        if (sheet == m_sheets.end())
            return;
        key = plistPath;
    }
    for (const std::string& name : sheet->second) {
        // Listed names may be gone already, removed one by one or listed twice, or may now belong
        // to another sheet; only frames still recorded under this sheet are released.
        auto it = m_frames.find(name);
        if (it != m_frames.end() && it->second.sheet == key)
            releaseFrame(name);
    }
    // Erased last, since the loop reads the name list stored in this entry.
    m_sheets.erase(sheet);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plistPath) const {
    // Tells that the list has been processed and not removed since, not that its frames are still
    // in the cache.
    return m_sheets.count(sheetKey(plistPath)) > 0 || m_sheets.count(plistPath) > 0;
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, Entry> frames;
    // The table is emptied before the first frame is released, so code that reaches the cache from
    // a destructor finds it already empty rather than half cleared.
    frames.swap(m_frames);
    m_sheets.clear();
    for (auto& [name, entry] : frames)
        entry.frame = nullptr; // in name order
}

std::size_t SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame listed under several names (aliases) holds one reference per name.
    std::map<const SpriteFrame*, int> cacheReferences;
    for (const auto& [name, entry] : m_frames)
        ++cacheReferences[entry.frame];
    std::size_t removed = 0;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        SpriteFrame* frame = it->second.frame;
        if (frame->getReferenceCount() == cacheReferences[frame]) {
            const Ref<SpriteFrame> held = std::move(it->second.frame);
            it = m_frames.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

} // namespace vorlen::engine
