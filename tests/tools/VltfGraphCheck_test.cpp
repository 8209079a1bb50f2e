/*
 * Builds small projects whose resources refer to each other in circles, point nowhere or ask for
 * too much, and looks for the line the checker gives for each fault. The helpers return JSON trees
 * keyed by property code, and onePage puts them into a project h with pages p1 and p2. Each test
 * writes these trees as files, converts them with VltfBuild and checks the result. Expected text
 * is matched at the start of a finding or within the output, so further findings beside it do not
 * fail a case.
 */
#include "tests/tools/HostileTestSupport.h"
#include "tools/vltf/VltfCheck.h"
#include "tools/vltf/VltfCli.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace vorlen::tools {
namespace {

using test::group;
using test::Json;
using test::pageFile;
using test::projectFile;
using test::ProjectFiles;
using test::ScratchFolder;

// Code 301 holds the name of the symbol shown. Class 1005 is the plain symbol sprite; one case
// passes 1017 for the sub-project sprite, which names its project in 401.
Json symbolSprite(int id, const std::string& symbol, int classCode = 1005) {
    return {{"1", classCode}, {"100", "s"},     {"101", id},
            {"205", "10,10"}, {"206", "10,10"}, {"301", symbol}};
}

// Code 301 holds the ids of the members as comma-separated text. Code 202, the group a resource
// belongs to, is left out here and added by the case that needs it. In actions 206 is a time in
// seconds, while in sprites and labels it is a pair of sizes.
Json actionGroup(int id, const std::string& members) {
    return {{"1", 2002}, {"100", "g"}, {"101", id}, {"205", 0.0}, {"206", 0.5}, {"301", members}};
}

// Code 207 lists the messages it hears and 501 is the one it says. Two of these are chained when
// the 501 of one is in the 207 of the other.
Json notification(int id, const std::string& hears, const std::string& says) {
    return {{"1", 2038},  {"100", "n"}, {"101", id},
            {"202", 2},   {"205", 0.0}, {"207", Json::array({hears})},
            {"501", says}};
}

// Code 401 is the id of the action it triggers, so a target that leads back to this id makes a
// loop.
Json linker(int id, int target) {
    return {{"1", 2004}, {"100", "l"}, {"101", id}, {"205", 0.0}, {"401", target}, {"402", 0}};
}

// The keys are file names without their extension, which the tests add on writing. Page p2 is
// empty and gives a page move an existing target. The prologue names the actions the page starts
// with: tests pass "3,5" to have their own action 5 started too.
ProjectFiles onePage(Json properties, Json resources, const std::string& prologue = "3") {
    return {{"h_RM", projectFile()},
            {"h_SYM_p1", pageFile("p1", std::move(properties), std::move(resources), prologue)},
            {"h_SYM_p2", pageFile("p2", Json::object(), Json::array())}};
}

// Every hostile project the player plays only in part is a finding of check, with its file,
// resource, class and problem.
TEST(VltfGraphCheck, WhatThePlayerWouldRefuseIsOneLineEach) {
    Json subProject = symbolSprite(5, "p1", 1017);
    subProject["401"] = "h";
    // The loop has two steps: hit test 5 lists linker 6 in 501, and linker 6, added in the case
    // below, targets 5.
    Json hitTest = {{"1", 2053}, {"100", "h"}, {"101", 5}, {"205", 0.0}, {"401", 5}, {"501", "6"}};
    // Page p1 shows a, a shows b, and b shows a again. The page is not part of the circle itself,
    // so the expected line names the file of symbol a and not the page.
    ProjectFiles symbols = onePage({{"301", "5"}}, Json::array({symbolSprite(5, "a")}));
    symbols["h_SYM_a"] =
        pageFile("a", {{"301", "5"}}, Json::array({symbolSprite(5, "b")}), "3", 1001);
    symbols["h_SYM_b"] =
        pageFile("b", {{"301", "5"}}, Json::array({symbolSprite(5, "a")}), "3", 1001);
    const std::string p1 = "h_SYM_p1.vltf: ";
    // The expected line stands at the resource that closes the circle. For the two groups, the
    // page lists 5, 5 lists 6 and 6 lists 5, so it names 6. The text may stop short of the end of
    // the line, because only the beginning is compared.
    const struct {
        std::string name;
        ProjectFiles files;
        std::string finding;
    } cases[] = {
        {"page its own child", onePage({{"301", "1"}}, Json::array()),
         p1 + "resource 1 (VLSPage): child 1 (code 301) contains this resource (a cycle)"},
        {"two groups each other's child",
         onePage({{"301", "5"}}, Json::array({group(5, "6"), group(6, "5")})),
         p1 + "resource 6 (VLSGraphicGroup): child 5 (code 301) contains this resource"},
        {"two sprites each other's parent",
         onePage({{"301", "5,6"}},
                 Json::array({{{"1", 1004}, {"100", "a"}, {"101", 5}, {"201", 6}},
                              {{"1", 1004}, {"100", "b"}, {"101", 6}, {"201", 5}}})),
         p1 + "resource 6 (VLSSprite): parent 5 (code 201) contains this resource (a cycle)"},
        {"a dangling child", onePage({{"301", "5"}}, Json::array({group(5, "9")})),
         p1 + "resource 5 (VLSGraphicGroup): child 9 (code 301) points to no resource"},
        {"a group its own group", onePage(Json::object(), Json::array({[] {
                                              // The helper sets no 202, so this lambda, called on
                                              // the spot, adds it and puts group 5 into itself.
                                              Json g = actionGroup(5, "");
                                              g["202"] = 5;
                                              return g;
                                          }()})),
         p1 + "resource 5 (VLSActionGroup): group 5 (code 202) contains this resource"},
        {"a group its own member", onePage(Json::object(), Json::array({actionGroup(5, "5")})),
         p1 + "resource 5 (VLSActionGroup): member 5 (code 301) contains this resource"},
        {"a sprite showing its page", onePage({{"301", "5"}}, Json::array({symbolSprite(5, "p1")})),
         p1 + "resource 5 (VLSSymbolSprite): symbol \"p1\" (code 301) is a symbol that contains "
              "this sprite"},
        {"two symbols showing each other", symbols,
         "h_SYM_a.vltf: resource 5 (VLSSymbolSprite): symbol \"b\" (code 301) is a symbol that "
         "contains this sprite"},
        {"a sub-project that is the project", onePage({{"301", "5"}}, Json::array({subProject})),
         p1 + "resource 5 (VLSSubProjectSprite): the sub-project \"h\" (code 401) is this "
              "project"},
        {"a linker targeting itself", onePage(Json::object(), Json::array({linker(5, 5)})),
         p1 + "resource 5 (VLSLinkerAction): targets itself (code 401)"},
        {"a group hit test listing itself",
         onePage(Json::object(), Json::array({hitTest, linker(6, 5)})),
         p1 + "resource 5 (VLSGroupHitTestAction): lists linker 6 (code 501), which triggers "
              "this action again"},
        {"a notification answering itself",
         onePage(Json::object(), Json::array({notification(5, "ping", "ping")})),
         p1 + "resource 5 (VLSNotificationAction): its message \"ping\" (code 501) comes back "
              "to it"},
        {"two notifications answering each other",
         onePage(Json::object(),
                 Json::array({notification(5, "ping", "pong"), notification(6, "pong", "ping")})),
         p1 + "resource 6 (VLSNotificationAction): its message \"ping\" (code 501) comes back "
              "to it"},
    };
    ScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Case names serve as folder names inside one scratch folder, so no two cases may share a
        // name.
        const std::string src = scratch.file(c.name + "/src");
        const std::string out = scratch.file(c.name + "/out");
        for (const auto& [file, root] : c.files)
            test::writeFile(src + "/" + file + ".json",
                            Json{{"version", 1.0}, {"root", root}}.dump());
        // The build has to accept these projects: their JSON form is correct, and what is wrong
        // with the references is left for the check to report.
        ASSERT_TRUE(VltfBuild::build(src, out).ok());
        const std::vector<std::string> findings = VltfCheck::check(out);
        const std::string expected = out + "/" + c.finding;
        bool found = false;
        // A prefix match on any one finding is enough; rfind with position 0 looks at the start
        // only.
        for (const std::string& f : findings)
            found |= f.rfind(expected, 0) == 0;
        std::string all;
        for (const std::string& f : findings)
            all += f + "\n";
        EXPECT_TRUE(found) << all;
    }
}

