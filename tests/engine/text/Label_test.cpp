/*
 * Follows text from bytes to pixels: TextLayout decodes UTF-8, breaks lines, places glyphs and
 * rasterizes coverage, FontCache supplies the faces, and Label offers the result as a scene node.
 * Many tests measure a piece of text with the same layout code and compare the two, so they hold
 * rules rather than recorded pixel values. Line positions, box sides and pixel sizes are in 64ths
 * of a pixel, while picture sides are whole pixels. The director, font cache, log and picture
 * budget are shared by the process, so the fixture resets the director and drains the pool around
 * each test, and the DejaVu fonts have to be installed.
 */
#include "engine/base/Limits.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/text/FontCache.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vorlen::engine;

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director's state outlives a test: one test sets the content scale factor to 2, which
        // would double the pixel measures of labels in later ones.
        Director::purgeShared();
        ReleasePool::current().drain();
        ASSERT_NE(FontCache::shared().fallbackFont(), nullptr)
            << FontCache::kFallbackFamily << " (fonts-dejavu-core) must be installed";
    }
    void TearDown() override {
        Director::purgeShared();
        ReleasePool::current().drain();
    }

    // A width or height of 0 lets that side fit the text, an empty font name gives the fallback
    // font, and scale is the number of pixels per point.
    static TextLayout lay(const std::string& text, float width = 0.0f, float height = 0.0f,
                          TextHAlignment h = TextHAlignment::Left,
                          TextVAlignment v = TextVAlignment::Top, float size = 20.0f,
                          const std::string& font = "", float scale = 1.0f) {
        TextStyle style;
        style.fontName = font;
        style.fontSize = size;
        style.dimensions = Size(width, height);
        style.hAlignment = h;
        style.vAlignment = v;
        TextLayout layout;
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
        // layout. A failure is recorded and the test goes on.
        EXPECT_TRUE(layout.layout(text, style, scale));
        return layout;
    }
    // Width of a text laid out on one line, without a limit (26.6 pixels).
    static long widthOf(const std::u32string& text) {
        // Encodes back to UTF-8 in one to three bytes, so callers must stay at or below U+FFFF.
        // For U+00E9 the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        std::string utf8;
        for (char32_t c : text) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        const TextLayout layout = lay(utf8);
        // Empty text produces no lines at all, so there is no first line to read and the width is
        // 0.
        return layout.getLines().empty() ? 0 : layout.getLines()[0].width;
    }
    static std::u32string lineText(const TextLayout& layout, std::size_t i) {
        // A line covers decoded characters from begin up to but not including end, counted in code
        // points and not in bytes. The spaces at which a line was wrapped still belong to it.
        const auto& line = layout.getLines().at(i);
        return layout.getText().substr(line.begin, line.end - line.begin);
    }
    static std::u32string trimmed(std::u32string s) {
        while (!s.empty() && s.back() == U' ')
            s.pop_back();
        return s;
    }
};

// --- UTF-8 ---------------------------------------------------------------------------------------

TEST_F(TextTest, InvalidUtf8BytesEachBecomeAReplacementCharacter) {
    struct Case {
        std::string bytes;
        std::u32string expected;
        std::size_t invalid;
    };
    // A malformed sequence costs one replacement for each of its bytes, not one for the whole: the
    // surrogate ED A0 80 gives three. The literal before "A" is split because A is a hex digit and
    // would otherwise be read as part of the escape. The last case passes lengths, as its zero
    // byte would end a plain literal.
    const Case cases[] = {
        {"A\xC3\xA9", U"A\u00E9", 0},
        {"\xE6\x97\xA5", U"\u65E5", 0},
        {"\xF0\x9F\x98\x80", U"\U0001F600", 0},
        {"\x80", U"\uFFFD", 1},   // stray continuation byte
        {"a\xC3", U"a\uFFFD", 1}, // truncated at the end
        {"\xE6\x97"
         "A",
         U"\uFFFD\uFFFDA", 2},                                // truncated before an ASCII byte
        {"\xC0\xAF", U"\uFFFD\uFFFD", 2},                     // overlong
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", 3},           // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 3},           // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 4}, // above U+10FFFF
        {"\xFF\xFE", U"\uFFFD\uFFFD", 2},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // Starts at a value that no case expects, so a decoder that left the count unwritten for
        // valid input would be noticed.
        std::size_t invalid = 99;
        EXPECT_EQ(TextLayout::decodeUtf8(c.bytes, &invalid), c.expected);
        EXPECT_EQ(invalid, c.invalid);
    }
}

TEST_F(TextTest, TextWithInvalidBytesAndControlsLaysOutWithoutThem) {
    // Of the seven characters five remain: the bad byte becomes U+FFFD, the tab becomes a space,
    // and the controls 0x01 and 0x7F disappear. The literal is split so that B is not taken into
    // the hex escape.
    const TextLayout layout = lay("A\xFF\x01"
                                  "B\tC\x7F");
    ASSERT_EQ(layout.getLines().size(), 1u);
    EXPECT_EQ(layout.getText(), U"A\uFFFDB C");
    EXPECT_EQ(layout.getLines()[0].glyphCount, 5u);
    // The replacement character must take up room of its own, not merely be present in the text.
    EXPECT_GT(layout.getLines()[0].width, widthOf(U"AB C"));
}

