#pragma once

// Projects with data tables for the table tests, built in code the way a project file gives
// them: a root dictionary whose resources (code 107) hold the tables (class 3007) and the
// script nodes that compute column values. Every test has its own writable path, so the shared
// database and the project databases start empty; a second manager of the same project sees
// what the first one stored.

#include "TablesTestSupport.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/system/Log.h"
#include "tests/resources/ValueBuilders.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableColumn.h"
#include "vorlen/tables/VLSTableColumnDef.h"
#include "vorlen/tables/VLSTableItem.h"
#include "vorlen/tables/VLSTableObserver.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace tables_test {

using namespace vorlen;

// One column: name, type (1 text, 2 number, 3 file) and the 1-based identifier of its value
// node (0: none).
struct Column {
    std::string name;
    int type = 1;
    int valueNode = 0;
};

// Records what a table tells it, as "update:<rowid>" and "remove:<rowid>".
class RecordingTableObserver : public VLSTableObserver {
public:
    void didUpdateTableItem(VLSTableItem* item) override {
        heard.push_back("update:" + std::to_string(item ? item->getRowId() : -1));
        if (onHear)
            onHear();
    }
    void didRemoveTableItem(std::int64_t rowid) override {
        heard.push_back("remove:" + std::to_string(rowid));
        if (onHear)
            onHear();
    }
    std::vector<std::string> heard;
    std::function<void()> onHear;
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
        engine::Log::setSink(nullptr);
        engine::ReleasePool::push();
        VLSAutoreleasePool::pushPool();
        m_previousWritablePath = VLSPlatform::sharedPlatform()->getWritablePath();
        VLSPlatform::sharedPlatform()->setWritablePath(m_data.file("data") + "/");
        std::filesystem::create_directories(m_data.file("data/p"));
        std::filesystem::create_directories(projectDir());
    }
    void TearDown() override {
        managers.clear();
        if (VLSPageController* controller = VLSPageController::existingPageController())
            controller->stop();
        VLSAutoreleasePool::popPool();
        engine::ReleasePool::pop();
        VLSPlatform::sharedPlatform()->setWritablePath(m_previousWritablePath);
        engine::Log::setSink(stderr);
    }

    std::string projectDir() const { return m_data.file("project"); }
    std::string saveDir() const { return m_data.file("data/p") + "/"; }
    std::string sharedDir() const { return m_data.file("data") + "/"; }

    static VLSCodeDictionary* tableProperties(const std::string& name,
                                              std::initializer_list<Column> columns,
                                              bool shared = false) {
        VLSArray* definitions = VLSArray::array();
        for (const Column& column : columns) {
            VLSCodeDictionary* definition =
                test::dict({{202, test::str(column.name)}, {201, test::num(column.type)}});
            if (column.valueNode)
                definition->setObjectForKey(test::num(column.valueNode), 200);
            definitions->addObject(definition);
        }
        VLSCodeDictionary* table =
            test::dict({{1, test::num(3007)}, {200, test::str(name)}, {204, definitions}});
        if (shared)
            table->setObjectForKey(test::boolean(true), 201);
        return table;
    }
    // Script value nodes: a number and a text.
    static VLSCodeDictionary* numberNode(const std::string& value) {
        return test::dict(
            {{1, test::num(4005)}, {301, test::num(5003)}, {302, test::str("0:" + value)}});
    }
    static VLSCodeDictionary* textNode(const std::string& value) {
        return test::dict({{1, test::num(4005)}, {301, test::num(5004)}, {302, test::str(value)}});
    }

    // Loads project "p" with the resources in order (indexes 1, 2, ...); kept until the end
    // of the test or until managers is cleared.
    // More entries of the root dictionary come in root.
    VLSResourceManager* load(const std::vector<VLSCodeDictionary*>& resources,
                             const std::vector<std::pair<std::uint32_t, VLSObject*>>& root = {}) {
        VLSArray* list = VLSArray::array();
        int index = 1;
        for (VLSCodeDictionary* resource : resources) {
            resource->setObjectForKey(test::num(index++), 101);
            list->addObject(resource);
        }
        VLSCodeDictionary* properties =
            test::dict({{102, test::str("p")},
                        {104, test::dict({{101, test::num(0)},
                                          {102, test::arr({test::device("model", "800,400")})}})},
                        {106, test::num(static_cast<int>(resources.size()))},
                        {107, list}});
        for (const auto& [code, value] : root)
            properties->setObjectForKey(value, code);
        auto manager = engine::adoptRef(new VLSResourceManager("p", projectDir().c_str(), nullptr));
        EXPECT_TRUE(manager->initWithProperties(properties)) << manager->getLoadError();
        managers.push_back(manager);
        return manager.get();
    }

    // Writes a seed property list (XML) into the project directory.
    void writeSeed(const std::string& tableName, const std::string& body) const {
        std::ofstream out(projectDir() + "/" + tableName + ".plist", std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
            << body << "\n</plist>\n";
    }
    static std::string seedBody(std::initializer_list<std::string> columns,
                                std::initializer_list<std::vector<std::string>> rows) {
        std::string body = "<dict><key>COLUMNS</key><array>";
        for (const std::string& column : columns)
            body += "<string>" + column + "</string>";
        body += "</array><key>ITEMS</key><array>";
        for (const auto& row : rows) {
            body += "<array>";
            for (const std::string& value : row)
                body += "<string>" + value + "</string>";
            body += "</array>";
        }
        return body + "</array></dict>";
    }

    // Every row of the table in the file, read with a connection of its own: what a crash
    // would leave.
    static std::vector<VLSDBManager::Row> storedRows(const std::string& file,
                                                     const std::string& sql) {
        VLSDBManager db;
        EXPECT_TRUE(db.open(file));
        return allRows(db, sql);
    }
    static std::vector<std::string> logLines() {
        return {engine::Log::lines().begin(), engine::Log::lines().end()};
    }
    static int logLinesContaining(const std::string& text) {
        int n = 0;
        for (const std::string& line : engine::Log::lines())
            n += line.find(text) != std::string::npos;
        return n;
    }

    std::vector<engine::Ref<VLSResourceManager>> managers;
    TempDir m_data;
    std::string m_previousWritablePath;
};

} // namespace tables_test
