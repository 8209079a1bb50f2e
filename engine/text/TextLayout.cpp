/*
 * Turns UTF-8 text into positioned glyphs and, on request, into a coverage picture. layout()
 * cleans the text, opens the primary font, splits at line ends and passes the paragraphs to
 * LineBreaker, which has Shaper shape one break unit at a time and gathers lines whose glyphs
 * still lack positions. Once the widest line is known, layout() fixes the box and places the
 * glyphs in it. rasterize() works from those stored lines and glyphs, so it needs a layout first.
 * Glyphs hold plain pointers to faces owned elsewhere; the font generation noted during layout
 * tells whether they may still be used.
 */
#include "engine/text/TextLayout.h"

#include "engine/base/Limits.h"
#include "engine/system/Log.h"
#include "engine/text/FontCache.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

namespace vorlen::engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// --- Characters ----------------------------------------------------------------------------------

bool isBreakingSpace(char32_t c) {
    // U+2007 is left out because it is a non-breaking space, and U+00A0 is absent for the same
    // reason: words joined by either stay in one unit. Tabs need no case, since labelText has
    // already turned them into spaces.
    return c == 0x20 || c == 0x3000 || c == 0x200B || (c >= 0x2000 && c <= 0x200A && c != 0x2007);
}

bool isCombining(char32_t c) {
    // Besides the mark categories, the zero-width joiner and the variation selectors count as
    // combining, because they too modify the character before them and must stay on its line and
    // in its font.
    const hb_unicode_general_category_t category =
        hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Closing punctuation and marks that must not begin a line.
bool isNoBreakBefore(char32_t c) {
    switch (c) {
    case 0x3001: // 、
    case 0x3002: // 。
    case 0xFF0C: // ，
    case 0xFF0E: // ．
    case 0x30FB: // ・
    case 0xFF1A: // ：
    case 0xFF1B: // ；
    case 0xFF1F: // ？
    case 0xFF01: // ！
    case 0x30FC: // ー
    case 0x300D: // 」
    case 0x300F: // 』
    case 0xFF09: // ）
    case 0x3015: // 〕
    case 0xFF3D: // ］
    case 0xFF5D: // ｝
    case 0x3009: // 〉
    case 0x300B: // 》
    case 0x3011: // 】
    case 0x309D: // ゝ
    case 0x309E: // ゞ
    case 0x30FD: // ヽ
    case 0x30FE: // ヾ
    case 0x3005: // 々
        return true;
    default:
        // Small kana.
        return c == 0x3041 || c == 0x3043 || c == 0x3045 || c == 0x3047 || c == 0x3049 ||
               c == 0x3063 || c == 0x3083 || c == 0x3085 || c == 0x3087 || c == 0x30A1 ||
               c == 0x30A3 || c == 0x30A5 || c == 0x30A7 || c == 0x30A9 || c == 0x30C3 ||
               c == 0x30E3 || c == 0x30E5 || c == 0x30E7;
    }
}

// Opening brackets that must not end a line.
bool isNoBreakAfter(char32_t c) {
    switch (c) {
    case 0x300C: // 「
    case 0x300E: // 『
    case 0xFF08: // （
    case 0x3014: // 〔
    case 0xFF3B: // ［
    case 0xFF5B: // ｛
    case 0x3008: // 〈
    case 0x300A: // 《
    case 0x3010: // 【
        return true;
    default:
        return false;
    }
}

// --- Shaping -------------------------------------------------------------------------------------

struct Shaped {
    FontFace* font = nullptr;
    unsigned glyphIndex = 0;
    long advance = 0;
    long xOffset = 0;
    long yOffset = 0;
    // Index in the whole cleaned text, not in the paragraph. Glyphs of one cluster share it, which
    // cutWideUnit relies on to keep them together.
    std::size_t character = 0;
};

// A break unit: characters [begin, end) shaped, its glyphs in visual order within each run.
struct Unit {
    std::vector<Shaped> glyphs;
    // Sum of the advances, trailing spaces included; the visible part is width - trailing.
    long width = 0;
    // Width of the spaces that end the unit.
    long trailing = 0;
};

// Chooses fonts and shapes break units with HarfBuzz at one pixel size. A single buffer is reused
// for run after run, so shapeRun has to copy the results out before the next run clears them.
class Shaper {
public:
    Shaper(FontFace* primary, long pixelSize) : m_primary(primary), m_pixelSize(pixelSize) {
        m_buffer = hb_buffer_create();
    }
    // The destructor destroys the buffer, so a copy would destroy it a second time.
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;
    ~Shaper() { hb_buffer_destroy(m_buffer); }

    // The face that draws a character: the label's font, then the fallback font, then any
    // installed font that has it, else the label's font (its missing-glyph box).
    FontFace* fontFor(char32_t c) {
        if (m_primary->hasGlyph(c))
            return m_primary;
        FontCache& cache = FontCache::shared();
        FontFace* fallback = cache.fallbackFont();
        if (fallback && fallback->hasGlyph(c))
            return fallback;
        FontFace* other = cache.fontForCharacter(c);
        return other ? other : m_primary;
    }

    // Shapes characters [begin, end) of the paragraph text[0, length), with the paragraph as
    // context. Glyph characters are indices into `text` plus `base`.
    Unit shape(const char32_t* text, std::size_t length, std::size_t begin, std::size_t end,
               std::size_t base, const std::vector<FontFace*>& fonts,
               const std::vector<hb_script_t>& scripts) {
        Unit unit;
        std::size_t runStart = begin;
        // HarfBuzz shapes one font and one script per call, so the unit is cut wherever either
        // changes. A word of Latin letters followed directly by Cyrillic ones becomes two runs,
        // placed in text order.
        while (runStart < end) {
            std::size_t runEnd = runStart + 1;
            while (runEnd < end && fonts[runEnd] == fonts[runStart] &&
                   scripts[runEnd] == scripts[runStart])
                ++runEnd;
            shapeRun(text, length, runStart, runEnd, base, fonts[runStart], scripts[runStart],
                     &unit);
            runStart = runEnd;
        }
        // Trailing spaces are found among the characters and then matched to glyphs through their
        // cluster, because glyph order and count can differ from the characters'. A unit made of
        // spaces alone ends with trailing equal to width.
        std::size_t spacesFrom = end;
        while (spacesFrom > begin && isBreakingSpace(text[spacesFrom - 1]))
            --spacesFrom;
        for (const Shaped& g : unit.glyphs) {
            unit.width += g.advance;
            if (g.character - base >= spacesFrom)
                unit.trailing += g.advance;
        }
        return unit;
    }

private:
    void shapeRun(const char32_t* text, std::size_t length, std::size_t begin, std::size_t end,
                  std::size_t base, FontFace* font, hb_script_t script, Unit* unit) {
        // Faces are shared and may have been left at another size by other text, so the size is
        // set before shaping, just as rasterize() sets it again before loading a glyph.
        font->setPixelSize(m_pixelSize);
        hb_buffer_clear_contents(m_buffer);
        // The whole paragraph is passed with the run's offset and length, so letters that join
        // across a run's edge still see their neighbours. Clusters then come back as paragraph
        // indices, which is why adding base is enough to reach the whole text.
        hb_buffer_add_codepoints(m_buffer, reinterpret_cast<const hb_codepoint_t*>(text),
                                 static_cast<int>(length), static_cast<unsigned>(begin),
                                 static_cast<int>(end - begin));
        // Clearing the buffer also dropped its script, direction and language, so they are set
        // anew for the run. The guess then fills in what is still unset: the language, and the
        // direction for scripts that have no fixed one.
        hb_buffer_set_script(m_buffer, script);
        hb_buffer_set_direction(m_buffer, hb_script_get_horizontal_direction(script));
        hb_buffer_guess_segment_properties(m_buffer);
        hb_shape(font->getHbFont(), m_buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            Shaped g;
            g.font = font;
            // After shaping, HarfBuzz's codepoint field holds a glyph index rather than a
            // character.
            g.glyphIndex = infos[i].codepoint;
            g.advance = positions[i].x_advance;
            g.xOffset = positions[i].x_offset;
            g.yOffset = positions[i].y_offset;
            g.character = base + infos[i].cluster;
            unit->glyphs.push_back(g);
        }
    }

    FontFace* m_primary;
    long m_pixelSize;
    hb_buffer_t* m_buffer = nullptr;
};

// The script of each character, with common and inherited characters (spaces, punctuation,
// marks) joining the run around them.
std::vector<hb_script_t> scriptsOf(const char32_t* text, std::size_t length) {
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(length, HB_SCRIPT_COMMON);
    // INVALID marks characters met before the first real script; the backward pass below replaces
    // it. In "(a b" the bracket is INVALID at first and then takes Latin from "a", while the space
    // takes Latin in the forward pass. Text with no real script at all, such as "123", ends up
    // COMMON.
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < length; ++i) {
        const hb_script_t s = hb_unicode_script(funcs, text[i]);
        if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN)
            last = s;
        scripts[i] =
            s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN ? last : s;
    }
    // Leading common characters take the first real script.
    hb_script_t next = HB_SCRIPT_COMMON;
    for (std::size_t i = length; i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_INVALID)
            scripts[i] = next;
        else
            next = scripts[i];
    }
    return scripts;
}

