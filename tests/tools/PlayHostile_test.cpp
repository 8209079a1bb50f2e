/*
 * Plays small projects, built here as JSON, that hold cycles, deep nesting, huge numbers or broken
 * names, and compares the player's log and exit status with what each case expects. Helpers build
 * the resources, a HostileCase pairs a project with its expected line, and playCases plays it and
 * then runs vorlen-vltf check on the converted output. Tests that need the trace, the log or the
 * screenshot call playHostile themselves, and the last one kills a player it forked. Resources
 * refer to each other by numeric id, so ids in helpers, prologue strings and expected lines must
 * change together.
 */
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "tests/engine/ImageTestSupport.h"
#include "tests/tools/HostileTestSupport.h"
#include "tools/vltf/VltfCli.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorlen::tools {
namespace {

using test::expectHostileRun;
using test::group;
using test::Json;
using test::pageFile;
using test::playHostile;
using test::projectFile;
using test::ProjectFiles;
using test::ScratchFolder;

// Cases are written as brace lists, so the order of the fields matters: name, files, logLine and
// status come first because many cases give no more than these. A new field belongs at the end
// with a default, or the existing lists would fill the wrong members. The name is also the folder
// the case is played in.
struct HostileCase {
    std::string name;
    ProjectFiles files;
    std::string logLine;
    // The exit status expected of the player. Content that is dropped or cut leaves it at 0; a
    // project that cannot start at all is expected to give 3.
    int status = 0;
    test::MediaFiles media = {};
    // Handed to playHostile as text. A case whose effect comes later than the default has to raise
    // it, as the long transition does with "12".
    std::string until = "1";
    // Receives the case's folder, where the callbacks below find the converted files in out/ and
    // the save directory in data/. It is for damage that the JSON form cannot express.
    std::function<void(const std::string&)> prepare = {};
    // The line vorlen-vltf check prints about the case (after the folder): the log line when
    // empty; kCheckSeesNothing for a case that plays in full or fails for a reason outside the
    // project's files.
    std::string checkLine = {};
};

// Compared as a whole string in playCases and not searched for in the output. It is needed because
// an empty checkLine already means "same as the log line".
const std::string kCheckSeesNothing = "(nothing)";

// Works on its own copy and returns it, so a case whose check line differs can still be written
// inline in a list without naming the fields between logLine and checkLine.
HostileCase withCheckLine(HostileCase c, std::string line) {
    c.checkLine = std::move(line);
    return c;
}

// The cases of one call share a scratch folder and are kept apart by name, so two cases in a list
// must not have the same name. The player runs first because check reads the out/ folder that run
// leaves behind. The expectations do not stop the loop, so one failing case does not hide the
// next.
void playCases(const std::vector<HostileCase>& cases) {
    ScratchFolder scratch;
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectHostileRun(playHostile(scratch, c.name, c.files, c.media, c.until, c.prepare),
                         c.status, c.logLine);
        // check sees what the player refused or played only in part, one line each.
        const std::string line = c.checkLine.empty() ? c.logLine : c.checkLine;
        // The expected line is looked for in printed alone; a line that went to summary would not
        // count.
        std::ostringstream printed, summary;
        const int status = VltfCli::run({"check", scratch.file(c.name + "/out")}, printed, summary);
        // Without an expected line, check may find the project good or complain about it, but any
        // other exit code fails the case. The continue matters: the search below would find an
        // empty line in any output.
        if (line.empty() || line == kCheckSeesNothing) {
            EXPECT_TRUE(status == VltfCli::kExitOk || status == VltfCli::kExitError) << status;
            continue;
        }
        EXPECT_EQ(status, VltfCli::kExitError);
        // A substring search, so expected lines may stop early or leave out the folder before
        // them. The output shown on failure is limited to 4000 characters because a project of
        // 100000 resources can print a great deal.
        EXPECT_NE(printed.str().find(line), std::string::npos) << line << "\n"
                                                               << printed.str().substr(0, 4000);
    }
}

// The prologue string lists the ids of the actions that run when the page starts. A test that adds
// an action has to name it there, as in "3,5" for action 5, or the action would sit in the file
// without being run from it.
ProjectFiles onePage(Json properties, Json resources, const std::string& prologue = "3") {
    return {{"h_RM", projectFile()},
            {"h_SYM_p1", pageFile("p1", std::move(properties), std::move(resources), prologue)}};
}

// A chain of n groups from id 5 on, each the only child of the one before.
Json groupChain(int n) {
    Json chain = Json::array();
    // For n = 3 this gives group 5 with child "6", group 6 with child "7" and group 7 with no
    // child. The ids run from 5 to n + 4.
    for (int k = 0; k < n; ++k)
        chain.push_back(group(5 + k, k + 1 < n ? std::to_string(6 + k) : ""));
    return chain;
}

// The line names the resource that holds the refused link, not the one it points to. With 5 -> 6
// -> 5, the page reaches 5 first and 6 next, so the link from 6 back to 5 closes the cycle and is
// the one dropped. In the long chain, with the page as level 1, group 5 is level 2 and group 131
// is level 128; its child 132 would be level 129.
TEST(PlayHostile, ChildLinksThatCycleNestTooDeepOrShareAChildAreDropped) {
    const std::string file = "h_SYM_p1.vltf: ";
    playCases({
        {"page its own child", onePage({{"301", "1"}}, Json::array()),
         file + "resource 1 (VLSPage): child 1 (code 301) contains this resource (a cycle); the "
                "link is dropped"},
        {"page a member of its group", onePage({{"301", "5"}}, Json::array({group(5, "1")})),
         file + "resource 5 (VLSGraphicGroup): child 1 (code 301) contains this resource (a "
                "cycle)"},
        {"two groups each other's child",
         onePage({{"301", "5"}}, Json::array({group(5, "6"), group(6, "5")})),
         file + "resource 6 (VLSGraphicGroup): child 5 (code 301) contains this resource (a "
                "cycle)"},
        {"a group its own child", onePage({{"301", "5"}}, Json::array({group(5, "5")})),
         file + "resource 5 (VLSGraphicGroup): child 5 (code 301) contains this resource (a "
                "cycle)"},
        {"a group two groups' child",
         onePage({{"301", "5,6"}}, Json::array({group(5, "7"), group(6, "7"), group(7, "")})),
         file + "resource 6 (VLSGraphicGroup): child 7 (code 301) is already a child of "
                "resource 5"},
        {"100000 nested groups", onePage({{"301", "5"}}, groupChain(100000)),
         file + "resource 131 (VLSGraphicGroup): child 132 (code 301) nests deeper than 128 "
                "levels"},
    });
}