// --- Lines ---------------------------------------------------------------------------------------

TEST_F(TextTest, EveryKindOfLineEndStartsANewLine) {
    const TextLayout layout = lay("a\r\nb\rc\nd\n");
    // "\r\n" counts as one line end, and the final "\n" opens a fifth, empty line. The baselines
    // below are allowed 64 units, one pixel, around the line height because each is rounded to a
    // whole pixel.
    ASSERT_EQ(layout.getLines().size(), 5u);
    const std::u32string expected[] = {U"a", U"b", U"c", U"d", U""};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(lineText(layout, i), expected[i]) << i;
    // Baselines one line height apart.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_NEAR(layout.getLines()[i].baseline - layout.getLines()[i - 1].baseline,
                    layout.getLineHeight(), 64);
}

TEST_F(TextTest, EmptyTextHasNoLinesAndFitsToNothingOrKeepsItsDimensions) {
    const TextLayout fit = lay("");
    EXPECT_TRUE(fit.getLines().empty());
    EXPECT_EQ(fit.getSizeInPoints(), Size(0, 0));
    EXPECT_TRUE(fit.rasterize().empty());
    // With fixed dimensions even empty text has a picture, 50 by 20 pixels here, and it must be
    // blank.
    const TextLayout boxed = lay("", 50, 20);
    EXPECT_EQ(boxed.getSizeInPoints(), Size(50, 20));
    const auto coverage = boxed.rasterize();
    ASSERT_EQ(coverage.size(), 50u * 20u);
    EXPECT_TRUE(std::all_of(coverage.begin(), coverage.end(), [](auto c) { return c == 0; }));
}

TEST_F(TextTest, WordsWrapGreedilyInsideTheWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    for (float width : {80.0f, 100.0f, 150.0f, 230.0f}) {
        SCOPED_TRACE(width);
        const TextLayout layout = lay(text, width);
        // Points become 64ths of a pixel at scale 1, so a width of 80 gives a limit of 5120.
        const long limit = static_cast<long>(width * 64);
        ASSERT_GT(layout.getLines().size(), 1u);
        std::u32string joined;
        for (std::size_t i = 0; i < layout.getLines().size(); ++i) {
            const auto& line = layout.getLines()[i];
            const std::u32string words = lineText(layout, i);
            joined += words;
            // Spaces at the end of the line are left out of the width, so they may reach past the
            // limit without forcing a break.
            EXPECT_LE(line.width, limit);
            // The drawn width is that of the line without its final spaces.
            EXPECT_NEAR(line.width, widthOf(trimmed(words)), 2);
            if (i + 1 < layout.getLines().size()) {
                // The next word would not have fitted.
                const std::u32string next = lineText(layout, i + 1);
                // When the next line holds a single word without a space, find returns npos and
                // substr takes the whole line.
                const std::u32string nextWord = next.substr(0, next.find(U' '));
                // words still ends in its space, so this measures the line as it would have been
                // with one more word. If that fitted, the break came too early.
                EXPECT_GT(widthOf(words + nextWord), limit) << i;
                EXPECT_EQ(words.back(), U' ');
            }
        }
        // The lines joined must give back the whole text, so wrapping neither drops nor repeats a
        // character, spaces included.
        EXPECT_EQ(joined, TextLayout::decodeUtf8(text));
    }
}

// Text exactly as wide as its box stays on one line; a box one 64th of a point narrower
// breaks it.
TEST_F(TextTest, TextExactlyAsWideAsItsBoxStaysOnOneLine) {
    const std::string text = "two words";
    const long width = widthOf(TextLayout::decodeUtf8(text));
    ASSERT_GT(width, 0);
    // Dividing a number of this size by 64 is exact in a float, so the box comes out at precisely
    // the measured width and the test hits the boundary itself.
    const TextLayout exact = lay(text, static_cast<float>(width) / 64.0f);
    ASSERT_EQ(exact.getLines().size(), 1u);
    EXPECT_EQ(exact.getLines()[0].width, width);
    // One unit less is enough to break at the single space, which gives two lines.
    const TextLayout narrower = lay(text, static_cast<float>(width - 1) / 64.0f);
    EXPECT_EQ(narrower.getLines().size(), 2u);
}

