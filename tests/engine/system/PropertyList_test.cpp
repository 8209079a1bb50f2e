/*
 * Drives PropertyList with files written into a fresh temporary directory, either by libplist from
 * a tree built in memory or as raw bytes, and checks the engine objects or the error text that
 * come back. The fixture pushes a release pool for each test, so autoreleased results stay alive
 * until TearDown pops it. A parameterised subclass repeats the format-independent tests for XML
 * and for binary, while the remaining tests pick their own format. The log sink and the search
 * paths are shared by the whole process; TearDown sets them to stderr and to an empty list, not to
 * whatever they were before.
 */
#include "engine/base/Array.h"
#include "engine/base/Data.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Limits.h"
#include "engine/base/Number.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/String.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/system/PropertyList.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <string>

namespace engine = vorlen::engine;
using engine::Array;
using engine::Data;
using engine::Dictionary;
using engine::Number;
using engine::Object;
using engine::PropertyList;
using engine::String;

namespace {

enum class Format { Xml, Binary };

class PropertyListFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vorlen-plist-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        engine::ReleasePool::push();
        // A null sink keeps expected failures out of the test output. Lines are still collected,
        // which the test of broken files depends on when it reads them back.
        engine::Log::setSink(nullptr);
        engine::Log::clear();
    }
    void TearDown() override {
        engine::ReleasePool::pop();
        engine::Log::setSink(stderr);
        engine::FileUtils::shared().setSearchPaths({});
        std::filesystem::remove_all(m_dir);
    }

    std::string writeBytes(const std::string& name, const std::string& bytes) {
        const std::string path = m_dir + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test opens it. An empty string still creates a file, as the "empty"
        // case needs.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Writes the tree with libplist in the given format; the tree is freed.
    std::string writeTree(const std::string& name, plist_t tree, Format format) {
        char* bytes = nullptr;
        uint32_t length = 0;
        if (format == Format::Xml)
            plist_to_xml(tree, &bytes, &length);
        else
            plist_to_bin(tree, &bytes, &length);
        // The length is passed explicitly because a binary property list contains zero bytes, at
        // which a plain C string would stop.
        std::string content(bytes, length);
        std::free(bytes);
        // The tree belongs to this function from the call on: callers must not touch their plist_t
        // afterwards. Freeing the root frees the children too.
        plist_free(tree);
        return writeBytes(name, content);
    }

    std::string m_dir;
};

// A table seed: column names and rows of texts, plus one value of every other kind.
plist_t makeSampleTree() {
    // Appending or setting a node hands it to its parent, so the root is the one node left to
    // free, and writeTree does that.
    plist_t root = plist_new_dict();
    plist_t columns = plist_new_array();
    plist_array_append_item(columns, plist_new_string("ROWID"));
    plist_array_append_item(columns, plist_new_string("NAME"));
    plist_dict_set_item(root, "COLUMNS", columns);
    plist_t items = plist_new_array();
    plist_t row1 = plist_new_array();
    plist_array_append_item(row1, plist_new_string("1"));
    plist_array_append_item(row1, plist_new_string("Grüße"));
    plist_array_append_item(items, row1);
    // A text among the rows: the test asks for index 1 both as Array and as String, and expects
    // null from the first and an object from the second.
    plist_array_append_item(items, plist_new_string("not a row"));
    plist_dict_set_item(root, "ITEMS", items);
    // The cast stores the 64-bit pattern of -5, which is 2^64 - 5 as an unsigned value. The reader
    // has to hand it back as a signed integer.
    plist_dict_set_item(root, "negative", plist_new_uint(static_cast<uint64_t>(-5)));
    // 2^40 needs more than 32 bits; a reader that cut it to 32 would give 0.
    plist_dict_set_item(root, "big", plist_new_uint(uint64_t{1} << 40));
    plist_dict_set_item(root, "real", plist_new_real(2.5));
    plist_dict_set_item(root, "yes", plist_new_bool(1));
    plist_dict_set_item(root, "no", plist_new_bool(0));
    // This count starts at 2001-01-01, while the Number read back is expected to count from 1970:
    // 86400 here turns into 978307200 + 86400 = 978393600.
    plist_dict_set_item(root, "when", plist_new_date(86400, 0));
    // 255 does not fit a signed char, and braces refuse a narrowing constant, hence the cast. The
    // leading zero byte shows that the length comes from sizeof and not from a terminator.
    const char blob[] = {0, 1, 2, static_cast<char>(255)};
    plist_dict_set_item(root, "blob", plist_new_data(blob, sizeof blob));
    plist_t nested = plist_new_dict();
    plist_dict_set_item(nested, "inner", plist_new_string("v"));
    plist_dict_set_item(root, "nested", nested);
    return root;
}

