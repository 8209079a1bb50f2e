/*
 * Runs VltfBuild::build on small source trees in a scratch folder, then checks the counts, the
 * error texts and the files found in the destination. Where the expected VLTF text is not written
 * out, it comes from VltfJson, so those tests show that the build adds nothing to the converter's
 * result. A bad source file costs one error and its own output while the remaining files are still
 * built, whereas an unusable source or destination folder gives a single error for the whole run.
 */
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"
#include "tools/vltf/VltfJson.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vorlen::tools {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::ScratchFolder;
using test::writeFile;

// Converts in memory to get the text a built file must match. A failed conversion marks the
// running test as failed but does not stop it, and whatever the converter left in the string is
// returned.
std::string vltfOf(const std::string& jsonText) {
    std::string vltf, error;
    EXPECT_TRUE(VltfJson::jsonToVltf(jsonText, "x.json", vltf, error)) << error;
    return vltf;
}

TEST(VltfBuild, ConvertsJsonFilesAndCopiesTheOthersIntoTheSameTree) {
    ScratchFolder scratch;
    const std::string source = scratch.file("src");
    const std::string destination = scratch.file("out");
    const std::string page = R"({"version": 1.0, "root": {"1": 1011, "100": "p1"}})";
    // The string value holds square brackets, which VLTF also uses to delimit its items, as in
    // [I1].
    const std::string nested = R"({"root": [1, 2.5, "x[y]"]})";
    writeFile(source + "/book_SYM_p1.json", page);
    // The length is given because the data holds a zero byte: built from a plain C string, it
    // would end after six bytes instead of eight.
    writeFile(source + "/images/cat.png", std::string("\x89PNG\r\n\0\1", 8));
    writeFile(source + "/deeper/sub/table.json", nested);
    writeFile(source + "/notes.JSON", "copied, not converted");

    const VltfBuild::Result result = VltfBuild::build(source, destination);
    // The message looks for an empty list first, since front() on an empty vector is undefined.
    EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
    // The two .json files are converted. The picture and notes.JSON are copied, because the
    // extension in capitals does not count as JSON.
    EXPECT_EQ(result.converted, 2u);
    EXPECT_EQ(result.copied, 2u);
    EXPECT_EQ(readBytes(destination + "/book_SYM_p1.vltf"), vltfOf(page));
    EXPECT_EQ(readBytes(destination + "/deeper/sub/table.vltf"), vltfOf(nested));
    EXPECT_EQ(readBytes(destination + "/images/cat.png"), std::string("\x89PNG\r\n\0\1", 8));
    EXPECT_EQ(readBytes(destination + "/notes.JSON"), "copied, not converted");
    EXPECT_FALSE(fs::exists(destination + "/book_SYM_p1.json"));
}

TEST(VltfBuild, ABadFileIsReportedAndTheOthersAreStillBuilt) {
    ScratchFolder scratch;
    const std::string source = scratch.file("src");
    const std::string destination = scratch.file("out");
    writeFile(source + "/good.json", R"({"root": {"1": 1}})");
    // The comma after the 1 is the fault. It stands in column 17, and the error is expected at
    // column 18, the brace where another key should begin.
    writeFile(source + "/bad.json", "{\"root\": {\"1\": 1,}}");
    // 4294967296 is one more than the largest unsigned 32-bit value. The number starts in column
    // 11, which is the position the error must give.
    writeFile(source + "/range.json", "{\"root\": [4294967296]}");
    // An older build output must not survive as if it were current.
    writeFile(destination + "/bad.vltf", "[V1][O[D]]");

    const VltfBuild::Result result = VltfBuild::build(source, destination);
    EXPECT_FALSE(result.ok());
    // An ASSERT, because the lines below index both entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(result.errors.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The parser's
    // wording after the position is left open.
    EXPECT_EQ(result.errors[0].rfind(source + "/bad.json:1:18: ", 0), 0u) << result.errors[0];
    EXPECT_EQ(result.errors[1],
              source + "/range.json:1:11: integer is out of the 32-bit range (-2147483648 to "
                       "4294967295)");
    EXPECT_EQ(readBytes(destination + "/good.vltf"), "[V1][O[D[1[I1]]]]");
    EXPECT_EQ(result.converted, 1u);
    EXPECT_FALSE(fs::exists(destination + "/range.vltf"));
    // No temporary file is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(destination))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST(VltfBuild, TwoSourcesForOneFileAreAnError) {
    ScratchFolder scratch;
    const std::string source = scratch.file("src");
    const std::string destination = scratch.file("out");
    // Converting a.json and copying a.vltf would both produce a.vltf in the destination. Neither
    // may win: one error covers the pair and no a.vltf is written, while b.json is still built.
    writeFile(source + "/a.json", R"({"root": {}})");
    writeFile(source + "/a.vltf", "[V1][O[A]]");
    writeFile(source + "/b.json", R"({"root": []})");

    const VltfBuild::Result result = VltfBuild::build(source, destination);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("/a.vltf: made from both "), std::string::npos)
        << result.errors[0];
    EXPECT_FALSE(fs::exists(destination + "/a.vltf"));
    EXPECT_EQ(readBytes(destination + "/b.vltf"), "[V1][O[A]]");
}

