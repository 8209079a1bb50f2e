/*
 * Pins down what the checker reports for sound, broken and quiet projects, mostly by comparing the
 * full text of the lines. Fixtures are kept as JSON, so buildFixture first converts one into the
 * test's own scratch folder, and the checker reads the converted files. It is called at three
 * levels: VltfCheck::check for the list of problems, VltfCheck::run for problems and warnings
 * apart, and runCheck for the streams and exit status of the command. Wording, order and counts
 * are compared, so a changed message must be changed here too.
 */
#include "tests/tools/ToolsTestSupport.h"
#include "tools/vltf/VltfBuild.h"
#include "tools/vltf/VltfCheck.h"
#include "tools/vltf/VltfCli.h"
#include "vorlen/player/VLSPlatform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vorlen::tools {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;
using test::writeFile;

// A fixture project built from its JSON form into the scratch folder.
std::string buildFixture(const ScratchFolder& scratch, const std::string& name) {
    const VltfBuild::Result result =
        VltfBuild::build(std::string(VORLEN_FIXTURES_DIR) + "/" + name, scratch.file(name));
    // Build errors are recorded as failures without stopping the test, and the path is returned
    // all the same, so a failed build shows here before the comparisons that depend on it.
    for (const std::string& error : result.errors)
        ADD_FAILURE() << error;
    return scratch.file(name);
}

// Takes a snapshot of paths to compare before and after a check. The set makes the order of the
// directory walk irrelevant, and folders are listed along with files, so a newly made empty folder
// would show too.
std::set<std::string> filesUnder(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.insert(entry.path().string());
    return files;
}

int runCheck(const std::string& target, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int status = VltfCli::run({"check", target}, o, e);
    out = o.str();
    err = e.str();
    return status;
}

TEST(VltfCheck, SoundProjectIsSilentAndExitsZero) {
    ScratchFolder scratch;
    const std::string book = buildFixture(scratch, "book");
    // Must be taken after the build and before the first check, or the files of the build would
    // count as changes.
    const std::set<std::string> before = filesUnder(book);
    std::string out, err;
    EXPECT_EQ(runCheck(book, out, err), VltfCli::kExitOk) << out;
    EXPECT_EQ(out, "");
    // The project file, its two pages and the badge symbol; 6 project resources and 4 in the
    // symbols (their first entries describe the symbols themselves).
    EXPECT_EQ(err, "checked 4 files, 10 resources: ok\n");
    EXPECT_TRUE(VltfCheck::check(book + "/book_RM.vltf").empty());
    EXPECT_TRUE(VltfCheck::check(book + "/book_SYM_p1.vltf").empty());
    // Nothing is written where the project lies, and the writable path is as it was.
    EXPECT_EQ(filesUnder(book), before);
}

TEST(VltfCheck, BrokenProjectListsEveryFaultWithItsFileAndExitsOne) {
    ScratchFolder scratch;
    const std::string d = buildFixture(scratch, "broken");
    const std::string project = d + "/broken_RM.vltf";
    const std::string page = d + "/broken_SYM_p1.vltf";
    // The whole list is compared, so the order counts: the project file's resources, its other
    // codes, then the page, then the symbol files that are missing or unreadable. A table of 4
    // slots takes indexes 0 to 3: 7 and 9 lie outside, while the twin's 3 fits and is reported
    // only because it is taken.
    const std::vector<std::string> expected = {
        project + ": resource #1 (\"no code\") has no class code",
        project + ": resource #2 (\"strange\") has an unknown class code 9999",
        project + ": resource #3 (\"far\") has index 7, outside the resource table of 4 slots",
        project + ": resource #4 (\"lost picture\"): media file " + d +
            "/lost_ipad.png is not accessible",
        project + ": resource #5 (\"twin\") has index 3, which an earlier resource has",
        project + ": resource #6 (\"escape\"): media file \"../escape.wav\" is refused: the name "
                  "is absolute or leaves the project folder",
        project + ": code 114 (the page-turn back image) points to index 9, outside the "
                  "resource table of 4 slots",
        page + ": resource #3 (\"odd\") has an unknown class code 4242",
        page + ": resource #4 (\"stray\") has index 8, outside the symbol's table of 3 slots",
        page + ": code 402 refers to id 9, outside the symbol's table of 3 slots",
        d + "/broken_SYM_missing.vltf: missing symbol file, named by " + project,
        d + "/broken_SYM_junk.vltf: the file holds no root dictionary",
        d + "/broken_SYM_ghost.vltf: missing symbol file, named by " + page,
    };
    EXPECT_EQ(VltfCheck::check(d), expected);
    std::string out, err;
    EXPECT_EQ(runCheck(d, out, err), VltfCli::kExitError);
    std::string lines;
    for (const std::string& line : expected)
        lines += line + "\n";
    // Problems go to the output, one per line, and the summary to the error stream. The 13 are
    // seven of the project file, three of the page and three of other symbol files.
    EXPECT_EQ(out, lines);
    // The missing symbol files are not counted as checked; the junk file is.
    EXPECT_EQ(err, "checked 3 files, 9 resources: 13 problems\n");
}

