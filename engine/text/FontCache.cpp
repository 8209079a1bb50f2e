/*
 * Turns font names and single characters into open FreeType faces, asking fontconfig where
 * installed fonts live. Name and character lookups both end in openFile, which keeps one FontFace
 * for each path and index and owns it; the name and character maps only borrow those pointers.
 * Answers are remembered, including substitutes and failures, so the search for a name or
 * character runs once in a cache's life. Purging the shared cache destroys the faces and moves the
 * generation on, which is how holders of old pointers can tell that they are stale.
 */
#include "engine/text/FontCache.h"

#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <set>

namespace vorlen::engine {

namespace {

// The slot holds a pointer rather than the cache itself, so that purgeShared can empty it and
// shared can fill it again.
std::unique_ptr<FontCache>& sharedSlot() {
    static std::unique_ptr<FontCache> instance;
    return instance;
}

// Goes up on creation and on purge: the first cache is generation 1, its purge makes 2, the next
// cache 3. A number noted while a cache was open therefore does not match after its purge.
std::uint64_t g_generation = 0;

// Only ASCII letters are folded; other bytes, such as those of UTF-8 sequences, must be equal.
// Both texts must also end together, so "Arial" does not match "Arial Bold".
bool equalsIgnoringCase(const char* a, const std::string& b) {
    std::size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        const auto lx = x >= 'A' && x <= 'Z' ? x + 32 : x;
        const auto ly = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (lx != ly)
            return false;
    }
    return a[i] == '\0' && i == b.size();
}

// True for names that stand for a file rather than an installed font.
bool looksLikeFile(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return true;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    // Only the part after the last dot counts: "Title.TTF" gives "ttf" and is a file, while "Sans
    // 2.0" gives "0" and is looked up as an installed font.
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    static const std::set<std::string> kExtensions = {"ttf", "otf", "ttc", "otc", "pfb", "woff"};
    return kExtensions.count(extension) != 0;
}

// A font can carry several values for one property, such as its name in several languages, so the
// index runs until fontconfig has no more.
bool patternHasName(FcPattern* font, const char* object, const std::string& name) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, object, i, &value) == FcResultMatch; ++i)
        if (equalsIgnoringCase(reinterpret_cast<const char*>(value), name))
            return true;
    return false;
}

// Copies the path, because the string belongs to the pattern, which the callers destroy. A font
// without an index counts as face 0; without a file the outputs stay untouched.
bool locationOf(FcPattern* font, std::string* path, int* index) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return false;
    int faceIndex = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &faceIndex) != FcResultMatch)
        faceIndex = 0;
    *path = reinterpret_cast<const char*>(file);
    *index = faceIndex;
    return true;
}

// The result of the one FcInit call is kept, so a failed start is not tried again.
bool fontconfigReady() {
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

} // namespace

// --- FontFace ------------------------------------------------------------------------------------

FontFace::FontFace(FT_FaceRec_* face, std::string path, int index)
    : m_face(face), m_path(std::move(path)), m_index(index) {
    // The HarfBuzz font takes a reference of its own to the face. The destructor therefore
    // releases both: hb_font_destroy drops this one, and FT_Done_Face the one handed to the
    // constructor.
    m_hbFont = hb_ft_font_create_referenced(m_face);
    // Unhinted outlines: advances scale linearly, so layouts differ between sizes only by scale.
    hb_ft_font_set_load_flags(m_hbFont, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
}

FontFace::~FontFace() {
    hb_font_destroy(m_hbFont);
    FT_Done_Face(m_face);
}

void FontFace::setPixelSize(long size26_6) {
    if (size26_6 == m_size)
        return;
    m_size = size26_6;
    // At 72 dots per inch a point is a pixel, so the 26.6 value is the pixel size: 1536 is 24
    // pixels.
    FT_Set_Char_Size(m_face, 0, size26_6, 72, 72);
    // HarfBuzz keeps scale data taken from the face; without this call it would go on shaping at
    // the previous size.
    hb_ft_font_changed(m_hbFont);
}

bool FontFace::hasGlyph(char32_t codepoint) const {
    return FT_Get_Char_Index(m_face, codepoint) != 0;
}

std::string FontFace::getFamilyName() const {
    return m_face->family_name ? m_face->family_name : "";
}

// --- FontCache -----------------------------------------------------------------------------------

FontCache& FontCache::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<FontCache>();
        ++g_generation;
    }
    return *slot;
}

void FontCache::purgeShared() {
    if (sharedSlot()) {
        sharedSlot().reset();
        ++g_generation;
    }
}

std::uint64_t FontCache::getGeneration() {
    return g_generation;
}

FontCache::FontCache() {
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        log("fonts: FreeType could not be started; labels draw no text");
    }
}

FontCache::~FontCache() {
    // The faces must go before the library: FT_Done_FreeType frees faces still open, and the
    // FontFace destructors would then work on freed memory.
    m_byName.clear();
    m_byCharacter.clear();
    m_faces.clear();
    if (m_library)
        FT_Done_FreeType(m_library);
}

// The cache keeps ownership of the returned face. An empty path gives null without a log line, so
// callers can pass on an empty Location from findInstalled. Failed opens are not stored here; the
// callers' maps remember them.
FontFace* FontCache::openFile(const std::string& path, int index) {
    if (!m_library || path.empty())
        return nullptr;
    const auto key = std::make_pair(path, index);
    auto it = m_faces.find(key);
    if (it != m_faces.end())
        return it->second.get();
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, path.c_str(), index, &face) != 0 || !face) {
        log("%s: not a font FreeType can open", path.c_str());
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        log("%s: not a scalable font", path.c_str());
        FT_Done_Face(face);
        return nullptr;
    }
    auto* result = new FontFace(face, path, index);
    m_faces.emplace(key, std::unique_ptr<FontFace>(result));
    return result;
}

