/*
 * Checks that the reader turns bracketed text into the right object tree, version and chunk state.
 * Many tests read a string from memory, write the tree out with describe() and compare it with an
 * expected string; number tests take their expectation from strtod and strtoul at run time. A
 * second, plain implementation of the reading algorithm then checks the reader and the quick
 * reader on seeded random inputs. The last fixture adds a temporary directory, to read real files,
 * resolve names through the shared search paths and see what a missing or empty file leaves
 * behind.
 */
#include "engine/system/FileUtils.h"
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLFQuickReader.h"
#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLSLimits.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorlen {
namespace {

using test::describe;

class VLFReaderTest : public test::PoolTest {
protected:
    // Reads text from memory; the reader keeps the root.
    static void read(VLFReader& reader, const std::string& text) {
        // A failed ASSERT returns from this helper but not from the test that called it, which is
        // why tests check the root for null before using it.
        ASSERT_TRUE(reader.readData(text.data(), text.size()));
    }
    // The reader owns the tree and dies on return, so the result is a description, not a pointer.
    // A missing root gives "-".
    static std::string rootOf(const std::string& text) {
        VLFReader reader;
        read(reader, text);
        return describe(reader.getRoot());
    }
};

struct TreeCase {
    const char* text;
    const char* tree;
};

// Integers are hexadecimal and keep 32 bits, so 10 reads as 16 and ffffffff as -1. "&0", "&1" and
// "&2" stand for "&", "[" and "]", and another character after "&" is dropped with it. For a
// repeated key, and for a repeated O record, the last one wins. Keys come out in unsigned order,
// so ffffffff follows ff.
TEST_F(VLFReaderTest, ReadsTheFormat) {
    const TreeCase cases[] = {
        {"[O[D]]", "D{}"},
        {"junk[O[D[a[I10]]]]trailer", "D{a:I3:16}"},
        {"[O[D[1[I ffffffff]]]]", "D{1:I3:-1}"},
        {"[O[A[S][S]]]", "A[S\"\",S\"\"]"},
        {"[O[D[5[Sa&0b&9c]]]]", "D{5:S\"a&bc\"}"},
        {"[O[D[1[I5]][2[S&1a&2]]]]", "D{1:I3:5,2:S\"[a]\"}"},
        {"[O[A[B t]]]", "A[Bf]"},
        {"[O[A[Bt][Bf][Bx][B]]]", "A[Bt,Bf,Bf,Bf]"},
        {"[O[D[1[I1]][1[I2]]]]", "D{1:I3:2}"},
        {"[O[D[FF[I1]][0x1f[I2]][ 3[I3]][-1[I4]]]]", "D{3:I3:3,1f:I3:2,ff:I3:1,ffffffff:I3:4}"},
        {"[O[D[80000000[A[I7fffffff][I80000000]]]]]",
         "D{80000000:A[I3:2147483647,I3:-2147483648]}"},
        {"[O[D[2[D[3[D]]]]]]", "D{2:D{3:D{}}}"},
        {"[O[A[A[A]][S&1&1&2]]]", "A[A[A[]],S\"[[]\"]"},
        {"[O[D[1[S a b ]]]]", "D{1:S\" a b \"}"},
        // An escape inside a key is decoded too: "&3" is dropped, leaving "1".
        {"[O[D[&31[I1]]]]", "D{1:I3:1}"},
        // Records and text between them.
        {"[X][O[D]]", "D{}"},
        {"[O[S x]]", "S\" x\""},
        {"[O[D[1[I1]]]][O[A]]", "A[]"},
        {"", "-"},
        {"no records at all", "-"},
        {"[O]", "-"},
    };
    for (const TreeCase& c : cases)
        EXPECT_EQ(rootOf(c.text), c.tree) << c.text;
}

TEST_F(VLFReaderTest, RealsReadAsStrtodReadsThem) {
    const char* texts[] = {"0.5",   "-1e3",  " 7",       "+2",          "0x10",
                           "1e999", "-inf",  "1e-320",   ".25",         "3.9x",
                           "abc",   "",      "0.1",      "1234567.125", "-0",
                           "5e",    "0X1p4", "2.5e+06",  "-.5",         "1.7976931348623157e308",
                           "nan",   "-nan",  "-nan(12)", "-infinity",   "00x10",
                           "- 5",   "-0x1p3"};
    for (const char* text : texts) {
        VLFReader reader;
        read(reader, std::string("[O[D[1[R") + text + "]]]]");
        ASSERT_NE(reader.getDictionary(), nullptr) << text;
        auto* number = static_cast<VLSNumber*>(reader.getDictionary()->getObjectForKey(1));
        ASSERT_NE(number, nullptr) << text;
        EXPECT_EQ(number->getKind(), VLSNumber::kDouble);
        const double expected = std::strtod(text, nullptr);
        // Compared separately because -0 equals 0, and because a NaN's sign shows in no
        // comparison.
        EXPECT_EQ(std::signbit(number->getDouble()), std::signbit(expected)) << text;
        // NaN is unequal to itself, so it needs its own test; infinities compare equal and take
        // the other branch.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(number->getDouble())) << text;
        else
            EXPECT_EQ(number->getDouble(), expected) << text;
    }
}

// Keys without hexadecimal digits drop their entry (the value is read and discarded); "I"
// values without hexadecimal digits read as 0 so arrays keep their length.
TEST_F(VLFReaderTest, TextsThatAreNotHexadecimal) {
    EXPECT_EQ(rootOf("[O[D[zz[I1]][2[I2]]]]"), "D{2:I3:2}");
    EXPECT_EQ(rootOf("[O[D[[I1]][3[I3]]]]"), "D{3:I3:3}");
    EXPECT_EQ(rootOf("[O[D[ [A[I1]]][4[I4]]]]"), "D{4:I3:4}");
    // 123456789 keeps its low 32 bits, 0x23456789 = 591751049, and 12zz stops at the first z with
    // 0x12 = 18.
    EXPECT_EQ(rootOf("[O[A[Ixyz][I][I-1][I123456789][I12zz]]]"),
              "A[I3:0,I3:0,I3:-1,I3:591751049,I3:18]");
    // A key of 0 is a real key: what drops an entry is the absence of digits, not the value zero.
    EXPECT_EQ(rootOf("[O[D[0[Sa]][g[Sb]]]]"), "D{0:S\"a\"}");
}

// Hexadecimal texts read exactly as strtoul reads them in base 16, keeping the low 32 bits;
// a key is kept exactly when strtoul finds digits.
TEST_F(VLFReaderTest, HexadecimalTextsReadAsStrtoulReadsThem) {
    const char* texts[] = {"", " ", "+", "-", "0", "0x", "0X1f", "0xg", "-0x10", "  +ff",
                           "ffffffff", "100000000", "123456789abcdef0", "fffffffffffffffff",
                           "10000000000000000", "-ffffffffffffffff", "-10000000000000000",
                           "\t\n\v\f\r12", "12 34", "x12", "aBcD", "--1", "0x0x1",
                           // Digits read eight at a time: every count, letters of both cases,
                           // bytes with the top bit set next to digits.
                           "89ABCDEF", "fedcba987", "0123456789abcdef", "1234567", "abcdefgh", "1g",
                           "fF:", "@`/", "\xb1", "7\xb7", "1234567\xc3\xa9"};
    for (const char* text : texts) {
        char* stop = nullptr;
        const unsigned long parsed = std::strtoul(text, &stop, 16);
        // strtoul leaves stop at the start of the text when it finds no digits, which tells "0"
        // from "".
        const bool hasDigits = stop != text;
        // Narrowing goes through the unsigned type to keep the low 32 bits. With a 64-bit unsigned
        // long, 100000000 becomes 0, and seventeen f's saturate to all ones and become -1.
        const auto expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(parsed));
        EXPECT_EQ(rootOf(std::string("[O[A[I") + text + "]]]"),
                  "A[I3:" + std::to_string(hasDigits ? expected : 0) + "]")
            << "[" << text << "]";
        VLFReader reader;
        // The same text now serves as a key, where a lack of digits removes the entry instead of
        // giving 0.
        read(reader, std::string("[O[D[") + text + "[Sv]]]]");
        ASSERT_NE(reader.getDictionary(), nullptr);
        EXPECT_EQ(reader.getDictionary()->count(), hasDigits ? 1u : 0u) << "[" << text << "]";
        if (hasDigits) {
            EXPECT_NE(reader.getDictionary()->getObjectForKey(static_cast<std::uint32_t>(parsed)),
                      nullptr);
        }
    }
}