// A sprite (1004) whose parent (code 201) is the given resource, and a move of 0.1 s (2018)
// that runs on the sprite and so is handed up its chain of parents.
Json spriteWithParent(int id, int parent) {
    return {{"1", 1004},     {"100", "s"},     {"101", id},
            {"201", parent}, {"205", "10,10"}, {"206", "10,10"}};
}

// Code 201 is the target here, while in a sprite it is the parent. Code 101 is the move's own id,
// which the page's prologue must list for the move to run.
Json moveOf(int id, int target) {
    return {{"1", 2018}, {"100", "m"}, {"101", id},  {"201", target},
            {"202", 2},  {"205", 0.0}, {"206", 0.1}, {"501", "20,20"}};
}

// Sprites from id 5 on, n of them, each the parent of the one before; the last one's parent is
// the page.
Json spriteParentChain(int n) {
    // Links point upwards here, the other way round from groupChain. For n = 3, sprite 5 has
    // parent 6, sprite 6 has parent 7 and sprite 7 has parent 1, the page, so sprite 5 is the
    // furthest from the page.
    Json chain = Json::array();
    for (int k = 0; k < n; ++k)
        chain.push_back(spriteWithParent(5 + k, k + 1 < n ? 6 + k : 1));
    return chain;
}

// The levels are counted from the page's end of the chain. The sprites have ids 5 to 100004, and
// 100004 hangs on the page. Sprite 99876 is 128 steps below 100004, so the link that has to go is
// the one from sprite 99875 to it, which the sums 4 + kChain - 129 and 4 + kChain - 128 spell out.
TEST(PlayHostile, ParentsOfSpritesThatCycleOrNestTooDeepAreDropped) {
    const std::string file = "h_SYM_p1.vltf: ";
    constexpr int kChain = 100000;
    Json longChain = spriteParentChain(kChain);
    // The move takes the first id after the chain, 100005, and targets sprite 5 at the far end, so
    // that handing it up the parents would walk the whole chain if no link were dropped.
    longChain.push_back(moveOf(5 + kChain, 5));
    playCases({
        {"a sprite its own parent",
         onePage({{"301", "5"}}, Json::array({spriteWithParent(5, 5), moveOf(6, 5)}), "3,6"),
         file + "resource 5 (VLSSprite): parent 5 (code 201) contains this resource (a cycle); "
                "the link is dropped"},
        {"two sprites each other's parent",
         onePage({{"301", "5,6"}},
                 Json::array({spriteWithParent(5, 6), spriteWithParent(6, 5), moveOf(7, 5)}),
                 "3,7"),
         file + "resource 6 (VLSSprite): parent 5 (code 201) contains this resource (a cycle)"},
        {"100000 sprites each the parent of the one before",
         onePage({{"301", "5"}}, longChain, "3," + std::to_string(5 + kChain)),
         file + "resource " + std::to_string(4 + kChain - 129) + " (VLSSprite): parent " +
             std::to_string(4 + kChain - 128) +
             " (code 201) nests deeper than 128 levels; the link is dropped"},
    });
}

// Code 301 holds the name of a symbol here, where groups and pages hold a list of child ids under
// the same code.
Json symbolSprite(int id, const std::string& symbol) {
    return {{"1", 1005},      {"100", "s"},     {"101", id},
            {"205", "10,10"}, {"206", "10,10"}, {"301", symbol}};
}

// The page showing symbol a1 and each symbol a<k> showing a<k + 1>, up to a<n>.
ProjectFiles symbolChain(int n) {
    // Sprite 5 is reused as the id in each file, since ids are looked up within their own page or
    // symbol; the file name in the log line tells them apart.
    ProjectFiles files = onePage({{"301", "5"}}, Json::array({symbolSprite(5, "a1")}));
    for (int k = 1; k <= n; ++k) {
        const std::string name = "a" + std::to_string(k);
        // The last symbol still carries a sprite for a<n + 1>, a symbol that has no file, but its
        // empty child list keeps that sprite from being shown. With n = 20, a20 holds a sprite for
        // a21 and does not list it.
        files["h_SYM_" + name] =
            pageFile(name, {{"301", k < n ? "5" : ""}},
                     Json::array({symbolSprite(5, "a" + std::to_string(k + 1))}), "3", 1001);
    }
    return files;
}