FontCache::Location FontCache::findInstalled(const std::string& name) {
    Location location;
    if (!fontconfigReady() || name.empty())
        return location;
    const auto* text = reinterpret_cast<const FcChar8*>(name.c_str());

    // A family: fontconfig's best face of it (the regular style), when it is that family.
    if (FcPattern* pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, text);
        // FcFontMatch expects a pattern that has been through both substitutions, the
        // configuration's rules first and then the defaults.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        // FcFontMatch answers with the nearest font even when the family is not installed, so the
        // match counts only if it really bears the name.
        if (match && patternHasName(match, FC_FAMILY, name))
            locationOf(match, &location.path, &location.index);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        if (!location.path.empty())
            return location;
    }

    // A full name or PostScript name: the first such face by path, so the answer is stable.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, FC_POSTSCRIPT_NAME, nullptr);
    // The empty pattern selects every installed font. The listed patterns carry only the
    // properties in the object set, so file and index must be there for locationOf.
    FcFontSet* fonts = all && objects ? FcFontList(nullptr, all, objects) : nullptr;
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            if (!patternHasName(font, FC_FULLNAME, name) &&
                !patternHasName(font, FC_POSTSCRIPT_NAME, name))
                continue;
            Location candidate;
            if (!locationOf(font, &candidate.path, &candidate.index))
                continue;
            // Keeps the lowest path, then the lowest index, since the list's order is not to be
            // relied on: of "/a/x.ttc" faces 2 and 0, face 0 wins.
            if (location.path.empty() || candidate.path < location.path ||
                (candidate.path == location.path && candidate.index < location.index))
                location = candidate;
        }
        FcFontSetDestroy(fonts);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (all)
        FcPatternDestroy(all);
    return location;
}

FontFace* FontCache::fallbackFont() {
    if (m_fallbackLooked)
        return m_fallback;
    // Set before the search, so a missing fallback font is also looked for and logged just once.
    m_fallbackLooked = true;
    // The family's usual file first: starting fontconfig (reading its configuration and caches)
    // is most of a start-up's work otherwise, and a page whose labels name no font needs none
    // of it. Where that file is missing, fontconfig finds the family.
    std::error_code missing;
    if (std::filesystem::is_regular_file(kFallbackPath, missing))
        m_fallback = openFile(kFallbackPath, 0);
    if (!m_fallback) {
        Location location = findInstalled(kFallbackFamily);
        if (!location.path.empty())
            m_fallback = openFile(location.path, location.index);
    }
    if (!m_fallback)
        log("fonts: %s is not installed; text without a font of its own draws nothing",
            kFallbackFamily);
    return m_fallback;
}

FontFace* FontCache::fontForName(const std::string& name) {
    auto it = m_byName.find(name);
    if (it != m_byName.end())
        return it->second;
    FontFace* face = nullptr;
    if (!name.empty() && looksLikeFile(name)) {
        const std::string path = FileUtils::shared().fullPathForFilename(name);
        face = openFile(path, 0);
        if (!face)
            log("%s: font file not found or unreadable; using %s", name.c_str(), kFallbackFamily);
    } else if (!name.empty()) {
        const Location location = findInstalled(name);
        face = openFile(location.path, location.index);
        if (!face)
            log("font \"%s\" is not installed; using %s", name.c_str(), kFallbackFamily);
    }
    if (!face)
        face = fallbackFont();
    // Stores the substitute, or null, under the requested name as well. Later requests return
    // early, which keeps the log to one line per name.
    m_byName.emplace(name, face);
    return face;
}

FontFace* FontCache::fontForCharacter(char32_t codepoint) {
    auto it = m_byCharacter.find(codepoint);
    if (it != m_byCharacter.end())
        return it->second;
    FontFace* face = nullptr;
    if (fontconfigReady()) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* characters = FcCharSetCreate();
        if (pattern && characters) {
            FcCharSetAddChar(characters, codepoint);
            FcPatternAddCharSet(pattern, FC_CHARSET, characters);
            FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            // FcFalse turns trimming off, so fonts that add no new characters to those before them
            // stay in the list, ordered by closeness to the pattern.
            FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
            if (sorted) {
                for (int i = 0; i < sorted->nfont && !face; ++i) {
                    FcCharSet* has = nullptr;
                    // The character set recorded by fontconfig is asked first, so that files
                    // without the character are not opened. The set belongs to the font's pattern
                    // and is not released here.
                    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) !=
                            FcResultMatch ||
                        !FcCharSetHasChar(has, codepoint))
                        continue;
                    std::string path;
                    int index = 0;
                    if (!locationOf(sorted->fonts[i], &path, &index))
                        continue;
                    FontFace* candidate = openFile(path, index);
                    // The opened face has the last word, as its own character map must lead to a
                    // glyph. A rejected candidate stays open in m_faces.
                    if (candidate && candidate->hasGlyph(codepoint))
                        face = candidate;
                }
                FcFontSetDestroy(sorted);
            }
        }
        if (characters)
            FcCharSetDestroy(characters);
        if (pattern)
            FcPatternDestroy(pattern);
    }
    // Null is stored too, so a character no font covers does not cause a new sort each time it is
    // drawn.
    m_byCharacter.emplace(codepoint, face);
    return face;
}

} // namespace vorlen::engine