// The version is 1 unless a V record sets it, before or after the tree, and the last V record
// wins. Text that is no number gives 0. In "[V1&1]" the decoded text is "1[", from which strtod
// takes the 1.
TEST_F(VLFReaderTest, VersionRecord) {
    struct Case {
        const char* text;
        float version;
    } cases[] = {
        {"[V2.5][O[D]]", 2.5f}, {"[O[D]]", 1.0f}, {"[O[D]][V3]", 3.0f}, {"[V 3e2]", 300.0f},
        {"[Vabc][O[D]]", 0.0f}, {"[V1&1]", 1.0f}, {"[V2][V4]", 4.0f},   {"[V0.1]", 0.1f},
    };
    for (const auto& c : cases) {
        VLFReader reader;
        read(reader, c.text);
        EXPECT_EQ(reader.getVersion(), c.version) << c.text;
    }
}

// Unknown letters give no object: inside an array that ends the array, inside a dictionary
// entry the entry is dropped; reading goes on right after the letter.
TEST_F(VLFReaderTest, UnknownKindLetters) {
    // The letter X ends the array, so the valid I2 behind it is lost too.
    EXPECT_EQ(rootOf("[O[A[I1][X5][I2]]]"), "A[I3:1]");
    EXPECT_EQ(rootOf("[O[A[I1][X][I2]]]"), "A[I3:1]");
    // After X the reader stands at 9. That character is taken as the entry's closing bracket, so
    // the next one is "]" and ends the dictionary before key 2.
    EXPECT_EQ(rootOf("[O[D[1[X9]][2[I2]]]]"), "D{}");
    // Here a bracket follows X directly and is consumed with it. The entry then closes properly,
    // and key 3 is still read.
    EXPECT_EQ(rootOf("[O[D[1[I1]][2[X]][3[I3]]]]"), "D{1:I3:1,3:I3:3}");
    EXPECT_EQ(rootOf("[O[Q]]"), "-");
    // Kind letters are case-sensitive, so a small s is unknown.
    EXPECT_EQ(rootOf("[O[A[s1]]]"), "A[]");
}

