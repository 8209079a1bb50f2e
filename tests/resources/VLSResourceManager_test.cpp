/*
 * Runs the resource manager through loading, its resource table, notifications, sub-projects,
 * device scaling and sound. Projects are built as code dictionaries and reach a manager in two
 * ways: handed straight to initWithProperties, or written to a file and loaded by project id. The
 * fixture keeps a reference to such managers and releases them before the autorelease pool is
 * popped. Log lines are compared word for word in many tests, so the log is cleared just before
 * the step under test. Some tests change process-wide state such as search paths, the directory
 * lookup or the content scale, and put it back themselves.
 */
#include "ResourcesTestSupport.h"
#include "ValueBuilders.h"
#include "engine/audio/SimAudio.h"
#include "engine/scene/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Language.h"
#include "engine/system/Random48.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/player/VLSDevice.h"
#include "vorlen/player/VLSDeviceInfo.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSEnvDBManager.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace vorlen {
namespace {

using test::arr;
using test::boolean;
using test::device;
using test::dict;
using test::num;
using test::str;

namespace fs = std::filesystem;

// A resource of the table whose loading-phase call is recorded.
class ListeningResource : public VLSResource {
public:
    // The vector is borrowed and shared between several listeners, so its order is the order of
    // the calls. It has to outlive them.
    ListeningResource(std::string label, std::vector<std::string>* calls)
        : VLSResource(nullptr), m_label(std::move(label)), m_calls(calls) {}
    // The label is recorded before the follow-up runs, so a listener that is added by the
    // follow-up comes later in the vector.
    void didFinishLoadingPhase() override {
        m_calls->push_back(m_label);
        // Calling an empty std::function would throw, and most listeners here have no follow-up.
        if (m_then)
            m_then();
    }
    std::function<void()> m_then;

private:
    std::string m_label;
    std::vector<std::string>* m_calls;
};

// Gives each test a project folder, an autorelease pool and a list of managers to release. Helpers
// either initialise a manager from a dictionary in memory or go through a real project file.
class ManagerTest : public test::ResourcesTest {
public:
    void SetUp() override {
        ResourcesTest::SetUp();
        // Pushed before a test builds its dictionaries and managers, and popped in TearDown after
        // the managers have been released.
        VLSAutoreleasePool::pushPool();
        m_project = m_data.file("project");
        fs::create_directories(m_project);
    }
    void TearDown() override {
        // Gives back the one reference held for each entry. A test that releases a manager itself
        // has to take it off this list first.
        for (VLSResourceManager* manager : m_owned)
            manager->release();
        VLSAutoreleasePool::popPool();
        // Several tests change the volumes of the shared audio engine, so it is purged before the
        // next test.
        engine::SimAudio::purgeShared();
        ResourcesTest::TearDown();
    }

    // Valid device information: a main model of 800 x 400 and two other candidates.
    static VLSCodeDictionary* devices() {
        // Code 101 is the index of the main model in the list under code 102, here the 800 x 400
        // device. The scale tests calculate with that size.
        return dict({{101, num(0)},
                     {102, arr({device("model", "800,400"), device("ipad", "1024,768"),
                                device("phone", "1136,640")})}});
    }
    // A project root dictionary with its id and devices, plus the given entries.
    static VLSCodeDictionary*
    project(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> entries) {
        VLSCodeDictionary* root = dict({{102, str("p")}, {104, devices()}});
        // Set after the default entries, so an entry with code 102 or 104 replaces the project id
        // or the devices. Tests use this to put in a bad id or another device list.
        for (const auto& [code, value] : entries)
            root->setObjectForKey(value, code);
        return root;
    }
    // A manager initialised from the dictionary (owned by the test).
    VLSResourceManager* init(VLSCodeDictionary* properties, bool expectOk = true) {
        saveDirectory("p");
        auto* manager = new VLSResourceManager("p", m_project.c_str(), nullptr);
        // Listed before it is initialised, so that a manager whose initialisation fails is
        // released as well.
        m_owned.push_back(manager);
        EXPECT_EQ(manager->initWithProperties(properties), expectOk) << manager->getLoadError();
        return manager;
    }
    // The name is appended to the project folder unchecked, and tests use that to place files one
    // folder up with "../". A failed assertion here leaves just this helper, not the calling test.
    void writeProjectFile(const std::string& file, VLSCodeDictionary* root) {
        VLFWriter writer(root, 1.0f);
        ASSERT_TRUE(writer.writeFile(m_project + "/" + file));
    }
    // Loads "p" from the project folder, keeping the manager alive for the test.
    VLSResourceManager* loadP() {
        saveDirectory("p");
        VLSResourceManager* manager =
            VLSResourceManager::getResourceManagerForProjectId("p", m_project.c_str());
        // Null is passed on for the tests of bad projects. A manager that did load is retained,
        // because the loading call does not leave the caller a reference of its own.
        if (manager) {
            manager->retain();
            m_owned.push_back(manager);
        }
        return manager;
    }