// The line is reported for the sprite that would show the symbol, in the file that holds that
// sprite. In the chain, the page and a1 to a15 make 16 nested symbols; a16 would be the 17th, and
// the sprite for it lies in a15, so the line begins with h_SYM_a15.
TEST(PlayHostile, SymbolsAndSubProjectsThatShowThemselvesAreNotShown) {
    const std::string refused =
        "(code 301) is a symbol that contains this sprite (it would show itself); it is not shown";
    // Starts from a symbol sprite and changes its type to 1017. Code 401 then names the project to
    // load, and "h" is the id of the very project that holds the sprite.
    Json subProject = symbolSprite(5, "p1");
    subProject["1"] = 1017;
    subProject["401"] = "h";
    Json shared = pageFile("s", {{"301", "5"}, {"415", true}}, Json::array({symbolSprite(5, "s")}),
                           "3", 1001);
    playCases({
        {"a sprite showing its page", onePage({{"301", "5"}}, Json::array({symbolSprite(5, "p1")})),
         "h_SYM_p1.vltf: resource 5 (VLSSymbolSprite): symbol \"p1\" " + refused},
        {"two symbols showing each other",
         {{"h_RM", projectFile()},
          {"h_SYM_p1", pageFile("p1", {{"301", "5"}}, Json::array({symbolSprite(5, "a")}))},
          {"h_SYM_a",
           pageFile("a", {{"301", "5"}}, Json::array({symbolSprite(5, "b")}), "3", 1001)},
          {"h_SYM_b",
           pageFile("b", {{"301", "5"}}, Json::array({symbolSprite(5, "a")}), "3", 1001)}},
         "h_SYM_b.vltf: resource 5 (VLSSymbolSprite): symbol \"a\" " + refused},
        {"a shared symbol showing itself",
         {{"h_RM", projectFile()},
          {"h_SYM_p1", pageFile("p1", {{"301", "5"}}, Json::array({symbolSprite(5, "s")}))},
          {"h_SYM_s", shared}},
         "h_SYM_s.vltf: resource 5 (VLSSymbolSprite): symbol \"s\" " + refused},
        {"symbols a1 to a20 each showing the next: the page and a1 to a15 are shown, a16 is one "
         "too many",
         symbolChain(20),
         "h_SYM_a15.vltf: resource 5 (VLSSymbolSprite): symbol \"a16\" (code 301) is symbols "
         "nested too deep; it is not shown"},
        withCheckLine({"a sub-project that is the project itself",
                       onePage({{"301", "5"}}, Json::array({subProject})),
                       "h_RM.vltf: the sub-project \"h\" is this project or one it is shown in; "
                       "it is not loaded"},
                      "h_SYM_p1.vltf: resource 5 (VLSSubProjectSprite): the sub-project \"h\" "
                      "(code 401) is this project; it is not loaded"),
    });
}

// Members are the actions the group holds, as a list of ids under code 301. The link the other
// way, from an action to the group it belongs to, is code 202, which is not set here.
Json actionGroup(int id, const std::string& members) {
    return {{"1", 2002}, {"100", "g"}, {"101", id}, {"205", 0.0}, {"206", 0.5}, {"301", members}};
}

// Code 207 is a list, so the one message heard is wrapped in an array; the message said is plain
// text under code 501. Two notifications answer each other when the text one says equals the text
// the other hears.
Json notification(int id, const std::string& hears, const std::string& says) {
    return {{"1", 2038},  {"100", "n"}, {"101", id},
            {"202", 2},   {"205", 0.0}, {"207", Json::array({hears})},
            {"501", says}};
}

// Code 401 is the id of the action that the linker triggers. A linker given its own id, or the id
// of an action that triggers it, makes a cycle of calls.
Json linker(int id, int target) {
    return {{"1", 2004},  {"100", "l"},    {"101", id}, {"202", 2},
            {"205", 0.0}, {"401", target}, {"402", 0}};
}

// Notifications from id 5 on, n of them: the first says "m1" when it runs, the one with id 4 + k
// hears "m<k - 1>" and says "m<k>".
Json notificationChain(int n) {
    // For n = 2, action 5 hears "m0" and says "m1", and action 6 hears "m1" and says "m2". No
    // notification in the chain says "m0", so the first one has to be started from the prologue.
    Json chain = Json::array();
    for (int k = 1; k <= n; ++k)
        chain.push_back(notification(4 + k, "m" + std::to_string(k - 1), "m" + std::to_string(k)));
    return chain;
}