class PropertyListFormats : public PropertyListFile,
                            public ::testing::WithParamInterface<Format> {};

TEST_P(PropertyListFormats, MapsEveryValueKindToItsEngineValue) {
    const std::string path = writeTree("sample.plist", makeSampleTree(), GetParam());
    std::string error;
    Dictionary* root = PropertyList::readDictionaryFile(path, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_TRUE(error.empty());

    // File order is kept.
    EXPECT_EQ(root->allKeys(),
              (std::vector<std::string>{"COLUMNS", "ITEMS", "negative", "big", "real", "yes", "no",
                                        "when", "blob", "nested"}));

    auto* columns = root->objectForKeyAs<Array>("COLUMNS");
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->count(), 2u);
    EXPECT_EQ(columns->objectAtIndexAs<String>(0)->getString(), "ROWID");
    EXPECT_EQ(columns->objectAtIndexAs<String>(1)->getString(), "NAME");

    auto* items = root->objectForKeyAs<Array>("ITEMS");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->count(), 2u);
    auto* row = items->objectAtIndexAs<Array>(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->objectAtIndexAs<String>(1)->getString(), "Grüße");
    EXPECT_EQ(items->objectAtIndexAs<Array>(1), nullptr);
    EXPECT_NE(items->objectAtIndexAs<String>(1), nullptr);

    auto* negative = root->objectForKeyAs<Number>("negative");
    ASSERT_NE(negative, nullptr);
    EXPECT_TRUE(negative->isInteger());
    EXPECT_EQ(negative->getInt64(), -5);
    EXPECT_EQ(root->objectForKeyAs<Number>("big")->getInt64(), std::int64_t{1} << 40);

    auto* real = root->objectForKeyAs<Number>("real");
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(real->isReal());
    // 2.5 has an exact binary form, so an exact comparison holds whether the value went through
    // XML text or through binary.
    EXPECT_EQ(real->getDouble(), 2.5);

    auto* yes = root->objectForKeyAs<Number>("yes");
    auto* no = root->objectForKeyAs<Number>("no");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_TRUE(yes->isBoolean());
    EXPECT_TRUE(yes->getBool());
    EXPECT_TRUE(no->isBoolean());
    EXPECT_FALSE(no->getBool());
    // Numbers are not texts.
    EXPECT_EQ(root->objectForKeyAs<String>("yes"), nullptr);

    auto* when = root->objectForKeyAs<Number>("when");
    ASSERT_NE(when, nullptr);
    EXPECT_TRUE(when->isDate());
    // One day after 2001-01-01 00:00:00 UTC.
    EXPECT_EQ(when->getDouble(), 978307200.0 + 86400.0);
    EXPECT_EQ(when->getText(), "2001-01-02T00:00:00Z");

    auto* blob = root->objectForKeyAs<Data>("blob");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->getBytes(), (std::vector<unsigned char>{0, 1, 2, 255}));

    auto* nested = root->objectForKeyAs<Dictionary>("nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->objectForKeyAs<String>("inner")->getString(), "v");
}

TEST_P(PropertyListFormats, RootArrayIsReadByReadFileAndRefusedAsDictionary) {
    plist_t root = plist_new_array();
    plist_array_append_item(root, plist_new_string("only"));
    const std::string path = writeTree("array.plist", root, GetParam());

    auto* array = dynamic_cast<Array*>(PropertyList::readFile(path));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->objectAtIndexAs<String>(0)->getString(), "only");

    std::string error;
    // The call above has read this same file, so a null here comes from the kind of the root and
    // not from a file that cannot be parsed.
    EXPECT_EQ(PropertyList::readDictionaryFile(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("not a dictionary"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(XmlAndBinary, PropertyListFormats,
                         ::testing::Values(Format::Xml, Format::Binary), [](const auto& info) {
                             // Names the instances; otherwise the two would be told apart by index
                             // alone. GoogleTest accepts letters, digits and underscores here.
                             return std::string(info.param == Format::Xml ? "Xml" : "Binary");
                         });

TEST_F(PropertyListFile, RelativeNameIsFoundThroughTheSearchPaths) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "k", plist_new_string("found"));
    writeTree("seed.plist", root, Format::Xml);
    // The first directory does not exist, so the lookup has to go on to the second instead of
    // giving up. The path returned by writeTree is ignored because the file must be found by its
    // bare name.
    engine::FileUtils::shared().setSearchPaths({m_dir + "/missing", m_dir});
    Dictionary* dictionary = PropertyList::readDictionaryFile("seed.plist");
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->objectForKeyAs<String>("k")->getString(), "found");
}