// The end of the input closes a value just as a bracket does, so "[I7f" gives 127. An entry cut
// off before its value is dropped, as is a lone "&" at the end, while a finished "&1" still
// decodes.
TEST_F(VLFReaderTest, TruncatedFilesKeepWhatWasComplete) {
    const TreeCase cases[] = {
        {"[O[D[1[I5]][2[Sabc", "D{1:I3:5,2:S\"abc\"}"},
        {"[O[D[1[I5]][2", "D{1:I3:5}"},
        {"[O[D[1[I5]][2[", "D{1:I3:5}"},
        {"[O[D[1[I5]][", "D{1:I3:5}"},
        {"[O[A[S", "A[S\"\"]"},
        {"[O[A[Sab&", "A[S\"ab\"]"},
        {"[O[A[Sab&1", "A[S\"ab[\"]"},
        {"[O[D[1", "D{}"},
        {"[O[D", "D{}"},
        {"[O[", "-"},
        {"[O", "-"},
        {"[", "-"},
        {"[O[A[I7f", "A[I3:127]"},
        {"[O[A[R2.5", "A[R6:2.5]"},
        {"[O[A[Bt", "A[Bt]"},
    };
    for (const TreeCase& c : cases)
        EXPECT_EQ(rootOf(c.text), c.tree) << c.text;
    VLFReader reader;
    read(reader, "[V2");
    EXPECT_EQ(reader.getVersion(), 2.0f);
    EXPECT_EQ(reader.getRoot(), nullptr);
}