// Two kinds of cycle are covered. Links between groups and members can be seen in the files, so
// player and check are expected to print the same line. Calls through messages and triggers are
// cut by the player once they are nested too deep, while check names the link that closes the
// loop, so those cases carry a check line of their own.
TEST(PlayHostile, ActionsThatCallEachOtherInACycleAreCut) {
    const std::string file = "h_SYM_p1.vltf: ";
    const std::string cut =
        " nested more than 64 actions deep (actions that call each other in a cycle); the calls "
        "are dropped";
    // Action 5 lists linker 6 under code 501 and linker 6 targets action 5, so each triggers the
    // other. The prologue starts with 5, and the player's line is expected for the linker.
    Json hitTest = {{"1", 2053},  {"100", "h"}, {"101", 5},  {"202", 2},
                    {"205", 0.0}, {"401", 5},   {"501", "6"}};
    Json bezier = {{"1", 2023}, {"100", "path"}, {"101", 6},  {"201", 5},
                   {"202", 2},  {"205", 0.0},    {"206", 2.0}};
    // Each anchor carries 1 / 100000 under code 104, so the values add up to about 1 over the
    // whole path. The points stay within 0 .. 999 by 0 .. 699.
    Json anchors = Json::array();
    constexpr int kAnchors = 100000;
    for (int k = 0; k < kAnchors; ++k)
        anchors.push_back({{"101", std::to_string(k % 1000) + "," + std::to_string(k % 700)},
                           {"102", "0,0"},
                           {"103", "0,0"},
                           {"104", 1.0 / kAnchors}});
    bezier["501"] = anchors;
    // Groups that tell a group when they stop: a group whose count reaches zero stops and
    // tells its own, so a group that is its own group stopped itself without end.
    const auto inGroup = [](int id, int group) {
        // Code 202 is set on top of an action group without members, so the link from group to
        // owning group is the only one in these cases.
        Json g = actionGroup(id, "");
        g["202"] = group;
        return g;
    };
    // This array hides the function groupChain for the rest of the test. The ids run from 5 to
    // 204, each group belongs to the next, and 204 belongs to none. Group 76 is 128 steps from
    // 204, so the link from 75 to 76 is the one expected to be dropped, counted as in the sprite
    // chain.
    Json groupChain = Json::array();
    for (int k = 0; k < 200; ++k)
        groupChain.push_back(k + 1 < 200 ? inGroup(5 + k, 6 + k) : actionGroup(5 + k, ""));
    playCases({
        {"a group its own group", onePage(Json::object(), Json::array({inGroup(5, 5)}), "3,5"),
         file + "resource 5 (VLSActionGroup): group 5 (code 202) contains this resource (a "
                "cycle); the link is dropped"},
        {"two groups each other's group",
         onePage(Json::object(), Json::array({inGroup(5, 6), inGroup(6, 5)}), "3,5"),
         file + "resource 6 (VLSActionGroup): group 5 (code 202) contains this resource (a "
                "cycle)"},
        {"200 groups each the group of the one before", onePage(Json::object(), groupChain, "3,5"),
         file + "resource 75 (VLSActionGroup): group 76 (code 202) nests deeper than 128 "
                "levels"},
        {"a group its own member",
         onePage(Json::object(), Json::array({actionGroup(5, "5")}), "3,5"),
         file + "resource 5 (VLSActionGroup): member 5 (code 301) contains this resource (a "
                "cycle); the link is dropped"},
        {"two groups each other's members",
         onePage(Json::object(), Json::array({actionGroup(5, "6"), actionGroup(6, "5")}), "3,5"),
         file + "resource 6 (VLSActionGroup): member 5 (code 301) contains this resource"},
        withCheckLine(
            {"a notification answering itself",
             onePage(Json::object(), Json::array({notification(5, "ping", "ping")}), "3,5"),
             file + "resource 5 (VLSNotificationAction): a message" + cut},
            file + "resource 5 (VLSNotificationAction): its message \"ping\" (code 501) comes "
                   "back to it; the calls nest without end"),
        withCheckLine(
            {"two notifications answering each other",
             onePage(
                 Json::object(),
                 Json::array({notification(5, "ping", "pong"), notification(6, "pong", "ping")}),
                 "3,5"),
             file + "resource 6 (VLSNotificationAction): a message" + cut},
            file + "resource 6 (VLSNotificationAction): its message \"ping\" (code 501) comes "
                   "back to it"),
        withCheckLine({"a group hit test listing itself",
                       onePage(Json::object(), Json::array({hitTest, linker(6, 5)}), "3,5"),
                       file + "resource 6 (VLSLinkerAction): a trigger" + cut},
                      file + "resource 5 (VLSGroupHitTestAction): lists linker 6 (code 501), "
                             "which triggers this action again"),
        withCheckLine({"a linker targeting itself",
                       onePage(Json::object(), Json::array({linker(5, 5)}), "3,5"),
                       file + "resource 5 (VLSLinkerAction): a trigger" + cut},
                      file + "resource 5 (VLSLinkerAction): targets itself (code 401); the "
                             "trigger never ends"),
        withCheckLine(
            {"a prologue listing the symbol's own prologue control (id 3, made on demand)",
             {{"h_RM", projectFile()},
              {"h_SYM_p1",
               {{"1", 1011},
                {"100", "p1"},
                {"101", 1},
                {"206", "1024,768"},
                {"402", "2,3"},
                {"403", true},
                {"407", 6},
                {"406", Json::array({{{"1", 1011}, {"100", "p1"}, {"101", 1}},
                                     {{"1", 2002},
                                      {"100", "prologue"},
                                      {"101", 2},
                                      {"205", 0.0},
                                      {"206", 0.0},
                                      {"301", "5"}},
                                     {{"1", 2038},
                                      {"100", "announce"},
                                      {"101", 5},
                                      {"202", 2},
                                      {"205", 0.0},
                                      {"501", "still plays"}}})}}}},
             file + "resource 5 (VLSNotificationAction): a trigger" + cut},
            file + "resource 3 (VLSSymbolControlAction): starts the prologue (code 402) "
                   "that runs it; the prologue would start itself without end"),
        // Played in full: the path is built as a shallow tree.
        {"a bezier move of 100000 anchors",
         onePage({{"301", "5"}}, Json::array({group(5, ""), bezier}), "3,6"), ""},
    });
}

// This chain has an end, so the limit on depth is what stops it, not a cycle. The notification at
// place k has id 4 + k, so the 64th is resource 68. No separate check line is given: check has to
// print the same text as the player.
TEST(PlayHostile, ANotificationNestedOneTooDeepIsCut) {
    const std::string file = "h_SYM_p1.vltf: ";
    const std::string cut = " nested more than 64 actions deep";
    playCases({
        {"100 notifications each answering the one before: the message to the 64th is one too deep",
         onePage(Json::object(), notificationChain(100), "3,5"),
         file + "resource 68 (VLSNotificationAction): a message" + cut},
    });
}

// A grey PNG of that size; a one-colour picture compresses to little.
std::string greyPng(int width, int height) {
    // Four bytes per pixel, all 128, so alpha is 128 as well: with premultiplied colour this is
    // white at half opacity. The screenshot test relies on that value. The cast comes first so
    // that the whole product is computed as std::size_t and not as int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 128);
    std::vector<unsigned char> bytes;
    // EXPECT_TRUE and not ASSERT_TRUE, because the fatal form returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(engine::Image::encodePng(pixels.data(), width, height, 0, &bytes, {9, true}));
    return std::string(bytes.begin(), bytes.end());
}

// A grey JPEG of that size, at the lowest quality: a large picture in a small file.
std::string greyJpeg(int width, int height) {
    // One byte per pixel, where greyPng uses four, so the buffer is width times height.
    const imagetest::Bytes bytes =
        imagetest::writeJpeg(width, height, imagetest::JpegColor::Grey,
                             imagetest::Bytes(static_cast<std::size_t>(width) * height, 128), 1);
    return std::string(bytes.begin(), bytes.end());
}