    std::string m_project;
    // One reference is held per entry, and TearDown gives it back.
    std::vector<VLSResourceManager*> m_owned;
};

// --- Loading a project ------------------------------------------------------------------------

TEST_F(ManagerTest, FixtureProjectLoadsEndToEnd) {
    const std::string folder = m_data.file("book");
    // Writes the whole example project into the folder, so that everything below is read back from
    // real files.
    ASSERT_TRUE(test::buildFixture("book", folder));
    const std::string save = saveDirectory("book");
    VLSResourceManager* manager =
        VLSResourceManager::getResourceManagerForProjectId("book", folder.c_str());
    ASSERT_NE(manager, nullptr) << (logLines().empty() ? "" : logLines().back());
    manager->retain();
    m_owned.push_back(manager);
    // A sound project loads without a single log line.
    EXPECT_TRUE(logLines().empty()) << logLines().front();

    EXPECT_EQ(manager->getProjectId(), "book");
    EXPECT_EQ(manager->getProjectDirectory(), folder);
    EXPECT_EQ(manager->getParent(), nullptr);
    EXPECT_EQ(manager->getStartSymbolName(), "p1");
    EXPECT_EQ(manager->getPageOrder(), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(manager->getCode110Setting(), 1);
    EXPECT_EQ(manager->getScaleMode(), 1);
    EXPECT_EQ(manager->getSavedVariableNames(), (std::vector<std::string>{"score", "visited"}));
    EXPECT_EQ(manager->getSharedVariableFlags(), (std::vector<bool>{false, true}));
    EXPECT_EQ(manager->getPageTurnBackImageIndex(), 1u);
    EXPECT_EQ(manager->getTouchXVariableIndex(), 2u);
    EXPECT_EQ(manager->getTouchYVariableIndex(), 3u);
    // kNoIndex stands for a setting that names no resource.
    EXPECT_EQ(manager->getRecordingHolderIndex(), VLSResourceManager::kNoIndex);

    // Six slots; the resources of classes that exist sit at their indexes.
    ASSERT_EQ(manager->getResourceCount(), 6u);
    EXPECT_EQ(manager->getStaticResourceCount(), 6u);
    const char* names[] = {"first", "cover", "touchX", "touchY", "theme", "last"};
    // The class codes of the six slots, in slot order. They decide below which of the slots must
    // be filled.
    const std::uint32_t codes[] = {1000, 3002, 4007, 4007, 3001, 1000};
    for (std::uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        VLSResource* resource = manager->getResource(i);
        // A slot has to be filled exactly when the factory knows its code. A resource of an
        // unknown class leaves its slot empty, and the slots after it keep their positions.
        ASSERT_EQ(resource != nullptr, VLSClassFactory::isResourceCode(codes[i]));
        if (!resource)
            continue;
        EXPECT_EQ(resource->getName(), names[i]);
        EXPECT_EQ(resource->getIndex(), i);
        EXPECT_TRUE(resource->isGlobal());
        EXPECT_EQ(resource->getResourceManager(), manager);
    }
    // Six is the first index past the end. Both this and kNoIndex give null instead of reading
    // outside the table.
    EXPECT_EQ(manager->getResource(6), nullptr);
    EXPECT_EQ(manager->getResource(VLSResourceManager::kNoIndex), nullptr);

    // The device that fits the default 1024 x 768 screen, the save directory, the databases.
    ASSERT_NE(manager->getDeviceInfo(), nullptr);
    ASSERT_NE(manager->getDeviceInfo()->getCurrentDevice(), nullptr);
    // The default 1024 x 768 screen matches this candidate exactly, so it is preferred to the main
    // model at index 0.
    EXPECT_EQ(manager->getDeviceInfo()->getCurrentDevice()->getName(), "ipad");
    EXPECT_EQ(manager->getSaveDirectory(), save);
    ASSERT_NE(manager->getProjectDatabase(), nullptr);
    EXPECT_TRUE(manager->getProjectDatabase()->isOpen());
    ASSERT_NE(manager->getVariablesConnection(), nullptr);
    EXPECT_TRUE(manager->getVariablesConnection()->isOpen());
    EXPECT_TRUE(fs::exists(save + "book.db"));
    EXPECT_TRUE(fs::exists(save + "book_env.db"));
    EXPECT_TRUE(manager->getVariablesConnection()->checkIfTableExists("gv"));
    // Symbol files are not read with the project: a page read now comes from its file.
    fs::remove(folder + "/book_SYM_p2.vltf");
    EXPECT_EQ(manager->readSymbolProperties("p2"), nullptr);
}

// Indexes in the file count from 1 and slots from 0: index 1 goes to slot 0 and index 4 to slot 3.
// The declared size of 5 stands although just two resources are given, and the other slots stay
// null.
TEST_F(ManagerTest, TableSlotsFollowTheDeclaredSizeAndTheResourcesOwnIndexes) {
    VLSResourceManager* manager =
        init(project({{106, num(5)},
                      {107, arr({dict({{1, num(1000)}, {100, str("a")}, {101, num(1)}}),
                                 dict({{1, num(1000)}, {100, str("d")}, {101, num(4)}})})}}));
    ASSERT_EQ(manager->getResourceCount(), 5u);
    EXPECT_EQ(manager->getStaticResourceCount(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(manager->getResource(i) != nullptr, i == 0 || i == 3) << i;
    EXPECT_EQ(manager->getResource(0)->getName(), "a");
    EXPECT_EQ(manager->getResource(3)->getName(), "d");
}

// With three slots the valid indexes are 1 to 3. Entries without an index, with index 4, with an
// unknown or absent class code, or that are no dictionary are dropped. Two entries claim index 3,
// which is slot 2, and the second of them stays.
TEST_F(ManagerTest, ResourcesOutsideTheTableOrWithoutClassAreDroppedAndLaterDuplicatesWin) {
    VLSResourceManager* manager = init(project(
        {{106, num(3)},
         {107,
          arr({dict({{1, num(1000)}, {100, str("none")}}),               // no index
               dict({{1, num(1000)}, {100, str("far")}, {101, num(4)}}), // outside
               dict({{1, num(9999)}, {100, str("odd")}, {101, num(1)}}), // unknown code
               dict({{100, str("bare")}, {101, num(2)}}),                // no code
               str("not a dictionary"), dict({{1, num(1000)}, {100, str("first")}, {101, num(3)}}),
               dict({{1, num(1000)}, {100, str("second")}, {101, num(3)}})})}}));
    ASSERT_EQ(manager->getResourceCount(), 3u);
    EXPECT_EQ(manager->getResource(0), nullptr);
    EXPECT_EQ(manager->getResource(1), nullptr);
    ASSERT_NE(manager->getResource(2), nullptr);
    EXPECT_EQ(manager->getResource(2)->getName(), "second");
    const auto lines = logLines();
    // The duplicate is the one thing reported; the other dropped entries pass silently.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "p_RM.vltf: two resources have index 3; the later one is kept");
}

// The first listener adds a third one while the listeners are being told. The loop must therefore
// cope with a growing list and reach the newcomer in the same round, after "second".
TEST_F(ManagerTest, LoadingPhaseListenersAreToldOnceInOrderIncludingLateOnes) {
    std::vector<std::string> calls;
    saveDirectory("p");
    auto* manager = new VLSResourceManager("p", m_project.c_str(), nullptr);
    m_owned.push_back(manager);
    // These live on the stack and are gone before TearDown releases the manager. That works
    // because the manager no longer lists them after loading, as the last line checks.
    ListeningResource first("first", &calls), second("second", &calls), late("late", &calls);
    first.m_then = [&] { manager->addLoadingPhaseListener(&late); };
    manager->addLoadingPhaseListener(&first);
    manager->addLoadingPhaseListener(&second);
    ASSERT_TRUE(manager->initWithProperties(project({})));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));
    EXPECT_TRUE(manager->getLoadingPhaseListeners().empty());
}

// Device information that is missing, of the wrong kind or without a usable main model does
// not keep a project from loading: it loads with the defaults, pages at scale 1, and a value
// passed over is named in one log line.
TEST_F(ManagerTest, ProjectsWithoutUsableDeviceInformationLoadWithTheDefaults) {
    struct Case {
        const char* what;
        VLSCodeDictionary* root;
        // Devices that could be read, even if none of them serves as main model. The last two
        // cases keep their one device and still scale by 1.
        std::size_t devices;
        const char* logPart; // empty: nothing logged
    };
    const Case cases[] = {
        {"no device information", dict({{102, str("p")}}), 0, ""},
        {"device information of the wrong kind", dict({{102, str("p")}, {104, str("ipad")}}), 0,
         "p: device information (code 104) is not a dictionary; the defaults are used"},
        {"devices of the wrong kind",
         dict({{102, str("p")}, {104, dict({{101, num(0)}, {102, str("ipad")}})}}), 0,
         "p: device information: devices (102) is not an array; the default is used"},
        {"main model without a size",
         dict({{102, str("p")}, {104, dict({{101, num(0)}, {102, arr({device("m", "0,0")})}})}}), 1,
         ""},
        {"main model index outside the list",
         dict({{102, str("p")}, {104, dict({{101, num(3)}, {102, arr({device("m", "8,4")})}})}}), 1,
         ""},
    };
    // Against the usual 800 x 400 model this screen would give 2 across and 3 down, so a scale of
    // 1 on both axes shows that no model was used.
    const engine::Size screen(1600.0f, 1200.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::clear();
        writeProjectFile("p_RM.vltf", c.root);
        VLSResourceManager* manager = loadP();
        ASSERT_NE(manager, nullptr) << (logLines().empty() ? "" : logLines().back());
        ASSERT_NE(manager->getDeviceInfo(), nullptr);
        EXPECT_EQ(manager->getDeviceInfo()->getDeviceCount(), c.devices);
        EXPECT_EQ(manager->getScaleModelToDevice(0, screen), std::make_pair(1.0f, 1.0f));
        const auto lines = logLines();
        // Looks at the first character: an empty text means that the case must not log at all.
        if (*c.logPart) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.logPart);
        } else {
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
    }
}

TEST_F(ManagerTest, BadProjectsGiveNullAndOneLogLineNamingTheFileAndTheReason) {
    const std::string path = m_project + "/p_RM.vltf";
    // Wraps a root dictionary into a step that writes it as the project file. The fixture is
    // passed in when the case runs, so nothing is written while the table is being built.
    auto withRoot = [](VLSCodeDictionary* root) {
        return [root](ManagerTest& t) { t.writeProjectFile("p_RM.vltf", root); };
    };
    // Writes raw text instead, for files that the writer would not produce.
    auto withText = [path](const std::string& text) {
        return [path, text](ManagerTest&) { test::writeFile(path, text); };
    };
    struct Case {
        const char* what;
        std::function<void(ManagerTest&)> prepare;
        std::string reason;
    };
    // The range of the table is tried one step past each end: -1 and 1048577 against 0 to 1048576.
    // 0x7FFFFFFF, which is 2147483647, is added as the largest int; it has to be refused before a
    // table of that size is allocated.
    const std::vector<Case> cases = {
        {"missing project file", [](ManagerTest&) {}, "no such file"},
        {"empty project file", withText(""), "the file is empty"},
        {"no root object", withText("nothing here"), "the file holds no root dictionary"},
        {"root is an array", withText("[V1][O[A[S1]]]"), "the root object is not a dictionary"},
        {"table beyond the limit", withRoot(project({{106, num(0x7FFFFFFF)}})),
         "a resource table of 2147483647 slots is outside 0 to 1048576"},
        {"table one slot beyond the limit",
         withRoot(project({{106, num(static_cast<int>(kVLSResourceTableMax) + 1)}})),
         "a resource table of 1048577 slots is outside 0 to 1048576"},
        {"negative table", withRoot(project({{106, num(-1)}})),
         "a resource table of -1 slots is outside 0 to 1048576"},
        {"project id that climbs out", withRoot(project({{102, str("../elsewhere")}})),
         "refused: the project id \"../elsewhere\" is not a name inside the save directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the file of the case before, since the first case needs no file at all and
        // the others must not read an old one. Removing a file that is not there is no error.
        fs::remove(path);
        engine::Log::clear();
        c.prepare(*this);
        EXPECT_EQ(loadP(), nullptr);
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 matches at the start only, so this is a test for a prefix: the
        // full path, a colon and the reason, with more text allowed after it.
        EXPECT_EQ(lines[0].rfind(path + ": " + c.reason, 0), 0u) << lines[0];
    }
    // Nothing was created for a refused project id.
    EXPECT_FALSE(fs::exists(m_data.file("elsewhere")));
}

// The counterpart of the refused table of one slot more: the limit itself is still allowed. No
// resources are given, so this is a table of empty slots.
TEST_F(ManagerTest, TheLargestResourceTableLoads) {
    writeProjectFile("p_RM.vltf", project({{106, num(static_cast<int>(kVLSResourceTableMax))}}));
    engine::Log::clear();
    VLSResourceManager* manager = loadP();
    ASSERT_NE(manager, nullptr) << (logLines().empty() ? "" : logLines()[0]);
    EXPECT_EQ(manager->getResourceCount(), kVLSResourceTableMax);
}

// The project id becomes part of a file name, so "../p" or "/etc/p" could lead out of the folder.
// Both the folder and the id are checked before the file is opened, and the one log line differs
// by which of them failed.
TEST_F(ManagerTest, MissingFolderAndUnsafeHostIdsAreRefusedBeforeAnythingIsRead) {
    const struct {
        const char* id;
        std::string directory;
        std::string line;
    } cases[] = {
        {"p", m_data.file("nowhere"), m_data.file("nowhere") + ": no such project directory"},
        {"../p", m_project,
         "../p_RM.vltf: refused: the project id \"../p\" is not a name inside the project "
         "directory"},
        {"/etc/p", m_project,
         "/etc/p_RM.vltf: refused: the project id \"/etc/p\" is not a name inside the project "
         "directory"},
        {"", m_project,
         "_RM.vltf: refused: the project id \"\" is not a name inside the project directory"},
    };
    // A readable project one folder up must not be reached through "..".
    writeProjectFile("../p_RM.vltf", project({}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        engine::Log::clear();
        EXPECT_EQ(VLSResourceManager::getResourceManagerForProjectId(c.id, c.directory.c_str()),
                  nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_EQ(logLines()[0], c.line);
    }
    // The same refusal through the call that takes an error string: the text is the one that the
    // other call writes to the log.
    std::string error;
    EXPECT_EQ(VLSResourceManager::loadProject("p", m_data.file("nowhere"), &error), nullptr);
    EXPECT_EQ(error, m_data.file("nowhere") + ": no such project directory");
}

TEST_F(ManagerTest, ProjectFileWithoutDirectoryIsFoundThroughTheEngineSearchPaths) {
    writeProjectFile("p_RM.vltf", project({{109, str("start")}}));
    engine::FileUtils::shared().setSearchPaths({m_project});
    saveDirectory("p");
    VLSResourceManager* manager = VLSResourceManager::getResourceManagerForProjectId("p", nullptr);
    // Reset before the assertions, because a failing ASSERT leaves the test at once and the search
    // path would stay set for later tests.
    engine::FileUtils::shared().setSearchPaths({});
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getStartSymbolName(), "start");
    // Found through the search paths, the project has no directory of its own to report.
    EXPECT_EQ(manager->getProjectDirectory(), "");
}

// --- Names that become paths ------------------------------------------------------------------

TEST_F(ManagerTest, NamesThatLeaveTheProjectFolderAreRefused) {
    // The rule goes by whole path parts. "a..b.png" is fine because the dots are inside a part,
    // while the parts "..", "." and an empty one are refused. An empty part arises from "//" or a
    // slash at the end.
    const std::pair<const char*, bool> names[] = {
        {"cat.png", true},      {"art/cat.png", true}, {"a..b.png", true},
        {"..", false},          {"../cat.png", false}, {"art/../../cat.png", false},
        {"/etc/passwd", false}, {"", false},           {"art//cat.png", false},
        {"./cat.png", false},   {"art/", false},
    };
    for (const auto& [name, safe] : names)
        EXPECT_EQ(VLSResourceManager::isSafeRelativeName(name), safe) << name;
    // The length is given explicitly. Taken as a C string the name would end after "a" and look
    // harmless, yet the zero byte would cut the path short when a file is opened.
    EXPECT_FALSE(VLSResourceManager::isSafeRelativeName(std::string_view("a\0b", 3)));

    VLSResourceManager manager("p", m_project.c_str(), nullptr);
    // Joins the names without looking at the disk; no such file was written.
    EXPECT_EQ(manager.getPathForFilename("art/cat.png"), m_project + "/art/cat.png");
    engine::Log::clear();
    EXPECT_EQ(manager.getPathForFilename("../cat.png"), "");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "../cat.png: refused: the name is empty, absolute or climbs out of "
                             "the project directory");
}

TEST_F(ManagerTest, SymbolFilesAreReadOnDemandAndUnsafeNamesAreNeverRead) {
    writeProjectFile("p_RM.vltf", project({{109, str("start")}}));
    VLSResourceManager* manager = loadP();
    ASSERT_NE(manager, nullptr);
    // Written after the project loaded: read when asked for.
    writeProjectFile("p_SYM_start.vltf", dict({{1, num(1011)}, {100, str("start page")}}));
    writeProjectFile("p_SYM_other.vltf", dict({{1, num(1001)}, {100, str("other")}}));
    // Null asks for the start symbol of the project, here "start". The cast gives both list
    // elements the same type, which the braced list needs.
    for (const char* name : {static_cast<const char*>(nullptr), "other"}) {
        VLSCodeDictionary* properties = manager->readSymbolProperties(name);
        ASSERT_NE(properties, nullptr);
        auto* title = dynamic_cast<VLSString*>(properties->getObjectForKey(100));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), name ? "other" : "start page");
        // The caller gets a reference of its own and has to release it, unlike with getResource.
        EXPECT_EQ(properties->getReferenceCount(), 1); // the caller's
        properties->release();
    }
    EXPECT_TRUE(logLines().empty());

