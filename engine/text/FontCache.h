#pragma once

// Fonts of labels: font names mapped to font files, faces opened once and kept, and the fonts used
// for characters a label's font does not have.
//
// A font name maps to a file in this order:
//  1. an empty name: the fixed fallback font;
//  2. a name that looks like a file ("fonts/Title.ttf": it has a font file extension or a "/"):
//     that file, found through FileUtils' search paths (the project's own fonts);
//  3. an installed font whose family, full name or PostScript name is the name (case ignored),
//     found through fontconfig; a family gives its regular style;
//  4. otherwise the fixed fallback font (logged once per name), so a picture does not depend on
//     which substitute a machine would choose.
// The fixed fallback font is DejaVu Sans Book, found through fontconfig (or at its usual path).
//
// Characters a font lacks are taken, one by one, from the fixed fallback font and then from any
// installed font that has them (fontconfig's best match among the fonts covering the character),
// so scripts the label's font lacks still render where some installed font has them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace vorlen::engine {

// An open face of a font file with its HarfBuzz font. Sizes are set by whoever uses it, just
// before use (everything runs on one thread).
class FontFace {
public:
    FontFace(FT_FaceRec_* face, std::string path, int index);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // Sets the pixel size (26.6 fixed point: 64 = one pixel) of the face and its HarfBuzz font.
    void setPixelSize(long size26_6);
    long getPixelSize() const { return m_size; }
    // True when the face maps the character to a glyph.
    bool hasGlyph(char32_t codepoint) const;

    FT_FaceRec_* getFace() const { return m_face; }
    hb_font_t* getHbFont() const { return m_hbFont; }
    const std::string& getPath() const { return m_path; }
    int getIndex() const { return m_index; }
    // The family name the file gives (empty when it gives none).
    std::string getFamilyName() const;

private:
    FT_FaceRec_* m_face;
    hb_font_t* m_hbFont = nullptr;
    std::string m_path;
    int m_index;
    long m_size = 0;
};

class FontCache {
public:
    static constexpr const char* kFallbackFamily = "DejaVu Sans";
    static constexpr const char* kFallbackPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static FontCache& shared();
    // Closes every face; the next shared() starts afresh. Faces handed out before are gone then:
    // layouts compare getGeneration() with the one they were made in.
    static void purgeShared();
    // Changes whenever a shared cache is made or purged, so it names the faces now open.
    static std::uint64_t getGeneration();

    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // The face for a font name (see the header comment); null only when not even the fallback
    // font can be opened.
    FontFace* fontForName(const std::string& name);
    // The fixed fallback face; null when DejaVu Sans is not installed (logged).
    FontFace* fallbackFont();
    // A face that has the character, for characters neither the label's font nor the fallback
    // font has; null when no installed font has it. Answers are kept per character.
    FontFace* fontForCharacter(char32_t codepoint);
    // The face of a font file (index within a collection); null when FreeType cannot open it.
    FontFace* openFile(const std::string& path, int index = 0);

    // Faces opened so far.
    std::size_t getFaceCount() const { return m_faces.size(); }

private:
    // Path and face index of an installed font, from fontconfig; empty path when none.
    struct Location {
        std::string path;
        int index = 0;
    };
    static Location findInstalled(const std::string& name);

    FT_LibraryRec_* m_library = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> m_faces;
    std::map<std::string, FontFace*> m_byName;
    std::map<char32_t, FontFace*> m_byCharacter;
    FontFace* m_fallback = nullptr;
    bool m_fallbackLooked = false;
};

} // namespace vorlen::engine