// Rounds to the nearest whole pixel, halves upward: 95 gives 64 and 96 gives 128.
long roundToPixel(long v26_6) {
    return ((v26_6 + 32) >> 6) << 6;
}

// Rounds up so that a partly covered pixel still gets a column or row: 64 gives 1 and 65 gives 2.
// The clamp keeps the picture's sides within 0 to kLabelSideMax.
int pixelsUp(long v26_6) {
    const long pixels = (v26_6 + 63) >> 6;
    return static_cast<int>(std::clamp<long>(pixels, 0, kLabelSideMax));
}

// The characters a label shows: line ends unified, tabs as spaces, other controls dropped, at
// most kLabelTextMax of them.
std::u32string labelText(const std::string& utf8) {
    // Character indices in lines and glyphs refer to the text built here, not to the bytes or to
    // the decoded input.
    const std::u32string decoded = TextLayout::decodeUtf8(utf8);
    std::u32string text;
    text.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        char32_t c = decoded[i];
        if (c == '\r') {
            // Skipping the '\n' of a "\r\n" pair makes it one line end; otherwise an empty line
            // would appear between the two.
            if (i + 1 < decoded.size() && decoded[i + 1] == '\n')
                ++i;
            c = '\n';
        } else if (c == '\t') {
            c = ' ';
        } else if ((c < 0x20 && c != '\n') || (c >= 0x7F && c < 0xA0)) {
            continue;
        }
        text.push_back(c);
    }
    // The limit applies after filtering, so dropped controls and the second half of a "\r\n" do
    // not count towards it.
    if (text.size() > kLabelTextMax) {
        log("label: text of %zu characters cut to %zu", text.size(), kLabelTextMax);
        text.resize(kLabelTextMax);
    }
    return text;
}

