/*
 * Fixes the contract of the command line: which arguments are accepted, what goes to the output
 * and what to the error stream, and the exit status. Most tests call VltfCli::run in this process
 * through runCli, which uses fresh streams for each call. The last test starts the real binary
 * through a shell with runTool, to show that arguments and status pass through it. Messages are
 * compared to the letter, apart from the help text, which is searched for fragments.
 */
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfCli.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace vorlen::tools {
namespace {

using test::ScratchFolder;
using test::writeFile;

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

CliResult runCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = VltfCli::run(args, out, err);
    return {status, out.str(), err.str()};
}

// Follows the message of an argument error and also opens the help text, so a change to the usage
// touches both expectations.
const std::string kUsage = "usage: vorlen-vltf to-json FILE.vltf | from-json FILE.json | build SRC "
                           "DEST | check DIR|FILE\n";

TEST(VltfCli, BadArgumentsExitWithStatus2AndTheUsage) {
    // The test creates none of the files named here, and the answer is still the usage, not an
    // error about a file. The strict option is not counted as the target: alone it leaves none,
    // and with a and b there are two.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "vorlen-vltf: no command\n"},
        {{"convert", "x"}, "vorlen-vltf: unknown command \"convert\"\n"},
        {{"to-json"}, "vorlen-vltf: to-json takes one file\n"},
        {{"from-json", "a.json", "b.json"}, "vorlen-vltf: from-json takes one file\n"},
        {{"build", "src"}, "vorlen-vltf: build takes a source and a destination folder\n"},
        {{"check"}, "vorlen-vltf: check takes one folder or file\n"},
        {{"check", "a", "b"}, "vorlen-vltf: check takes one folder or file\n"},
        {{"check", "--strict"}, "vorlen-vltf: check takes one folder or file\n"},
        {{"check", "--strict", "a", "b"}, "vorlen-vltf: check takes one folder or file\n"},
    };
    for (const auto& [args, message] : cases) {
        // The first case has no arguments, so args[0] may be read only after the test for empty.
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args[0]);
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, VltfCli::kExitUsage);
        EXPECT_EQ(r.err, message + kUsage);
        EXPECT_EQ(r.out, "");
    }
}

TEST(VltfCli, HelpDescribesEveryCommandWithAnExample) {
    for (const char* flag : {"--help", "-h", "help"}) {
        SCOPED_TRACE(flag);
        const CliResult help = runCli({flag});
        EXPECT_EQ(help.status, VltfCli::kExitOk);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.rfind(kUsage, 0), 0u) << help.out;
        for (const char* example : {"  to-json FILE.vltf", "vorlen-vltf to-json book/book_RM.vltf",
                                    "  from-json FILE.json", "vorlen-vltf from-json book_RM.json",
                                    "  build SRC DEST", "vorlen-vltf build mybook-src mybook",
                                    "  check DIR|FILE", "vorlen-vltf check mybook", "exit: 0"})
            EXPECT_NE(help.out.find(example), std::string::npos) << example;
    }
}

TEST(VltfCli, ConversionsPrintTheirResult) {
    ScratchFolder scratch;
    // Brackets delimit the project file form, so a string writes [ as &1 and ] as &2. Keys are
    // hexadecimal there and decimal in JSON: 10 becomes 16.
    writeFile(scratch.file("p.vltf"), "[V1][O[D[2[Sx&1y&2]][10[Bt]]]]");
    const CliResult toJson = runCli({"to-json", scratch.file("p.vltf")});
    EXPECT_EQ(toJson.status, VltfCli::kExitOk) << toJson.err;
    EXPECT_EQ(toJson.err, "");
    EXPECT_EQ(toJson.out, "{\n  \"version\": 1.0,\n  \"root\": {\n    \"2\": \"x[y]\",\n"
                          "    \"16\": true\n  }\n}\n");

    // The output of the first conversion is the input of the second, so the round trip must give
    // back the very text it began with.
    writeFile(scratch.file("p.json"), toJson.out);
    const CliResult fromJson = runCli({"from-json", scratch.file("p.json")});
    EXPECT_EQ(fromJson.status, VltfCli::kExitOk) << fromJson.err;
    EXPECT_EQ(fromJson.out, "[V1][O[D[2[Sx&1y&2]][10[Bt]]]]");
}

TEST(VltfCli, ErrorsExitWithStatus1AndPrintNothingElse) {
    ScratchFolder scratch;
    writeFile(scratch.file("bad.json"), "{\"root\": {\"x\": 1}}");
    writeFile(scratch.file("empty.vltf"), "");
    // Positions are line and column counted from 1: in bad.json the quote that opens "x" is the
    // 11th character. These errors come without the usage text, unlike those of bad arguments.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"to-json", scratch.file("none.vltf")},
         scratch.file("none.vltf") + ": cannot open: No such file or directory\n"},
        {{"to-json", scratch.file("empty.vltf")},
         scratch.file("empty.vltf") + ": no root object (not a project file?)\n"},
        {{"from-json", scratch.file("bad.json")},
         scratch.file("bad.json") +
             ":1:11: key \"x\" is not a property code (decimal, 0 to 4294967295)\n"},
        {{"build", scratch.file("none"), scratch.file("out")},
         scratch.file("none") + ": no such folder\n"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[1]);
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, VltfCli::kExitError);
        EXPECT_EQ(r.err, message);
        EXPECT_EQ(r.out, "");
    }
}