TEST(VltfBuild, DestinationInsideTheSourceIsLeftOutOfTheWalk) {
    ScratchFolder scratch;
    const std::string source = scratch.file("project");
    const std::string destination = source + "/build";
    writeFile(source + "/p.json", R"({"root": {"1": 2}})");
    // Output of an earlier build in the destination must not be built again into itself.
    writeFile(destination + "/old.json", R"({"root": {"1": 3}})");

    const VltfBuild::Result result = VltfBuild::build(source, destination);
    EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
    // Only p.json counts. Had the walk entered the destination, old.json would make this 2 and its
    // output would land in build/build.
    EXPECT_EQ(result.converted, 1u);
    EXPECT_EQ(result.copied, 0u);
    EXPECT_EQ(readBytes(destination + "/p.vltf"), "[V1][O[D[1[I2]]]]");
    EXPECT_FALSE(fs::exists(destination + "/build"));
}

TEST(VltfBuild, BadFoldersAreErrors) {
    ScratchFolder scratch;
    writeFile(scratch.file("src/p.json"), R"({"root": {}})");
    writeFile(scratch.file("plain"), "x");

    VltfBuild::Result result = VltfBuild::build(scratch.file("nowhere"), scratch.file("out"));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], scratch.file("nowhere") + ": no such folder");

    result = VltfBuild::build(scratch.file("plain"), scratch.file("out"));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], scratch.file("plain") + ": not a folder");

    // "src/." is another spelling of the source folder, so comparing the two path strings would
    // not notice that they are the same.
    result = VltfBuild::build(scratch.file("src"), scratch.file("src/."));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], scratch.file("src/.") + ": the destination is the source folder");
    // The refusal has to come before any writing, or converted files would appear beside their
    // sources.
    EXPECT_FALSE(fs::exists(scratch.file("src/p.vltf")));

    // A destination that is a file: one error, not one per source file.
    result = VltfBuild::build(scratch.file("src"), scratch.file("plain"));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], scratch.file("plain") + ": not a folder");
    EXPECT_EQ(test::readBytes(scratch.file("plain")), "x");

    // A destination that cannot be created.
    result = VltfBuild::build(scratch.file("src"), scratch.file("plain/out"));
    ASSERT_EQ(result.errors.size(), 1u);
    // Only this part of the message is compared, leaving the rest of its wording open.
    EXPECT_NE(result.errors[0].find("cannot create folder"), std::string::npos) << result.errors[0];
}

TEST(VltfBuild, FixtureProjectBuildsIntoReadableFiles) {
    ScratchFolder scratch;
    const std::string source = std::string(VORLEN_FIXTURES_DIR) + "/tiny";
    const VltfBuild::Result result = VltfBuild::build(source, scratch.file("tiny"));
    EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
    // The three files are the ones named in the loop below.
    EXPECT_EQ(result.converted, 3u);
    for (const char* name : {"tiny_RM", "tiny_SYM_p1", "tiny_SYM_p2"}) {
        SCOPED_TRACE(name);
        std::string fromBuild = readBytes(scratch.file(std::string("tiny/") + name + ".vltf"));
        std::string direct, error;
        // Converts the same source directly, without the build, to get the text for comparison.
        // The ASSERT ends the test at the first file that fails, and the trace above names it.
        ASSERT_TRUE(VltfJson::jsonFileToVltf(source + "/" + name + ".json", direct, error))
            << error;
        EXPECT_EQ(fromBuild, direct);
        // Beyond matching the converter, the text must open with the version and a root that is a
        // dictionary.
        EXPECT_EQ(fromBuild.rfind("[V1][O[D", 0), 0u);
    }
}

} // namespace
} // namespace vorlen::tools
