/*
 * Checks the conversions between byte strings and values: numbers, colours, points, sizes,
 * rectangles, lists, one-based resource positions and text held in chunks. The stringWith
 * factories write the text and the get methods read it. Readers do not report malformed text;
 * missing or unreadable elements become defaults, and list readers append to the container they
 * are given. Strings from the factories belong to the autorelease pool, while those built in place
 * end with their expression or scope.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSPositionList.h"
#include "vorlen/core/VLSString.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorlen {
namespace {

// The smallest list of positions: what a list of resource references offers strings.
class PositionList : public VLSPositionList {
public:
    unsigned count() const override { return static_cast<unsigned>(positions.size()); }
    // There is no bounds check, so a caller must keep i below count().
    std::uint32_t positionAt(unsigned i) const override { return positions[i]; }
    void pushBack(std::uint32_t position) override { positions.push_back(position); }
    std::vector<std::uint32_t> positions;
};

class VLSStringTest : public test::PoolTest {};

TEST_F(VLSStringTest, TextConstructorsAndFactoriesCopyTheBytes) {
    // The length is given because a construction from the bare literal would stop at the zero byte
    // and keep only "a".
    const std::string withZero("a\0b", 3);
    VLSString* text = VLSString::stringWithString(withZero);
    EXPECT_EQ(text->getString(), withZero);
    EXPECT_EQ(text->length(), 3u);
    EXPECT_STREQ(VLSString::stringWithString("plain")->c_str(), "plain");
    // A null pointer counts as empty text. The cast is needed to choose between the overloads for
    // characters and for string objects.
    EXPECT_EQ(VLSString::stringWithString(static_cast<const char*>(nullptr))->getString(), "");
    VLSString* copy = VLSString::stringWithString(text);
    EXPECT_NE(copy, text);
    EXPECT_TRUE(copy->isEqualToString(text));
    EXPECT_TRUE(VLSAutoreleasePool::currentPool().contains(copy));
    EXPECT_EQ(VLSString::stringWithString(static_cast<const VLSString*>(nullptr))->getString(), "");
    // From a pointer and a length: exactly those bytes, zero bytes included, nothing after.
    const char bytes[] = "a\0bcd";
    EXPECT_EQ(VLSString(bytes, 3).getString(), withZero);
    VLSString value("old text");
    // Skips the a and the zero byte and takes "bc". The new value replaces the old text entirely,
    // however much longer that was.
    value.setValue(bytes + 2, 2);
    EXPECT_EQ(value.getString(), "bc");
    value.setValue(bytes, 0);
    EXPECT_EQ(value.getString(), "");
}

TEST_F(VLSStringTest, EqualityIsByteWise) {
    // The two texts differ only after a zero byte, where a comparison of C strings would already
    // have stopped and called them equal.
    VLSString* a = VLSString::stringWithString(std::string("x\0y", 3));
    VLSString* b = VLSString::stringWithString(std::string("x\0z", 3));
    EXPECT_FALSE(a->isEqualToString(b));
    EXPECT_TRUE(a->isEqualToString(VLSString::stringWithString(std::string("x\0y", 3))));
    EXPECT_FALSE(a->isEqualToString(VLSString::stringWithString("x")));
    EXPECT_FALSE(a->isEqualToString(nullptr));
}

// Integers print in decimal, never in hex; a boolean becomes t, and a null number gives empty
// text.
TEST_F(VLSStringTest, NumberTextIsItsDecimalForm) {
    EXPECT_EQ(VLSString::stringWithNumber(VLSNumber::numberWithInteger(-1))->getString(), "-1");
    EXPECT_EQ(VLSString::stringWithNumber(VLSNumber::numberWithUnsignedInteger(255))->getString(),
              "255");
    EXPECT_EQ(VLSString::stringWithNumber(VLSNumber::numberWithDouble(0.25))->getString(), "0.25");
    EXPECT_EQ(VLSString::stringWithNumber(VLSNumber::numberWithBoolean(true))->getString(), "t");
    EXPECT_EQ(VLSString::stringWithNumber(nullptr)->getString(), "");
}

// Components follow in the order r, g, b, a without separators. The zero padding is what lets a
// reader cut at fixed places: 1, 22, 133, 255 becomes 001 022 133 255.
TEST_F(VLSStringTest, ColorTextHasThreeDigitsPerComponent) {
    EXPECT_EQ(VLSString::stringWithColor({255, 128, 0, 255})->getString(), "255128000255");
    EXPECT_EQ(VLSString::stringWithColor({1, 22, 133, 255})->getString(), "001022133255");
    EXPECT_EQ(VLSString::stringWithColor({0, 0, 0, 0})->getString(), "000000000000");
}

struct ColorCase {
    const char* text;
    VLSColor4B color;
};

// The reader takes whole groups of three digits. A missing colour group gives 0 and a missing
// alpha gives 255. An incomplete group is dropped, so "01002" yields red 10 and nothing from "02".
// Values above 255 keep their low eight bits, 999 becoming 231, and anything after the fourth
// group is ignored.
TEST_F(VLSStringTest, ColorValueReadsTheComponentsPresent) {
    const ColorCase cases[] = {
        {"001022133", {1, 22, 133, 255}},
        {"001022133255", {1, 22, 133, 255}},
        {"12", {0, 0, 0, 255}},
        {"", {0, 0, 0, 255}},
        {"255128000064", {255, 128, 0, 64}},
        {"01002", {10, 0, 0, 255}},
        {"999", {999 & 0xFF, 0, 0, 255}},
        {"00100200300499", {1, 2, 3, 4}},
    };
    for (const ColorCase& c : cases) {
        const VLSColor4B color = VLSString(c.text).getColorValue();
        EXPECT_EQ(color.r, c.color.r) << c.text;
        EXPECT_EQ(color.g, c.color.g) << c.text;
        EXPECT_EQ(color.b, c.color.b) << c.text;
        EXPECT_EQ(color.a, c.color.a) << c.text;
    }
}

// Six significant digits are kept and trailing zeros dropped, so -4.0 prints as -4 and 1234567 as
// 1.23457e+06, which no longer reads back exactly. A rectangle lists its origin before its size.
TEST_F(VLSStringTest, GeometryTextsUseGeneralNotation) {
    EXPECT_EQ(VLSString::stringWithPoint({3.5f, -4.0f})->getString(), "3.5,-4");
    EXPECT_EQ(VLSString::stringWithSize({1024.0f, 0.125f})->getString(), "1024,0.125");
    EXPECT_EQ(VLSString::stringWithRect({{1.0f, 2.0f}, {1234567.0f, 0.1f}})->getString(),
              "1,2,1.23457e+06,0.1");
}

// Reading is all or nothing: with too few elements every field is 0, even those whose text was
// present, as "1,2,3" shows for a rectangle. Surplus elements, such as the 9 in "3.5,4,9", are
// ignored.
TEST_F(VLSStringTest, PointSizeAndRectNeedEnoughElements) {
    const VLSPoint none = VLSString("3.5").getPointValue();
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    const VLSPoint point = VLSString("3.5,4,9").getPointValue();
    EXPECT_EQ(point.x, 3.5f);
    EXPECT_EQ(point.y, 4.0f);
    const VLSSize size = VLSString("-2,1e2").getSizeValue();
    EXPECT_EQ(size.width, -2.0f);
    EXPECT_EQ(size.height, 100.0f);
    const VLSRect partial = VLSString("1,2,3").getRectValue();
    EXPECT_EQ(partial.origin.x, 0.0f);
    EXPECT_EQ(partial.origin.y, 0.0f);
    EXPECT_EQ(partial.size.width, 0.0f);
    EXPECT_EQ(partial.size.height, 0.0f);
    const VLSRect rect = VLSString("1,2,3,4.5").getRectValue();
    EXPECT_EQ(rect.origin.x, 1.0f);
    EXPECT_EQ(rect.origin.y, 2.0f);
    EXPECT_EQ(rect.size.width, 3.0f);
    EXPECT_EQ(rect.size.height, 4.5f);
    // An empty element counts as an element holding 0.
    const VLSPoint empty = VLSString(",7").getPointValue();
    EXPECT_EQ(empty.x, 0.0f);
    EXPECT_EQ(empty.y, 7.0f);
}

// The element type decides the form: 0xFFFFFFFF in an unsigned list prints as 4294967295, not -1,
// and floats use the same six-digit notation as the geometry texts. An empty list gives empty
// text.
TEST_F(VLSStringTest, ListTextsJoinWithCommas) {
    EXPECT_EQ(VLSString::stringWithList(std::vector<int>{1, -2, 30})->getString(), "1,-2,30");
    EXPECT_EQ(VLSString::stringWithList(std::vector<unsigned>{0xFFFFFFFFu, 7})->getString(),
              "4294967295,7");
    EXPECT_EQ(VLSString::stringWithList(std::vector<float>{0.5f, 2.0f, 1e7f})->getString(),
              "0.5,2,1e+07");
    EXPECT_EQ(VLSString::stringWithList(std::vector<int>{})->getString(), "");
    EXPECT_EQ(VLSString::stringWithList(std::vector<float>{})->getString(), "");
}

struct IntListCase {
    const char* text;
    std::vector<int> values;
};

// A comma ends an element rather than starting one, so a trailing comma adds nothing: "1,,3," has
// three elements, "," has one and the empty text has none.
TEST_F(VLSStringTest, IntListsSplitAtEveryCommaWithEmptyElementsAsZero) {
    const IntListCase cases[] = {
        {"1,,3,", {1, 0, 3}},
        {"", {}},
        {",", {0}},
        {",,", {0, 0}},
        {"-5, 6,+7", {-5, 6, 7}},
        {"12abc,x", {12, 0}},
        {"4294967295", {-1}},
        {"2147483648", {-2147483647 - 1}},
        // Longer than 15 characters: cut to the first 15, the rest of the element skipped.
        {"1234567890123456789,2", {static_cast<int>(123456789012345LL & 0xFFFFFFFF), 2}},
        {"000000000000000123,4", {0, 4}},
        {"    00000000042,9", {42, 9}},
    };
    // Leading spaces and a sign are accepted and trailing letters ignored. Numbers beyond 32 bits
    // keep their low 32 bits: 4294967295 becomes -1, and the cut 123456789012345 becomes
    // -2045911175. The limit counts characters, not significant digits, so fifteen leading zeros
    // use it up and the 123 behind them is lost, while four spaces and eleven digits just fit.
    for (const IntListCase& c : cases) {
        std::vector<int> values;
        VLSString(c.text).getInts(values);
        EXPECT_EQ(values, c.values) << c.text;
    }
}

// The value already in each container must survive in front, so a caller who wants only the new
// elements has to pass an empty one.
TEST_F(VLSStringTest, ListReadersAppendWithoutClearing) {
    std::vector<int> ints{9};
    VLSString("1,2").getInts(ints);
    EXPECT_EQ(ints, (std::vector<int>{9, 1, 2}));

    std::vector<unsigned> indexes{5};
    // Indexes are taken as written, without the shift by one that resource arrays use, and the
    // full unsigned range is kept.
    VLSString("0,4294967295,3").getIndexes(indexes);
    EXPECT_EQ(indexes, (std::vector<unsigned>{5, 0, 0xFFFFFFFFu, 3}));

    std::vector<float> floats{1.0f};
    VLSString("0.1,,2e3").getFloats(floats);
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 0.1f, 0.0f, 2000.0f}));

    std::vector<double> doubles{-1.0};
    VLSString("0.1,1234567.125,").getDoubles(doubles);
    EXPECT_EQ(doubles, (std::vector<double>{-1.0, 0.1, 1234567.125}));
}

// A thousand elements, from -300 to 6693, must arrive complete and in order, with none lost or
// doubled along the way.
TEST_F(VLSStringTest, LongListsAreReadWhole) {
    std::string text;
    std::vector<int> expected;
    for (int i = 0; i < 1000; ++i) {
        text += std::to_string(i * 7 - 300) + ",";
        expected.push_back(i * 7 - 300);
    }
    std::vector<int> values;
    VLSString(text).getInts(values);
    EXPECT_EQ(values, expected);
}

TEST_F(VLSStringTest, ElementLongerThanTheLimitIsCutForReals) {
    // 15 characters are kept: "0.1234567890123" then the rest of the element is skipped.
    std::vector<double> values;
    VLSString("0.12345678901234567,5").getDoubles(values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], 0.1234567890123);
    EXPECT_EQ(values[1], 5.0);
    // The expected values above and in the integer list cases are worked out for this limit, so
    // changing the constant means changing them too.
    EXPECT_EQ(kVLSListElementMax, 15u);
}

TEST_F(VLSStringTest, ElementReadersStopAtCapacityAndReportWhere) {
    const char* text = "1;2;3;4";
    int values[2] = {};
    unsigned count = 0;
    // The returned pointer is past the separator of the last element read, so passing it to the
    // next call continues with "3;4" until it points at the zero byte.
    const char* stop = VLSString::getIntsFromString(text, ';', values, 2, &count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_STREQ(stop, "3;4");
    stop = VLSString::getIntsFromString(stop, ';', values, 2, &count);
    // The count is set anew by each call, not added up: it is 2 again, not 4.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 4);
    EXPECT_EQ(*stop, '\0');

    double reals[4] = {};
    stop = VLSString::getDoublesFromString("0.5,1.5", ',', reals, 4, &count);
    // Only the first two of the four slots were filled; the count is how the caller knows where
    // the results end.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(reals[0], 0.5);
    EXPECT_EQ(reals[1], 1.5);
    EXPECT_EQ(*stop, '\0');

    // A zero separator reads the whole text as one element and never runs past its end.
    const char buffer[] = "12\0"
                          "34";
    stop = VLSString::getIntsFromString(buffer, '\0', values, 2, &count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(values[0], 12);
    // The pointer stays on the zero byte at position 2. Stepping over it, as over an ordinary
    // separator, would lead on into "34".
    EXPECT_EQ(stop, buffer + 2);
}

// Text counts positions from 1 and memory from 0, so reading subtracts one and writing adds one:
// "1,5" is 0 and 4. A 0 or an empty element wraps to 0xFFFFFFFF when read.
TEST_F(VLSStringTest, ResourceArraysAreOneBasedInText) {
    PositionList read;
    read.positions.push_back(7);
    VLSString("1,5").getResourceArray(&read);
    // The 7 was there before; new positions are added behind it.
    EXPECT_EQ(read.positions, (std::vector<std::uint32_t>{7, 0, 4}));

    PositionList none;
    VLSString("0,,2").getResourceArray(&none);
    EXPECT_EQ(none.positions, (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 1}));
    VLSString("1").getResourceArray(nullptr); // ignored

    PositionList written;
    written.positions = {0, 4};
    EXPECT_EQ(VLSString::stringWithResourceArray(&written)->getString(), "1,5");
    written.positions = {0xFFFFFFFEu};
    EXPECT_EQ(VLSString::stringWithResourceArray(&written)->getString(), "4294967295");
    EXPECT_EQ(VLSString::stringWithResourceArray(nullptr)->getString(), "");
    PositionList empty;
    EXPECT_EQ(VLSString::stringWithResourceArray(&empty)->getString(), "");
}

// Builds chunks of the given size holding text the way the file reader does: a full chunk
// moves writing on to a fresh one, and the text ends with a zero byte. Unused bytes are 'z'.
VLSChunkList chunksOf(const std::string& text, unsigned size, unsigned* count) {
    VLSChunkList chunks;
    auto add = [&] {
        // The spare byte past the size is also filled with z. Code that reads one byte too far
        // then picks up a visible z inside the buffer and fails the comparison.
        auto chunk = std::make_unique<char[]>(size + 1);
        std::memset(chunk.get(), 'z', size + 1);
        chunks.push_back(std::move(chunk));
    };
    add();
    std::size_t pos = 0;
    for (char ch : text) {
        chunks.back()[pos++] = ch;
        // Moving on as soon as a chunk is full keeps pos below size, so the closing zero byte has
        // a place. Eight characters in chunks of 8 therefore give two chunks, the second holding
        // only the zero.
        if (pos == size) {
            add();
            pos = 0;
        }
    }
    chunks.back()[pos] = '\0';
    *count = static_cast<unsigned>(chunks.size());
    return chunks;
}

TEST_F(VLSStringTest, ChunkFormTakesFullChunksThenTheLastUpToItsZero) {
    // The lengths surround the chunk size of 8: empty, partly filled, one short of full, exactly
    // full, and 21 characters spread over three chunks.
    for (const std::string& text : {std::string(), std::string("short"), std::string(7, 'a'),
                                    std::string(8, 'b'), std::string(20, 'c') + "d"}) {
        unsigned count = 0;
        VLSChunkList chunks = chunksOf(text, 8, &count);
        EXPECT_EQ(VLSString(chunks, count, 8).getString(), text) << text;
        VLSString value("old");
        value.setValue(chunks, count, 8);
        EXPECT_EQ(value.getString(), text);
    }
    // Chunks in the list beyond the count are not part of the text.
    unsigned count = 0;
    VLSChunkList chunks = chunksOf(std::string(16, 'x') + "tail", 8, &count);
    EXPECT_EQ(VLSString(chunks, 2, 8).getString(), std::string(16, 'x'));
    // A last chunk without a zero byte is taken whole, never read beyond.
    std::memset(chunks[0].get(), 'q', 9);
    EXPECT_EQ(VLSString(chunks, 1, 8).getString(), std::string(8, 'q'));
    EXPECT_EQ(VLSString(chunks, 0, 8).getString(), "");
    // A count above the length of the list is limited to the three chunks that exist: two full
    // ones and the four characters of "tail".
    EXPECT_EQ(VLSString(chunks, 99, 8).getString().size(), 2 * 8 + 4);
}

struct PathCase {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
};

// The last slash separates the directory, unless it is the first or the last character; "dir/" is
// then all name. The last dot after it separates the extension, unless it begins or ends the name,
// so ".profile" and "cat." stay whole and the dot in "dir.d/file" does not count. The name is
// assigned even when it is empty.
TEST_F(VLSStringTest, PathFieldsAssignOnlyWhatThePathHas) {
    const PathCase cases[] = {
        {"images/cat.png", "images", "cat", "png"},
        {"cat.", "D", "cat.", "E"},
        {".profile", "D", ".profile", "E"},
        {"a/b/c.tar.gz", "a/b", "c.tar", "gz"},
        {"/cat.png", "D", "cat", "png"},
        {"dir/", "D", "dir/", "E"},
        {"noext", "D", "noext", "E"},
        {"dir.d/file", "dir.d", "file", "E"},
        {"", "D", "", "E"},
        {"a/.b", "a", ".b", "E"},
        {"x.y", "D", "x", "y"},
    };
    for (const PathCase& c : cases) {
        // The placeholder letters show which fields were left untouched; a caller must preset
        // directory and extension, since old contents remain.
        VLSPathFields fields{"D", "N", "E"};
        VLSString::getPathFields(c.path, &fields);
        EXPECT_EQ(fields.directory, c.directory) << c.path;
        EXPECT_EQ(fields.name, c.name) << c.path;
        EXPECT_EQ(fields.extension, c.extension) << c.path;
    }
    VLSString::getPathFields("a/b.c", nullptr); // does nothing
}

TEST_F(VLSStringTest, HasSuffix) {
    EXPECT_TRUE(VLSString::hasSuffix("page_RM.vltf", ".vltf"));
    EXPECT_TRUE(VLSString::hasSuffix("abc", ""));
    EXPECT_TRUE(VLSString::hasSuffix("abc", "abc"));
    // The suffix is longer than the text. The lengths have to be compared first, because 2 minus 3
    // would wrap to a huge offset in unsigned arithmetic.
    EXPECT_FALSE(VLSString::hasSuffix("bc", "abc"));
    EXPECT_FALSE(VLSString::hasSuffix("abc.vltF", ".vltf"));
    EXPECT_FALSE(VLSString::hasSuffix("", "a"));
}

} // namespace
} // namespace vorlen