// --- Line breaking -------------------------------------------------------------------------------

// A line, with glyph positions relative to the line's start and baseline for now.
struct PendingLine {
    TextLayout::Line line;
    std::vector<Shaped> glyphs;
};

// Breaks paragraphs into lines no wider than `limit` (26.6 pixels; 0: no limit). Units between
// break opportunities go on a line while they fit; spaces that end a line do not count towards
// its width; a unit too wide on its own is cut between characters.
class LineBreaker {
public:
    // Keeps references to the text and the line list, so both must outlive the breaker.
    LineBreaker(const std::u32string& text, long limit, std::vector<PendingLine>& lines)
        : m_text(text), m_limit(limit), m_lines(lines) {}

    // Breaks the paragraph text[paragraphStart, paragraphEnd) (no line end inside) into lines.
    void breakParagraph(Shaper& shaper, FontFace* primary, std::size_t paragraphStart,
                        std::size_t paragraphEnd) {
        const char32_t* text = m_text.data() + paragraphStart;
        const std::size_t length = paragraphEnd - paragraphStart;

        // Fonts per character (marks keep the font of what they attach to).
        std::vector<FontFace*> fonts(length, primary);
        // A mark has to share a run with its base to be positioned on it, so it takes the base's
        // font even when that font lacks the mark. A mark that opens the paragraph has no base and
        // gets a font of its own.
        for (std::size_t i = 0; i < length; ++i)
            fonts[i] = i > 0 && isCombining(text[i]) ? fonts[i - 1] : shaper.fontFor(text[i]);
        const std::vector<hb_script_t> scripts = scriptsOf(text, length);

        // The flush that ended the previous paragraph left the current line beginning at the '\n'
        // itself; starting afresh moves the beginning past it.
        m_current = PendingLine();
        m_current.line.begin = paragraphStart;
        m_visible = 0;
        m_pendingSpace = 0;
        std::size_t unitStart = 0;
        while (unitStart < length) {
            std::size_t unitEnd = unitStart + 1;
            // Grows the unit to the next break opportunity. "ab cd" gives "ab " and "cd": the
            // space stays with the word before it, where it can hang past the limit.
            while (unitEnd < length &&
                   !TextLayout::canBreakBetween(text[unitEnd - 1], text[unitEnd]))
                ++unitEnd;
            const Unit unit =
                shaper.shape(text, length, unitStart, unitEnd, paragraphStart, fonts, scripts);
            const long unitVisible = unit.width - unit.trailing;
            const bool lineEmpty =
                m_current.glyphs.empty() && m_visible == 0 && m_pendingSpace == 0;
            // Spaces already waiting count here because something visible would follow them, while
            // the new unit's own trailing spaces do not. With a limit of 6400, a line of 3200
            // visible and 320 pending takes a unit of 2880 visible exactly; 2881 starts a new
            // line. The lineEmpty test prevents an empty line before a wide first unit.
            if (m_limit > 0 && !lineEmpty && m_visible + m_pendingSpace + unitVisible > m_limit)
                flush(paragraphStart + unitStart);
            // A unit this wide also failed the test above unless the line was empty, so cutting
            // starts on an empty line.
            if (m_limit > 0 && unitVisible > m_limit)
                cutWideUnit(unit);
            else
                append(unit.glyphs, unit.width, unit.trailing);
            unitStart = unitEnd;
        }
        // Runs for an empty paragraph too, so "a\n\nb" gives three lines, the middle one without
        // glyphs.
        flush(paragraphEnd);
    }

private:
    // Ends the current line before `endCharacter` and starts the next one there.
    void flush(std::size_t endCharacter) {
        m_current.line.end = endCharacter;
        // The pending spaces are left out of the width, so alignment works on the visible part;
        // their glyphs stay in the line.
        m_current.line.width = m_visible;
        m_lines.push_back(std::move(m_current));
        m_current = PendingLine();
        m_current.line.begin = endCharacter;
        m_visible = 0;
        m_pendingSpace = 0;
    }