TEST_F(VLFReaderTest, LongValueTextsSpanChunks) {
    // The lengths in the table are chosen around 512 and have to change with the constant.
    ASSERT_EQ(kVLFChunkSize, 512u);
    struct Case {
        std::size_t length;
        // Equal to length / 512 + 1: a chunk that becomes full opens the next one, which holds at
        // least the end mark. So 511 characters need one chunk and 512 need two.
        unsigned chunks;
    } cases[] = {{0, 1}, {511, 1}, {512, 2}, {513, 2}, {1023, 2}, {1024, 3}, {1500, 3}};
    for (const auto& c : cases) {
        std::string text;
        // 26 does not divide 512, so chunks joined in the wrong order or at the wrong place would
        // change the text.
        for (std::size_t i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        VLFReader reader;
        read(reader, "[O[S" + text + "]]");
        ASSERT_NE(reader.getRoot(), nullptr);
        EXPECT_EQ(static_cast<VLSString*>(reader.getRoot())->getString(), text) << c.length;
        EXPECT_EQ(reader.getChunkCount(), c.chunks) << c.length;
        EXPECT_EQ(reader.getValueText(), text);
    }
}

TEST_F(VLFReaderTest, EscapesAcrossAChunkBoundary) {
    // With 511 characters before it, the decoded "[" fills the first chunk and "]" starts the
    // second. Boundaries therefore count decoded characters, not input bytes.
    const std::string before(511, 'x');
    VLFReader reader;
    read(reader, "[O[S" + before + "&1&2b&9&0]]");
    ASSERT_NE(reader.getRoot(), nullptr);
    EXPECT_EQ(static_cast<VLSString*>(reader.getRoot())->getString(), before + "[]b&");
    EXPECT_EQ(reader.getChunkCount(), 2u);
}

// Numbers are read from the first chunk only, and never past it.
TEST_F(VLFReaderTest, NumberTextsLongerThanAChunk) {
    // The first 512 characters are all zeros, so the digits 1f are not seen.
    EXPECT_EQ(rootOf("[O[A[I" + std::string(600, '0') + "1f]]]"), "A[I3:0]");
    // 510 spaces and two digits fill the chunk exactly, so both digits count and give 0x1f = 31.
    EXPECT_EQ(rootOf("[O[A[I" + std::string(510, ' ') + "1f]]]"), "A[I3:31]");
    VLFReader reader;
    read(reader, "[O[A[R1" + std::string(600, '0') + "]]]");
    auto* array = static_cast<VLSArray*>(reader.getRoot());
    ASSERT_NE(array, nullptr);
    // A 1 with 511 zeros is beyond the range of a double, so both sides are infinity.
    EXPECT_EQ(static_cast<VLSNumber*>(array->getObjectAtIndex(0))->getDouble(),
              std::strtod(("1" + std::string(511, '0')).c_str(), nullptr));
    EXPECT_EQ(rootOf("[O[A[B" + std::string(512, 't') + "]]]"), "A[Bf]");
}

// A real whose digits beyond the first chunk would change its rounding: the halfway point
// between 1 and the next double, then a final 1 that tips it upward only when it is read.
TEST_F(VLFReaderTest, RealTextsEndWithTheFirstChunk) {
    const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
    for (std::size_t length : {kVLFChunkSize, kVLFChunkSize + 1}) {
        // At length 512 the final 1 is the last character of the first chunk; at 513 it is the
        // first character of the second.
        std::string text = halfway + std::string(length - halfway.size() - 1, '0') + "1";
        ASSERT_EQ(text.size(), length);
        VLFReader reader;
        read(reader, "[O[A[R" + text + "]]]");
        auto* array = static_cast<VLSArray*>(reader.getRoot());
        ASSERT_NE(array, nullptr);
        const double expected = std::strtod(text.substr(0, kVLFChunkSize).c_str(), nullptr);
        // Guards the test's own premise. Without the final 1 the value is an exact tie, which
        // rounds to the even neighbour, 1.0; with it the value rounds up to the next double.
        EXPECT_EQ(expected, length == kVLFChunkSize ? std::nextafter(1.0, 2.0) : 1.0);
        EXPECT_EQ(static_cast<VLSNumber*>(array->getObjectAtIndex(0))->getDouble(), expected)
            << length;
    }
}

TEST_F(VLFReaderTest, ChunksAreKeptForLaterValues) {
    VLFReader reader;
    read(reader, "[O[A[S" + std::string(1500, 'q') + "][Sshort]]]");
    ASSERT_EQ(reader.getChunks().size(), 3u);
    // Remembered to show by its address that the second chunk is reused, not freed and allocated
    // again.
    const char* second = reader.getChunks()[1].get();
    // The count is that of the last value, "short", while the list still holds the three chunks
    // the long text needed.
    EXPECT_EQ(reader.getChunkCount(), 1u);
    // 1100 characters need three chunks again, so the list must not grow.
    read(reader, "[O[A[S" + std::string(1100, 'r') + "]]]");
    EXPECT_EQ(reader.getChunks().size(), 3u);
    EXPECT_EQ(reader.getChunks()[1].get(), second);
    EXPECT_EQ(describe(reader.getRoot()), "A[S\"" + std::string(1100, 'r') + "\"]");
}

TEST_F(VLFReaderTest, TreeHoldsTheOnlyReferencesAfterARead) {
    const int pools = VLSAutoreleasePool::openPoolCount();
    // An unchanged size after the read means that no object of the tree still waits for a release
    // from this pool, which would make the counts below misleading.
    const std::size_t pending = VLSAutoreleasePool::currentPool().size();
    VLFReader reader;
    read(reader, "[O[D[1[A[Sx][I2]]][2[R1]]]]");
    EXPECT_EQ(VLSAutoreleasePool::openPoolCount(), pools);
    EXPECT_EQ(VLSAutoreleasePool::currentPool().size(), pending);
    VLSCodeDictionary* root = reader.getDictionary();
    ASSERT_NE(root, nullptr);
    // This one reference is the reader's; those checked below belong to the containers.
    EXPECT_EQ(root->getReferenceCount(), 1);
    auto* array = static_cast<VLSArray*>(root->getObjectForKey(1));
    EXPECT_EQ(array->getReferenceCount(), 1);
    EXPECT_EQ(array->getObjectAtIndex(0)->getReferenceCount(), 1);
    EXPECT_EQ(root->getObjectForKey(2)->getReferenceCount(), 1);
    // The caller keeps the tree beyond the reader by retaining it.
    root->retain();
    { VLFReader other; }
    root->release();
}

TEST_F(VLFReaderTest, NestingDeeperThanTheLimitIsCut) {
    auto nested = [](unsigned depth) {
        // For depth 2 this builds "[O[A[A]]]", where an array is the first element of the one
        // around it.
        std::string text = "[O";
        for (unsigned i = 0; i < depth; ++i)
            text += "[A";
        for (unsigned i = 0; i < depth; ++i)
            text += "]";
        return text + "]";
    };
    auto depthOf = [](const VLSObject* object) {
        unsigned depth = 0;
        while (auto* array = dynamic_cast<const VLSArray*>(object)) {
            ++depth;
            // An empty array ends the walk, having been counted itself.
            object = array->count() ? array->getObjectAtIndex(0) : nullptr;
        }
        return depth;
    };
    VLFReader reader;
    read(reader, nested(kVLFMaxNesting));
    EXPECT_EQ(depthOf(reader.getRoot()), kVLFMaxNesting);
    // Far too deep a file still gives a root, with the arrays beyond the limit left out.
    read(reader, nested(50 * kVLFMaxNesting));
    ASSERT_NE(reader.getRoot(), nullptr);
    EXPECT_EQ(depthOf(reader.getRoot()), kVLFMaxNesting);
}

TEST_F(VLFReaderTest, BytesOutsideTextAndZeroBytesAreSafe) {
    // A zero byte ends a string's last chunk (so the text is cut there) and ends a number.
    const char raw[] = "[O[D[1[Sa\0b\xff]][2[I\0"
                       "5]]]]";
    // The explicit size keeps the zero bytes inside and drops just the literal's own terminator.
    // The literal is split before the 5 because "\05" would be read as one octal escape.
    const std::string text(raw, sizeof raw - 1);
    EXPECT_EQ(rootOf(text), "D{1:S\"a\",2:I3:0}");
}

// The reading algorithm step by step, character by character through 512-byte chunks, with
// numbers converted by strtoul and strtod from the first chunk: the reader must give the same
// tree (as describe() writes it), the same version and the same chunks after the read.
class StepByStepReader {
public:
    // Keeps a reference to the input, so the string must outlive this object.
    explicit StepByStepReader(const std::string& input) : m_input(input) {}

    // Searches for "[" and looks at the next letter. Records other than V and O are passed over by
    // going on with the search, so a "[" inside them can start a record.
    void readFile() {
        while (m_pos < m_input.size()) {
            if (get() != '[')
                continue;
            const int letter = get();
            if (letter == 'V') {
                readValue();
                version = static_cast<float>(std::strtod(firstChunk().c_str(), nullptr));
            } else if (letter == 'O') {
                std::string object;
                // An O record without an object clears an earlier root: "[O[A]][O]" ends as "-".
                root = readObject(object) ? object : "-";
            }
            get();
        }
    }
    // One object at the current position; false for none.
    bool readObject(std::string& out) {
        if (get() != '[') {
            putBack();
            return false;
        }
        const int letter = get();
        bool made = true;
        switch (letter) {
        case 'A': {
            out = "A[";
            std::string element;
            // The first failed read ends the array, be it at a closing bracket, at the end of the
            // input or at an unknown letter.
            for (bool first = true; readObject(element); first = false)
                out += (first ? "" : ",") + element;
            out += "]";
            break;
        }
        case 'D': {
            // A map sorted by unsigned key gives the order describe() prints, and assigning to an
            // existing key lets the last entry win.
            std::map<std::uint32_t, std::string> entries;
            while (m_pos < m_input.size()) {
                if (get() != '[') {
                    putBack();
                    break;
                }
                readValue();
                // Copied, because reading the value overwrites the chunks the key is in.
                const std::string key = firstChunk();
                char* stop = nullptr;
                const unsigned long code = std::strtoul(key.c_str(), &stop, 16);
                std::string value;
                // The value is read first in the condition, so it is consumed even when the key
                // has no digits and the entry is dropped.
                if (readObject(value) && stop != key.c_str())
                    entries[static_cast<std::uint32_t>(code)] = value;
                get();
            }
            out = "D{";
            for (const auto& [code, value] : entries) {
                char text[16];
                std::snprintf(text, sizeof text, "%x", code);
                // "D{" is two characters long, so a longer string already has an entry and needs a
                // comma.
                out += (out.size() > 2 ? "," : "") + std::string(text) + ":" + value;
            }
            out += "}";
            break;
        }
        case 'S':
            readValue();
            out = "S\"" + valueText() + "\"";
            break;
        case 'I': {
            readValue();
            const unsigned long value = std::strtoul(firstChunk().c_str(), nullptr, 16);
            out = "I3:" +
                  std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
            break;
        }
        case 'R': {
            readValue();
            char text[64];
            // 17 significant digits tell any two different doubles apart, so comparing the texts
            // compares the values exactly.
            std::snprintf(text, sizeof text, "R6:%.17g",
                          std::strtod(firstChunk().c_str(), nullptr));
            out = text;
            break;
        }
        case 'B':
            readValue();
            out = m_count == 1 && firstChunk() == "t" ? "Bt" : "Bf";
            break;
        default:
            made = false;
            break;
        }
        // Takes a closing bracket if one follows, for unknown letters as well. Otherwise the
        // character goes back for the caller, which is how the rest of an unknown value is met
        // again.
        if (get() != ']')
            putBack();
        return made;
    }
    // Stores decoded characters up to the next plain bracket, which stays in the input for the
    // caller, or up to the end of the input.
    void readValue() {
        std::size_t chunk = 0, at = 0;
        auto store = [&](char c) {
            m_chunks[chunk][at++] = c;
            // Moving on as soon as a chunk is full leaves room for the zero written at the end. A
            // new chunk is added just when no earlier value has left one.
            if (at == kVLFChunkSize) {
                at = 0;
                if (++chunk == m_chunks.size())
                    m_chunks.emplace_back(kVLFChunkSize, 'u');
            }
        };
        while (m_pos < m_input.size()) {
            const int c = get();
            if (c == '[' || c == ']') {
                putBack();
                break;
            }
            if (c == '&') {
                // Whatever follows "&" is consumed, even a bracket, so "&]" does not end the text.
                const int next = get();
                if (next == '0')
                    store('&');
                else if (next == '1')
                    store('[');
                else if (next == '2')
                    store(']');
            } else {
                store(static_cast<char>(c));
            }
        }
        m_count = static_cast<unsigned>(chunk + 1);
        // Bytes behind the zero may be left from earlier values, so the last chunk has to be read
        // as a C string. A full chunk holds no such mark and ends after its 512 characters.
        m_chunks[chunk][at] = '\0';
    }
    // The first chunk up to its first zero byte.
    std::string firstChunk() const { return m_chunks[0].c_str(); }
    // Full chunks are joined whole, zero bytes included; just the last one is cut at its first
    // zero. So a zero byte at position 5 shortens a text of 100 characters to 5 but stays in one
    // of 600.
    std::string valueText() const {
        if (m_count == 0)
            return ""; // no value text read yet
        std::string text;
        for (unsigned i = 0; i + 1 < m_count; ++i)
            text += m_chunks[i];
        return text + m_chunks[m_count - 1].c_str();
    }
    unsigned chunkCount() const { return m_count; }
    // Unlike the count, this does not go down after a shorter value.
    std::size_t chunksAllocated() const { return m_chunks.size(); }

    // What describe() writes for a null root, so an input without an O record compares equal.
    std::string root = "-";
    float version = 1.0f;

private:
    int get() {
        if (m_pos == m_input.size()) {
            m_canPutBack = false;
            return -1;
        }
        m_canPutBack = true;
        // Going through unsigned char keeps the byte 0xff apart from the -1 that marks the end.
        return static_cast<unsigned char>(m_input[m_pos++]);
    }
    // Steps back over one character at most. After the end of the input it does nothing, as no
    // character was taken there and stepping back would read the last one again.
    void putBack() {
        if (m_canPutBack)
            --m_pos;
        m_canPutBack = false;
    }

    const std::string& m_input;
    std::size_t m_pos = 0;
    bool m_canPutBack = false;
    // One chunk exists from the start, so the first chunk can be read before there is a value.
    std::vector<std::string> m_chunks{std::string(kVLFChunkSize, 'u')};
    // 0 means that no value text was read yet; an empty value counts as one chunk.
    unsigned m_count = 0;
};

// Random inputs: well-formed trees whose value texts hold escapes, zero bytes, number texts
// of every sort and runs of plain text ending around the chunk boundaries, damaged at random
// places with pieces of the format; and loose soups of those pieces.
class RandomInputs {
public:
    // A fixed seed repeats the same sequence of random numbers, so a failing round can be run
    // again.
    explicit RandomInputs(unsigned seed) : m_random(seed) {}

    std::string next() {
        std::string input;
        // A quarter of the inputs are soups of 1 to 40 pieces. Half of these start with "[O", so
        // that the pieces are read as an object and not just searched for records.
        if (below(4) == 0) {
            for (unsigned i = 0, n = 1 + below(40); i < n; ++i)
                input += below(8) == 0 ? run() : piece();
            return below(2) ? "[O" + input : input;
        }
        if (below(3) == 0)
            input += "[V" + text() + "]";
        input += "[O" + object(0) + "]";
        // Up to three edits; with none, the tree stays as generated. The added 1 lets an edit fall
        // at the very end, where inserting and erasing are both allowed.
        for (unsigned i = 0, n = below(4); i < n; ++i) {
            const std::size_t at = below(static_cast<unsigned>(input.size() + 1));
            if (below(2))
                input.insert(at, piece());
            else
                input.erase(at, below(4));
        }
        return input;
    }

private:
    // Gives 0 to bound - 1; the bound must not be 0.
    unsigned below(unsigned bound) { return static_cast<unsigned>(m_random() % bound); }

    std::string piece() {
        // Held as std::string because one piece is a single zero byte, which a C string would turn
        // into an empty text.
        static const std::string pieces[] = {"[O",
                                             "[V",
                                             "[D",
                                             "[A",
                                             "[S",
                                             "[I",
                                             "[R",
                                             "[B",
                                             "[X",
                                             "[",
                                             "]",
                                             "]]",
                                             "&0",
                                             "&1",
                                             "&2",
                                             "&9",
                                             "&",
                                             "&&",
                                             "&[",
                                             "&]",
                                             "t",
                                             "T",
                                             "true",
                                             "f",
                                             "0",
                                             "1f",
                                             "ff",
                                             "7fffffff",
                                             "100000000",
                                             "123456789abcdef",
                                             "123456789abcdef01",
                                             "-",
                                             "+",
                                             "0x",
                                             "0x1f",
                                             "0X1p4",
                                             " ",
                                             "\t",
                                             std::string(1, '\0'),
                                             "1e5",
                                             ".5",
                                             "-2.5",
                                             "2.5e+06",
                                             "1e999",
                                             "nan",
                                             "-inf",
                                             "e",
                                             "x",
                                             "\xb1",
                                             "\xc3\xa9"};
        return pieces[below(sizeof pieces / sizeof pieces[0])];
    }
    // Plain text with a rare "&" or zero byte, of a length near the chunk boundaries.
    std::string run() {
        static const unsigned lengths[] = {1,   15,  16,  17,   100,  510,
                                           511, 512, 513, 1023, 1024, 1500};
        static const char plain[] = "abc 0123456789ef.";
        std::string text;
        for (unsigned j = 0, n = lengths[below(sizeof lengths / sizeof lengths[0])]; j < n; ++j) {
            // One character in 200 on average is "&" and one is a zero byte. An "&" also takes the
            // character after it, so the decoded length can fall just short of the chosen one.
            const unsigned pick = below(200);
            text += pick == 0 ? '&' : pick == 1 ? '\0' : plain[below(sizeof plain - 1)];
        }
        return text;
    }
    // A value text: mostly what a writer would write for the kind, sometimes anything.
    std::string text() {
        std::string text;
        // Joins none, one or two parts, so about a third of the texts are empty.
        for (unsigned i = 0, n = below(3); i < n; ++i) {
            if (below(6) == 0)
                text += run();
            else if (below(3) == 0)
                text += piece();
            else {
                static const char* const usual[] = {"t",   "f",  "1",       "ff", "80000000",
                                                    "0.5", "-3", "1e-05",   "ab", "&1x&2",
                                                    "&0",  "",   "12345678"};
                text += usual[below(sizeof usual / sizeof usual[0])];
            }
        }
        return text;
    }
    std::string object(unsigned depth) {
        // Below depth 4 just the four value kinds are left, which ends the recursion; the numbers
        // 2 to 5 pick a letter from "SIRB".
        const unsigned kind = depth > 4 ? 2 + below(4) : below(6);
        std::string out;
        switch (kind) {
        case 0:
            out = "[D";
            for (unsigned i = 0, n = below(5); i < n; ++i)
                out += "[" + text() + object(depth + 1) + "]";
            return out + "]";
        case 1:
            out = "[A";
            for (unsigned i = 0, n = below(5); i < n; ++i)
                out += object(depth + 1);
            return out + "]";
        default:
            return std::string("[") + "SIRB"[kind - 2] + text() + "]";
        }
    }

    std::mt19937 m_random;
};

TEST_F(VLFReaderTest, ReadsEveryInputAsTheStepByStepAlgorithm) {
    RandomInputs inputs(20240611);
    for (int round = 0; round < 6000; ++round) {
        const std::string input = inputs.next();
        // Long inputs are cut to 300 characters in the failure message; the round number still
        // identifies them.
        SCOPED_TRACE("round " + std::to_string(round) + ": " +
                     testing::PrintToString(input.substr(0, 300)));
        StepByStepReader expected(input);
        expected.readFile();
        VLFReader reader;
        read(reader, input);
        EXPECT_EQ(describe(reader.getRoot()), expected.root);
        // Compared as bits because a V record can hold "nan", which is unequal to itself, or "-0",
        // which equals 0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reader.getVersion()),
                  std::bit_cast<std::uint32_t>(expected.version));
        EXPECT_EQ(reader.getChunkCount(), expected.chunkCount());
        EXPECT_EQ(reader.getValueText(), expected.valueText());
        // Checks the chunks allocated, besides the number the last value used.
        EXPECT_EQ(reader.getChunks().size(), expected.chunksAllocated());

        // One object read on its own leaves the same chunks.
        StepByStepReader alone(input);
        std::string object;
        // Reading starts at the first byte with no search for a record. O and V are not kind
        // letters, so an input starting with "[O" gives no object here and leaves the chunk count
        // at 0.
        if (!alone.readObject(object))
            object = "-";
        VLFQuickReader objects;
        objects.openData(input.data(), input.size());
        EXPECT_EQ(describe(objects.readObject()), object);
        EXPECT_EQ(objects.getChunkCount(), alone.chunkCount());
        EXPECT_EQ(objects.getValueText(), alone.valueText());
        // Stops at the first bad round, so one difference does not fill the log with thousands
        // more.
        if (HasFailure())
            break;
    }
}