    // Files outside the project folder that a climbing name would reach.
    writeProjectFile("../p_SYM_x.vltf", dict({{1, num(1011)}}));
    // With this folder and the file in it, "p_SYM_sub/x.vltf" really exists inside the project.
    // The name "sub/x" is therefore refused for its form and not for want of a file.
    fs::create_directories(m_project + "/p_SYM_sub");
    writeProjectFile("p_SYM_sub/x.vltf", dict({{1, num(1011)}}));
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"missing", m_project + "/p_SYM_missing.vltf: no such file"},
        {"../x", "p_SYM_../x.vltf: refused: the symbol name \"../x\" is empty or leaves the "
                 "project directory"},
        {"sub/x", "p_SYM_sub/x.vltf: refused: the symbol name \"sub/x\" is empty or leaves "
                  "the project directory"},
        {"", "p_SYM_.vltf: refused: the symbol name \"\" is empty or leaves the project "
             "directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::clear();
        std::string error;
        EXPECT_EQ(manager->readSymbolProperties(c.name, &error), nullptr);
        EXPECT_EQ(manager->newSymbol(c.name, true), nullptr);
        // One line from each of the two calls above. The error string is filled by the first, with
        // the same text as its log line.
        ASSERT_EQ(logLines().size(), 2u);
        EXPECT_EQ(logLines()[0], c.line);
        EXPECT_EQ(error, c.line);
    }
}