    void append(const std::vector<Shaped>& glyphs, long width, long trailing) {
        m_current.glyphs.insert(m_current.glyphs.end(), glyphs.begin(), glyphs.end());
        // Spaces become part of the visible width once something visible follows. A unit of width
        // 1000 with 200 trailing gives visible 800 and pending 200; a following unit of 700
        // without spaces makes visible 1700 and pending 0. A unit of spaces alone just adds to the
        // pending width.
        if (width > trailing) {
            m_visible += m_pendingSpace + (width - trailing);
            m_pendingSpace = trailing;
        } else {
            m_pendingSpace += trailing;
        }
    }

    // A unit too wide on its own: cut between characters (clusters, taken in logical order, so
    // right-to-left runs cut at the right place), at least one per line. Each piece keeps its
    // glyphs in their visual order.
    void cutWideUnit(const Unit& unit) {
        struct Cluster {
            std::size_t first = 0;
            std::size_t last = 0;
            std::size_t character = 0;
            long width = 0;
        };
        std::vector<Cluster> clusters;
        // Neighbouring glyphs with the same character form one cluster, for example a base and its
        // mark, and are kept whole when the unit is cut.
        for (std::size_t g = 0; g < unit.glyphs.size();) {
            Cluster cluster;
            cluster.first = g;
            cluster.character = unit.glyphs[g].character;
            while (g < unit.glyphs.size() && unit.glyphs[g].character == cluster.character)
                cluster.width += unit.glyphs[g++].advance;
            cluster.last = g;
            clusters.push_back(cluster);
        }
        std::vector<std::size_t> logical(clusters.size());
        for (std::size_t i = 0; i < logical.size(); ++i)
            logical[i] = i;
        // In a right-to-left run the glyphs come last character first, so clusters are sorted by
        // character to decide where lines end. The sort works on indices, leaving the visual order
        // in clusters intact.
        std::stable_sort(logical.begin(), logical.end(), [&](std::size_t a, std::size_t b) {
            return clusters[a].character < clusters[b].character;
        });
        std::vector<std::size_t> piece;
        long pieceWidth = 0;
        long pieceTrailing = 0;
        const auto emit = [&] {
            // Cluster indices follow visual order, so sorting a piece's indices restores the order
            // in which its glyphs are drawn.
            std::vector<std::size_t> visual = piece;
            std::sort(visual.begin(), visual.end());
            std::vector<Shaped> glyphs;
            for (std::size_t c : visual)
                glyphs.insert(glyphs.end(),
                              unit.glyphs.begin() + static_cast<long>(clusters[c].first),
                              unit.glyphs.begin() + static_cast<long>(clusters[c].last));
            append(glyphs, pieceWidth, pieceTrailing);
        };
        for (std::size_t c : logical) {
            const Cluster& cluster = clusters[c];
            const bool isSpace = isBreakingSpace(m_text[cluster.character]);
            // With a limit of 1000 and clusters of 400, two fit (800) and the third starts a new
            // line. A space does not start a line, so it hangs at the end of the piece, and the
            // check for an empty piece lets a single cluster wider than the limit have its own
            // line.
            if (!isSpace && !piece.empty() && pieceWidth + cluster.width > m_limit) {
                emit();
                flush(cluster.character);
                piece.clear();
                pieceWidth = 0;
            }
            piece.push_back(c);
            pieceWidth += cluster.width;
            // Counts only the spaces at the end of the piece so far: a visible cluster resets it
            // to 0. That also covers the start of a new piece, whose first cluster is not a space.
            pieceTrailing = isSpace ? pieceTrailing + cluster.width : 0;
        }
        // The last piece is not flushed, so the next unit can continue on its line if it fits.
        emit();
    }