TEST(VltfCheck, ANativeViewsTouchLinkersNeedNoTouchListenerList) {
    // The movie of the views fixture has linkers for touches beginning and ending that no
    // listener list names: the host reports those touches by UI code.
    ScratchFolder scratch;
    const std::string d = buildFixture(scratch, "views");
    const VltfCheck::Report report = VltfCheck::run(d);
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(report.findings.empty()) << report.findings.front();
    // (Its groups that only the tests start are warned about; the views are not.)
    for (const std::string& warning : report.warnings)
        EXPECT_EQ(warning.find("touch linkers"), std::string::npos) << warning;
    // Without this the loop above would also pass on an empty list and prove nothing.
    EXPECT_FALSE(report.warnings.empty());
}

TEST(VltfCheck, WhatPlaysButDoesNothingIsAWarningThatFailsOnlyAStrictCheck) {
    // A button no touch list names, page moves to a page without a file and to the next page
    // of a project without a page order, a fade aimed at a sprite, a group nothing starts.
    ScratchFolder scratch;
    const std::string d = buildFixture(scratch, "quiet");
    const std::string page = d + "/quiet_SYM_p1.vltf";
    // The word "warning" and the file's path belong to the text in the report itself; the command
    // prints the lines unchanged.
    const std::string w = "warning: " + page + ": ";
    const std::vector<std::string> expected = {
        w + "resource #2 (\"button group\"): its touch linkers (204) never run: no "
            "touch-listener list of the symbol names it; add 2 to the symbol's 410 (touches "
            "ending)",
        w +
            "resource #6 (\"to nowhere\"): the page move goes to page \"nowhere\", which has no "
            "file (" +
            d + "/quiet_SYM_nowhere.vltf); add the page or correct the name in 502",
        w + "resource #7 (\"to next\"): the page move goes to the next page, but the project has "
            "no page order; add the page order (122) to the project file, or name the page in "
            "502",
        w + "resource #8 (\"fade sprite\"): a fade acts on graphic groups only, and its target 3 "
            "is a VLSSprite, so it does nothing; aim it at the group around it, 2 (201)",
        w + "resource #9 (\"forgotten\"): nothing starts this action group; name 9 in a "
            "linker's 401, the page's prologue (402) or a swipe, shake or tap list (505 to 508), "
            "or remove it",
    };
    const VltfCheck::Report report = VltfCheck::run(d);
    EXPECT_TRUE(report.findings.empty()) << report.findings.front();
    EXPECT_EQ(report.warnings, expected);
    std::string lines;
    for (const std::string& line : expected)
        lines += line + "\n";
    std::string out, err;
    EXPECT_EQ(runCheck(d, out, err), VltfCli::kExitOk);
    EXPECT_EQ(out, lines);
    EXPECT_EQ(err, "checked 2 files, 9 resources: ok, 5 warnings\n");
    std::ostringstream strictOut, strictErr;
    // The strict option turns the same five lines into an error status; the printed text stays as
    // it was.
    EXPECT_EQ(VltfCli::run({"check", "--strict", d}, strictOut, strictErr), VltfCli::kExitError);
    EXPECT_EQ(strictOut.str(), lines);

    // The page checked alone: the project's page order is not known, so no word on "next".
    const VltfCheck::Report alone = VltfCheck::run(page);
    // Five less the one about the next page. The texts of the other four are not compared again.
    EXPECT_EQ(alone.warnings.size(), 4u);
    for (const std::string& warning : alone.warnings)
        EXPECT_EQ(warning.find("\"to next\""), std::string::npos) << warning;
}

