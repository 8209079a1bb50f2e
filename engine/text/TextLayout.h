#pragma once

// Lays text out for labels and rasterises it: UTF-8 decoding, shaping with HarfBuzz, per-character
// font fallback, line breaking inside a width, horizontal and vertical alignment inside a box,
// and an 8-bit coverage picture rendered with FreeType.
//
// Units. Layout works in pixels (points x scale) in 26.6 fixed point (64 = one pixel), so that
// every position is an integer and the same at every optimisation level. y runs down from the
// top of the box.
//
// Text. Bytes that are not valid UTF-8 (stray continuation bytes, truncated or overlong
// sequences, surrogates, values above U+10FFFF) each become U+FFFD. "\r\n", "\r" and "\n" end a
// line; a tab counts as a space; other control characters are dropped. Empty text has no lines.
//
// Breaking. Lines break after a run of spaces (U+0020, U+3000, U+2000..U+200A but U+2007, and the
// zero-width space) and between two characters when either is a CJK character (ideographs, kana,
// Hangul, CJK symbols and full-width forms), except before closing punctuation (、。，．」』）
// and the like, and the prolonged sound mark) and after opening brackets; never before a combining
// mark. With a width limit, as many break units as fit go on each line (the spaces that end a line
// do not count and are not drawn); a unit wider than the limit on its own is cut between
// characters. Without a limit only line ends break.
//
// Box. A dimension of 0 fits the text: the width of the widest line, or the lines' total height
// (line count x the label font's line height). Lines are aligned left, centred or right in the
// box's width (centring rounds toward the left), and the block of lines top, centred or bottom in
// its height; the first baseline falls one ascender below the block's top, on a whole pixel.
// Text beyond the box is clipped by the picture's edges.
//
// Right-to-left scripts are shaped right-to-left within each run, but runs and words are placed
// left to right (no bidirectional reordering).

#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen::engine {

class FontFace;

// The numbering is the one projects store: 0 left, 1 centre, 2 right; 0 top, 1 centre, 2 bottom.
enum class TextHAlignment : int { Left = 0, Center = 1, Right = 2 };
enum class TextVAlignment : int { Top = 0, Center = 1, Bottom = 2 };

// The font size of a style whose size is not a positive number.
inline constexpr float kLabelDefaultFontSize = 12.0f;

struct TextStyle {
    std::string fontName;
    // Points; sizes that are not positive numbers give kLabelDefaultFontSize, larger than
    // kLabelFontSizeMax give that.
    float fontSize = kLabelDefaultFontSize;
    // Points; 0 fits the text in that direction (see the header comment).
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
};

class TextLayout {
public:
    struct Glyph {
        FontFace* font = nullptr;
        unsigned glyphIndex = 0;
        // The glyph's origin on its baseline, 26.6 pixels from the box's top left.
        long x = 0;
        long y = 0;
        // Index in getText() of the character the glyph shows.
        std::size_t character = 0;
    };
    struct Line {
        // Characters [begin, end) of getText(), line end excluded, spaces that end it included.
        std::size_t begin = 0;
        std::size_t end = 0;
        // Left edge and width of the drawn part (trailing spaces excluded), 26.6 pixels.
        long x = 0;
        long width = 0;
        long baseline = 0;
        // Glyphs [firstGlyph, firstGlyph + glyphCount) of getGlyphs().
        std::size_t firstGlyph = 0;
        std::size_t glyphCount = 0;
    };

    // The characters of UTF-8 bytes, each invalid byte replaced by U+FFFD; *invalid (when given)
    // receives the number of replacements.
    static std::u32string decodeUtf8(std::string_view bytes, std::size_t* invalid = nullptr);
    // Characters between which (or after which, for the other of a pair) a line may break with
    // no space: CJK ideographs, kana, Hangul and CJK symbols.
    static bool isBreakAnywhere(char32_t c);
    // Whether a line may break between `before` and `after`.
    static bool canBreakBetween(char32_t before, char32_t after);

    // Lays the text out at `scale` pixels per point. False (with an empty layout of the box's
    // size) when no font at all could be opened.
    bool layout(const std::string& utf8, const TextStyle& style, float scale);

    // The characters laid out (line ends and dropped controls removed, tabs as spaces, line ends
    // kept as '\n').
    const std::u32string& getText() const { return m_text; }
    const std::vector<Line>& getLines() const { return m_lines; }
    const std::vector<Glyph>& getGlyphs() const { return m_glyphs; }
    // The font of the style (the fallback when the name gave none); null without any font.
    FontFace* getPrimaryFont() const { return m_primary; }
    // Line height and ascender of the primary font at this size, 26.6 pixels.
    long getLineHeight() const { return m_lineHeight; }
    long getAscender() const { return m_ascender; }
    // The box: in 26.6 pixels, in whole pixels (rounded up; capped at kLabelSideMax) and in
    // points (the dimensions where given, else the fitted pixels / scale).
    long getBoxWidth() const { return m_boxWidth; }
    long getBoxHeight() const { return m_boxHeight; }
    int getPixelWidth() const { return m_pixelWidth; }
    int getPixelHeight() const { return m_pixelHeight; }
    Size getSizeInPoints() const { return m_sizeInPoints; }
    float getScale() const { return m_scale; }
    long getPixelSize() const { return m_pixelSize; }

    // Renders the glyphs into 8-bit coverage, getPixelWidth() x getPixelHeight(), rows top-down.
    // A layout whose fonts were closed since (the font cache was purged) renders blank.
    std::vector<std::uint8_t> rasterize() const;
    // True while the fonts the layout used are open.
    bool isCurrent() const;

private:
    std::u32string m_text;
    std::vector<Line> m_lines;
    std::vector<Glyph> m_glyphs;
    FontFace* m_primary = nullptr;
    long m_pixelSize = 0;
    long m_lineHeight = 0;
    long m_ascender = 0;
    long m_boxWidth = 0;
    long m_boxHeight = 0;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    Size m_sizeInPoints;
    float m_scale = 1.0f;
    std::uint64_t m_fontGeneration = 0;
};

} // namespace vorlen::engine