// --- The resource table at run time -----------------------------------------------------------

TEST_F(ManagerTest, RuntimeResourcesFillTheFirstFreeSlotAfterTheStaticOnes) {
    // The five static slots, 0 to 4, are all filled at the start, so the first run-time resource
    // gets slot 5.
    VLSResourceManager* manager = init(project(
        {{106, num(5)},
         {107, arr({dict({{1, num(1000)}, {101, num(1)}}), dict({{1, num(1000)}, {101, num(2)}}),
                    dict({{1, num(1000)}, {101, num(3)}}), dict({{1, num(1000)}, {101, num(4)}}),
                    dict({{1, num(1000)}, {101, num(5)}})})}}));
    // Slots 5 and 6 are run-time ones.
    EXPECT_EQ(manager->addRuntimeResource(new VLSResource(nullptr)), 5u);
    EXPECT_EQ(manager->addRuntimeResource(new VLSResource(nullptr)), 6u);
    manager->removeRuntimeResource(5);
    EXPECT_EQ(manager->getResource(5), nullptr);
    // Removing empties the slot but does not shrink the table: five static and two run-time slots
    // remain, and the other indexes stay valid.
    EXPECT_EQ(manager->getResourceCount(), 7u);
    auto* refill = new VLSResource(nullptr);
    EXPECT_EQ(manager->addRuntimeResource(refill), 5u);
    EXPECT_EQ(refill->getIndex(), 5u);
    EXPECT_EQ(refill->getResourceManager(), manager);
    EXPECT_TRUE(refill->isGlobal());
    // Adding hands over the reference from new instead of taking another, so the test must not
    // release the resource afterwards.
    EXPECT_EQ(refill->getReferenceCount(), 1); // the table took the caller's reference
    // No free slot at or after 5: a new slot 7. A free static slot is never used.
    manager->removeRuntimeResource(1);
    EXPECT_EQ(manager->addRuntimeResource(new VLSResource(nullptr)), 7u);
    EXPECT_EQ(manager->getResource(1), nullptr);
    EXPECT_EQ(manager->addRuntimeResource(nullptr), VLSResourceManager::kNoIndex);
}

// Unlike adding, replacing takes a reference of its own, so the caller still has to release the
// one from new.
TEST_F(ManagerTest, ReplacingRetainsTheNewResourceAndReleasesTheOld) {
    VLSResourceManager* manager = init(project({{106, num(2)}}));
    auto* old = new VLSResource(nullptr);
    manager->replaceRuntimeResource(0, old);
    // One reference from new and one held by the table.
    EXPECT_EQ(old->getReferenceCount(), 2);
    // Swaps the creator's reference for a watching one, which keeps the old resource readable
    // after the table lets it go.
    old->release();
    old->retain(); // watch it
    auto* replacement = new VLSResource(nullptr);
    manager->replaceRuntimeResource(0, replacement);
    EXPECT_EQ(manager->getResource(0), replacement);
    EXPECT_EQ(replacement->getReferenceCount(), 2);
    // The table has released it and just the watching reference is left.
    EXPECT_EQ(old->getReferenceCount(), 1);
    old->release();
    replacement->release();
    // Indexes outside the table change nothing.
    manager->replaceRuntimeResource(9, replacement);
    manager->removeRuntimeResource(9);
    EXPECT_EQ(manager->getResourceCount(), 2u);
}