// Notifications each answering the one before: one line where the player cuts the chain (the
// 64th), none for those after it, which never run; a cycle among others is reported as a cycle.
TEST(VltfGraphCheck, AChainOfNotificationsIsReportedOnceWhereThePlayerCutsIt) {
    Json chain = Json::array();
    // Far beyond the limit of 64, so a line for each action after the cut would show up as
    // hundreds of extra findings.
    constexpr int kChain = 1000;
    // Resource 5 hears "start" and says "m0", resource 6 hears "m0" and says "m1", and so on up to
    // resource 1004.
    for (int k = 0; k < kChain; ++k)
        chain.push_back(notification(5 + k, k ? "m" + std::to_string(k - 1) : "start",
                                     "m" + std::to_string(k)));
    // A cycle of two hearing the chain's fifth message.
    chain.push_back(notification(5 + kChain, "m4", "back"));
    // Resource 9 says "m4", resource 1005 hears it and says "back", and resource 1006 hears that
    // and says "m4" again. Resource 10 of the chain hears "m4" as well, so the chain and the cycle
    // branch from the same message.
    chain.push_back(notification(6 + kChain, "back", "m4"));
    ScratchFolder scratch;
    const std::string src = scratch.file("src");
    const std::string out = scratch.file("out");
    // Action 5 in the prologue sets the chain off; no resource here says "start".
    for (const auto& [file, root] : onePage(Json::object(), chain, "3,5"))
        test::writeFile(src + "/" + file + ".json", Json{{"version", 1.0}, {"root", root}}.dump());
    ASSERT_TRUE(VltfBuild::build(src, out).ok());
    std::vector<std::string> deep, cycles;
    for (const std::string& f : VltfCheck::check(out)) {
        if (f.find("nested more than 64 actions deep") != std::string::npos)
            deep.push_back(f);
        if (f.find("comes back to it") != std::string::npos)
            cycles.push_back(f);
    }
    // The count is asserted, not just expected, because the next line reads deep[0]. The chain
    // begins at resource 5, so its 64th action is 5 + 63 = 68.
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_NE(deep[0].find("h_SYM_p1.vltf: resource 68 (VLSNotificationAction)"), std::string::npos)
        << deep[0];
    // The two of the cycle; the chain goes on past the message they share.
    ASSERT_EQ(cycles.size(), 2u);
    // The chain uses ids 5 to 1004, so the two of the cycle are 1005 and 1006, reported in that
    // order.
    EXPECT_NE(cycles[0].find("resource 1005 (VLSNotificationAction)"), std::string::npos)
        << cycles[0];
    EXPECT_NE(cycles[1].find("resource 1006 (VLSNotificationAction)"), std::string::npos)
        << cycles[1];
}