// Image holders 1 .. n in the project's table, each its own picture of that size (PNG, or JPEG
// when jpeg is true), and a page p1 showing each in a sprite at the position given; page p2 is
// plain.
HostileCase pictures(std::string name, int n, int width, int height,
                     const std::vector<std::string>& positions, std::string logLine,
                     bool jpeg = false) {
    // Holders are numbered from 1 and sprites from 5, so sprite 5 + k shows holder k + 1 through
    // code 304. For n = 2, sprites 5 and 6 show holders 1 and 2.
    Json holders = Json::array();
    Json resources = Json::array();
    std::string children;
    HostileCase c{std::move(name), {}, std::move(logLine)};
    // Encoded once and stored under n file names. The holders name different files, so each
    // picture counts by itself against the page's budget although the bytes are the same.
    const std::string bytes = jpeg ? greyJpeg(width, height) : greyPng(width, height);
    const std::string extension = jpeg ? ".jpg" : ".png";
    for (int k = 0; k < n; ++k) {
        const std::string file = "pic" + std::to_string(k);
        holders.push_back({{"1", 3002},
                           {"100", file},
                           {"101", k + 1},
                           {"201", file + extension},
                           {"301", std::to_string(width) + "," + std::to_string(height)},
                           {"302", jpeg ? 2 : 0}});
        // The holder names "pic0.png" while the file supplied is "pic0_ipad.png". The log lines
        // name the file that was loaded, so expected lines need the "_ipad" form.
        c.media[file + "_ipad" + extension] = bytes;
        const int id = 5 + k;
        // Positions are used in turn and start again when there are fewer than n, so one entry
        // places all the sprites in one spot. The list must not be empty, since k % 0 is
        // undefined.
        resources.push_back({{"1", 1004},
                             {"100", file},
                             {"101", id},
                             {"205", positions[k % positions.size()]},
                             {"206", "40,20"},
                             {"207", "0,0"},
                             {"304", k + 1}});
        children += (children.empty() ? "" : ",") + std::to_string(id);
    }
    c.files = {{"h_RM", projectFile("h", holders)},
               {"h_SYM_p1", pageFile("p1", {{"301", children}}, resources)},
               {"h_SYM_p2", pageFile("p2", Json::object(), Json::array())}};
    return c;
}

// Sizes are chosen to land right at a limit. A picture of 4096 x 2048 has 8388608 pixels, exactly
// the page's budget, so pic0 uses it up and pic1 is the first to be refused. The 1e30 s of the
// transition show up as 86400 s in the expected line, so the value is limited once before the 10 s
// limit of transitions applies.
TEST(PlayHostile, BudgetsCutWhatWouldTakeTooMuchMemoryOrTime) {
    HostileCase transition{
        "a transition of 1e30 s",
        {{"h_RM", projectFile()},
         {"h_SYM_p1", pageFile("p1", Json::object(),
                               Json::array({{{"1", 2010},
                                             {"100", "go"},
                                             {"101", 5},
                                             {"202", 2},
                                             {"205", 0.0},
                                             {"206", 1e30},
                                             {"502", "p2"},
                                             {"503", 1}}}),
                               "3,5")},
         {"h_SYM_p2", pageFile("p2", Json::object(), Json::array())}},
        "page move to p2: a transition of 86400 s is outside 0 .. 10 s; it is 10 s"};
    // The cut transition starts at 0 and lasts 10 s, so the run has to go beyond that for the page
    // change to finish.
    transition.until = "12";
    transition.checkLine = "h_SYM_p1.vltf: resource 5 (VLSPageMoveAction): a transition of 86400 s "
                           "(code 206) is beyond 10 s; it is cut to that";
    Json labels = Json::array();
    std::string labelIds;
    std::string longText;
    // 50000 times two characters is 100000, the longest text a label lays out. The six labels stay
    // at this limit, so it is their box of 8192 x 8192, or 67108864 pixels each, that gets them
    // refused.
    for (int k = 0; k < 50000; ++k)
        longText += "W ";
    for (int k = 0; k < 6; ++k) {
        labels.push_back({{"1", 1014},
                          {"100", "l"},
                          {"101", 5 + k},
                          {"205", "0,0"},
                          {"206", "8192,8192"},
                          {"301", longText},
                          {"303", 1024.0},
                          {"307", "0,0,0,255"}});
        labelIds += (k ? "," : "") + std::to_string(5 + k);
    }
    // A copy of the first label with one more character, 100001 in all. The box shrinks to 100 x
    // 100 so that the length of the text is the reason for the refusal and not the size of the
    // picture.
    Json tooLong = labels[0];
    tooLong["301"] = longText + "W";
    tooLong["206"] = "100,100";
    playCases({
        {"a label text one character longer than a label lays out",
         onePage({{"301", "5"}}, Json::array({tooLong})),
         "h_SYM_p1.vltf: resource 5 (VLSTextLabel): its text of 100001 characters (code 301) is "
         "longer than 100000; the label shows nothing"},
        withCheckLine(
            {"six labels of long text in a large font and box",
             onePage({{"301", labelIds}}, labels),
             "label: a picture of 8192 x 8192 pixels is beyond the budget of pictures; it is not "
             "drawn"},
            "h_SYM_p1.vltf: resource 5 (VLSTextLabel): its box of 8192 x 8192 pixels (code 206) "
            "is beyond the limit of a picture"),
        pictures("eight pictures that decode large", 8, 4096, 2048, {"10,10"},
                 "pic1_ipad.png of 4096 x 2048 pixels would take the page's pictures beyond "
                 "8388608 pixels; it is not shown"),
        // Played in full: what lies off the screen is not drawn.
        pictures("quads far off the screen", 4, 8, 8,
                 {"1e20,1e20", "-1e20,-1e20", "1e20,-3e25", "-3e38,3e38"}, ""),
        transition,
    });
    // The page change ends by itself: the next page comes.
    ScratchFolder scratch;
    // playCases does not hand back the run, so the transition is played a second time to get at
    // its trace.
    const test::HostileRun run =
        playHostile(scratch, "transition", transition.files, {}, transition.until);
    bool entered = false;
    // value() with a default lets trace lines that lack one of these keys pass as no match.
    for (const Json& line : run.trace)
        entered |= line.value("ev", "") == "page" && line.value("name", "") == "p2" &&
                   line.value("phase", "") == "willEnter";
    EXPECT_TRUE(entered);
}

// A particle definition of that many particles at most.
std::string particleDefinition(int maxParticles) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>" +
           std::to_string(maxParticles) +
           "</integer><key>life</key><real>0.5</real></dict></plist>\n";
}