TEST(VltfCli, BuildReportsEveryFailedFile) {
    ScratchFolder scratch;
    writeFile(scratch.file("src/a.json"), "{\"root\": [null]}");
    writeFile(scratch.file("src/b.json"), "{\"root\": {\"1\": \"ok\"}}");
    writeFile(scratch.file("src/c.json"), "{\"root\": ");
    const CliResult r = runCli({"build", scratch.file("src"), scratch.file("out")});
    EXPECT_EQ(r.status, VltfCli::kExitError);
    // Errors come in the order of the file names. In a.json the null starts at the 11th character;
    // c.json ends after 9, so its fault is at column 10, one past the end.
    EXPECT_EQ(r.err, scratch.file("src/a.json") +
                         ":1:11: null inside an array has no project file form\n" +
                         scratch.file("src/c.json") +
                         ":1:10: syntax error while parsing value - unexpected end of input; "
                         "expected '[', '{', or a literal\n");
    // The good file between the two bad ones is converted all the same. It gives no version, and
    // [V1] is written.
    EXPECT_EQ(test::readBytes(scratch.file("out/b.vltf")), "[V1][O[D[1[Sok]]]]");
    // A failed build says nothing on the output: no summary of a half-built folder.
    EXPECT_EQ(r.out, "");
}

TEST(VltfCli, BuildAndCheckSayWhatTheyDidOnSuccess) {
    ScratchFolder scratch;
    writeFile(scratch.file("src/b.json"), "{\"root\": {\"1\": \"ok\"}}");
    writeFile(scratch.file("src/pic.png"), "png");
    writeFile(scratch.file("src/more/c.json"), "{\"root\": {\"1\": \"ok\"}}");
    const CliResult built = runCli({"build", scratch.file("src"), scratch.file("out")});
    EXPECT_EQ(built.status, VltfCli::kExitOk) << built.err;
    EXPECT_EQ(built.err, "");
    // The JSON file in the subfolder is counted too, and the picture is the one file copied.
    // Singular and plural wording are both covered.
    EXPECT_EQ(built.out, "built " + scratch.file("out") + ": 2 files converted, 1 file copied\n");

    // One readable file with no resources; then one project with its page.
    const CliResult single = runCli({"check", scratch.file("out/b.vltf")});
    EXPECT_EQ(single.status, VltfCli::kExitOk) << single.out;
    EXPECT_EQ(single.out, "");
    EXPECT_EQ(single.err, "checked 1 file, 0 resources: ok\n");
    // The source folder has JSON files but none whose name ends in _RM.json, so the message lacks
    // the hint to build that the book sources get below.
    const CliResult broken = runCli({"check", scratch.file("src")});
    EXPECT_EQ(broken.status, VltfCli::kExitError);
    EXPECT_EQ(broken.err, "checked 0 files, 0 resources: 1 problem\n");
    EXPECT_EQ(broken.out, scratch.file("src") + ": no project file (ID_RM.vltf) in the folder\n");

    // A folder of a project's JSON form: the problem says to build it first.
    const std::string sources = std::string(VORLEN_FIXTURES_DIR) + "/book";
    const CliResult unbuilt = runCli({"check", sources});
    EXPECT_EQ(unbuilt.status, VltfCli::kExitError);
    EXPECT_EQ(unbuilt.out, sources +
                               ": no project file (ID_RM.vltf) in the folder; it holds the "
                               "JSON form (book_RM.json): build it first with \"vorlen-vltf "
                               "build " +
                               sources + " OUT\" and use OUT\n");
}

// The installed command itself: arguments reach the library and the status reaches the shell.
int runTool(const std::string& arguments, std::string& out) {
    // The redirection folds the error stream into the one pipe, so out holds both. The arguments
    // reach the shell as they are, which is why callers put paths in single quotes.
    const std::string command = std::string("'") + VORLEN_VLTF_TOOL + "' " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    out.clear();
    char buffer[4096];
    std::size_t n;
    // Read to the end before closing, or a tool with much left to print could fail on the closed
    // pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code itself. A tool ended by a signal gives -1,
    // which cannot be mistaken for an exit code, as those are 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VltfCli, ToolBinaryPassesArgumentsAndStatus) {
    ScratchFolder scratch;
    // An ampersand in a string is written &0, and the root may be an array as well as a
    // dictionary.
    writeFile(scratch.file("p.json"), "{\"version\": 2.5, \"root\": [1, \"a&b\"]}");
    std::string out;
    // Plain numbers stand here instead of the constants, since they are what a calling script
    // sees.
    EXPECT_EQ(runTool("from-json '" + scratch.file("p.json") + "'", out), 0);
    EXPECT_EQ(out, "[V2.5][O[A[I1][Sa&0b]]]");
    EXPECT_EQ(runTool("to-json '" + scratch.file("missing.vltf") + "'", out), 1);
    EXPECT_EQ(out, scratch.file("missing.vltf") + ": cannot open: No such file or directory\n");
    EXPECT_EQ(runTool("", out), 2);
    EXPECT_EQ(out, "vorlen-vltf: no command\n" + kUsage);
}

} // namespace
} // namespace vorlen::tools