// Each limit of a layout at its last value kept and the first one cut: the characters laid out,
// the font size, and the picture's side.
TEST_F(TextTest, LayoutLimitsKeepTheirLastValueAndCutTheNext) {
    Log::setSink(nullptr);
    const std::size_t chars = kLabelTextMax;
    const float size = kLabelFontSizeMax;
    const float side = static_cast<float>(kLabelSideMax);
    const struct {
        const char* name;
        std::size_t characters;
        float fontSize, boxWidth;
        std::size_t keptCharacters;
        // In 64ths of a pixel: 10 points at scale 1 are 640. Sizes above the limit are held at it,
        // so "a point larger" expects the same 64 * 1024 as "largest font size".
        long pixelSize;
        int pixelWidth;
    } cases[] = {
        {"longest text", chars, 10.0f, 10.0f, chars, 640, 10},
        {"one character more", chars + 1, 10.0f, 10.0f, chars, 640, 10},
        {"largest font size", 1, size, 10.0f, 1, 64 * 1024, 10},
        {"a point larger", 1, size + 1.0f, 10.0f, 1, 64 * 1024, 10},
        {"a point smaller", 1, size - 1.0f, 10.0f, 1, 64 * 1023, 10},
        {"widest box", 1, 10.0f, side, 1, 640, kLabelSideMax},
        {"a point wider", 1, 10.0f, side + 1.0f, 1, 640, kLabelSideMax},
        {"a point narrower", 1, 10.0f, side - 1.0f, 1, 640, kLabelSideMax - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        // Line ends: the cheapest characters to lay out, each one its own line.
        const TextLayout layout = lay(std::string(c.characters, '\n'), c.boxWidth, 0.0f,
                                      TextHAlignment::Left, TextVAlignment::Top, c.fontSize);
        EXPECT_EQ(layout.getText().size(), c.keptCharacters);
        EXPECT_EQ(layout.getPixelSize(), c.pixelSize);
        EXPECT_EQ(layout.getPixelWidth(), c.pixelWidth);
        bool cut = false;
        for (const std::string& line : Log::lines())
            cut |= line.find("label: text of") != std::string::npos;
        // The message searched for belongs to cut text alone: the rows whose font size or box is
        // cut expect no such line.
        EXPECT_EQ(cut, c.characters > c.keptCharacters);
    }
    Log::setSink(stderr);
}

// A label draws its new text once the text changes, and the same picture for the same text.
TEST_F(TextTest, ALabelDrawsItsNewTextAfterTheTextChanges) {
    Label* label = Label::create("first", "", 20);
    // Kept as a copy, because it is compared again after the label has drawn other texts.
    const std::vector<std::uint8_t> first = label->getCoverage();
    label->setString("second, longer");
    const std::vector<std::uint8_t> second = label->getCoverage();
    EXPECT_NE(second, first);
    // A fresh label must give the same picture, so nothing of the earlier text may be left in the
    // reused one.
    EXPECT_EQ(second, Label::create("second, longer", "", 20)->getCoverage());
    label->setString("first");
    EXPECT_EQ(label->getCoverage(), first);
}

TEST_F(TextTest, WithoutAWidthOnlyLineEndsBreak) {
    const TextLayout layout = lay("one two three four five six seven");
    ASSERT_EQ(layout.getLines().size(), 1u);
    EXPECT_EQ(layout.getBoxWidth(), layout.getLines()[0].width);
    // Whole pixels are rounded up so that the last partly covered column is kept: a width of 64
    // gives 1 pixel, and 65 gives 2.
    EXPECT_EQ(layout.getPixelWidth(), (layout.getLines()[0].width + 63) / 64);
}

TEST_F(TextTest, AWordWiderThanTheBoxIsCutBetweenCharacters) {
    const std::string word = "abcdefghijklmnopqrstuvwxyz";
    const TextLayout layout = lay(word + " end", 50);
    ASSERT_GE(layout.getLines().size(), 3u);
    std::u32string joined;
    for (std::size_t i = 0; i < layout.getLines().size(); ++i) {
        EXPECT_LE(layout.getLines()[i].width, 50 * 64) << i;
        // Each line has to take at least one character with a width. A layout that put nothing on
        // a line when a character did not fit would make no progress.
        EXPECT_GT(layout.getLines()[i].width, 0) << i;
        joined += lineText(layout, i);
    }
    EXPECT_EQ(joined, TextLayout::decodeUtf8(word + " end"));
    // The space goes with the line before it, so the line after the cut word starts directly with
    // "end".
    EXPECT_EQ(lineText(layout, layout.getLines().size() - 1), U"end");
}

TEST_F(TextTest, TrailingSpacesNeitherCountNorWiden) {
    const TextLayout spaced = lay("ab     ");
    const TextLayout plain = lay("ab");
    // Both the line width and the picture width must ignore the trailing spaces, or right-aligned
    // and centred text would be shifted by blanks that nobody sees.
    EXPECT_EQ(spaced.getLines()[0].width, plain.getLines()[0].width);
    EXPECT_EQ(spaced.getPixelWidth(), plain.getPixelWidth());
    // Leading spaces do count.
    EXPECT_GT(lay("   ab").getLines()[0].width, plain.getLines()[0].width);
}

// --- CJK -----------------------------------------------------------------------------------------

TEST_F(TextTest, CjkBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    struct Case {
        char32_t before;
        char32_t after;
        bool breaks;
    };
    // Latin text may break after a space but not before it, which leaves the space on the earlier
    // line. CJK characters may be parted from each other and from Latin ones, except before
    // closing punctuation, before the long vowel mark, before the combining mark U+3099, and after
    // an opening bracket. The ideographic space U+3000 allows a break after it.
    const Case cases[] = {
        {U'日', U'本', true},      {U'の', U'テ', true},     {U'a', U'日', true},
        {U'日', U'a', true},       {U'a', U'b', false},      {U'a', U' ', false},
        {U' ', U'a', true},        {U'テ', U'、', false},    {U'行', U'。', false},
        {U'「', U'日', false},     {U'日', U'「', true},     {U'ト', U'ー', false},
        {U'日', U'\u3099', false}, {U'\u3000', U'日', true}, {U'한', U'국', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLayout::canBreakBetween(c.before, c.after), c.breaks)
            << std::hex << static_cast<unsigned>(c.before) << " " << static_cast<unsigned>(c.after);
}

TEST_F(TextTest, JapaneseWrapsInsideTheWidthWithNoLineStartingWithPunctuation) {
    // The text holds no space, so the wrapping rests on the rules between characters checked
    // above.
    const std::string text = "日本語のテキストは、空白がなくても折り返されます。「かぎ括弧」も。";
    const TextLayout layout = lay(text, 90);
    ASSERT_GT(layout.getLines().size(), 2u);
    std::u32string joined;
    for (std::size_t i = 0; i < layout.getLines().size(); ++i) {
        const std::u32string line = lineText(layout, i);
        ASSERT_FALSE(line.empty());
        joined += line;
        EXPECT_LE(layout.getLines()[i].width, 90 * 64) << i;
        EXPECT_NE(line.front(), U'、') << i;
        EXPECT_NE(line.front(), U'。') << i;
        // An opening bracket must not be left at the end of a line, away from the text it
        // encloses.
        EXPECT_NE(line.back(), U'「') << i;
    }
    EXPECT_EQ(joined, TextLayout::decodeUtf8(text));
}

// --- Box and alignment ---------------------------------------------------------------------------

TEST_F(TextTest, LinesAndBlockAlignInTheBoxAsDocumented) {
    const long boxW = 200 * 64;
    const long boxH = 100 * 64;
    for (auto h : {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right}) {
        for (auto v : {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(h) << "," << static_cast<int>(v));
            const TextLayout layout = lay("wide line\nnarrow", 200, 100, h, v);
            ASSERT_EQ(layout.getLines().size(), 2u);
            // The block is aligned by its line heights, not by the extent of its ink.
            const long textH = 2 * layout.getLineHeight();
            const long top = v == TextVAlignment::Top      ? 0
                             : v == TextVAlignment::Center ? (boxH - textH) / 2
                                                           : boxH - textH;
            for (std::size_t i = 0; i < 2; ++i) {
                const auto& line = layout.getLines()[i];
                const long x = h == TextHAlignment::Left     ? 0
                               : h == TextHAlignment::Center ? (boxW - line.width) / 2
                                                             : boxW - line.width;
                EXPECT_EQ(line.x, x) << i;
                const long baseline = top + layout.getAscender() + i * layout.getLineHeight();
                // Baselines are rounded to the nearest whole pixel: 1200 becomes 1232 / 64 * 64 =
                // 1216, which is pixel 19. The x position above is compared without rounding.
                EXPECT_EQ(line.baseline, (baseline + 32) / 64 * 64) << i;
                EXPECT_EQ(layout.getGlyphs()[line.firstGlyph].x, x) << i;
            }
            EXPECT_EQ(layout.getSizeInPoints(), Size(200, 100));
        }
    }
}

TEST_F(TextTest, FittedBoxIsTheWidestLineAndTheLinesHeight) {
    const TextLayout layout = lay("short\na longer line\nmid");
    long widest = 0;
    for (const auto& line : layout.getLines())
        widest = std::max(widest, line.width);
    EXPECT_EQ(layout.getBoxWidth(), widest);
    EXPECT_EQ(layout.getBoxHeight(), 3 * layout.getLineHeight());
    // The box keeps its 64ths, while the size rounds up to whole pixels. At scale 1 a pixel is a
    // point, so the two can be compared directly.
    EXPECT_EQ(layout.getSizeInPoints(),
              Size(static_cast<float>((widest + 63) / 64),
                   static_cast<float>((3 * layout.getLineHeight() + 63) / 64)));
    // A given width with a fitted height wraps and grows downwards.
    const TextLayout wrapped = lay("a b c d e f g h i j k l m n o p", 40);
    EXPECT_EQ(wrapped.getSizeInPoints().width, 40.0f);
    EXPECT_EQ(wrapped.getBoxHeight(),
              static_cast<long>(wrapped.getLines().size()) * wrapped.getLineHeight());
}

TEST_F(TextTest, AtTwoPixelsPerPointTheSameTextTakesTwiceThePixels) {
    const TextLayout one =
        lay("Scaled text", 0, 0, TextHAlignment::Left, TextVAlignment::Top, 20, "", 1.0f);
    const TextLayout two =
        lay("Scaled text", 0, 0, TextHAlignment::Left, TextVAlignment::Top, 20, "", 2.0f);
    EXPECT_EQ(two.getPixelSize(), 2 * one.getPixelSize());
    // The font's pixel size doubles exactly, but the measured width is allowed to be one pixel
    // (64) off.
    EXPECT_NEAR(two.getLines()[0].width, 2 * one.getLines()[0].width, 64);
    EXPECT_NEAR(two.getSizeInPoints().width, one.getSizeInPoints().width, 1.0f);
    EXPECT_NEAR(two.getSizeInPoints().height, one.getSizeInPoints().height, 1.0f);
}

TEST_F(TextTest, FontSizesThatAreNotPositiveNumbersGiveTheDefaultSize) {
    const long standard =
        lay("x", 0, 0, TextHAlignment::Left, TextVAlignment::Top, kLabelDefaultFontSize)
            .getPixelSize();
    // NaN and infinity need a test of their own: NaN compares false with everything, and infinity
    // is greater than zero, so a plain check for values at or below 0 would let both through.
    for (float size : {0.0f, -5.0f, NAN, INFINITY})
        EXPECT_EQ(lay("x", 0, 0, TextHAlignment::Left, TextVAlignment::Top, size).getPixelSize(),
                  standard)
            << size;
}

// --- Fonts ---------------------------------------------------------------------------------------

TEST_F(TextTest, AFontNameThatIsNotInstalledGivesTheFixedFallbackFont) {
    FontFace* fallback = FontCache::shared().fallbackFont();
    EXPECT_EQ(fallback->getFamilyName(), FontCache::kFallbackFamily);
    Log::clear();
    // Compares pointers: the cache has to hand out the very same face, not another one of the same
    // family.
    EXPECT_EQ(lay("x", 0, 0, TextHAlignment::Left, TextVAlignment::Top, 20, "No Such Font 42")
                  .getPrimaryFont(),
              fallback);
    EXPECT_EQ(lay("x").getPrimaryFont(), fallback);
    bool logged = false;
    for (const auto& line : Log::lines())
        logged = logged || line.find("No Such Font 42") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TextTest, InstalledFontsAreFoundByFamilyFullOrPostScriptName) {
    // The names are, in order, a family, a family in other letter case, a full name and a
    // PostScript name.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"DejaVu Serif", "DejaVuSerif.ttf"},
        {"dejavu sans mono", "DejaVuSansMono.ttf"},
        {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
        {"DejaVuSans-Bold", "DejaVuSans-Bold.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FontFace* face = FontCache::shared().fontForName(c.name);
        ASSERT_NE(face, nullptr);
        // Compares the file name alone, since the directory of installed fonts differs between
        // systems.
        EXPECT_EQ(std::filesystem::path(face->getPath()).filename(), c.file);
    }
}

TEST_F(TextTest, AFontFileOfTheProjectIsFoundThroughTheSearchPaths) {
    const std::string serif = FontCache::shared().fontForName("DejaVu Serif")->getPath();
    std::string pattern = (std::filesystem::temp_directory_path() / "fonts-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    std::filesystem::create_directory(dir + "/fonts");
    // A real font under a name of its own: it can be found as Title.ttf by its path, while the
    // family read from inside the file is still DejaVu Serif.
    std::filesystem::copy_file(serif, dir + "/fonts/Title.ttf");
    const auto saved = FileUtils::shared().getSearchPaths();
    FileUtils::shared().setSearchPaths({dir});
    FontFace* face = FontCache::shared().fontForName("fonts/Title.ttf");
    FontFace* missing = FontCache::shared().fontForName("fonts/Missing.ttf");
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // would carry the temporary directory over into later tests.
    FileUtils::shared().setSearchPaths(saved);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getPath(), dir + "/fonts/Title.ttf");
    EXPECT_EQ(face->getFamilyName(), "DejaVu Serif");
    // A project file that does not exist gives the fallback font, as an unknown font name does,
    // and not null.
    EXPECT_EQ(missing, FontCache::shared().fallbackFont());
    std::filesystem::remove_all(dir);
}

TEST_F(TextTest, CharactersTheFontLacksComeFromTheFallbackFont) {
    FontFace* serif = FontCache::shared().fontForName("DejaVu Serif");
    FontFace* sans = FontCache::shared().fallbackFont();
    // These two checks guard the premise: if the serif face had the letter, or the sans face
    // lacked it, the test would say nothing about falling back.
    ASSERT_FALSE(serif->hasGlyph(U'\u05D0')); // Hebrew alef
    ASSERT_TRUE(sans->hasGlyph(U'\u05D0'));
    const TextLayout layout =
        lay("A\u05D0B", 0, 0, TextHAlignment::Left, TextVAlignment::Top, 20, "DejaVu Serif");
    ASSERT_EQ(layout.getGlyphs().size(), 3u);
    EXPECT_EQ(layout.getGlyphs()[0].font, serif);
    EXPECT_EQ(layout.getGlyphs()[1].font, sans);
    // Index 0 is a font's missing-glyph box, so a nonzero index shows that the fallback font
    // really supplied the letter.
    EXPECT_NE(layout.getGlyphs()[1].glyphIndex, 0u);
    EXPECT_EQ(layout.getGlyphs()[2].font, serif);
}

TEST_F(TextTest, JapaneseIsDrawnByAnInstalledFontThatHasItOrAsMissingGlyphs) {
    const TextLayout layout = lay("あ日");
    ASSERT_EQ(layout.getGlyphs().size(), 2u);
    for (const auto& glyph : layout.getGlyphs()) {
        const char32_t c = layout.getText()[glyph.character];
        // Asks the cache which installed font has the character, so the test holds on systems with
        // and without a Japanese font.
        FontFace* owner = FontCache::shared().fontForCharacter(c);
        if (owner) {
            EXPECT_EQ(glyph.font, owner);
            EXPECT_NE(glyph.glyphIndex, 0u);
        } else {
            // No installed font has it: the label's font shows its missing-glyph box.
            EXPECT_EQ(glyph.font, layout.getPrimaryFont());
            EXPECT_EQ(glyph.glyphIndex, 0u);
        }
    }
}

// --- Pixels --------------------------------------------------------------------------------------

// Columns and rows of a coverage picture that hold any ink.
struct Ink {
    // -1 in the fields means that no ink was found.
    int left = -1, right = -1, top = -1, bottom = -1;
};
Ink inkOf(const std::vector<std::uint8_t>& coverage, int width, int height) {
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (coverage[static_cast<std::size_t>(y) * width + x] > 0) {
                // Rows are scanned from the top, so the first row with ink is the top and the last
                // one seen is the bottom. The leftmost and rightmost columns can turn up in any
                // row and need a comparison at every inked pixel.
                if (ink.left < 0 || x < ink.left)
                    ink.left = x;
                ink.right = std::max(ink.right, x);
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

TEST_F(TextTest, AFullBlockFillsItsAdvanceAroundTheBaseline) {
    // U+2588 covers its whole advance, from below the baseline to above the ascender line.
    const TextLayout layout = lay("\u2588");
    const auto coverage = layout.rasterize();
    const int w = layout.getPixelWidth();
    const int h = layout.getPixelHeight();
    const int baseline = static_cast<int>(layout.getLines()[0].baseline / 64);
    // The division drops the fraction of a pixel, so the block may reach into one more column.
    // That is why its right edge is accepted at advance - 1 or at advance.
    const int advance = static_cast<int>(layout.getLines()[0].width / 64);
    ASSERT_GT(advance, 8);
    auto at = [&](int x, int y) { return coverage[static_cast<std::size_t>(y) * w + x]; };
    EXPECT_EQ(at(advance / 2, baseline - 5), 255);
    EXPECT_EQ(at(1, baseline - 1), 255);
    EXPECT_EQ(at(advance - 2, baseline + 1), 255);
    const Ink ink = inkOf(coverage, w, h);
    EXPECT_EQ(ink.left, 0);
    EXPECT_GE(ink.right, advance - 1);
    EXPECT_LE(ink.right, advance);
}

TEST_F(TextTest, InkFollowsTheAlignmentInTheBox) {
    for (auto hAlign : {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right}) {
        for (auto vAlign : {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom}) {
            SCOPED_TRACE(testing::Message()
                         << static_cast<int>(hAlign) << "," << static_cast<int>(vAlign));
            const TextLayout layout = lay("\u2588\u2588", 120, 90, hAlign, vAlign);
            const auto coverage = layout.rasterize();
            ASSERT_EQ(coverage.size(), 120u * 90u);
            const Ink ink = inkOf(coverage, 120, 90);
            // Ink from the pixel holding the line's left edge to the one holding its right edge.
            const long left = layout.getLines()[0].x;
            const long right = left + layout.getLines()[0].width;
            EXPECT_NEAR(ink.left, left / 64, 1);
            EXPECT_NEAR(ink.right + 1, (right + 63) / 64, 1);
            if (hAlign == TextHAlignment::Left) {
                EXPECT_EQ(ink.left, 0);
            }
            if (hAlign == TextHAlignment::Right) {
                // The columns run from 0 to 119, so this allows one column between the ink and the
                // right edge.
                EXPECT_GE(ink.right, 118);
            }
            if (hAlign == TextHAlignment::Center) {
                // 119 - ink.right is the blank margin on the right; centred text needs the same
                // margin on both sides, give or take a pixel.
                EXPECT_NEAR(ink.left, 119 - ink.right, 1);
            }
            if (vAlign == TextVAlignment::Top) {
                EXPECT_LT(ink.top, 3);
            }
            if (vAlign == TextVAlignment::Bottom) {
                EXPECT_GT(ink.bottom, 84);
            }
            if (vAlign == TextVAlignment::Center) {
                // The tolerance is wider than for the columns because the line height is what gets
                // centred, and the block does not fill it evenly above and below.
                EXPECT_NEAR(ink.top, 89 - ink.bottom, 6);
            }
        }
    }
}

TEST_F(TextTest, TextBeyondAFixedHeightIsClippedByThePicture) {
    // Six lines of 20 points are far taller than 30 points. They are laid out nevertheless, so
    // rasterize has to leave out rows beyond the picture instead of writing past its end.
    const TextLayout layout = lay("1\n2\n3\n4\n5\n6", 40, 30);
    EXPECT_EQ(layout.getLines().size(), 6u);
    const auto coverage = layout.rasterize();
    EXPECT_EQ(coverage.size(), 40u * 30u);
    EXPECT_GT(inkOf(coverage, 40, 30).left, -1);
}

// --- The label node ------------------------------------------------------------------------------

TEST_F(TextTest, LabelContentSizeFollowsItsTextAndDimensions) {
    Label* label = Label::create("Hello", "", 20);
    const Size hello = label->getContentSize();
    EXPECT_GT(hello.width, 20.0f);
    EXPECT_EQ(hello.height, label->getLayout().getSizeInPoints().height);
    label->setString("Hello, wider world");
    EXPECT_GT(label->getContentSize().width, hello.width);
    label->setString("");
    // With neither text nor dimensions the node shrinks to nothing; once dimensions are set below,
    // they decide the size even while the text is empty.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setDimensions(Size(80, 40));
    EXPECT_EQ(label->getContentSize(), Size(80, 40));
    label->setFontSize(40);
    label->setString("x");
    // Fixed dimensions win over the larger font, whose effect shows in the pixel size of 40 * 64
    // alone.
    EXPECT_EQ(label->getContentSize(), Size(80, 40));
    EXPECT_EQ(label->getLayout().getPixelSize(), 40 * 64);
}

TEST_F(TextTest, LabelFollowsTheContentScaleFactor) {
    Label* label = Label::create("\u2588", "", 10, Size(30, 20));
    EXPECT_EQ(label->getLayout().getPixelWidth(), 30);
    // No setter of the label is called here: it has to notice the new factor by itself when it is
    // next asked. The 30 points then take 60 pixels, while the content size stays in points.
    Director::shared().setContentScaleFactor(2.0f);
    EXPECT_EQ(label->getLayout().getPixelWidth(), 60);
    EXPECT_EQ(label->getCoverage().size(), 60u * 40u);
    EXPECT_EQ(label->getContentSize(), Size(30, 20));
}

TEST_F(TextTest, LabelDrawsItsTextTintedByItsColourAndOpacity) {
    // A full block at the top left of a 40 x 30 box, drawn at (10, 10) into a 100 x 100 target.
    Label* label = Label::create("\u2588", "", 20, Size(40, 30));
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(128);
    label->setPosition({10.0f, 10.0f});
    const TextLayout& layout = label->getLayout();
    const int baseline = static_cast<int>(layout.getLines()[0].baseline / 64);
    const int advance = static_cast<int>(layout.getLines()[0].width / 64);

    RenderTarget target(100, 100);
    Renderer renderer;
    renderer.pushTarget(&target);
    SceneRenderer(renderer).visitNode(label);
    renderer.popTarget();
    // The box's top edge is at world y 40, row 60 from the top.
    const Color4B inside = target.pixelAt(10 + advance / 2, 60 + baseline - 5);
    // The target holds premultiplied colour: red 255 at opacity 128 is stored as about 128, the
    // same as alpha.
    EXPECT_NEAR(inside.r, 128, 2);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(inside.b, 0);
    EXPECT_NEAR(inside.a, 128, 2);
    // Three columns past the block's advance must still be clear, so the label paints its glyphs
    // and not its whole box.
    EXPECT_EQ(target.pixelAt(10 + advance + 3, 60 + baseline - 5), Color4B(0, 0, 0, 0));
    EXPECT_EQ(target.pixelAt(5, 50), Color4B(0, 0, 0, 0));  // left of the box
    EXPECT_EQ(target.pixelAt(20, 95), Color4B(0, 0, 0, 0)); // below the box
}

TEST_F(TextTest, LabelsOfTheSameTextRenderTheSamePixels) {
    Label* a = Label::create("Same pixels, every run", "DejaVu Serif", 17, Size(90, 0),
                             TextHAlignment::Center);
    Label* b = Label::create("Same pixels, every run", "DejaVu Serif", 17, Size(90, 0),
                             TextHAlignment::Center);
    EXPECT_EQ(a->getPixels(), b->getPixels());
    const auto& coverage = a->getCoverage();
    // At least one fully covered pixel is required, or two blank pictures would pass as equal.
    EXPECT_TRUE(std::any_of(coverage.begin(), coverage.end(), [](auto c) { return c == 255; }));
    // The picture is white, alpha = coverage, premultiplied.
    for (std::size_t i = 0; i < coverage.size(); ++i)
        ASSERT_EQ(a->getPixels()[i * 4 + 1], coverage[i]);
}

TEST_F(TextTest, ALabelOutlivesAPurgeOfTheFontCache) {
    Label* label = Label::create("Still here", "DejaVu Serif", 15);
    const std::vector<std::uint8_t> before = label->getCoverage();
    // This copy keeps referring to the faces of the cache that is about to be purged, unlike the
    // label, which can lay its text out afresh.
    const TextLayout stale = label->getLayout();
    FontCache::purgeShared();
    EXPECT_FALSE(stale.isCurrent());
    // A layout whose faces are gone has to give a picture without ink instead of reaching for
    // them.
    const auto blank = stale.rasterize();
    EXPECT_TRUE(std::all_of(blank.begin(), blank.end(), [](auto c) { return c == 0; }));
    // The label lays itself out again with the new cache's faces.
    EXPECT_EQ(label->getCoverage(), before);
    EXPECT_TRUE(label->getLayout().isCurrent());
}

TEST_F(TextTest, ArbitraryBytesNeverBreakTheLayout) {
    // Bytes from a fixed generator: ASCII, line ends, spaces, stray UTF-8 pieces and CJK.
    const std::string pieces[] = {"a",
                                  "Z",
                                  " ",
                                  "  ",
                                  "\n",
                                  "\r",
                                  "\t",
                                  "\x80",
                                  "\xC3",
                                  "\xE6\x97",
                                  "\xFF",
                                  "\xF0\x9F\x98\x80",
                                  "日",
                                  "、",
                                  "\u05D0",
                                  "\u0301",
                                  std::string(1, '\0'),
                                  "word"};
    // A fixed start value gives the same 60 texts on each run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (int round = 0; round < 60; ++round) {
        std::string text;
        for (int i = 0; i < 40; ++i) {
            // The unsigned 32-bit type wraps, which serves as the modulus. The choice below uses
            // the upper half because the low bits of such a generator repeat after few steps.
            state = state * 1664525u + 1013904223u;
            text += pieces[(state >> 16) % std::size(pieces)];
        }
        SCOPED_TRACE(testing::PrintToString(text));
        // Cycles through 0, 15, 30, 45 and 60 points, where 0 means no wrapping. The alignments
        // cycle too, through nine pairs: round 7 has width 30, a fitted height, horizontal value 1
        // and vertical value 2.
        const float width = static_cast<float>(round % 5) * 15.0f;
        const TextLayout layout =
            lay(text, width, round % 3 == 0 ? 30.0f : 0.0f, static_cast<TextHAlignment>(round % 3),
                static_cast<TextVAlignment>((round / 3) % 3));
        std::size_t glyphs = 0;
        std::size_t previousEnd = 0;
        for (const auto& line : layout.getLines()) {
            // Lines cover the text in order, and each shows only its own characters.
            ASSERT_LE(previousEnd, line.begin);
            ASSERT_LE(line.begin, line.end);
            ASSERT_LE(line.end, layout.getText().size());
            // The next line may start later than this, since the line-end characters between two
            // lines belong to neither, but it must never start earlier.
            previousEnd = line.end;
            for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
                ASSERT_GE(layout.getGlyphs()[g].character, line.begin);
                ASSERT_LT(layout.getGlyphs()[g].character, line.end);
            }
            glyphs += line.glyphCount;
        }
        // With the ranges checked above, equal totals mean that no glyph is left outside the
        // lines.
        ASSERT_EQ(glyphs, layout.getGlyphs().size());
        const auto coverage = layout.rasterize();
        ASSERT_EQ(coverage.size(), static_cast<std::size_t>(layout.getPixelWidth()) *
                                       static_cast<std::size_t>(layout.getPixelHeight()));
    }
}

// A label's picture counts against the budget of decoded pictures while the label holds it: one
// that would be larger than a picture may be, or would not fit beside the pictures alive, is
// not rendered (one log line) and draws nothing.
TEST_F(TextTest, LabelPicturesAreHeldToTheBudgetOfPictures) {
    Log::setSink(nullptr);
    Log::clear();
    // Pictures from elsewhere may be alive already, so later counts are compared with this
    // starting value and not with zero.
    const unsigned long long live = Image::getLivePixels();
    std::string longText;
    for (int i = 0; i < 2000; ++i)
        longText += "WWWW ";
    struct Case {
        const char* name;
        float fontSize;
        Size box;
        // Pixels reserved up front, leaving that much less room.
        unsigned long long taken;
        bool drawn;
    } cases[] = {
        {"a small label", 20.0f, Size(200, 50), 0, true},
        {"a box of 8192 x 8192 filled with large text", 200.0f, Size(8192, 8192), 0, false},
        {"a small label beside pictures that fill the budget", 20.0f, Size(200, 50),
         kImageLivePixelsMax - live - 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        // Uses up room in the budget before the label exists. The last case leaves 100 pixels
        // free, while a box of 200 by 50 needs 10000.
        ASSERT_TRUE(c.taken == 0 || Image::reserveLivePixels(c.taken));
        {
            Ref<Label> label = retainRef(Label::create(longText, "", c.fontSize, c.box));
            const auto pixels = static_cast<std::size_t>(label->getLayout().getPixelWidth()) *
                                static_cast<std::size_t>(label->getLayout().getPixelHeight());
            ASSERT_GT(pixels, 0u);
            // A refused picture is empty rather than cut short, though its layout still reports
            // the full size.
            EXPECT_EQ(label->getCoverage().size(), c.drawn ? pixels : 0u);
            EXPECT_EQ(label->getPixels().size(), c.drawn ? pixels * 4 : 0u);
            // The budget counts pixels, not bytes, so the label adds width times height although
            // its colour data is four times as long. A refused label must add nothing.
            EXPECT_EQ(Image::getLivePixels(), live + c.taken + (c.drawn ? pixels : 0u));
            bool logged = false;
            for (const std::string& line : Log::lines())
                logged |= line.find("is beyond the budget of pictures; it is not drawn") !=
                          std::string::npos;
            // Works in both directions: a refusal has to be logged, and a label that is drawn must
            // not log one.
            EXPECT_EQ(logged, !c.drawn);
            // Smaller than the label's box, but enough to tell whether anything at all was
            // painted.
            RenderTarget target(64, 48);
            Renderer renderer;
            renderer.pushTarget(&target);
            SceneRenderer(renderer).visitNode(label.get());
            renderer.popTarget();
            bool painted = false;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x)
                    painted |= target.pixelAt(x, y).a != 0;
            }
            EXPECT_EQ(painted, c.drawn);
        }
        // create also leaves a reference in the pool, so the label lives until both the Ref above
        // has gone out of scope and the pool is drained. Without the drain its pixels would still
        // be counted below.
        ReleasePool::current().drain();
        // Gives back exactly what was reserved at the start of the case; otherwise the next case
        // would begin with less room.
        Image::releaseLivePixels(c.taken);
        // A label gone gives its pixels back.
        EXPECT_EQ(Image::getLivePixels(), live);
    }
    Log::setSink(stderr);
}

} // namespace