// n particle sprites (ids 5 ..) on page p1, each in a group of its own (ids 5 + n ..) and
// running the project's one particle holder (index 1), whose systems may hold maxParticles each.
HostileCase particleSystems(std::string name, int n, int maxParticles, std::string logLine) {
    // Sprites take ids 5 to n + 4 and their groups n + 5 to 2n + 4, and the page lists the groups.
    // For n = 300, sprite 5 lies in group 305 and sprite 304 in group 604.
    Json sprites = Json::array();
    std::string children;
    for (int k = 0; k < n; ++k) {
        sprites.push_back({{"1", 1007},
                           {"100", "fx"},
                           {"101", 5 + k},
                           {"205", "0,0"},
                           {"206", "40,40"},
                           {"301", 1}});
        sprites.push_back(group(5 + n + k, std::to_string(5 + k)));
        children += (k ? "," : "") + std::to_string(5 + n + k);
    }
    HostileCase c{
        std::move(name),
        {{"h_RM",
          projectFile(
              "h", Json::array({{{"1", 3004}, {"100", "fx"}, {"101", 1}, {"201", "fx.plist"}}}))},
         {"h_SYM_p1", pageFile("p1", {{"301", children}}, sprites)}},
        std::move(logLine)};
    c.media["fx.plist"] = particleDefinition(maxParticles);
    return c;
}

// The id in the particle line follows from the budget: five systems of 10000 fill the 50000, so
// sprites 5 to 9 run and sprite 10 is the first refused. In the same way two pictures of 2048 x
// 2048, 4194304 pixels each, fill 8388608 and the third, pic2, is refused, while a single JPEG of
// 2048 x 4096 fills it and pic1 is refused.
TEST(PlayHostile, WhatAPageShowsBeyondItsBudgetsIsInert) {
    const std::string page = "h_SYM_p1.vltf: resource ";
    playCases({
        // 300 systems of 10000 particles would reserve room for 3 million particles.
        particleSystems("300 particle systems of 10000 particles each", 300, 10000,
                        page + "10 (VLSParticleSprite): a system of 10000 particles would take "
                               "the page's particle systems beyond 50000 particles; it shows "
                               "nothing"),
        pictures("three pictures that together go beyond the page's budget", 3, 2048, 2048,
                 {"10,10"},
                 "pic2_ipad.png of 2048 x 2048 pixels would take the page's pictures beyond "
                 "8388608 pixels; it is not shown"),
        pictures("six small JPEGs that decode large", 6, 2048, 4096, {"10,10"},
                 "pic1_ipad.jpg of 2048 x 4096 pixels would take the page's pictures beyond "
                 "8388608 pixels; it is not shown",
                 true),
    });
    // Within the budget, every system runs and no line is written.
    ScratchFolder scratch;
    // Five systems of 10000 come to exactly 50000, which pins down that the limit itself is still
    // allowed.
    const HostileCase five = particleSystems("five", 5, 10000, "");
    const test::HostileRun run = playHostile(scratch, "five", five.files, five.media);
    expectHostileRun(run, 0, "");
    EXPECT_EQ(run.log.find("particle systems beyond"), std::string::npos) << run.log;
}

// Page p1 shows one picture of 2048 x 2048 and moves to p2 at once; p2 shows two others of that
// size, covering its left and right halves: exactly the page's budget, which the picture p1
// leaves in the texture cache does not take from.
TEST(PlayHostile, APageBudgetCountsWhatThePageShowsNotWhatTheCacheKeeps) {
    // Indexes 1 to 3 stand for pictures a, b and c. The sprites refer to them by index under code
    // 304.
    auto holder = [](int index, const std::string& file) {
        return Json{{"1", 3002}, {"100", file}, {"101", index}, {"201", file + ".png"}};
    };
    // Each sprite is 512 x 768, so one at "0,0" and one at "512,0" lie side by side without
    // overlap, and each half of the shot depends on one picture.
    auto sprite = [](int id, int image, const std::string& position) {
        return Json{{"1", 1004},        {"100", "s"},   {"101", id},   {"205", position},
                    {"206", "512,768"}, {"207", "0,0"}, {"304", image}};
    };
    HostileCase c{
        "kept pictures",
        {{"h_RM", projectFile("h", Json::array({holder(1, "a"), holder(2, "b"), holder(3, "c")}))},
         {"h_SYM_p1", pageFile("p1", {{"301", "5"}},
                               Json::array({sprite(5, 1, "0,0"),
                                            {{"1", 2010},
                                             {"100", "go"},
                                             {"101", 6},
                                             {"202", 2},
                                             {"205", 0.1},
                                             {"206", 0.0},
                                             {"502", "p2"},
                                             {"503", 1}}}),
                               "6")},
         {"h_SYM_p2", pageFile("p2", {{"301", "5,6"}},
                               Json::array({sprite(5, 2, "0,0"), sprite(6, 3, "512,0")}))}},
        ""};
    // Each picture has 4194304 pixels, so b and c together are exactly 8388608. If picture a were
    // still counted on p2, the sum would be 12582912 and a line about the budget would appear in
    // the log.
    const std::string png = greyPng(2048, 2048);
    for (const char* file : {"a_ipad.png", "b_ipad.png", "c_ipad.png"})
        c.media[file] = png;
    ScratchFolder scratch;
    const test::HostileRun run = playHostile(scratch, c.name, c.files, c.media);
    // Played by hand instead of through playCases, since the point is that a line is absent and
    // that the pixels are right.
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(run.traceValid);
    EXPECT_EQ(run.log.find("would take the page's pictures beyond"), std::string::npos) << run.log;
    // Both halves of p2 show their pictures: half-transparent white (greyPng's premultiplied
    // grey) over the page's red.
    engine::Ref<engine::Image> shot = engine::adoptRef(new engine::Image());
    const std::string bytes = test::readBytes(scratch.file(c.name + "/shot.png"));
    ASSERT_TRUE(shot->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size(), engine::Image::Format::Png));
    // A quarter and three quarters of the width are the middles of the two halves, whatever size
    // the shot has.
    for (const int x : {shot->getWidth() / 4, shot->getWidth() * 3 / 4}) {
        SCOPED_TRACE(x);
        // The page's red adds nothing to green and blue, so 128 there comes from the picture; a
        // picture that was not shown would leave them at 0.
        const engine::Image::Pixel p = shot->pixelAt(x, shot->getHeight() / 2);
        EXPECT_EQ(p.g, 128);
        EXPECT_EQ(p.b, 128);
    }
}

