#include "tests/tools/HostileTestSupport.h"
#include "tools/vltf/VltfCheck.h"

#include <gtest/gtest.h>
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

Json symbolSprite(int id, const std::string& symbol, int classCode = 1005) {
    return {{"1", classCode}, {"100", "s"},     {"101", id},
            {"205", "10,10"}, {"206", "10,10"}, {"301", symbol}};
}

Json actionGroup(int id, const std::string& members) {
    return {{"1", 2002}, {"100", "g"}, {"101", id}, {"205", 0.0}, {"206", 0.5}, {"301", members}};
}

Json notification(int id, const std::string& hears, const std::string& says) {
    return {{"1", 2038},  {"100", "n"}, {"101", id},
            {"202", 2},   {"205", 0.0}, {"207", Json::array({hears})},
            {"501", says}};
}

Json linker(int id, int target) {
    return {{"1", 2004}, {"100", "l"}, {"101", id}, {"205", 0.0}, {"401", target}, {"402", 0}};
}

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
    Json hitTest = {{"1", 2053}, {"100", "h"}, {"101", 5}, {"205", 0.0}, {"401", 5}, {"501", "6"}};
    ProjectFiles symbols = onePage({{"301", "5"}}, Json::array({symbolSprite(5, "a")}));
    symbols["h_SYM_a"] =
        pageFile("a", {{"301", "5"}}, Json::array({symbolSprite(5, "b")}), "3", 1001);
    symbols["h_SYM_b"] =
        pageFile("b", {{"301", "5"}}, Json::array({symbolSprite(5, "a")}), "3", 1001);
    const std::string p1 = "h_SYM_p1.vltf: ";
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
        {"a group its own member", onePage(Json::object(), Json::array({actionGroup(5, "5")})),
         p1 + "resource 5 (VLSActionGroup): member 5 (code 301) contains this resource"},
        {"a sprite showing its page", onePage({{"301", "5"}}, Json::array({symbolSprite(5, "p1")})),
         p1 + "resource 5 (VLSSymbolSprite): symbol \"p1\" (code 301) contains this sprite"},
        {"two symbols showing each other", symbols,
         "h_SYM_a.vltf: resource 5 (VLSSymbolSprite): symbol \"b\" (code 301) contains this "
         "sprite"},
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
        const std::string src = scratch.file(c.name + "/src");
        const std::string out = scratch.file(c.name + "/out");
        for (const auto& [file, root] : c.files)
            test::writeFile(src + "/" + file + ".json",
                            Json{{"version", 1.0}, {"root", root}}.dump());
        ASSERT_TRUE(VltfBuild::build(src, out).ok());
        const std::vector<std::string> findings = VltfCheck::check(out);
        const std::string expected = out + "/" + c.finding;
        bool found = false;
        for (const std::string& f : findings)
            found |= f.rfind(expected, 0) == 0;
        std::string all;
        for (const std::string& f : findings)
            all += f + "\n";
        EXPECT_TRUE(found) << all;
    }
}

} // namespace
} // namespace vorlen::tools