class VLFReaderFileTest : public VLFReaderTest {
protected:
    void SetUp() override {
        VLFReaderTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("vorlen-core-reader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        // Comes last, in reverse order of SetUp, because the base class closes the pool it opened
        // first.
        VLFReaderTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = m_dir / name;
        // Binary mode writes the bytes unchanged. The stream is a temporary, closed at the end of
        // this statement, so the file is complete before a test reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::filesystem::path m_dir;
};

TEST_F(VLFReaderFileTest, ReadsAFileThroughTheEngine) {
    VLFReader reader;
    EXPECT_TRUE(reader.readFile(write("book_RM.vltf", "[V2][O[D[1[I3f3]][64[Sbook]]]]")));
    EXPECT_EQ(reader.getVersion(), 2.0f);
    // 3f3 is 3·256 + 15·16 + 3 = 1011. The key 64 is hexadecimal both in the file and in the
    // description.
    EXPECT_EQ(describe(reader.getDictionary()), "D{1:I3:1011,64:S\"book\"}");
}

TEST_F(VLFReaderFileTest, RelativeNamesResolveThroughTheSearchPaths) {
    write("page_SYM_p1.vltf", "[O[D[1[I1]]]]");
    engine::FileUtils& files = engine::FileUtils::shared();
    // The search paths are shared by the whole process, so they are put back before the tree is
    // checked. The read uses EXPECT, not ASSERT, so a failure still reaches that step.
    const std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths({m_dir.string()});
    VLFReader reader;
    EXPECT_TRUE(reader.readFile("page_SYM_p1.vltf"));
    files.setSearchPaths(saved);
    EXPECT_EQ(describe(reader.getDictionary()), "D{1:I3:1}");
}

TEST_F(VLFReaderFileTest, MissingFileReadsAsEmptyAndKeepsTheTree) {
    VLFReader reader;
    // A missing file still reports success, so callers have to check the dictionary for null.
    EXPECT_TRUE(reader.readFile((m_dir / "missing.vltf").string()));
    EXPECT_EQ(reader.getDictionary(), nullptr);
    EXPECT_EQ(reader.getVersion(), 1.0f);
    EXPECT_TRUE(reader.readFile(write("one.vltf", "[O[D[1[I1]]]]")));
    VLSCodeDictionary* first = reader.getDictionary();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(reader.readFile((m_dir / "missing.vltf").string()));
    // The same pointer shows that the earlier tree was kept, not read again. An empty file,
    // checked next, has no O record to replace it either.
    EXPECT_EQ(reader.getDictionary(), first);
    EXPECT_TRUE(reader.readFile(write("empty.vltf", "")));
    EXPECT_EQ(reader.getDictionary(), first);
}

} // namespace
} // namespace vorlen