    const std::u32string& m_text;
    const long m_limit;
    std::vector<PendingLine>& m_lines;
    PendingLine m_current;
    // Width of the line up to its last visible glyph, and of the spaces after it.
    long m_visible = 0;
    long m_pendingSpace = 0;
};

} // namespace

// --- Text ----------------------------------------------------------------------------------------

std::u32string TextLayout::decodeUtf8(std::string_view bytes, std::size_t* invalid) {
    std::u32string out;
    out.reserve(bytes.size());
    std::size_t replaced = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // C0 and C1 could only start overlong forms and F5 upward would exceed U+10FFFF, so they
        // fall to the last branch together with stray continuation bytes.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
            minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
            minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++replaced;
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the input: a three-byte lead with one byte
        // after it has i + 2 == n and is rejected before anything past the end is read.
        bool ok = i + static_cast<std::size_t>(extra) < n;
        // Each continuation byte adds six bits: E3 81 82 starts at 3, becomes 0xC1 and then
        // 0x3042.
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cb = s[i + static_cast<std::size_t>(k)];
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cb & 0x3F);
        }
        // The minimum catches overlong forms: E0 80 80 decodes to 0, below 0x800. It gives three
        // U+FFFD, since the two bytes left over are then rejected as stray; E3 41 gives one U+FFFD
        // and then "A".
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // Only the lead byte is replaced; what follows is read afresh.
            out.push_back(kReplacement);
            ++replaced;
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    if (invalid)
        *invalid = replaced;
    return out;
}

bool TextLayout::isBreakAnywhere(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || // Hangul Jamo
           (c >= 0x2E80 && c <= 0x303F) || // CJK radicals, Kangxi, CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) || // Hiragana, Katakana
           (c >= 0x3100 && c <= 0x31FF) || // Bopomofo, Hangul compatibility, Katakana ext.
           (c >= 0x3200 && c <= 0x4DBF) || // enclosed CJK, compatibility, extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // unified ideographs
           (c >= 0xA960 && c <= 0xA97F) || // Hangul Jamo extended A
           (c >= 0xAC00 && c <= 0xD7FF) || // Hangul syllables, Jamo extended B
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) || // half- and full-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographic planes
}

bool TextLayout::canBreakBetween(char32_t before, char32_t after) {
    // The order of the tests matters. Marks come first, so even a space keeps its mark. Spaces
    // come before the CJK test because U+3000 lies inside the CJK ranges; a run of spaces thus
    // breaks after its last one. Of the rest, one CJK side is enough: "a漢" may break, "漢。" may
    // not.
    if (isCombining(after))
        return false;
    if (isBreakingSpace(before))
        return !isBreakingSpace(after);
    if (isBreakingSpace(after))
        return false;
    if (!isBreakAnywhere(before) && !isBreakAnywhere(after))
        return false;
    return !isNoBreakBefore(after) && !isNoBreakAfter(before);
}

// --- Layout --------------------------------------------------------------------------------------

