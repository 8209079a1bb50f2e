/*
 * Checks the reader that walks a text token by token instead of building a tree. Each readNext at
 * a "[" consumes the bracket, the kind letter and, for a value, its text, and leaves the result in
 * one reused string or number. Closing brackets and key digits stay in the input, so the caller
 * has to alternate readNext with skipChar, using peekChar to choose. The last test confirms that
 * whole-file reading still works on the same class.
 */
#include "tests/core/CoreTestSupport.h"
#include "vorlen/core/VLFQuickReader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace vorlen {
namespace {

class VLFQuickReaderTest : public test::PoolTest {
protected:
    // Walks the whole input: readNext for every token, skipChar over what it leaves (container
    // ends, entry ends, key digits). Returns the state after each token (a value that stays
    // the current one shows again after a token that reads no value).
    static std::string tokens(VLFQuickReader& reader) {
        std::string out;
        // The step limit turns a reader that stops advancing into a failed test instead of a hang.
        for (int steps = 0; steps < 10000; ++steps) {
            const int next = reader.peekChar();
            if (next == -1)
                break;
            // Only "[" starts a token; other characters have to be skipped by hand, because
            // readNext does not move past a "]".
            if (next != '[') {
                EXPECT_TRUE(reader.skipChar());
                continue;
            }
            EXPECT_TRUE(reader.readNext());
            out += describeLast(reader);
        }
        EXPECT_FALSE(reader.readNext());
        return out;
    }
    static std::string describeLast(const VLFQuickReader& reader) {
        switch (reader.getValueKind()) {
        case 'S':
            return "S" + reader.getString()->getString() + ";";
        case 'B':
        case 'I':
        case 'R':
            // The kind letter comes before the described number, so [I3f3] shows as "I" followed
            // by "I3:1011".
            return std::string(1, reader.getValueKind()) + test::describe(reader.getNumber()) + ";";
        default:
            return "-;";
        }
    }
};

TEST_F(VLFQuickReaderTest, ReadsValuesOneTokenAtATime) {
    const std::string text = "[A[I1f][Sa&1b][R2.5][Bt]]";
    VLFQuickReader reader;
    reader.openData(text.data(), text.size());
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(reader.getContainerKind(), 'A');
    // Opening a container reads no value, so the value kind is still 0.
    EXPECT_EQ(reader.getValueKind(), 0);
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(reader.getValueKind(), 'I');
    EXPECT_EQ(reader.getNumber()->getKind(), VLSNumber::kLong);
    EXPECT_EQ(reader.getNumber()->getLong(), 31);
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(reader.getValueKind(), 'S');
    // The escape &1 stands for "[", which could not appear bare inside a text.
    EXPECT_EQ(reader.getString()->getString(), "a[b");
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(reader.getValueKind(), 'R');
    EXPECT_EQ(reader.getNumber()->getKind(), VLSNumber::kDouble);
    EXPECT_EQ(reader.getNumber()->getDouble(), 2.5);
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(reader.getValueKind(), 'B');
    EXPECT_EQ(reader.getNumber()->getKind(), VLSNumber::kBoolean);
    EXPECT_TRUE(reader.getNumber()->getBoolean());
    // The container's "]" is never consumed by readNext: it stays until skipped.
    EXPECT_EQ(reader.peekChar(), ']');
    // At a "]" readNext succeeds without moving, so true does not mean progress: a loop on
    // readNext alone would never end here.
    EXPECT_TRUE(reader.readNext());
    EXPECT_EQ(reader.peekChar(), ']');
    EXPECT_TRUE(reader.skipChar());
    EXPECT_EQ(reader.peekChar(), -1);
    EXPECT_FALSE(reader.readNext());
    EXPECT_FALSE(reader.skipChar());
}

TEST_F(VLFQuickReaderTest, WalksAWholeFileWithSkipChar) {
    const std::string text = "[V1][O[D[1[I3f3]][64[Sp1]][a[A[R0.5][Bx]]]]]";
    VLFQuickReader reader;
    reader.openData(text.data(), text.size());
    // [V: unknown letter to the quick reader (nothing read), [O likewise, then D, key letters,
    // the values and the inner array.
    const std::string walked = tokens(reader);
    EXPECT_NE(walked.find("II3:1011;"), std::string::npos) << walked;
    EXPECT_NE(walked.find("Sp1;"), std::string::npos) << walked;
    EXPECT_NE(walked.find("RR6:0.5;"), std::string::npos) << walked;
    // A boolean is true only for the text "t", so [Bx] reads as false.
    EXPECT_NE(walked.find("BBf;"), std::string::npos) << walked;
    // Skipping closing brackets does not bring back the outer kind: the array was the last
    // container opened, so 'A' remains although the dictionary around it has been left too.
    EXPECT_EQ(reader.getContainerKind(), 'A');
}

TEST_F(VLFQuickReaderTest, ValuesOverwriteTheCurrentNumberAndString) {
    const std::string text = "[Sfirst][Ssecond][I10][Bt][I]";
    VLFQuickReader reader;
    reader.openData(text.data(), text.size());
    // Both objects exist before the first token and are overwritten in place, so a caller that
    // needs a value after the next readNext has to copy it.
    const VLSString* string = reader.getString();
    const VLSNumber* number = reader.getNumber();
    ASSERT_TRUE(reader.readNext());
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(reader.getString(), string);
    EXPECT_EQ(string->getString(), "second");
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(number->getLong(), 16);
    ASSERT_TRUE(reader.readNext());
    // The one number object changes kind with each value: long, then boolean, then long again.
    EXPECT_TRUE(number->getBoolean());
    EXPECT_EQ(number->getInteger(), 1);
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(reader.getNumber(), number);
    EXPECT_EQ(number->getKind(), VLSNumber::kLong);
    EXPECT_EQ(number->getLong(), 0); // not hexadecimal
}

TEST_F(VLFQuickReaderTest, NothingOpenAndMissingFiles) {
    VLFQuickReader reader;
    EXPECT_FALSE(reader.readNext());
    EXPECT_EQ(reader.peekChar(), -1);
    // openFile reports a missing file, unlike readFile, which returns true for one.
    EXPECT_FALSE(reader.openFile("/nonexistent/dir/file.vltf"));
    EXPECT_FALSE(reader.readNext());
}

TEST_F(VLFQuickReaderTest, OpensAFile) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vorlen-quick-" + std::to_string(::getpid()) + ".vltf");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(path, std::ios::binary) << "[S" << std::string(700, 'k') << "]";
    VLFQuickReader reader;
    ASSERT_TRUE(reader.openFile(path.string()));
    // The file is gone before the first token is read, so an open reader must not need the path
    // again.
    std::filesystem::remove(path);
    ASSERT_TRUE(reader.readNext());
    EXPECT_EQ(reader.getValueKind(), 'S');
    EXPECT_EQ(reader.getString()->getString(), std::string(700, 'k'));
    // 700 characters fill one chunk of 512 and put 188 in a second.
    EXPECT_EQ(reader.getChunkCount(), 2u);
    EXPECT_FALSE(reader.readNext());
}

// The quick reader is a reader: whole-file reads still build the tree.
TEST_F(VLFQuickReaderTest, ReadDataStillBuildsTheTree) {
    const std::string text = "[O[D[1[I1]]]]";
    VLFQuickReader reader;
    reader.readData(text.data(), text.size());
    EXPECT_EQ(test::describe(reader.getDictionary()), "D{1:I3:1}");
}

} // namespace
} // namespace vorlen