// The first bytes of a PNG of that size: its header and a first data chunk, all a reader looks
// at before it takes pixel memory.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // PNG stores numbers with the high byte first: 2048 is 0x00000800 and gives the bytes 0, 0, 8,
    // 0. Building the string from a list of characters keeps the zero bytes.
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The length in front counts the data alone, while the checksum covers the type and the data.
    // Mixing up the two would make the chunk invalid.
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        // The standard CRC-32 starts with all bits set and is inverted at the end.
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : body) {
            crc ^= byte;
            // Works bit by bit from the low end. The term 0u - (crc & 1u) is either 0 or all ones,
            // so the polynomial is applied only when the bit shifted out was 1.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
    };
    // 8-bit grey, no interlace.
    const std::string ihdr = be32(width) + be32(height) + std::string("\x08\x00\x00\x00\x00", 5);
    // The byte strings here and in ihdr are given with their lengths, since ihdr's last five bytes
    // include zeros, at which a plain C string would end. The single byte x is not valid
    // compressed data, so the result gives a size but cannot be decoded as a picture.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", "x") +
           chunk("IEND", "");
}

// Page p1 with n sprites (ids 5 ..), each showing its own image holder (indexes 1 ..,
// "pic<k>.png").
ProjectFiles picturesPage(int n) {
    // Sprite 5 + k refers to holder k + 1 through code 304. For n = 3 the holders are 1 to 3, the
    // sprites 5 to 7, and the page's children "5,6,7".
    Json holders = Json::array();
    Json sprites = Json::array();
    std::string children;
    for (int k = 0; k < n; ++k) {
        const std::string file = "pic" + std::to_string(k);
        holders.push_back({{"1", 3002}, {"100", file}, {"101", k + 1}, {"201", file + ".png"}});
        sprites.push_back({{"1", 1004}, {"100", file}, {"101", 5 + k}, {"304", k + 1}});
        children += (k ? "," : "") + std::to_string(5 + k);
    }
    ProjectFiles files = onePage({{"301", children}}, sprites);
    // Replaces the project file that onePage put in, since the holders belong to the project and
    // not to the page.
    files["h_RM"] = projectFile("h", holders);
    return files;
}