TEST(VltfCheck, OneSymbolFileIsCheckedWithTheSymbolsItNames) {
    ScratchFolder scratch;
    const std::string d = buildFixture(scratch, "broken");
    const std::string page = d + "/broken_SYM_p1.vltf";
    // Of the 13 problems of the whole folder four remain: the page's own three and the missing
    // symbol file it names. The project file's faults do not appear, though it lies in the same
    // folder.
    EXPECT_EQ(VltfCheck::check(page),
              (std::vector<std::string>{
                  page + ": resource #3 (\"odd\") has an unknown class code 4242",
                  page + ": resource #4 (\"stray\") has index 8, outside the symbol's table of 3 "
                         "slots",
                  page + ": code 402 refers to id 9, outside the symbol's table of 3 slots",
                  d + "/broken_SYM_ghost.vltf: missing symbol file, named by " + page,
              }));
    EXPECT_EQ(VltfCheck::check(d + "/broken_SYM_junk.vltf"),
              (std::vector<std::string>{d + "/broken_SYM_junk.vltf: the file holds no root "
                                            "dictionary"}));
}

// Keys in the project file form are hexadecimal, so 68 here is code 104, and the 65 to 67 inside
// it are codes 101 to 103. The empty notes file lies beside the project without being named by it,
// and is a finding all the same.
TEST(VltfCheck, ProjectWithoutAUsableMainModelLoadsAndIsWarnedAbout) {
    ScratchFolder scratch;
    // Device information whose main model has no size: the player loads it at scale 1.
    writeFile(scratch.file("p/q_RM.vltf"),
              "[V1][O[D[68[D[65[I0]][66[A[D[65[Sm]][66[Bt]][67[S0,0]]]]]]]]]");
    writeFile(scratch.file("p/notes.vltf"), "");
    const VltfCheck::Report report = VltfCheck::run(scratch.file("p"));
    EXPECT_EQ(report.findings,
              (std::vector<std::string>{scratch.file("p/notes.vltf") + ": the file is empty"}));
    EXPECT_NE(std::find(report.warnings.begin(), report.warnings.end(),
                        scratch.file("p/q_RM.vltf") +
                            ": no main model device with a size: pages are shown at scale 1"),
              report.warnings.end());
}

// Key 6a is code 106, and its integer is hexadecimal as well: 7fffffff asks for 2147483647 slots.
// The refusal comes back as an entry in the list of findings.
TEST(VltfCheck, ProjectTheManagerRefusesIsReportedWithItsReason) {
    ScratchFolder scratch;
    // A resource table beyond the limit.
    writeFile(scratch.file("p/q_RM.vltf"), "[V1][O[D[6a[I7fffffff]]]]");
    const std::vector<std::string> findings = VltfCheck::check(scratch.file("p"));
    // Stops the test here, since reading findings[0] of an empty list would be undefined
    // behaviour.
    ASSERT_FALSE(findings.empty());
    // rfind with position 0 tests for a prefix; the rest of the reason is left open.
    EXPECT_EQ(findings[0].rfind(scratch.file("p/q_RM.vltf") + ": a resource table of ", 0), 0u)
        << findings[0];
}

TEST(VltfCheck, MissingTargetsAndFoldersWithoutProjectAreReported) {
    ScratchFolder scratch;
    EXPECT_EQ(VltfCheck::check(scratch.file("nothing")),
              (std::vector<std::string>{scratch.file("nothing") + ": no such file or folder"}));
    fs::create_directories(scratch.file("empty"));
    EXPECT_EQ(VltfCheck::check(scratch.file("empty")),
              (std::vector<std::string>{scratch.file("empty") +
                                        ": no project file (ID_RM.vltf) in the folder"}));
    std::string out, err;
    EXPECT_EQ(runCheck(scratch.file("empty"), out, err), VltfCli::kExitError);
}

TEST(VltfCheck, SavePathOfThePlayerIsLeftAsItWas) {
    ScratchFolder scratch;
    const std::string book = buildFixture(scratch, "book");
    // The platform is one shared object, so a path the checker set for itself would outlast the
    // check. The test does not create this folder, which lets the last expectation tell whether
    // anything else did.
    VLSPlatform::sharedPlatform()->setWritablePath(scratch.file("mine"));
    // Read back from the platform and not taken from the string above, so the test does not depend
    // on the form in which the path is kept.
    const std::string before = VLSPlatform::sharedPlatform()->getWritablePath();
    EXPECT_TRUE(VltfCheck::check(book).empty());
    EXPECT_EQ(VLSPlatform::sharedPlatform()->getWritablePath(), before);
    EXPECT_FALSE(fs::exists(scratch.file("mine")));
}

} // namespace
} // namespace vorlen::tools