// A project whose only project-wide resource is the holder given (index 1), and a page p1 whose
// prologue runs an audio action (5) on it.
ProjectFiles withHolder(Json holder) {
    // The action refers to the holder through code 302, by index 1, so the holder passed in must
    // have 1 under code 101. The holder need not be a sound: the sheet case passes a sprite sheet
    // and expects a line about the holder itself.
    return {{"h_RM", projectFile("h", Json::array({std::move(holder)}))},
            {"h_SYM_p1", pageFile("p1", Json::object(),
                                  Json::array({{{"1", 2003},
                                                {"100", "a"},
                                                {"101", 5},
                                                {"202", 2},
                                                {"205", 0.0},
                                                {"206", 0.5},
                                                {"302", 1}}}),
                                  "3,5")}};
}

// None of these cases supplies the sound or picture file that its holder names; the expected
// refusals rest on the numbers in the project's table. Both counts, 200000 slices and 5000 frames,
// are over the same limit of 4096.
TEST(PlayHostile, SheetsAndSlicedSoundsBeyondTheirBudgetsAreInert) {
    std::string manySlices;
    // The comma goes before each entry but the first, which gives "1,1,1" for three slices.
    for (int k = 0; k < 200000; ++k)
        manySlices += k ? ",1" : "1";
    Json frames = Json::array();
    for (int k = 0; k < 5000; ++k)
        frames.push_back({{"100", "f" + std::to_string(k)}});
    // The lengths are one comma-separated text under code 401. In "1,1e30,1" the two good slices
    // do not save the sound: one length out of range makes the whole sound play nothing.
    auto sliced = [](const std::string& lengths) {
        return Json{{"1", 3006}, {"100", "v"}, {"101", 1}, {"201", "v.wav"}, {"401", lengths}};
    };
    const std::string holder = "h_RM.vltf: resource 1 ";
    playCases({
        {"a sound of 200000 slices", withHolder(sliced(manySlices)),
         holder + "(VLSSlicedAudioHolder): 200000 slices (code 401) are more than 4096; the "
                  "sound plays nothing"},
        {"a slice of 1e30 s", withHolder(sliced("1,1e30,1")),
         holder + "(VLSSlicedAudioHolder): a slice of 1e+30 s (code 401) is outside 0 .. 86400 "
                  "s; the sound plays nothing"},
        {"a sheet of 5000 frames",
         withHolder({{"1", 3003}, {"100", "s"}, {"101", 1}, {"201", "s.png"}, {"401", frames}}),
         holder + "(VLSSpriteSheetHolder): 5000 frames (code 401) are more than 4096; the sheet "
                  "shows nothing"},
    });
}

// Replaces every "QQ" in the converted files and file names of out/ by two bytes that are not
// UTF-8 (the JSON form cannot hold them).
void putInvalidBytes(const std::string& folder) {
    namespace fs = std::filesystem;
    // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that stays unfinished before
    // a space, a dot or a quote, so each byte is invalid by itself. The replacement is as long as
    // "QQ", so no size or offset in a converted file changes.
    const std::string bad = "\xff\xc3";
    auto patch = [&](std::string text) {
        // Searching from the start each time still ends, because the new bytes contain no Q and
        // cannot form another match.
        for (std::size_t at; (at = text.find("QQ")) != std::string::npos;)
            text.replace(at, 2, bad);
        return text;
    };
    for (const fs::directory_entry& entry : fs::directory_iterator(folder + "/out")) {
        const std::string path = entry.path().string();
        // The contents are rewritten under the old name before the rename, while path still points
        // at the file. If the iteration meets a renamed file again, there is no "QQ" left in it
        // and it stays as it is.
        test::writeFile(path, patch(test::readBytes(path)));
        const std::string name = patch(entry.path().filename().string());
        if (name != entry.path().filename().string())
            fs::rename(entry.path(), entry.path().parent_path() / name);
    }
}

// The first four cases keep the project from starting, so they expect status 3; the one with
// strange names plays and expects 0. Code 109 is the name of the start page, and the page file is
// looked up as h_SYM_ plus that name, which is why the slashed name appears in the log as
// h_SYM_sub/p1.vltf.
TEST(PlayHostile, FailuresExitThreeAndTheTraceStaysValidJson) {
    Json badId = projectFile("a/b");
    Json missingStart = projectFile();
    missingStart["109"] = "nowhere";
    Json slashedStart = projectFile();
    slashedStart["109"] = "sub/p1";
    Json strangeStart = projectFile();
    strangeStart["109"] = "pQQ";
    strangeStart["122"] = Json::array({"pQQ"});
    const ProjectFiles plain = {{"h_SYM_p1", pageFile("p1", Json::object(), Json::array())}};
    // Puts the project file beside the pages, on a copy, so that plain can be used for several
    // cases.
    auto with = [&](Json project, ProjectFiles pages) {
        pages["h_RM"] = std::move(project);
        return pages;
    };
    HostileCase noDatabase{"a database that cannot be opened", with(projectFile(), plain),
                           "h/h_env.db: the database cannot be opened", 3};
    // The save directory's place is taken by a file.
    noDatabase.prepare = [](const std::string& folder) {
        test::writeFile(folder + "/data/h", "not a folder");
    };
    // The fault lies in the save directory, not in the project's files.
    noDatabase.checkLine = kCheckSeesNothing;
    // "QQ" stands in the page's name, its file name and the message, and the project's start page
    // uses it too. They have to be replaced together, after the conversion, or the start page
    // would no longer match its file.
    HostileCase strangeNames{
        "names that are not UTF-8",
        with(strangeStart, {{"h_SYM_pQQ", pageFile("pQQ", Json::object(),
                                                   Json::array({{{"1", 2038},
                                                                 {"100", "n"},
                                                                 {"101", 5},
                                                                 {"202", 2},
                                                                 {"205", 0.0},
                                                                 {"501", "bad QQ message"}}}),
                                                   "3,5")}}),
        ""};
    strangeNames.prepare = putInvalidBytes;
    playCases({
        {"a project id with a path separator", with(badId, plain),
         "h_RM.vltf: refused: the project id \"a/b\" is not a name inside the save directory", 3},
        withCheckLine({"a start page that does not exist", with(missingStart, plain),
                       "h_SYM_nowhere.vltf: no such page file (the start page of", 3},
                      "h_SYM_nowhere.vltf: missing symbol file, named by"),
        withCheckLine({"a start page name with a path separator", with(slashedStart, plain),
                       "h_SYM_sub/p1.vltf: no such page file", 3},
                      "h_RM.vltf: symbol name \"sub/p1\" is refused: it is empty or leaves the "
                      "project folder"),
        noDatabase,
        strangeNames,
    });
    // Each invalid byte is one U+FFFD in the trace.
    ScratchFolder scratch;
    // A second run under another name, to read the trace. The files are built again and prepare is
    // applied again, since playCases used a folder of its own.
    const test::HostileRun run =
        playHostile(scratch, "strange", strangeNames.files, {}, "1", strangeNames.prepare);
    bool message = false, page = false;
    for (const Json& line : run.trace) {
        // The method is tested first because reading a missing key of a const Json with [] is
        // undefined; lines without "args" must not get that far. Two bad bytes are expected as two
        // replacement characters, not one for the pair.
        message |= line.value("method", "") == "notify" &&
                   line["args"] == Json::array({"bad \uFFFD\uFFFD message"});
        page |= line.value("ev", "") == "page" && line.value("name", "") == "p\uFFFD\uFFFD";
    }
    EXPECT_TRUE(message);
    EXPECT_TRUE(page);
}