// Codes 116 and 117 hold the indexes of the touch variables, counted from 1: 1 means slot 0 and 0
// means that there is none. Slot 0 is replaced and then emptied, and the getter has to follow both
// times although it has already been asked.
TEST_F(ManagerTest, CachedSpecialVariablesFollowTheirSlot) {
    VLSResourceManager* manager =
        init(project({{106, num(2)},
                      {116, num(1)},
                      {117, num(0)},
                      {107, arr({dict({{1, num(1000)}, {101, num(1)}})})}}));
    VLSResource* touchX = manager->getTouchXVariableNode();
    ASSERT_NE(touchX, nullptr);
    EXPECT_EQ(touchX, manager->getResource(0));
    // Index 0 must not be mistaken for slot 0, which is filled.
    EXPECT_EQ(manager->getTouchYVariableNode(), nullptr);
    EXPECT_EQ(manager->getGyroscopeZVariableNode(), nullptr);
    // A replaced variable is not served from the cache afterwards.
    auto* other = new VLSResource(nullptr);
    // The table holds the new resource from here on, so the test gives up its own reference right
    // after. A cached pointer to the old one would now be stale.
    manager->replaceRuntimeResource(0, other);
    other->release();
    EXPECT_EQ(manager->getTouchXVariableNode(), other);
    manager->removeRuntimeResource(0);
    EXPECT_EQ(manager->getTouchXVariableNode(), nullptr);
}

// Watches a table resource and a shared one beyond the end of their manager. Both must drop to the
// test's single reference, and the table resource must forget the manager, or its pointer would
// lead to freed memory.
TEST_F(ManagerTest, DestructionReleasesTheTableAndDetachesItsResources) {
    VLSResourceManager* manager =
        init(project({{106, num(1)}, {107, arr({dict({{1, num(1000)}, {101, num(1)}})})}}));
    VLSResource* resource = manager->getResource(0);
    ASSERT_NE(resource, nullptr);
    // Keeps the resource alive past the manager, so that it can be looked at afterwards.
    resource->retain();
    auto* shared = new VLSResource(nullptr);
    manager->addSharedResource("badge", shared);
    auto* second = new VLSResource(nullptr);
    manager->addSharedResource("badge", second); // a second of that name is not taken
    // Still 1, so the refused resource was not retained and the first one keeps the name.
    EXPECT_EQ(second->getReferenceCount(), 1);
    second->release();
    EXPECT_EQ(manager->getSharedResource("badge"), shared);
    EXPECT_EQ(shared->getReferenceCount(), 2);
    // The manager is released by hand on the next line; left in the list, it would be released a
    // second time in TearDown.
    m_owned.clear();
    manager->release();
    EXPECT_EQ(resource->getResourceManager(), nullptr);
    EXPECT_EQ(resource->getReferenceCount(), 1);
    EXPECT_EQ(shared->getReferenceCount(), 1);
    resource->release();
    shared->release();
}

// --- Notifications ----------------------------------------------------------------------------

TEST_F(ManagerTest, DeliveryOrderIsInternalThenNormalThenEveryMessageObserversInRegistration) {
    // Notifications need no loaded project, so the manager is used without being initialised.
    VLSResourceManager manager("p", "", nullptr);
    std::vector<std::string> heard;
    test::RecordingObserver all("all", &heard), a("a", &heard), b("b", &heard), i("i", &heard);
    // The empty name registers for all messages. This observer is registered first and is still
    // told last, because the order of the lists comes before the order of registration.
    manager.addNotificationObserver(&all, "");
    manager.addNotificationObserver(&a, "go");
    manager.addNotificationObserver(&b, "go");
    manager.addNotificationObserver(&a, "go"); // listed twice, called twice
    manager.addInternalNotificationObserver(&i, "go");
    manager.addNotificationObserver(&b, "other");
    manager.notifyMessage("go");
    EXPECT_EQ(heard, (std::vector<std::string>{"i:go", "a:go", "b:go", "a:go", "all:go"}));
    heard.clear();
    // No list exists under this name, yet the observer of all messages hears it.
    manager.notifyMessage("quiet");
    EXPECT_EQ(heard, (std::vector<std::string>{"all:quiet"}));
    heard.clear();
    // An observer of "" hears a posted "" once.
    manager.notifyMessage("");
    // The message "" has the list of that same observer as its own. Going through it once as the
    // message's list and once as the general one would tell it twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"all:"}));
}

// Removing puts null in place of an entry instead of erasing it. The positions of the others stay
// the same, so a delivery that is walking the list neither skips nor repeats one.
TEST_F(ManagerTest, RemovalBlanksEveryOccurrenceAndKeepsTheListLength) {
    VLSResourceManager manager("p", "", nullptr);
    std::vector<std::string> heard;
    test::RecordingObserver a("a", &heard), b("b", &heard);
    manager.addNotificationObserver(&a, "go");
    manager.addNotificationObserver(&b, "go");
    manager.addNotificationObserver(&a, "go");
    manager.removeNotificationObserver(&a, "go");
    manager.removeNotificationObserver(&b, "elsewhere"); // no such list: nothing
    const auto* list = manager.getNotificationObserversForMessage("go", false);
    ASSERT_NE(list, nullptr);
    // From a, b, a both entries of a are blanked, and b stays in the middle.
    EXPECT_EQ(*list, (VLSResourceManager::ObserverList{nullptr, &b, nullptr}));
    manager.notifyMessage("go");
    EXPECT_EQ(heard, (std::vector<std::string>{"b:go"}));
    // The order of these three lines matters: with false the list is just looked up, with true an
    // empty one is created, and the last lookup then finds it.
    EXPECT_EQ(manager.getNotificationObserversForMessage("absent", false), nullptr);
    EXPECT_NE(manager.getNotificationObserversForMessage("absent", true), nullptr);
    EXPECT_TRUE(manager.getNotificationObserversForMessage("absent", false)->empty());
}

// While a is told, b and the observer of all messages are blanked and late is appended. The
// delivery goes on with the three entries it started with, passes over b and ends with c; late
// lies beyond that length.
TEST_F(ManagerTest, ObserversRemovedDuringADeliveryAreSkippedAndNewOnesWaitForTheNext) {
    VLSResourceManager manager("p", "", nullptr);
    std::vector<std::string> heard;
    test::RecordingObserver a("a", &heard), b("b", &heard), c("c", &heard), late("late", &heard),
        all("all", &heard);
    a.setOnNotify([&](const std::string&) {
        manager.removeNotificationObserver(&b, "go");
        manager.removeNotificationObserver(&all, "");
        manager.addNotificationObserver(&late, "go");
    });
    manager.addNotificationObserver(&a, "go");
    manager.addNotificationObserver(&b, "go");
    manager.addNotificationObserver(&c, "go");
    manager.addNotificationObserver(&all, "");
    manager.notifyMessage("go");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:go", "c:go"}));
    heard.clear();
    // An empty callback stops a from changing the lists again, so the second post shows their
    // settled state.
    a.setOnNotify({});
    manager.notifyMessage("go");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:go", "c:go", "late:go"}));
}

