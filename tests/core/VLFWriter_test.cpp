/*
 * Checks the text that a VLFWriter produces from trees of value objects, mostly by comparing whole
 * strings, so a changed byte in the format fails here. Most tests build a tree, turn it into text
 * with written() and compare the result; some parse the text again with VLFReader, because the
 * format keeps less than the objects do. The file tests do the same through a scratch directory.
 */
#include "tests/core/CoreTestSupport.h"
#include "tests/support/DecimalCommaLocale.h"
#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/core/VLSNull.h"
#include "vorlen/core/VLSString.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace vorlen {
namespace {

using test::describe;

class VLFWriterTest : public test::PoolTest {
protected:
    // The writer gets a null dictionary and takes its tree through setRoot, so a root of any kind,
    // or null, can be written. A failed write is recorded without stopping, and the text so far is
    // still returned.
    static std::string written(VLSObject* root, float version = 1.0f) {
        VLFWriter writer(nullptr, version);
        writer.setRoot(root);
        std::ostringstream out;
        EXPECT_TRUE(writer.write(out));
        return out.str();
    }
    static std::string reread(const std::string& text) {
        VLFReader reader;
        reader.readData(text.data(), text.size());
        return describe(reader.getRoot());
    }
};

TEST_F(VLFWriterTest, WritesTheVersionAndTheDictionary) {
    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    dictionary->setObjectForKey(VLSString::stringWithString("x[y]"), 0x2);
    dictionary->setObjectForKey(VLSNumber::numberWithBoolean(true), 0x10);
    VLFWriter writer(dictionary, 1.0f);
    EXPECT_EQ(writer.getDictionary(), dictionary);
    // The writer holds a reference of its own beside the one from the factory, hence 2.
    EXPECT_EQ(dictionary->getReferenceCount(), 2);
    std::ostringstream out;
    EXPECT_TRUE(writer.write(out));
    // Keys are hexadecimal without a prefix, so 0x10 appears as 10, and the brackets inside the
    // string become &1 and &2 to keep them apart from the structure.
    EXPECT_EQ(out.str(), "[V1][O[D[2[Sx&1y&2]][10[Bt]]]]");
}

// Integers are written as the hexadecimal digits of their 32-bit pattern, so -2 gives fffffffe.
// Reals keep six significant digits, so 1234567 gives 1.23457e+06 and 0.1f gives 0.1 without its
// binary rounding error.
TEST_F(VLFWriterTest, NumbersByKind) {
    struct Case {
        VLSNumber* number;
        const char* text;
    } cases[] = {
        {VLSNumber::numberWithDouble(0.123456789), "[R0.123457]"},
        {VLSNumber::numberWithUnsignedInteger(0xFFFFFFFFu), "[Iffffffff]"},
        {VLSNumber::numberWithInteger(-2), "[Ifffffffe]"},
        {VLSNumber::numberWithLong(255), "[Iff]"},
        {VLSNumber::numberWithUnsignedLong(0), "[I0]"},
        {VLSNumber::numberWithFloat(0.1f), "[R0.1]"},
        {VLSNumber::numberWithDouble(1234567), "[R1.23457e+06]"},
        {VLSNumber::numberWithBoolean(false), "[Bf]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(c.number), std::string("[V1][O") + c.text + "]") << c.text;
}

TEST_F(VLFWriterTest, UnsignedMaxReadsBackAsLongWithTheSameBits) {
    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    dictionary->setObjectForKey(VLSNumber::numberWithUnsignedInteger(0xFFFFFFFFu), 1);
    const std::string text = written(dictionary);
    VLFReader reader;
    reader.readData(text.data(), text.size());
    ASSERT_NE(reader.getDictionary(), nullptr);
    auto* number = static_cast<VLSNumber*>(reader.getDictionary()->getObjectForKey(1));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getKind(), VLSNumber::kLong);
    // ffffffff comes back as a signed 32-bit value, which is -1; asking for it unsigned gives the
    // original bits again.
    EXPECT_EQ(number->getLong(), -1);
    EXPECT_EQ(number->getUnsignedInteger(), 0xFFFFFFFFu);
}

TEST_F(VLFWriterTest, NullAndUnwritableValuesLeaveTheCodeAloneAndReadBackAbsent) {
    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    dictionary->setObjectForKey(VLSNumber::numberWithInteger(1), 1);
    dictionary->setObjectForKey(VLSNull::null(), 5);
    VLSNumberData data;
    std::memset(&data, 0, sizeof data);
    // Kind 12 is one the writer has no text for, so key 6 is written with nothing inside, just
    // like the VLSNull under key 5.
    auto* strange = new VLSNumber(12, data);
    dictionary->setObjectForKey(strange, 6);
    strange->release();
    dictionary->setObjectForKey(VLSNumber::numberWithInteger(7), 7);
    const std::string text = written(dictionary);
    EXPECT_EQ(text, "[V1][O[D[1[I1]][5][6][7[I7]]]]");
    // The reader makes no entry for the empty [5] and [6], and key 7 after them still gets its own
    // value.
    EXPECT_EQ(reread(text), "D{1:I3:1,7:I3:7}");
}

TEST_F(VLFWriterTest, EntriesGoInSignedKeyOrderAndEmptyOnesAreLeftOut) {
    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    // As signed 32-bit values these keys are 16, -1, 2 and -2147483648, so the output order is
    // 80000000, ffffffff, 2, 10; an unsigned sort would put 2 first.
    for (std::uint32_t key : {0x10u, 0xFFFFFFFFu, 0x2u, 0x80000000u})
        dictionary->setObjectForKey(VLSNumber::numberWithBoolean(true), key);
    // A null pointer leaves no trace in the text, unlike a VLSNull, whose key is written with
    // nothing inside.
    dictionary->setObjectForKey(nullptr, 0x3);
    EXPECT_EQ(written(dictionary), "[V1][O[D[80000000[Bt]][ffffffff[Bt]][2[Bt]][10[Bt]]]]");
}

TEST_F(VLFWriterTest, VersionAndRootsOfEveryKind) {
    EXPECT_EQ(written(nullptr, 2.5f), "[V2.5][O]");
    EXPECT_EQ(written(nullptr, 1234567.0f), "[V1.23457e+06][O]");
    VLSArray* array = VLSArray::array();
    array->addObject(VLSString::stringWithString(""));
    array->addObject(VLSArray::array());
    EXPECT_EQ(written(array), "[V1][O[A[S][A]]]");
    EXPECT_EQ(written(VLSString::stringWithString("]&[")), "[V1][O[S&2&0&1]]");
    // A VLSNull root gives the same empty [O] as no root at all.
    EXPECT_EQ(written(VLSNull::null()), "[V1][O]");
}

TEST_F(VLFWriterTest, EncodeEscapeChangesOnlyTheThreeCharacters) {
    std::ostringstream out;
    // The length is given because the text holds a zero byte, where a plain literal would end.
    // Five of the 11 bytes are escaped and each grows by one, giving 16; the zero byte and 0xff
    // pass unchanged.
    const std::string text("a&b[c]d\0\xff&&", 11);
    VLFWriter::encodeEscape(out, text);
    EXPECT_EQ(out.str(), std::string("a&0b&1c&2d\0\xff&0&0", 16));
    std::ostringstream empty;
    VLFWriter::encodeEscape(empty, "");
    EXPECT_EQ(empty.str(), "");
}

// Write, read, write again: the same bytes, and the same tree once kinds are mapped to what
// the format stores (every integer a long, every real a double).
TEST_F(VLFWriterTest, RoundTripGivesTheSameBytes) {
    VLSCodeDictionary* root = VLSCodeDictionary::dictionary();
    root->setObjectForKey(VLSNumber::numberWithInteger(1011), 1);
    root->setObjectForKey(VLSString::stringWithString("page [one] & more"), 0x64);
    // This value lies above the signed 32-bit range: 0xDEADBEEF is 3735928559, and less 2^32 it
    // reads back as the -559038737 expected below. Its key has the top bit set, so it sorts first.
    root->setObjectForKey(VLSNumber::numberWithUnsignedLong(0xDEADBEEFu), 0x80000001u);
    root->setObjectForKey(VLSNumber::numberWithDouble(-0.000123456), 0x200);
    root->setObjectForKey(VLSNumber::numberWithFloat(3.5f), 0x201);
    root->setObjectForKey(VLSNumber::numberWithBoolean(false), 0x202);
    std::string longText;
    // Three of every five characters need an escape, so 3000 characters become 4800 bytes of text.
    for (int i = 0; i < 3000; ++i)
        longText += "ab[]&"[i % 5];
    root->setObjectForKey(VLSString::stringWithString(longText), 0x203);
    VLSArray* list = VLSArray::array();
    for (int i = 0; i < 20; ++i) {
        VLSCodeDictionary* child = VLSCodeDictionary::dictionary();
        child->setObjectForKey(VLSNumber::numberWithIndex(static_cast<unsigned>(i)), 0x65);
        child->setObjectForKey(VLSString::stringWithString(std::string(i * 40, 'z')), 0x64);
        list->addObject(child);
    }
    root->setObjectForKey(list, 0x300);

    const std::string first = written(root, 1.5f);
    VLFReader reader;
    reader.readData(first.data(), first.size());
    ASSERT_NE(reader.getDictionary(), nullptr);
    EXPECT_EQ(reader.getVersion(), 1.5f);
    // The version is carried over from the reader; the default of 1.0 would change the header and
    // so the bytes.
    const std::string second = written(reader.getDictionary(), reader.getVersion());
    EXPECT_EQ(second, first);
    const std::string tree = describe(reader.getDictionary());
    EXPECT_NE(tree.find("1:I3:1011"), std::string::npos) << tree;
    EXPECT_NE(tree.find("80000001:I3:-559038737"), std::string::npos) << tree;
    EXPECT_NE(tree.find("201:R6:3.5"), std::string::npos) << tree;
    EXPECT_NE(tree.find("203:S\"" + longText + "\""), std::string::npos);
}

TEST_F(VLFWriterTest, FailedStreamIsReported) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    VLFWriter writer(VLSCodeDictionary::dictionary(), 1.0f);
    EXPECT_FALSE(writer.write(out));
}

class VLFWriterFileTest : public VLFWriterTest {
protected:
    void SetUp() override {
        VLFWriterTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // directory. Within one process the name is the same for each test, so TearDown has to
        // delete it for the next one to start empty.
        m_dir = std::filesystem::temp_directory_path() /
                ("vorlen-core-writer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        VLFWriterTest::TearDown();
    }
    static std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path m_dir;
};

TEST_F(VLFWriterFileTest, WriteFileTruncatesAndWritesTheTree) {
    const std::filesystem::path path = m_dir / "out.vltf";
    // The old content is longer than the 17 bytes written later, so without truncation a tail of #
    // would remain. The temporary stream closes at the end of the statement, before the writer
    // opens the file.
    std::ofstream(path) << std::string(100, '#');
    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    dictionary->setObjectForKey(VLSString::stringWithString("v"), 1);
    VLFWriter writer(dictionary, 1.0f);
    EXPECT_TRUE(writer.writeFile(path.string()));
    EXPECT_EQ(contents(path), "[V1][O[D[1[Sv]]]]");
}

TEST_F(VLFWriterFileTest, WriteFileToAnUnwritablePathFails) {
    VLFWriter writer(VLSCodeDictionary::dictionary(), 1.0f);
    const std::filesystem::path missingDir = m_dir / "no-such-dir" / "out.vltf";
    EXPECT_FALSE(writer.writeFile(missingDir.string()));
    EXPECT_FALSE(std::filesystem::exists(missingDir));
    EXPECT_FALSE(writer.writeFile(m_dir.string())); // a directory
    EXPECT_FALSE(writer.writeFile(""));
}

// A host that switches the process to a decimal-comma locale changes nothing in the number
// texts: value objects print with a point, the writer writes them so, and the reader reads
// them back, also the forms that leave the fast path (a leading blank, a hexadecimal real).
TEST_F(VLFWriterTest, NumberTextsIgnoreADecimalCommaLocale) {
    const test::DecimalCommaLocale locale;
    if (!locale.unavailable().empty())
        GTEST_SKIP() << locale.unavailable();

    EXPECT_EQ(VLSNumber::numberWithDouble(0.25)->getString(false), "0.25");
    EXPECT_EQ(VLSNumber::numberWithFloat(1.5f)->getString(false), "1.5");

    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    dictionary->setObjectForKey(VLSNumber::numberWithDouble(0.25), 0x1);
    dictionary->setObjectForKey(VLSNumber::numberWithDouble(-2.5), 0x2);
    const std::string text = written(dictionary, 1.5f);
    EXPECT_EQ(text, "[V1.5][O[D[1[R0.25]][2[R-2.5]]]]");
    EXPECT_EQ(reread(text), describe(dictionary));

    VLFReader reader;
    // The hexadecimal real 0x1.8p1 is 1.5 times 2, so 3.0; a leading plus sign is accepted as
    // well.
    const std::string blanks = "[V1.5][O[A[R 0.25][R0x1.8p1][R+7.5]]]";
    reader.readData(blanks.data(), blanks.size());
    EXPECT_EQ(reader.getVersion(), 1.5f);
    auto* list = dynamic_cast<VLSArray*>(reader.getRoot());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(static_cast<VLSNumber*>(list->getObjectAtIndex(0))->getDouble(), 0.25);
    EXPECT_EQ(static_cast<VLSNumber*>(list->getObjectAtIndex(1))->getDouble(), 3.0);
    EXPECT_EQ(static_cast<VLSNumber*>(list->getObjectAtIndex(2))->getDouble(), 7.5);

    // Lists of reals in strings, both ways.
    std::vector<double> numbers;
    // The comma separates the items here, so a parser that took it as the decimal mark would
    // misread the list.
    VLSString::stringWithString("0.5,1.25")->getDoubles(numbers);
    EXPECT_EQ(numbers, (std::vector<double>{0.5, 1.25}));
    std::vector<float> floats;
    VLSString::stringWithString(" 0.75")->getFloats(floats);
    EXPECT_EQ(floats, (std::vector<float>{0.75f}));
}

} // namespace
} // namespace vorlen