bool TextLayout::layout(const std::string& utf8, const TextStyle& style, float scale) {
    *this = TextLayout();
    // A zero, negative, infinite or NaN scale counts as 1, which also keeps the divisions by
    // m_scale below valid.
    m_scale = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
    m_text = labelText(utf8);

    float fontSize = style.fontSize;
    // Written as a negated comparison so that NaN also takes the default. An infinite size gets
    // the default too, not the maximum.
    if (!(fontSize > 0.0f) || !std::isfinite(fontSize))
        fontSize = kLabelDefaultFontSize;
    fontSize = std::min(fontSize, kLabelFontSizeMax);
    const float widthPoints = style.dimensions.width > 0.0f && std::isfinite(style.dimensions.width)
                                  ? style.dimensions.width
                                  : 0.0f;
    const float heightPoints =
        style.dimensions.height > 0.0f && std::isfinite(style.dimensions.height)
            ? style.dimensions.height
            : 0.0f;
    // Points to 26.6 pixels: 12 points at scale 2 give 1536, or 24 pixels. The cap is applied
    // while the value is still a double, so a huge dimension cannot overflow the conversion to
    // long.
    const auto to26_6 = [this](float points) {
        const double v = std::round(static_cast<double>(points) * m_scale * 64.0);
        return static_cast<long>(std::min(v, static_cast<double>(kLabelSideMax) * 64.0));
    };
    // A tiny font size could round to 0, so at least 1/64 pixel is kept.
    m_pixelSize = std::max(1L, to26_6(fontSize));
    const long limit = to26_6(widthPoints);

    FontFace* primary = FontCache::shared().fontForName(style.fontName);
    // Stored along with the font pointer so that isCurrent() can later tell whether the faces used
    // here have been closed.
    m_fontGeneration = FontCache::getGeneration();
    m_primary = primary;
    bool ok = primary != nullptr;
    if (ok) {
        primary->setPixelSize(m_pixelSize);
        const FT_Size_Metrics& metrics = primary->getFace()->size->metrics;
        m_ascender = metrics.ascender;
        // The descender is negative, so the difference is the full extent of the font. With height
        // 1100, ascender 900 and descender -300, lines are 1200 apart rather than 1100 and do not
        // run into each other.
        m_lineHeight = std::max<long>(metrics.height, metrics.ascender - metrics.descender);
    }

    std::vector<PendingLine> lines;
    if (ok && !m_text.empty()) {
        Shaper shaper(primary, m_pixelSize);
        LineBreaker breaker(m_text, limit, lines);
        std::size_t paragraphStart = 0;
        // The comparison includes the end of the text, so text ending in '\n' gets a last empty
        // line: for "a\n" the second pass starts at 2, the text's size. Empty text is kept out by
        // the test above, as it would otherwise get one line.
        while (paragraphStart <= m_text.size()) {
            std::size_t paragraphEnd = m_text.find(U'\n', paragraphStart);
            if (paragraphEnd == std::u32string::npos)
                paragraphEnd = m_text.size();
            breaker.breakParagraph(shaper, primary, paragraphStart, paragraphEnd);
            paragraphStart = paragraphEnd + 1;
        }
    }

    // The box.
    long widest = 0;
    for (const PendingLine& l : lines)
        widest = std::max(widest, l.line.width);
    const long textHeight = static_cast<long>(lines.size()) * m_lineHeight;
    m_boxWidth = limit > 0 ? limit : widest;
    m_boxHeight = heightPoints > 0.0f ? to26_6(heightPoints) : textHeight;
    m_pixelWidth = pixelsUp(m_boxWidth);
    m_pixelHeight = pixelsUp(m_boxHeight);
    // Fitted sides are taken from whole pixels, so the size in points matches the picture: a
    // widest line of 6410 gives 101 pixels, or 50.5 points at scale 2. Given dimensions are
    // returned as they were, even where the pixel size was capped.
    m_sizeInPoints = Size(widthPoints > 0.0f ? widthPoints : m_pixelWidth / m_scale,
                          heightPoints > 0.0f ? heightPoints : m_pixelHeight / m_scale);

    // Alignment and final positions.
    long top = 0;
    // The offset is negative when the text is taller than the box: centred text then loses lines
    // at both ends and bottom-aligned text at the top.
    if (style.vAlignment == TextVAlignment::Center)
        top = (m_boxHeight - textHeight) / 2;
    else if (style.vAlignment == TextVAlignment::Bottom)
        top = m_boxHeight - textHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        PendingLine& pending = lines[i];
        Line line = pending.line;
        if (style.hAlignment == TextHAlignment::Center)
            line.x = (m_boxWidth - line.width) / 2;
        else if (style.hAlignment == TextHAlignment::Right)
            line.x = m_boxWidth - line.width;
        // Computed from the line's index and rounded on its own, so rounding errors do not add up.
        // With ascender 800 and line height 1000 the baselines 800, 1800 and 2800 become 832, 1792
        // and 2816.
        line.baseline = roundToPixel(top + m_ascender + static_cast<long>(i) * m_lineHeight);
        line.firstGlyph = m_glyphs.size();
        long pen = line.x;
        for (const Shaped& s : pending.glyphs) {
            Glyph g;
            g.font = s.font;
            g.glyphIndex = s.glyphIndex;
            // Offsets shift this glyph alone; the pen moves by the advance. HarfBuzz's y runs up,
            // so its offset is subtracted.
            g.x = pen + s.xOffset;
            g.y = line.baseline - s.yOffset;
            g.character = s.character;
            pen += s.advance;
            m_glyphs.push_back(g);
        }
        line.glyphCount = m_glyphs.size() - line.firstGlyph;
        m_lines.push_back(line);
    }
    return ok;
}