// A player that dies of a fatal signal while it plays leaves every line it traced until then
// (each is written out as it happens) and a last stop line that names the signal.
TEST(PlayHostile, AFatalSignalLeavesTheTraceSoFarAndACrashStop) {
    // The player runs as a direct child here and not through playHostile, because the test needs
    // its process id to send the signal. The project is converted once and played again for each
    // signal.
    ScratchFolder scratch;
    const std::string out = scratch.file("out");
    const std::string src = scratch.file("src");
    for (const auto& [file, root] : onePage(Json::object(), Json::array()))
        test::writeFile(src + "/" + file + ".json", Json{{"version", 1.0}, {"root", root}}.dump());
    ASSERT_TRUE(VltfBuild::build(src, out).ok());
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"},
                 {SIGBUS, "SIGBUS"},
                 {SIGFPE, "SIGFPE"},
                 {SIGILL, "SIGILL"},
                 {SIGABRT, "SIGABRT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each signal gets its own trace file. With a shared one, the wait below could find "still
        // plays" from the run before and send the signal too early.
        const std::string trace = scratch.file(std::string(c.name) + ".jsonl");
        // The first entry is both the program that execv starts and its argv[0]. The end time of
        // 100000 keeps the player from finishing before the signal arrives.
        std::vector<std::string> args = {VORLEN_PLAY_TOOL,
                                         "--data",
                                         scratch.file("data"),
                                         "--until",
                                         "100000",
                                         "--size",
                                         "64x48",
                                         "--trace",
                                         trace,
                                         "--log",
                                         scratch.file("log.txt"),
                                         out};
        const pid_t pid = ::fork();
        // An alarm survives execv, so a player that hangs is ended by SIGALRM even if the test no
        // longer waits for it. If execv fails, _exit(127) leaves without running the exit handlers
        // the child inherited from the test program.
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            // execv finds the end of the arguments by this null pointer. The others point into
            // args, which has to stay unchanged until the call.
            argv.push_back(nullptr);
            ::alarm(test::kHostileRunSeconds);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Signalled once the page has played: the host heard "still plays".
        const auto begin = std::chrono::steady_clock::now();
        int raw = 0;
        bool running = true;
        // waitpid with WNOHANG gives 0 while the child is alive, and running holds the result of
        // that comparison. The loop ends when the child has gone, when the message is in the
        // trace, or after 20 s; in the last case the signal is still sent and the check for the
        // message fails afterwards.
        while ((running = ::waitpid(pid, &raw, WNOHANG) == 0) &&
               test::readBytes(trace).find("still plays") == std::string::npos &&
               std::chrono::steady_clock::now() - begin < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Must stop the test here: if the child has already ended, waitpid has collected it and
        // its process id may no longer be its own when kill is called.
        ASSERT_TRUE(running) << "the run ended before it was signalled";
        ::kill(pid, c.signal);
        // Waits without WNOHANG, so the trace is read after the player has gone and nothing more
        // is added to it.
        ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
        // The player has to die of the signal itself. If it caught the signal, wrote its stop line
        // and then exited with a code, this would fail. WTERMSIG has a meaning only once this
        // holds.
        ASSERT_TRUE(WIFSIGNALED(raw));
        EXPECT_EQ(WTERMSIG(raw), c.signal);
        std::vector<Json> lines;
        std::istringstream text(test::readBytes(trace));
        for (std::string line; std::getline(text, line);) {
            // Parsing without exceptions marks a bad line as discarded, so a line that was cut off
            // when the player died is reported with its text.
            lines.push_back(Json::parse(line, nullptr, false));
            EXPECT_FALSE(lines.back().is_discarded()) << line;
        }
        // A start line, the message and a stop line make at least three. The assertion also keeps
        // front() and back() from being called on an empty list.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front().value("ev", ""), "start");
        bool played = false;
        for (const Json& line : lines)
            played |= line.value("method", "") == "notify" &&
                      line["args"] == Json::array({"still plays"});
        EXPECT_TRUE(played);
        // The stop line must be the very last, and its signal name must be the one sent, so a
        // handler that reports a fixed name fails for the other signals.
        const Json& last = lines.back();
        EXPECT_EQ(last.value("ev", ""), "stop");
        EXPECT_EQ(last.value("reason", ""), "crash");
        EXPECT_EQ(last.value("signal", ""), c.name);
    }
}

} // namespace
} // namespace vorlen::tools