TEST_F(PropertyListFile, ResultIsAutoreleasedAndOutlivesThePoolWhenRetained) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "k", plist_new_string("kept"));
    const std::string path = writeTree("kept.plist", root, Format::Binary);
    // An inner pool above the fixture's one takes the result, so that it can be popped while the
    // test is still running.
    engine::ReleasePool::push();
    Dictionary* dictionary = PropertyList::readDictionaryFile(path);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_TRUE(engine::ReleasePool::current().contains(dictionary));
    // Without this reference the pop would destroy the dictionary. Afterwards the pool's share is
    // gone and this one is left, hence the count of 1 below.
    dictionary->retain();
    engine::ReleasePool::pop();
    EXPECT_EQ(dictionary->getReferenceCount(), 1);
    EXPECT_EQ(dictionary->objectForKeyAs<String>("k")->getString(), "kept");
    // Gives up the last reference; the dictionary and its contents must not be used after this.
    dictionary->release();
}

struct BrokenCase {
    const char* name;
    std::string content;
    // A fragment the error text has to contain, naming the kind of failure rather than the full
    // wording.
    const char* problem;
};

TEST_F(PropertyListFile, BrokenFilesFailWithTheFileAndTheProblemNamed) {
    const std::string header =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    // The binary case starts with the real magic, so the file is recognised as binary, and goes on
    // with 40 filler bytes that hold no valid structure. Text without that magic is expected to be
    // reported as an XML failure.
    const BrokenCase cases[] = {
        {"empty", "", "empty"},
        {"truncated-xml", header + "<dict><key>a</key><string>x</string>", "XML"},
        {"not-a-plist", "just some text\n", "XML"},
        {"broken-binary", std::string("bplist00") + std::string(40, '\x7f'), "binary"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeBytes(std::string(c.name) + ".plist", c.content);
        // Cleared for each case, so that the last line examined below stems from this read and not
        // from the case before.
        engine::Log::clear();
        std::string error;
        EXPECT_EQ(PropertyList::readFile(path, &error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The same reason is logged.
        ASSERT_FALSE(engine::Log::lines().empty());
        EXPECT_NE(engine::Log::lines().back().find(error), std::string::npos);
    }
}

TEST_F(PropertyListFile, MissingFileFailsWithItsName) {
    std::string error;
    EXPECT_EQ(PropertyList::readDictionaryFile("no-such-table.plist", &error), nullptr);
    EXPECT_NE(error.find("no-such-table.plist"), std::string::npos) << error;
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST_F(PropertyListFile, NestingBeyondTheLimitIsRefused) {
    // Builds depth arrays below a root array, each holding the next, with the innermost one empty.
    // A depth of 2 gives [[[]]], which is three arrays in all.
    auto nest = [](std::size_t depth) {
        plist_t root = plist_new_array();
        plist_t current = root;
        for (std::size_t i = 0; i < depth; ++i) {
            plist_t inner = plist_new_array();
            plist_array_append_item(current, inner);
            current = inner;
        }
        return root;
    };
    const std::string deep =
        writeTree("deep.plist", nest(engine::kPropertyListDepthMax + 1), Format::Binary);
    std::string error;
    EXPECT_EQ(PropertyList::readFile(deep, &error), nullptr);
    EXPECT_NE(error.find("nested"), std::string::npos) << error;

    const std::string fits =
        writeTree("fits.plist", nest(engine::kPropertyListDepthMax), Format::Binary);
    Object* root = PropertyList::readFile(fits, &error);
    ASSERT_NE(root, nullptr) << error;
    // Walk down to the innermost array.
    auto* level = dynamic_cast<Array*>(root);
    std::size_t depth = 0;
    // Stops at the innermost array, whose count is 0, having counted one step for each level below
    // the root. For [[[]]] that makes 2, the same measure that nest() takes.
    while (level && level->count() == 1) {
        level = level->objectAtIndexAs<Array>(0);
        ++depth;
    }
    EXPECT_EQ(depth, engine::kPropertyListDepthMax);
}

} // namespace