TEST_F(ManagerTest, ObserversRegisteredByAnEarlierListWaitForTheNextPostOfTheMessage) {
    // An internal observer registers normal and every-message observers while the post is
    // being delivered: they were not registered when the message was posted.
    VLSResourceManager manager("p", "", nullptr);
    std::vector<std::string> heard;
    test::RecordingObserver i("i", &heard), late("late", &heard), all("all", &heard);
    // Runs while the internal list is being told, before the delivery gets to the other two lists.
    // What counts is the state at the time of the post, so neither newcomer may hear this message,
    // although their lists come later in the order.
    i.setOnNotify([&](const std::string&) {
        manager.addNotificationObserver(&late, "go");
        manager.addNotificationObserver(&all, "");
    });
    manager.addInternalNotificationObserver(&i, "go");
    manager.notifyMessage("go");
    EXPECT_EQ(heard, (std::vector<std::string>{"i:go"}));
    heard.clear();
    i.setOnNotify({});
    manager.notifyMessage("go");
    EXPECT_EQ(heard, (std::vector<std::string>{"i:go", "late:go", "all:go"}));
}

// Clears one group from within the other. First an internal observer clears the normal ones, so a
// and the observer of all messages are not reached. Then an internal observer clears its own
// group, which stops the rest of that list but not the lists after it.
TEST_F(ManagerTest, ClearingEveryObserverDuringADeliveryStopsIt) {
    VLSResourceManager manager("p", "", nullptr);
    std::vector<std::string> heard;
    test::RecordingObserver a("a", &heard), b("b", &heard), i("i", &heard), all("all", &heard);
    i.setOnNotify([&](const std::string&) { manager.removeAllNotificationObservers(); });
    manager.addInternalNotificationObserver(&i, "go");
    manager.addNotificationObserver(&a, "go");
    manager.addNotificationObserver(&all, "");
    manager.notifyMessage("go");
    EXPECT_EQ(heard, (std::vector<std::string>{"i:go"}));
    heard.clear();
    i.setOnNotify({});
    b.setOnNotify([&](const std::string&) { manager.removeAllInternalNotificationObservers(); });
    manager.addInternalNotificationObserver(&b, "go");
    manager.addInternalNotificationObserver(&a, "go");
    // Registered anew, since the first half has removed it.
    manager.addNotificationObserver(&all, "");
    manager.notifyMessage("go");
    // The internal list was i, b, a. b clears it while it is told, so a is passed over, and the
    // observer of all messages still hears the post.
    EXPECT_EQ(heard, (std::vector<std::string>{"i:go", "b:go", "all:go"}));
}

TEST_F(ManagerTest, ClearingTheRegistryWhileOneOfItsListsIsToldDirectlyStopsTheDelivery) {
    // The list handed in belongs to the registry that an observer clears while it is told.
    VLSResourceManager manager("p", "", nullptr);
    std::vector<std::string> heard;
    test::RecordingObserver a("a", &heard), b("b", &heard), c("c", &heard);
    a.setOnNotify([&](const std::string&) { manager.removeAllNotificationObservers(); });
    manager.addNotificationObserver(&a, "go");
    manager.addNotificationObserver(&b, "go");
    manager.addNotificationObserver(&c, "go");
    // The pointer leads straight into the registry, and a clears that registry during the first
    // call. The delivery has to notice this and must not read on in a list that is gone.
    manager.notifyMessage(manager.getNotificationObserversForMessage("go", false), "go");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:go"}));
    heard.clear();
    test::RecordingObserver i("i", &heard), j("j", &heard);
    // A page change drops the internal observers, so this is the same situation for the internal
    // registry: j, the second in the list, is not told.
    i.setOnNotify([&](const std::string&) { manager.willChangePage(); });
    manager.addInternalNotificationObserver(&i, "go");
    manager.addInternalNotificationObserver(&j, "go");
    manager.notifyMessage(manager.getInternalNotificationObserversForMessage("go", false), "go");
    EXPECT_EQ(heard, (std::vector<std::string>{"i:go"}));
}

// The manager has one reference, and the first observer releases it. That b is still told shows
// that the delivery keeps the manager alive until it is done. The manager is not put on the
// fixture's list, as TearDown would release it again.
TEST_F(ManagerTest, AnObserverMayReleaseTheLastReferenceToTheManagerWhileItIsTold) {
    auto* manager = new VLSResourceManager("p", "", nullptr);
    std::vector<std::string> heard;
    test::RecordingObserver a("a", &heard), b("b", &heard);
    a.setOnNotify([&](const std::string&) { manager->release(); });
    manager->addNotificationObserver(&a, "bye");
    manager->addNotificationObserver(&b, "bye");
    manager->notifyMessage("bye"); // the manager goes away once the delivery is over
    EXPECT_EQ(heard, (std::vector<std::string>{"a:bye", "b:bye"}));
}

// Normal observers outlast a page change, while the lists of the internal ones are gone altogether
// and not merely blanked: the lookup gives null.
TEST_F(ManagerTest, PageChangeDropsInternalObserversOnly) {
    VLSResourceManager manager("p", "", nullptr);
    std::vector<std::string> heard;
    test::RecordingObserver normal("n", &heard), internal("i", &heard);
    manager.addNotificationObserver(&normal, "go");
    manager.addInternalNotificationObserver(&internal, "go");
    manager.willChangePage();
    EXPECT_EQ(manager.getInternalNotificationObserversForMessage("go", false), nullptr);
    manager.notifyMessage("go");
    EXPECT_EQ(heard, (std::vector<std::string>{"n:go"}));
    // The list handed to notifyMessage directly is delivered as it is.
    heard.clear();
    // Needs no registration: the internal observer is told although the page change has dropped
    // it, and the null entry is skipped.
    VLSResourceManager::ObserverList list{&internal, nullptr, &normal};
    manager.notifyMessage(&list, "direct");
    EXPECT_EQ(heard, (std::vector<std::string>{"i:direct", "n:direct"}));
}

TEST_F(ManagerTest, TemporaryMessageNamesAreHexadecimalAndNotYetObserved) {
    VLSResourceManager manager("p", "", nullptr);
    // A second generator with the same seed gives the numbers that the shared one is going to
    // give, so the two names can be worked out beforehand.
    engine::Random48 mirror;
    mirror.srand48(2024);
    char first[32], second[32];
    std::snprintf(first, sizeof first, "$%lX$", mirror.lrand48());
    std::snprintf(second, sizeof second, "$%lX$", mirror.lrand48());
    engine::Random48::shared().srand48(2024);
    EXPECT_EQ(manager.getTempNotificationMessage(), first);
    EXPECT_TRUE(std::regex_match(std::string(first), std::regex("\\$[0-9A-F]+\\$")));
    test::RecordingObserver taken("t", nullptr);
    manager.addNotificationObserver(&taken, first);
    // With the same seed the first candidate is again the name that now has an observer. It must
    // be passed over, and the next number makes the name. The observer needs no vector because
    // nothing is posted to it.
    engine::Random48::shared().srand48(2024);
    EXPECT_EQ(manager.getTempNotificationMessage(), second);
}

// --- Sub-projects -----------------------------------------------------------------------------

