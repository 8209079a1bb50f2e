// Table actions as a project gives them: project-level actions on a table of the project,
// called as their action runs them.

#include "TableTestSupport.h"
#include "vorlen/scripts/VLSFuncValue.h"
#include "vorlen/tables/VLSTableAction.h"

namespace tables_test {
namespace {

// Builds a table action as loading sees it: 401 holds the operation, 402 to 404 the table, column
// and row, and 406 the node that receives a cell's text. The tests below use operation 0 to
// recompute a cell, 1 to delete a row, 2 to delete all rows and 4 to read a cell.
VLSCodeDictionary* tableAction(int operation, const std::string& table, const std::string& column,
                               int row, int variableNode = 0) {
    VLSCodeDictionary* action = test::dict({{1, test::num(2061)},
                                            {401, test::num(operation)},
                                            {402, test::str(table)},
                                            {403, test::str(column)},
                                            {404, test::num(row)}});
    // For 0 the key is left out, not stored as 0; the "no variable" case gets its action without a
    // node this way.
    if (variableNode)
        action->setObjectForKey(test::num(variableNode), 406);
    return action;
}

VLSCodeDictionary* variable(const std::string& name) {
    return test::dict({{1, test::num(4007)}, {402, test::str(name)}});
}

class TableActionTest : public TableTest {
protected:
    // Resources: 1 the number 3.14159265, 2 the variable "out", 3 the table "t" (n number from
    // 1, s text, f file), then the actions.
    VLSResourceManager* project(std::initializer_list<VLSCodeDictionary*> actions) {
        // The order here fixes the numbers: references count from 1, so column n's expression 1 is
        // the number and variableNode 2 is "out".
        std::vector<VLSCodeDictionary*> all{numberNode("3.14159265"), variable("out"),
                                            tableProperties("t", {{"n", 2, 1}, {"s"}, {"f", 3}})};
        all.insert(all.end(), actions.begin(), actions.end());
        return load(all);
    }
    // getResource counts from 0, so after the three fixed resources the first action is at index 3
    // and the second at 4.
    VLSTableAction* actionAt(VLSResourceManager* manager, std::uint32_t index) {
        auto* action = dynamic_cast<VLSTableAction*>(manager->getResource(index));
        EXPECT_NE(action, nullptr);
        return action;
    }
    std::string out(VLSResourceManager* manager) {
        VLSObjectValue* value = manager->getInstance()->getLocals().getValueForName("out");
        return value ? value->printed() : "<none>";
    }
};

TEST_F(TableActionTest, ReadingACellWritesItsTextIntoTheVariable) {
    struct Case {
        const char* column;
        const char* expected;
    };
    // The number arrives rounded to six significant digits, 3.14159265 as 3.14159; the file cell
    // gives its stored value "1png", not a path.
    const Case cases[] = {{"n", "3.14159"}, {"s", "it's \"quoted\""}, {"f", "1png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        VLSResourceManager* manager = project({tableAction(4, "t", c.column, 2, 2)});
        // This computes n from its expression. The next write names only s and f, and cells left
        // out of a write keep what they hold.
        manager->getTable("t")->updateItem(std::int64_t{2});
        manager->updateTableItem("t", {{"s", "it's \"quoted\""}, {"f", "1png"}}, 2);
        actionAt(manager, 3)->actionCall();
        EXPECT_EQ(out(manager), c.expected);
        managers.clear();
    }
}

TEST_F(TableActionTest, UpdateDeleteAndDeleteAllWorkOnTheirRows) {
    VLSResourceManager* manager =
        project({tableAction(0, "t", "n", 4), tableAction(1, "t", "", 4)});
    VLSTable* table = manager->getTable("t");
    manager->updateTableItem("t", {{"n", "1"}}, 4);
    manager->updateTableItem("t", {{"n", "1"}}, 5);
    RecordingTableObserver observer;
    // Added after the two set-up writes and for row 4 only, so it hears just what the actions do.
    table->addObserver(&observer, 4);
    actionAt(manager, 3)->actionCall(); // recompute n of row 4 from its expression
    EXPECT_EQ(table->searchItemAtRow(4)->getColumnForName("n")->toString(), "3.14159");
    EXPECT_EQ(table->searchItemAtRow(5)->getColumnForName("n")->toString(), "1");
    actionAt(manager, 4)->actionCall(); // delete row 4
    EXPECT_EQ(table->searchItemAtRow(4), nullptr);
    EXPECT_NE(table->searchItemAtRow(5), nullptr);
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"update:4", "remove:4"}));
    table->removeObserver(&observer, 4);
    managers.clear();
    // Clearing the managers committed row 5, and this project opens the same database, so the
    // empty result comes from the action and not from a new table.
    manager = project({tableAction(2, "t", "", 0)});
    actionAt(manager, 3)->actionCall();
    EXPECT_FALSE(manager->getTable("t")->searchAllItems());
}

TEST_F(TableActionTest, MissingTableRowOrColumnDoesNothingWithOneLine) {
    struct Case {
        const char* what;
        VLSCodeDictionary* action;
        const char* logged;
    };
    // Each action has one thing wrong and is otherwise usable, so the logged line can only come
    // from that one check.
    const Case cases[] = {
        {"no table", tableAction(1, "nope", "", 1), "no table \"nope\""},
        {"no row", tableAction(4, "t", "s", 99, 2), "has no row 99"},
        {"no column", tableAction(4, "t", "zz", 1, 2), "has no column \"zz\""},
        {"no variable", tableAction(4, "t", "s", 1, 0), "the variable node cannot be found"},
        {"no column to update", tableAction(0, "t", "zz", 1), "no column \"zz\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLSResourceManager* manager = project({c.action});
        manager->updateTableItem("t", {{"s", "kept"}}, 1);
        const std::string before = out(manager);
        engine::Log::clear();
        actionAt(manager, 3)->actionCall();
        actionAt(manager, 3)->actionCall();
        // The missing table is told once; the others each time the action runs.
        EXPECT_GE(logLinesContaining(c.logged), 1) << ::testing::PrintToString(logLines());
        // Equal counts mean that no line other than the expected one was logged.
        EXPECT_EQ(static_cast<int>(logLines().size()), logLinesContaining(c.logged));
        EXPECT_EQ(out(manager), before);
        EXPECT_EQ(manager->getTable("t")->searchItemAtRow(1)->getColumnForName("s")->toString(),
                  "kept");
        managers.clear();
    }
}

} // namespace
} // namespace tables_test