// Page p1 with n particle sprites (ids 5 ..) of the project's one particle holder "fx.plist".
ProjectFiles particlesPage(int n) {
    // All sprites name the same holder, index 1, in code 301. The page's budget is thus tested per
    // sprite shown, not per particle file.
    Json sprites = Json::array();
    std::string children;
    for (int k = 0; k < n; ++k) {
        sprites.push_back({{"1", 1007}, {"100", "fx"}, {"101", 5 + k}, {"301", 1}});
        children += (k ? "," : "") + std::to_string(5 + k);
    }
    ProjectFiles files = onePage({{"301", children}}, sprites);
    files["h_RM"] = projectFile(
        "h", Json::array({{{"1", 3004}, {"100", "fx"}, {"101", 1}, {"201", "fx.plist"}}}));
    return files;
}

// Over-budget media and times: check reads picture sizes from the headers and the holders and
// actions as the player loads them, one line each, and exits 1.
TEST(VltfGraphCheck, MediaAndTimesBeyondTheirBudgetsAreOneLineEach) {
    // Puts one holder into the project file and leaves both pages empty, so the expected line has
    // to come from the holder itself and not from a sprite that uses it.
    auto withHolder = [](Json holder) {
        ProjectFiles files = onePage(Json::object(), Json::array());
        files["h_RM"] = projectFile("h", Json::array({std::move(holder)}));
        return files;
    };
    std::string slices;
    for (int k = 0; k < 5000; ++k)
        slices += k ? ",1" : "1";
    Json frames = Json::array();
    for (int k = 0; k < 5000; ++k)
        frames.push_back({{"100", "f"}});
    // Each side is within 16384, but 8192 x 8192 is 67108864 pixels, beyond the 8388608 allowed.
    Json label = {{"1", 1014},          {"100", "l"},    {"101", 5},
                  {"206", "8192,8192"}, {"301", "text"}, {"303", 20.0}};
    // The box is made small again, so that the text, one character over the limit of 100000, is
    // the only thing too large.
    Json longLabel = label;
    longLabel["206"] = "100,100";
    longLabel["301"] = std::string(100001, 'x');
    // The target p2 exists and the time of 60 s is far below the 86400 s allowed for actions, so
    // it is the shorter limit of 10 s for transitions that is tested.
    Json move = {{"1", 2010},  {"100", "go"}, {"101", 5},    {"202", 2},
                 {"205", 0.0}, {"206", 60.0}, {"502", "p2"}, {"503", 1}};
    Json fade = {{"1", 2017}, {"100", "f"}, {"101", 5}, {"202", 2}, {"205", 0.0}, {"206", 1e30}};
    const std::string rm = "h_RM.vltf: resource 1 ";
    const std::string p1 = "h_SYM_p1.vltf: resource 5 ";
    // A picture of 8192 x 4096 has 33554432 pixels, too many although both sides are allowed. Two
    // pictures of 2048 x 2048 make 8388608, exactly the limit, so the third is the one refused.
    // Likewise five systems of 10000 particles make the allowed 50000, and the sixth, resource 5 +
    // 5 = 10, goes beyond. The holder names pic.png, while the file supplied is pic_ipad.png.
    const struct {
        std::string name;
        ProjectFiles files;
        std::map<std::string, std::string> media;
        std::string finding;
    } cases[] = {
        {"a picture of 8192 x 4096",
         withHolder({{"1", 3002}, {"100", "pic"}, {"101", 1}, {"201", "pic.png"}}),
         {{"pic_ipad.png", pngHeader(8192, 4096)}},
         rm + "(VLSImageHolder): its picture pic_ipad.png is 8192 x 4096 pixels, beyond the "
              "limit of a picture (16384 a side, 8388608 pixels); it is not shown"},
        {"a sheet of 5000 frames",
         withHolder({{"1", 3003}, {"100", "s"}, {"101", 1}, {"201", "s.png"}, {"401", frames}}),
         {{"s_ipad.png", pngHeader(4, 4)}, {"s_ipad.plist", "<plist><dict/></plist>"}},
         rm + "(VLSSpriteSheetHolder): 5000 frames (code 401) are more than 4096; the sheet "
              "shows nothing"},
        {"a sound of 5000 slices",
         withHolder({{"1", 3006}, {"100", "v"}, {"101", 1}, {"201", "v.wav"}, {"401", slices}}),
         {},
         rm + "(VLSSlicedAudioHolder): 5000 slices (code 401) are more than 4096; the sound "
              "plays nothing"},
        {"a slice of 1e30 s",
         withHolder({{"1", 3006}, {"100", "v"}, {"101", 1}, {"201", "v.wav"}, {"401", "1,1e30"}}),
         {},
         rm + "(VLSSlicedAudioHolder): a slice of 1e+30 s (code 401) is outside 0 .. 86400 s"},
        {"a label box of 8192 x 8192",
         onePage({{"301", "5"}}, Json::array({label})),
         {},
         p1 + "(VLSTextLabel): its box of 8192 x 8192 pixels (code 206) is beyond the limit of a "
              "picture"},
        {"a label text of 100001 characters",
         onePage({{"301", "5"}}, Json::array({longLabel})),
         {},
         p1 + "(VLSTextLabel): its text of 100001 characters (code 301) is longer than 100000; "
              "the label shows nothing"},
        {"three pictures of 2048 x 2048 on one page",
         picturesPage(3),
         {{"pic0_ipad.png", pngHeader(2048, 2048)},
          {"pic1_ipad.png", pngHeader(2048, 2048)},
          {"pic2_ipad.png", pngHeader(2048, 2048)}},
         "h_RM.vltf: resource 3 (VLSImageHolder): its picture pic2_ipad.png of 2048 x 2048 pixels "
         "would take the page's pictures beyond 8388608 pixels; it is not shown on page \"p1\""},
        {"six particle systems of 10000 particles on one page",
         particlesPage(6),
         {{"fx.plist", "<plist><dict><key>maxParticles</key><integer>10000</integer></dict>"
                       "</plist>"}},
         "h_SYM_p1.vltf: resource 10 (VLSParticleSprite): a system of 10000 particles would take "
         "the page's particle systems beyond 50000 particles; it shows nothing"},
        {"a page transition of 60 s",
         onePage(Json::object(), Json::array({move}), "3,5"),
         {},
         p1 + "(VLSPageMoveAction): a transition of 60 s (code 206) is beyond 10 s; it is cut"},
        {"an action of 1e30 s",
         onePage(Json::object(), Json::array({fade}), "3,5"),
         {},
         p1 + "(VLSFadeAction): 1e+30 s (code 206) is beyond 86400 s; it is 86400 s"},
    };
    ScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string src = scratch.file(c.name + "/src");
        const std::string out = scratch.file(c.name + "/out");
        for (const auto& [file, root] : c.files)
            test::writeFile(src + "/" + file + ".json",
                            Json{{"version", 1.0}, {"root", root}}.dump());
        // Media lies beside the JSON files in the source folder, and the build copies it to where
        // the check looks for it.
        for (const auto& [file, bytes] : c.media)
            test::writeFile(src + "/" + file, bytes);
        ASSERT_TRUE(VltfBuild::build(src, out).ok());
        std::ostringstream printed, summary;
        // Run through the command to cover the exit status too: these lines are problems, so the
        // check fails without the strict option.
        EXPECT_EQ(VltfCli::run({"check", out}, printed, summary), VltfCli::kExitError);
        const std::string expected = out + "/" + c.finding;
        // Searches the whole output, because a case may draw other lines as well.
        EXPECT_NE(printed.str().find(expected), std::string::npos) << printed.str();
    }
}

} // namespace
} // namespace vorlen::tools