TEST_F(ManagerTest, SubProjectsLoadOnceFromTheirDirectoryAndShareTheTopLevelObservers) {
    writeProjectFile("p_RM.vltf", project({}));
    const std::string subFolder = m_data.file("sub");
    fs::create_directories(subFolder);
    {
        // A project file of its own in a second folder, with the id "q". The writer lives just for
        // this block.
        VLFWriter writer(dict({{102, str("q")}, {104, devices()}, {109, str("q1")}}), 1.0f);
        ASSERT_TRUE(writer.writeFile(subFolder + "/q_RM.vltf"));
    }
    saveDirectory("q");
    // The manager asks this function where a sub-project lies; false means that the id is unknown.
    // It refers to a local variable of the test, so it is taken out again below.
    VLSResourceManager::setProjectDirectoryLookup(
        [&](const std::string& id, std::string& directory) {
            if (id != "q")
                return false;
            directory = subFolder;
            return true;
        });
    VLSResourceManager* top = loadP();
    ASSERT_NE(top, nullptr);
    VLSResourceManager* sub = top->getSubResourceManager("q");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getParent(), top);
    EXPECT_EQ(sub->getStartSymbolName(), "q1");
    // The same pointer as before: the sub-project is not loaded again.
    EXPECT_EQ(top->getSubResourceManager("q"), sub);
    engine::Log::clear();
    EXPECT_EQ(top->getSubResourceManager("unknown"), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "unknown_RM.vltf: no directory is known for the sub-project "
                             "\"unknown\"");
    VLSResourceManager::setProjectDirectoryLookup({});

    // Registrations through the sub-project land with the top-level manager, and its posts
    // reach them.
    std::vector<std::string> heard;
    test::RecordingObserver o("o", &heard), all("all", &heard);
    sub->addNotificationObserver(&o, "ping");
    top->addNotificationObserver(&all, "");
    ASSERT_NE(top->getNotificationObserversForMessage("ping", false), nullptr);
    // The sub-project's own registry stays empty, so a list looked up there does not show what was
    // registered through it.
    EXPECT_EQ(sub->getNotificationObserversForMessage("ping", false), nullptr);
    // Posted through the sub-project, yet heard by the observer that was registered with the top
    // one.
    sub->notifyMessage("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"o:ping", "all:ping"}));
    sub->removeNotificationObserver(&o, "ping");
    heard.clear();
    top->notifyMessage("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"all:ping"}));
    EXPECT_EQ(sub->getInstance(), top->getInstance());
}

// A chain of projects each showing the next: the deepest one the limit allows loads, the one
// below it is refused with one line and loads nothing.
TEST_F(ManagerTest, SubProjectsNestUpToTheLimitAndTheNextOneIsRefused) {
    writeProjectFile("p_RM.vltf", project({}));
    // With a limit of 3, for example, there are four projects: p and q1 to q3. The loop further
    // down loads q1 and q2, and q3 is the one to be refused. So the top project counts towards the
    // limit.
    const unsigned chain = kVLSSubProjectNestingMax + 1; // p and the projects q1 .. q(chain-1)
    std::map<std::string, std::string> folders;
    for (unsigned i = 1; i < chain; ++i) {
        const std::string id = "q" + std::to_string(i);
        const std::string folder = m_data.file(id);
        fs::create_directories(folder);
        VLFWriter writer(dict({{102, str(id)}, {104, devices()}}), 1.0f);
        ASSERT_TRUE(writer.writeFile(folder + "/" + id + "_RM.vltf"));
        saveDirectory(id);
        folders[id] = folder;
    }
    VLSResourceManager::setProjectDirectoryLookup(
        [&](const std::string& id, std::string& directory) {
            const auto found = folders.find(id);
            if (found == folders.end())
                return false;
            directory = found->second;
            return true;
        });
    VLSResourceManager* manager = loadP();
    ASSERT_NE(manager, nullptr);
    // Goes one level down in each round: the manager just loaded is asked for the next project. It
    // ends one short of the last project, which is tried separately.
    for (unsigned i = 1; i + 1 < chain; ++i) {
        SCOPED_TRACE(testing::Message() << "q" << i);
        manager = manager->getSubResourceManager("q" + std::to_string(i));
        ASSERT_NE(manager, nullptr);
    }
    engine::Log::clear();
    const std::string last = "q" + std::to_string(chain - 1);
    EXPECT_EQ(manager->getSubResourceManager(last), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("the sub-project \"" + last + "\" is nested too deep"),
              std::string::npos)
        << logLines()[0];
    // The function refers to the local map of folders and must not outlast it.
    VLSResourceManager::setProjectDirectoryLookup({});
}

// --- Screen, device and language --------------------------------------------------------------

TEST_F(ManagerTest, ScaleFromModelToScreenByModeAndOrientation) {
    // Against the 800 x 400 model this is 2 across and 3 down. Mode 1 takes the smaller factor for
    // both axes, mode 2 the larger, mode 3 each axis its own, and modes 0 and 7 scale by 1. In
    // orientations 2 and 3 the screen's sides are swapped: 1200 / 800 = 1.5 and 1600 / 400 = 4.
    const engine::Size screen{1600.0f, 1200.0f};
    const struct {
        int mode, orientation;
        float x, y;
    } cases[] = {
        {1, 0, 2.0f, 2.0f}, {2, 0, 3.0f, 3.0f}, {3, 0, 2.0f, 3.0f}, {0, 0, 1.0f, 1.0f},
        {7, 0, 1.0f, 1.0f}, {1, 1, 2.0f, 2.0f}, {3, 1, 2.0f, 3.0f}, {1, 2, 1.5f, 1.5f},
        {2, 2, 4.0f, 4.0f}, {3, 2, 1.5f, 4.0f}, {1, 3, 1.5f, 1.5f}, {3, 3, 1.5f, 4.0f},
        {0, 2, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " orientation " << c.orientation);
        VLSResourceManager* manager = init(project({{111, num(c.mode)}}));
        const auto scale = manager->getScaleModelToDevice(c.orientation, screen);
        EXPECT_FLOAT_EQ(scale.first, c.x);
        EXPECT_FLOAT_EQ(scale.second, c.y);
    }
    // Without an explicit screen: the platform's pixel size.
    setScreen(1600, 1200);
    VLSResourceManager* manager = init(project({{111, num(3)}}));
    EXPECT_EQ(manager->getScaleModelToDevice(2), std::make_pair(1.5f, 4.0f));
    // A manager that never loaded has no model: scale 1.
    VLSResourceManager bare("p", "", nullptr);
    EXPECT_EQ(bare.getScaleModelToDevice(0, screen), std::make_pair(1.0f, 1.0f));
}

// Position and rotation are the same for root and embedded symbols; the scale to the device goes
// to a root symbol alone. Orientation 4 lies outside the four known ones and is treated as
// unturned.
TEST_F(ManagerTest, RootPlacementCentresTurnsAndScalesOnlyRootSymbols) {
    setScreen(1600, 1200);
    // Turns pixels into points: 1600 / 2 = 800 and 1200 / 2 = 600, and the centre of that is 400,
    // 300. Without this factor, pixels and points could be mixed up unnoticed.
    engine::Director::shared().setContentScaleFactor(2.0f);
    VLSResourceManager* manager = init(project({{111, num(1)}}));
    const float rotations[] = {0.0f, 180.0f, 90.0f, -90.0f, 0.0f};
    for (int orientation = 0; orientation < 5; ++orientation) {
        SCOPED_TRACE(orientation);
        const auto root = manager->getRootPlacement(orientation, true);
        EXPECT_FLOAT_EQ(root.rotation, rotations[orientation]);
        EXPECT_FLOAT_EQ(root.position.x, 400.0f); // the window in points: 800 x 600
        EXPECT_FLOAT_EQ(root.position.y, 300.0f);
        EXPECT_EQ(root.scale, manager->getScaleModelToDevice(orientation));
        const auto embedded = manager->getRootPlacement(orientation, false);
        EXPECT_EQ(embedded.scale, std::make_pair(1.0f, 1.0f));
        EXPECT_FLOAT_EQ(embedded.rotation, rotations[orientation]);
    }
    // The director is shared by the whole process, so the factor goes back to 1.
    engine::Director::shared().setContentScaleFactor(1.0f);
}

TEST_F(ManagerTest, LoadingPicksTheCandidateDeviceClosestToTheScreen) {
    writeProjectFile(
        "p_RM.vltf",
        project({{104, dict({{101, num(0)},
                             {102, arr({device("model", "800,400"), device("ipad", "1024,768"),
                                        device("phone", "1136,640"),
                                        device("tv", "1920,1080", false)})}})}}));
    // The proportions alone do not decide: 1920 x 1080 is about 1.78, nearer to the phone's 1.775
    // than to the ipad's 1.33, and still the ipad is chosen.
    const struct {
        float width, height;
        const char* device;
    } cases[] = {
        {1024, 768, "ipad"},
        {1136, 640, "phone"},
        {1920, 1080, "ipad"} /* tv is no candidate */,
        {800, 400, "model"},
        {2048, 1536, "ipad"},
        {0, 0, "model"}, // no screen size: the main model stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        setScreen(c.width, c.height);
        // The same file is loaded anew for each screen, because the device is picked during
        // loading.
        VLSResourceManager* manager = loadP();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->getDeviceInfo()->getCurrentDevice(), nullptr);
        EXPECT_EQ(manager->getDeviceInfo()->getCurrentDevice()->getName(), c.device);
    }
}

