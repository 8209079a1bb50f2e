#pragma once

// Shared pieces of the database tests: a fresh directory per test, a delegate that records
// every row it is handed, and a raw reader of a whole query.

#include "tests/support/ScratchFolder.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSDBManagerDelegate.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tables_test {

using namespace vorlen;

// A new empty directory, removed with everything in it at the end of the test.
using TempDir = vorlen::test::ScratchFolder;

// Records the searched values of every row it is handed; an optional hook runs after each.
class RecordingDelegate : public VLSDBManagerDelegate {
public:
    void didFindItem(VLSDBManager* manager) override {
        managers.push_back(manager);
        rows.push_back(manager->getSearchedValues());
        if (onRow)
            onRow(manager);
    }
    std::vector<VLSDBManager*> managers;
    std::vector<VLSDBManager::Row> rows;
    std::function<void(VLSDBManager*)> onRow;
};

// Every row of the query, read through a recording delegate (the manager's own delegate is
// left alone). Fails the test when the query fails.
inline std::vector<VLSDBManager::Row> allRows(VLSDBManager& db, const std::string& sql,
                                              const VLSDBManager::Values& params = {}) {
    RecordingDelegate recorder;
    EXPECT_TRUE(db.searchSQLWithDelegate(sql, params, &recorder)) << sql;
    return recorder.rows;
}

// The first column of every row, NULLs as "<null>".
inline std::vector<std::string> firstColumn(const std::vector<VLSDBManager::Row>& rows) {
    std::vector<std::string> out;
    for (const VLSDBManager::Row& row : rows)
        out.push_back(!row.empty() && row[0] ? *row[0] : std::string("<null>"));
    return out;
}

} // namespace tables_test