bool TextLayout::isCurrent() const {
    // Also false when no font could be opened, so such a layout renders blank.
    return m_primary && m_fontGeneration == FontCache::getGeneration();
}

// --- Rasterising ---------------------------------------------------------------------------------

std::vector<std::uint8_t> TextLayout::rasterize() const {
    const int width = m_pixelWidth;
    const int height = m_pixelHeight;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
    // Has to come before the loop: once the fonts are closed, the glyphs' font pointers must not
    // be followed.
    if (width == 0 || height == 0 || !isCurrent())
        return coverage;
    for (const Line& line : m_lines) {
        for (std::size_t gi = line.firstGlyph; gi < line.firstGlyph + line.glyphCount; ++gi) {
            const Glyph& g = m_glyphs[gi];
            // Spaces are skipped by character, so a font without a glyph for one does not leave
            // its missing-glyph box in the picture.
            if (isBreakingSpace(m_text[g.character]))
                continue;
            FontFace* font = g.font;
            font->setPixelSize(m_pixelSize);
            FT_Face face = font->getFace();
            // The glyph must be an outline for the shift below, so embedded bitmaps are not loaded
            // and glyphs of another format are skipped. Hinting is off, which keeps the shapes in
            // line with their fractional positions.
            if (FT_Load_Glyph(face, g.glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                continue;
            // Whole pixels of the origin, and the fraction moved into the outline (FreeType's y
            // runs up, ours down).
            const long ix = g.x >> 6;
            const long iy = g.y >> 6;
            // An x of 100 gives pixel 1 and a shift of 36/64. The right shift rounds down, so -10
            // gives pixel -1 and a shift of 54/64, and the fraction stays between 0 and 63 left of
            // the box as well.
            FT_Outline_Translate(&face->glyph->outline, g.x - (ix << 6), -(g.y - (iy << 6)));
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
                continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
                continue;
            const long left = ix + face->glyph->bitmap_left;
            // bitmap_top counts rows upward from the baseline to the bitmap's top row, so it is
            // subtracted.
            const long topRow = iy - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const long y = topRow + row;
                // Glyphs may reach outside the box on any side; rows and columns beyond it are
                // dropped here and below.
                if (y < 0 || y >= height)
                    continue;
                const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
                std::uint8_t* target = &coverage[static_cast<std::size_t>(y) * width];
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const long x = left + col;
                    if (x < 0 || x >= width || source[col] == 0)
                        continue;
                    // Union of coverages: a + b - a b.
                    const unsigned a = target[x];
                    const unsigned b = source[col];
                    // Where glyphs overlap, a plain sum could pass 255 and wrap in a byte. Two
                    // coverages of 128 give 256 - 64 = 192, and 255 with anything stays 255; the
                    // 127 rounds the product to the nearest value.
                    target[x] = static_cast<std::uint8_t>(a + b - (a * b + 127) / 255);
                }
            }
        }
    }
    return coverage;
}

} // namespace vorlen::engine