TEST_F(ManagerTest, LanguageCodes) {
    using engine::LanguageType;
    // Other has no code of its own and falls back to English.
    const std::pair<LanguageType, const char*> cases[] = {
        {LanguageType::English, "en"},    {LanguageType::Chinese, "zh"},
        {LanguageType::French, "fr"},     {LanguageType::Italian, "it"},
        {LanguageType::German, "de"},     {LanguageType::Spanish, "es"},
        {LanguageType::Russian, "ru"},    {LanguageType::Korean, "ko"},
        {LanguageType::Japanese, "ja"},   {LanguageType::Hungarian, "hu"},
        {LanguageType::Portuguese, "pt"}, {LanguageType::Arabic, "ar"},
        {LanguageType::Other, "en"},
    };
    for (const auto& [language, code] : cases)
        EXPECT_STREQ(VLSResourceManager::strForLanguageType(language), code);
}

// --- Sound, saving, host services -------------------------------------------------------------

TEST_F(ManagerTest, MutingRemembersTheVolumeOfTheFirstMuteAndRestoresIt) {
    VLSResourceManager* manager = init(project({}));
    engine::SimAudio& audio = engine::SimAudio::shared();
    // Loading sets the music volume to 1.
    EXPECT_DOUBLE_EQ(audio.getMusicVolume(), 1.0);
    // Two different volumes, so that restoring the wrong one of them would be noticed.
    audio.setMusicVolume(0.75);
    audio.setEffectsVolume(0.5);
    manager->muteBGM();
    // The second mute finds a volume of 0. If it stored that, unmuting would bring back silence in
    // place of 0.75.
    manager->muteBGM();
    manager->muteSoundEffects();
    manager->muteSoundEffects();
    EXPECT_TRUE(manager->isBGMMuted());
    EXPECT_TRUE(manager->areSoundEffectsMuted());
    EXPECT_DOUBLE_EQ(audio.getMusicVolume(), 0.0);
    EXPECT_DOUBLE_EQ(audio.getEffectsVolume(), 0.0);
    manager->unmuteBGM();
    manager->unmuteSoundEffects();
    EXPECT_FALSE(manager->isBGMMuted());
    EXPECT_DOUBLE_EQ(audio.getMusicVolume(), 0.75);
    EXPECT_DOUBLE_EQ(audio.getEffectsVolume(), 0.5);
    // Unmuting what is not muted keeps the volume the user set since.
    audio.setMusicVolume(0.25);
    // The remembered 0.75 must not be applied again, as the music is not muted now.
    manager->unmuteBGM();
    manager->unmuteSoundEffects();
    EXPECT_DOUBLE_EQ(audio.getMusicVolume(), 0.25);
    EXPECT_DOUBLE_EQ(audio.getEffectsVolume(), 0.5);
}

// The counter belongs to the process, so this sequence holds only if earlier calls came in pairs,
// as in the recording test for audio holders.
TEST_F(ManagerTest, RecordingsAlternateBetweenTwoPrefixesStartingWithTwo) {
    EXPECT_STREQ(VLSResourceManager::nextRecordingPrefix(), "2");
    EXPECT_STREQ(VLSResourceManager::nextRecordingPrefix(), "1");
    EXPECT_STREQ(VLSResourceManager::nextRecordingPrefix(), "2");
}

TEST_F(ManagerTest, RecordingWithoutARecordingHolderStartsNothing) {
    // The project names index 1 as its recording holder, but the single slot of the table is
    // empty.
    VLSResourceManager* manager = init(project({{106, num(1)}, {115, num(1)}}));
    engine::Log::clear();
    manager->startRecordingVoice(nullptr);
    EXPECT_EQ(manager->getRecordingAction(), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "p_RM.vltf: no recording holder; the recording does not start");
}

TEST_F(ManagerTest, PendingSavedVariablesAreReleasedUnderTheLock) {
    VLSResourceManager* manager = init(project({}));
    VLSString* pending = new VLSString("x");
    manager->setSavingVariables(pending);
    // One reference is the test's, the other was taken by the manager. Clearing gives back the
    // manager's alone.
    EXPECT_EQ(pending->getReferenceCount(), 2);
    manager->clearSavingVariables();
    EXPECT_EQ(manager->getSavingVariables(), nullptr);
    EXPECT_EQ(pending->getReferenceCount(), 1);
    pending->release();
}

TEST_F(ManagerTest, FileNamesOfAProject) {
    VLSResourceManager manager("book", "/p", nullptr);
    EXPECT_EQ(VLSResourceManager::getVLTFNameForProjectId("book"), "book_RM.vltf");
    EXPECT_EQ(VLSResourceManager::getVLTFNameForSymbol("book", "p1"), "book_SYM_p1.vltf");
    EXPECT_EQ(manager.getSystemSheetName(), "book_syssheet.plist");
    // The file name is appended to the string passed in and no separator is added, so the path has
    // to end with a slash already.
    std::string path = "/data/";
    manager.appendVariableFilename(path);
    EXPECT_EQ(path, "/data/var_book.vltf");
    EXPECT_EQ(manager.getClassName(), "VLSResourceManager");
}

} // namespace
} // namespace vorlen
