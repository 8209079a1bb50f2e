/*
 * Runs project tables against real database files: a test loads a project, writes rows through the
 * manager or the table, and checks the items read back, the rows stored in the file and the lines
 * logged. Loading creates missing tables, seeds new ones from a plist in the project directory and
 * adds missing columns. Writes gather in an open transaction until commitWrites, commitTables, the
 * end of the frame or the end of the manager, so a test commits before it reads the file. Clearing
 * managers ends a run; the next load starts on the same files unless the test removes p.db.
 */
#include "TableTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/tables/VLSFileColumn.h"

#include <filesystem>
#include <fstream>

namespace tables_test {
namespace {

namespace fs = std::filesystem;

std::string text(VLSTableItem* item, const std::string& column) {
    VLSTableColumn* cell = item ? item->getColumnForName(column) : nullptr;
    return cell ? cell->toString() : "<none>";
}

// The stream is a temporary, closed at the end of the statement, so the file is complete when this
// returns. Its directory has to exist already.
void touch(const std::string& path) {
    std::ofstream(path) << "x";
}

// Seeding.

TEST_F(TableTest, SeedFileFillsANewTableOnceWithRowIdsInOrder) {
    // The seed's name has to be the table's name. Its values are texts even for a number column.
    writeSeed("words", seedBody({"word", "count"}, {{"one", "1"}, {"two", "2.5"}}));
    VLSResourceManager* manager = load({tableProperties("words", {{"word"}, {"count", 2}})});
    VLSTable* table = manager->getTable("words");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->searchAllItems());
    ASSERT_EQ(table->getFoundItems().size(), 2u);
    EXPECT_EQ(table->getFoundItems()[0]->getRowId(), 1);
    EXPECT_EQ(text(table->getFoundItems()[1].get(), "count"), "2.5");
    // The second run finds the table: the seed does not add its rows again.
    table->deleteItem(1);
    // Ending the run commits the deletion, so the next load meets a table with one row left.
    // Seeding it again would bring "one" back.
    managers.clear();
    manager = load({tableProperties("words", {{"word"}, {"count", 2}})});
    manager->getTable("words")->searchAllItems();
    ASSERT_EQ(manager->getTable("words")->getFoundItems().size(), 1u);
    EXPECT_EQ(text(manager->getTable("words")->getFoundItems()[0].get(), "word"), "two");
}

TEST_F(TableTest, SeedKeepsRowIdsDatesAndTextByteForByte) {
    // Quotes, a statement terminator, a comment and UTF-8 are data, never SQL.
    writeSeed("q", seedBody({"ROWID", "DATE", "t"},
                            {{"7", "2020-01-02 03:04:05", "it's \"x\"; DROP TABLE q; --"},
                             {"9", "2021-06-30 23:59:59", "caf\xc3\xa9 &amp; &lt;b&gt;"}}));
    // The table declares only t: ROWID and DATE in the seed fill the row's own id and date and are
    // not columns of the project. The ids 7 and 9 would show any renumbering from 1.
    VLSResourceManager* manager = load({tableProperties("q", {{"t"}})});
    managers.front()->commitTables();
    const auto rows = storedRows(saveDir() + "p.db", "SELECT ROWID, t FROM q ORDER BY ROWID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(*rows[0][0], "7");
    EXPECT_EQ(*rows[0][1], "it's \"x\"; DROP TABLE q; --");
    EXPECT_EQ(*rows[1][0], "9");
    // The seed is XML, so its entities are decoded once: &amp; is stored as & and &lt;b&gt; as
    // <b>, while the two UTF-8 bytes of the accented letter stay as they are.
    EXPECT_EQ(*rows[1][1], "caf\xc3\xa9 & <b>");
    VLSTableItem* item = manager->getTable("q")->searchItemAtRow(7);
    ASSERT_NE(item, nullptr);
    // The seed's date is taken as local time, so the expected value is computed with mktime in the
    // same zone. tm_year counts from 1900 and tm_mon from 0, which makes 120 and 0 January 2020.
    std::tm parts{};
    parts.tm_year = 120;
    parts.tm_mon = 0;
    parts.tm_mday = 2;
    parts.tm_hour = 3;
    parts.tm_min = 4;
    parts.tm_sec = 5;
    // A negative value lets mktime find out whether daylight saving time was in force on that
    // date.
    parts.tm_isdst = -1;
    EXPECT_EQ(item->getDate(), static_cast<std::int64_t>(std::mktime(&parts)));
}

TEST_F(TableTest, SeedFileThatDoesNotFitSeedsNothingAndSaysWhere) {
    struct Case {
        const char* what;
        std::string body;
        const char* logged;
    };
    // Each body breaks one rule. Items and values are counted from 1 in the messages: a loose
    // string after one good row is item 2. Several cases hold a good first row, which must not be
    // stored either, since a seed is taken whole or not at all.
    const Case cases[] = {
        {"malformed XML", "<dict><key>COLUMNS</key><array>", "cannot be read"},
        {"no ITEMS", "<dict><key>COLUMNS</key><array/></dict>", "must both be arrays"},
        {"a row that is not an array",
         "<dict><key>COLUMNS</key><array><string>a</string></array><key>ITEMS</key><array>"
         "<array><string>1</string></array><string>loose</string></array></dict>",
         "item 2 is not an array"},
        {"a number value",
         "<dict><key>COLUMNS</key><array><string>a</string></array><key>ITEMS</key><array>"
         "<array><integer>3</integer></array></array></dict>",
         "item 1: value 1 is not a text"},
        {"more values than columns", seedBody({"a"}, {{"x"}, {"x", "y"}}),
         "item 2 has 2 values for 1 columns"},
        {"an unknown column", seedBody({"a", "zz"}, {{"x", "y"}}), "\"zz\" is unknown"},
        {"columns out of order", seedBody({"b", "a"}, {{"x", "y"}}), "out of the table's"},
        {"a repeated ROWID", seedBody({"ROWID", "a"}, {{"4", "x"}, {"4", "y"}}), "repeats ROWID 4"},
        {"a bad DATE", seedBody({"DATE", "a"}, {{"yesterday", "x"}}), "DATE is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::clear();
        writeSeed("s", c.body);
        // The table's columns are a, then b. A seed may name fewer of them, but not in another
        // order, which is what the body with b before a runs into.
        VLSResourceManager* manager = load({tableProperties("s", {{"a"}, {"b"}})});
        EXPECT_FALSE(manager->getTable("s")->searchAllItems());
        EXPECT_EQ(logLinesContaining(c.logged), 1) << ::testing::PrintToString(logLines());
        // The next case starts from a table that does not exist yet.
        managers.clear();
        fs::remove(saveDir() + "p.db");
    }
}

TEST_F(TableTest, EnormousSeedFileIsNotReadAtAll) {
    {
        // Nine blocks of 1 MiB make 9,437,184 bytes of spaces, no valid plist. The line about the
        // size, and not one about unreadable XML, shows that the size is checked before any
        // parsing.
        std::ofstream out(projectDir() + "/big.plist", std::ios::binary);
        std::string block(1 << 20, ' ');
        for (int i = 0; i < 9; ++i)
            out << block;
    }
    VLSResourceManager* manager = load({tableProperties("big", {{"a"}})});
    EXPECT_FALSE(manager->getTable("big")->searchAllItems());
    EXPECT_EQ(logLinesContaining("is larger than"), 1);
}

TEST_F(TableTest, ASeedFileOfTheLargestSizeSeedsAndOneByteMoreIsNotRead) {
    // One row, padded with white space between the elements to exactly the size given.
    const std::size_t framing = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                                            "version=\"1.0\">\n\n</plist>\n")
                                    .size();
    const std::string row = seedBody({"a"}, {{"x"}});
    // The limit itself still fits; the first size refused is one byte above it.
    for (const std::uintmax_t size : {kVLSTableSeedFileMax, kVLSTableSeedFileMax + 1}) {
        SCOPED_TRACE(size);
        engine::Log::clear();
        // framing repeats the text that writeSeed puts around a body, so the spaces fill the file
        // up to exactly size. If that text changes, framing has to follow; the assertion on the
        // file size below catches a difference.
        writeSeed("s", std::string(size - framing - row.size(), ' ') + row);
        ASSERT_EQ(fs::file_size(projectDir() + "/s.plist"), size);
        VLSResourceManager* manager = load({tableProperties("s", {{"a"}})});
        const bool fits = size <= kVLSTableSeedFileMax;
        EXPECT_EQ(manager->getTable("s")->searchAllItems(), fits);
        EXPECT_EQ(logLinesContaining("is larger than"), fits ? 0 : 1);
        managers.clear();
        // Without this the second size would find a table that exists already, and a seed is read
        // for a new table only.
        fs::remove(saveDir() + "p.db");
    }
}

TEST_F(TableTest, ASeedOfTheMostRowsSeedsThemAllAndOneRowMoreSeedsNothing) {
    // Rows of no values (each a row of defaults), so the list stays small.
    for (const std::size_t rows : {kVLSTableSeedRowsMax, kVLSTableSeedRowsMax + 1}) {
        SCOPED_TRACE(rows);
        engine::Log::clear();
        std::string body = "<dict><key>COLUMNS</key><array><string>a</string></array>"
                           "<key>ITEMS</key><array>";
        // One "<array></array>" is 15 bytes long, so the loop below appends without growing the
        // string again.
        body.reserve(body.size() + rows * 15 + 32);
        for (std::size_t i = 0; i < rows; ++i)
            body += "<array></array>";
        writeSeed("r", body + "</array></dict>");
        VLSResourceManager* manager = load({tableProperties("r", {{"a"}})});
        const bool fits = rows <= kVLSTableSeedRowsMax;
        // Nothing is committed here first: the seeded rows are in the file when load returns. A
        // highest id equal to the count shows ids running from 1 without gaps. For a refused seed
        // the count is 0, and max over no rows is NULL.
        const auto count = storedRows(saveDir() + "p.db", "SELECT count(*), max(ROWID) FROM r");
        ASSERT_EQ(count.size(), 1u);
        EXPECT_EQ(count[0][0].value_or("<null>"), fits ? std::to_string(rows) : "0");
        EXPECT_EQ(count[0][1].value_or("<null>"), fits ? std::to_string(rows) : "<null>");
        EXPECT_EQ(logLinesContaining("rows, more than"), fits ? 0 : 1)
            << ::testing::PrintToString(logLines());
        // The row is also looked up through the table, so the file and the items have to agree on
        // whether the seed was taken.
        EXPECT_EQ(manager->getTable("r")->searchItemAtRow(1) != nullptr, fits);
        managers.clear();
        fs::remove(saveDir() + "p.db");
    }
}

// Values.

TEST_F(TableTest, NumberColumnFromAnExpressionKeepsSixSignificantDigits) {
    // In a column's description the second value is the type (1 text, 2 number, 3 file) and the
    // third the node its value is computed from, counted from 1: x takes the number, t the text
    // "it's".
    VLSResourceManager* manager = load({numberNode("3.14159265"), textNode("it's"),
                                        tableProperties("n", {{"x", 2, 1}, {"t", 1, 2}})});
    VLSTable* table = manager->getTable("n");
    // Row 0 asks for a new row, which gets id 1 in the empty table. Both cells are computed from
    // their nodes, as no values are passed.
    ASSERT_TRUE(table->updateItem(std::int64_t{0}));
    table->commitWrites();
    const auto rows = storedRows(saveDir() + "p.db", "SELECT ROWID, x, t FROM n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(*rows[0][0], "1");
    EXPECT_EQ(*rows[0][1], "3.14159");
    EXPECT_EQ(*rows[0][2], "it's");
    // Read back by a new run (not from the cache).
    managers.clear();
    manager = load({numberNode("3.14159265"), textNode("it's"),
                    tableProperties("n", {{"x", 2, 1}, {"t", 1, 2}})});
    EXPECT_EQ(text(manager->getTable("n")->searchItemAtRow(1), "t"), "it's");
    EXPECT_EQ(text(manager->getTable("n")->searchItemAtRow(1), "x"), "3.14159");
}

TEST_F(TableTest, NumberCellsAreStoredWithSixSignificantDigitsWhateverTheirText) {
    // The text a row is given, the number stored (as SQLite prints it).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2500.000000", "2500.0"},
        {"3.14159265", "3.14159"},
        {"-0.5", "-0.5"},
        {"123456.4", "123456.0"},
        {"1234567", "1234570.0"},
        {"0.000001234567", "1.23457e-06"},
        {"1e+06", "1000000.0"},
        {" 5", "5.0"},
        {"0x10", "16.0"},
        {"12abc", "12.0"},
        {"", "0.0"},
        {"1e999", "Inf"},
        {"1.0000001", "1.0"},
        {"007", "7.0"},
        {"-", "0.0"},
    };
    VLSResourceManager* manager = load({tableProperties("n", {{"x", 2}})});
    VLSTable* table = manager->getTable("n");
    // Ids start at 1 because row 0 would mean a new row; with case i in row i + 1, the ordered
    // query returns the cases in their own order.
    for (std::size_t i = 0; i < cases.size(); ++i)
        manager->updateTableItem("n", {{"x", cases[i].first}}, static_cast<std::int64_t>(i + 1));
    table->commitWrites();
    const auto rows = storedRows(saveDir() + "p.db", "SELECT x FROM n ORDER BY ROWID");
    ASSERT_EQ(rows.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(rows[i][0].value_or("<null>"), cases[i].second) << "\"" << cases[i].first << "\"";
}

TEST_F(TableTest, RowsReadBackHoldWhatTheDatabaseHoldsWhateverItsStorage) {
    VLSResourceManager* manager = load({tableProperties("m", {{"x", 2}, {"t"}})});
    VLSTable* table = manager->getTable("m");
    // SQLite lets one connection write at a time, so whatever this one has pending is committed
    // before the other writes to the file.
    table->commitWrites();
    // Cells another writer left in every storage class: integers, reals, texts, NULLs, blobs.
    {
        VLSDBManager other;
        ASSERT_TRUE(other.open(saveDir() + "p.db"));
        // NULL has to read as 0 for a date or number and as "" for a text, and 'abc' as 0. The
        // date 9.9 loses its fraction, the blob x'41' reads as the text "A", and blanks before a
        // number are skipped.
        ASSERT_TRUE(other.execSQL(
            "INSERT INTO m(ROWID, DATE, x, t) VALUES (1, 7, 42, 5), (2, '8', '2.5e1', 'it''s'), "
            "(3, NULL, 'abc', NULL), (4, 9.9, x'', x'41'), (5, ' 12', ' 3.5', '')"));
    }
    // row id, date, number text, text
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::string, std::string>> expected = {
        {1, 7, "42", "5"},
        {2, 8, "25", "it's"},
        {3, 0, "0", ""},
        {4, 9, "0", "A"},
        {5, 12, "3.5", ""}};
    // The rows were written behind the table's back, so what it finds here was read from the file
    // and not kept from an earlier write.
    ASSERT_TRUE(table->searchAllItems());
    ASSERT_EQ(table->getFoundItems().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        VLSTableItem* item = table->getFoundItems()[i].get();
        const auto& [rowid, date, number, textValue] = expected[i];
        EXPECT_EQ(item->getRowId(), rowid);
        EXPECT_EQ(item->getDate(), date) << rowid;
        EXPECT_EQ(text(item, "x"), number) << rowid;
        EXPECT_EQ(text(item, "t"), textValue) << rowid;
        // The same row read as its texts (what a query run for the table by others hands over)
        // gives the same item.
        VLSDBManager* database = table->getDatabase();
        // The select list comes from getColumnNames, so the recorded texts are in the order
        // setColumnValues expects, with row id and date among them: the item made below gets
        // neither in any other way.
        RecordingDelegate recorder;
        ASSERT_TRUE(database->searchSQLWithDelegate("SELECT " + table->getColumnNames() +
                                                        " FROM m WHERE ROWID=?1",
                                                    {VLSDBManager::Value(rowid)}, &recorder));
        ASSERT_EQ(recorder.rows.size(), 1u);
        auto fromTexts = engine::adoptRef(new VLSTableItem(table));
        fromTexts->setColumnValues(recorder.rows[0]);
        EXPECT_EQ(fromTexts->getRowId(), rowid);
        EXPECT_EQ(fromTexts->getDate(), date) << rowid;
        EXPECT_EQ(text(fromTexts.get(), "x"), number) << rowid;
        EXPECT_EQ(text(fromTexts.get(), "t"), textValue) << rowid;
    }
}

TEST_F(TableTest, UpdateColumnRecomputesOneCellAndKeepsTheOthers) {
    VLSResourceManager* manager =
        load({textNode("new"), tableProperties("u", {{"a", 1, 1}, {"b"}})});
    VLSTable* table = manager->getTable("u");
    // A value given directly wins over the column's expression: a holds "old" although its node
    // gives "new". Only the updateColumn call that follows evaluates the node.
    manager->updateTableItem("u", {{"a", "old"}, {"b", "kept"}}, 3);
    ASSERT_TRUE(table->updateColumn(3, "a"));
    EXPECT_EQ(text(table->searchItemAtRow(3), "a"), "new");
    EXPECT_EQ(text(table->searchItemAtRow(3), "b"), "kept");
    table->commitWrites();
    const auto rows = storedRows(saveDir() + "p.db", "SELECT a, b FROM u WHERE ROWID=3");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(*rows[0][0], "new");
    EXPECT_EQ(*rows[0][1], "kept");
    // A column that does not exist: nothing, one line.
    engine::Log::clear();
    // The row exists, so the false result and the line are about the column alone.
    EXPECT_FALSE(table->updateColumn(3, "nope"));
    EXPECT_EQ(logLinesContaining("no column \"nope\""), 1);
}

TEST_F(TableTest, ManagerUpdatesAndSearchesRowsByTableName) {
    VLSResourceManager* manager = load({tableProperties("m", {{"a"}})});
    manager->updateTableItem("m", {{"a", "1"}}, 5);
    // Writing to an id in use changes that row and adds no second one.
    manager->updateTableItem("m", {{"a", "2"}}, 5);
    EXPECT_EQ(text(manager->searchTableItem("m", 5), "a"), "2");
    EXPECT_EQ(manager->searchTableItem("m", 6), nullptr);
    engine::Log::clear();
    manager->updateTableItem("none", {{"a", "1"}}, 1);
    EXPECT_EQ(manager->searchTableItem("none", 1), nullptr);
    // Two calls on the missing table, one line: its absence is logged once, not at each use.
    EXPECT_EQ(logLinesContaining("no table \"none\""), 1);
}

// Deleting and observing.

TEST_F(TableTest, DeletingEveryRowTellsEachDeletionAndEmptiesTheTable) {
    VLSResourceManager* manager = load({tableProperties("d", {{"a"}})});
    VLSTable* table = manager->getTable("d");
    // Row 0 in each write makes a new row, so the ids run from 1 to 45. The observer is added only
    // afterwards and hears nothing but the removals.
    for (int i = 0; i < 45; ++i)
        manager->updateTableItem("d", {{"a", std::to_string(i)}}, 0);
    RecordingTableObserver all;
    table->addObserver(&all, 0);
    table->deleteAllItems();
    EXPECT_EQ(all.heard.size(), 45u);
    // Removals are told in the order of the row ids, from 1 up to 45.
    EXPECT_EQ(all.heard.front(), "remove:1");
    EXPECT_EQ(all.heard.back(), "remove:45");
    EXPECT_FALSE(table->searchAllItems());
    // The lookup by id is checked as well as the search, because a row left in the cache would
    // still be found by its id.
    EXPECT_EQ(table->searchItemAtRow(3), nullptr);
    table->removeObserver(&all, 0);
}

TEST_F(TableTest, RowObserversHearTheirRowAndRowZeroHearsEveryRow) {
    VLSResourceManager* manager = load({tableProperties("o", {{"a"}})});
    VLSTable* table = manager->getTable("o");
    RecordingTableObserver all, seven, eight;
    table->addObserver(&all, 0);
    table->addObserver(&all, 0); // twice: still told once
    table->addObserver(&seven, 7);
    table->addObserver(&eight, 8);
    manager->updateTableItem("o", {{"a", "x"}}, 7);
    // Row 9 has no observer of its own; only the one for row 0 hears of it.
    manager->updateTableItem("o", {{"a", "y"}}, 9);
    table->deleteItem(7);
    table->deleteItem(12); // no such row: still told
    EXPECT_EQ(all.heard,
              (std::vector<std::string>{"update:7", "update:9", "remove:7", "remove:12"}));
    EXPECT_EQ(seven.heard, (std::vector<std::string>{"update:7", "remove:7"}));
    EXPECT_TRUE(eight.heard.empty());
    // The observers are locals, so each is taken off, under the row it was added for, before it
    // goes out of scope.
    table->removeObserver(&all, 0);
    table->removeObserver(&seven, 7);
    table->removeObserver(&eight, 8);
}

TEST_F(TableTest, ObserverThatLeavesWhileBeingToldIsNotCalledAgainNorAfterwards) {
    VLSResourceManager* manager = load({tableProperties("o", {{"a"}})});
    VLSTable* table = manager->getTable("o");
    // Observers are told in the order they were added, so first hears before second. That is why
    // its removal of second falls into a delivery that has not reached second yet.
    RecordingTableObserver first, second;
    table->addObserver(&first, 0);
    table->addObserver(&second, 0);
    // The first removes the second (as a sprite going away would) during the delivery.
    first.onHear = [&] { table->removeObserver(&second, 0); };
    manager->updateTableItem("o", {{"a", "x"}}, 1);
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty());
    // One observer is left: the removal made during the delivery really took the entry out and did
    // not merely skip it.
    EXPECT_EQ(table->getObserverCount(0), 1u);
    table->removeObserver(&first, 0);
}

// Files.

TEST_F(TableTest, StoredFileLivesInTheTableDirectoryAndGoesWithItsCommittedRow) {
    VLSResourceManager* manager = load({tableProperties("photos", {{"pic", 3}})});
    VLSTable* table = manager->getTable("photos");
    // In a file cell, "1" and an extension stand for a file of the table's own, named after table,
    // column and row; "0" and a name stand for a preset file of the project.
    manager->updateTableItem("photos", {{"pic", "1png"}}, 12);
    auto* cell = dynamic_cast<VLSFileColumn*>(table->searchItemAtRow(12)->getColumnForName("pic"));
    ASSERT_NE(cell, nullptr);
    std::string path;
    ASSERT_TRUE(cell->getFilePath(path));
    EXPECT_EQ(path, saveDir() + "photos_pic_DBF12.png");
    table->commitWrites();
    // The path comes from the cell's value alone, so the file has to be made here. The row was
    // committed first, which leaves the deletion in a transaction of its own.
    touch(path);
    table->deleteItem(12);
    // Until the deletion is committed the file stays: a crash keeps row and file together.
    EXPECT_TRUE(fs::exists(path));
    table->commitWrites();
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(TableTest, DeletingARowKeepsItsPresetFile) {
    touch(projectDir() + "/cat.png");
    VLSResourceManager* manager = load({tableProperties("pre", {{"pic", 3}})});
    VLSTable* table = manager->getTable("pre");
    // The leading 0 makes this a preset, found under its plain name in the project directory and
    // not in the save directory.
    manager->updateTableItem("pre", {{"pic", "0cat.png"}}, 1);
    std::string path;
    ASSERT_TRUE(dynamic_cast<VLSFileColumn*>(table->searchItemAtRow(1)->getColumnForName("pic"))
                    ->getFilePath(path));
    EXPECT_EQ(path, projectDir() + "/cat.png");
    table->deleteItem(1);
    // A stored file is removed at this commit, so only after it does the check on the preset mean
    // something.
    table->commitWrites();
    EXPECT_TRUE(fs::exists(projectDir() + "/cat.png"));
}

TEST_F(TableTest, FileNamesThatWouldLeaveTheirDirectoryAreRefused) {
    // A real file for the climbing preset name to aim at: a refusal cannot be mistaken for a
    // missing file, and the deletion below would have something to destroy.
    touch(m_data.file("outside.png"));
    struct Case {
        const char* table;
        const char* column;
        const char* value;
    };
    const Case cases[] = {
        {"../../x", "pic", "1png"},      // a table name that climbs
        {"t", "a/b", "1png"},            // a column name with a separator
        {"t", "pic", "1png/../../../e"}, // an imported extension with a path
        {"t", "pic", "0../outside.png"}, // a preset name that climbs out of the project
        {"t", "pic", "0/etc/passwd"},    // an absolute preset name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.column + " " + c.value);
        engine::Log::clear();
        VLSResourceManager* manager = load({tableProperties(c.table, {{c.column, 3}})});
        VLSTable* table = manager->getTable(c.table);
        ASSERT_NE(table, nullptr);
        // The write itself is accepted and the row exists; the refusal comes when the cell is
        // asked for a path or an image.
        manager->updateTableItem(c.table, {{c.column, c.value}}, 1);
        auto* cell =
            dynamic_cast<VLSFileColumn*>(table->searchItemAtRow(1)->getColumnForName(c.column));
        ASSERT_NE(cell, nullptr);
        std::string path;
        EXPECT_FALSE(cell->getFilePath(path));
        EXPECT_EQ(path, "");
        EXPECT_EQ(cell->getImageHolder(), nullptr);
        // Each refused use is a line naming the table.
        EXPECT_FALSE(logLines().empty());
        EXPECT_EQ(logLinesContaining("table \"" + std::string(c.table) + "\""),
                  static_cast<int>(logLines().size()))
            << ::testing::PrintToString(logLines());
        // Deleting the row sends the same names through the removal of files at commit, a second
        // way to reach a file outside.
        table->deleteItem(1);
        table->commitWrites();
        EXPECT_TRUE(fs::exists(m_data.file("outside.png")));
        managers.clear();
    }
}

// SQL names.

TEST_F(TableTest, HostileTableAndColumnNamesLeaveEveryOtherTableIntact) {
    // Each name has characters that mean something in SQL: a double quote ends a quoted name, a
    // semicolon a statement, and -- turns the rest into a comment. As a quoted name a"b has to be
    // written "a""b", with the inner quote doubled.
    const std::string names[] = {"a\"b", "x; DROP TABLE keep; --", "-- c", "it's",
                                 "keep\"; DROP TABLE keep; --"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        VLSResourceManager* manager =
            load({tableProperties("keep", {{"a"}}), tableProperties(name, {{name}, {"b\"; --"}})});
        manager->updateTableItem("keep", {{"a", "safe"}}, 1);
        // The same name serves as table and as column, so this write goes through both kinds of
        // quoting, and the value brings a quote of its own.
        manager->updateTableItem(name, {{name, "v'1"}, {"b\"; --", "v2"}}, 0);
        VLSTable* hostile = manager->getTable(name);
        ASSERT_NE(hostile, nullptr);
        EXPECT_EQ(text(hostile->searchItemAtRow(1), name), "v'1");
        // Creating, writing, reading and now deleting have each built a statement from the name
        // before keep is checked.
        hostile->deleteAllItems();
        hostile->commitWrites();
        managers.clear();
        const auto kept = storedRows(saveDir() + "p.db", "SELECT a FROM keep");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(*kept[0][0], "safe");
        const auto tables =
            storedRows(saveDir() + "p.db", "SELECT count(*) FROM sqlite_master WHERE type='table'");
        // Two tables, keep and the one with the odd name: none was dropped, and no part of a name
        // became a table.
        EXPECT_EQ(*tables[0][0], "2");
        fs::remove(saveDir() + "p.db");
    }
}

TEST_F(TableTest, ATableOfTheMostColumnsGetsItsDatabaseAndOneColumnMoreNone) {
    // Tables "t256" and "t257" with that many text columns c1, c2, ...
    auto wide = [](std::size_t columns) {
        VLSCodeDictionary* table = tableProperties("t" + std::to_string(columns), {});
        // The column list is built here because the number of columns is known only at run time;
        // it is set under key 204, with 202 as a column's name and 201 as its type.
        VLSArray* definitions = VLSArray::array();
        for (std::size_t i = 1; i <= columns; ++i)
            definitions->addObject(
                test::dict({{202, test::str("c" + std::to_string(i))}, {201, test::num(1)}}));
        table->setObjectForKey(definitions, 204);
        return table;
    };
    // Both tables are in one project, so the refusal of the wider one must not harm its neighbour.
    VLSResourceManager* manager = load({wide(kVLSTableColumnsMax), wide(kVLSTableColumnsMax + 1)});
    const std::string last = "c" + std::to_string(kVLSTableColumnsMax);
    // The names and the message below spell out 256 and 257; a change of kVLSTableColumnsMax has
    // to be followed here by hand.
    VLSTable* widest = manager->getTable("t256");
    ASSERT_NE(widest, nullptr);
    // The last column is the one written, since it would be the first to go missing if the list
    // were cut short.
    manager->updateTableItem("t256", {{last, "kept"}}, 0);
    EXPECT_EQ(text(widest->searchItemAtRow(1), last), "kept");
    EXPECT_EQ(logLinesContaining("table \"t256\" has"), 0);
    EXPECT_EQ(logLinesContaining("table \"t257\" has 257 columns, more than 256; it gets no "
                                 "database"),
              1)
        << ::testing::PrintToString(logLines());
}

TEST_F(TableTest, NameWithANulByteIsRefusedWithOneLine) {
    // The explicit length 3 keeps the NUL and what follows it; built from the literal alone, the
    // string would end after the first letter.
    VLSResourceManager* manager = load({tableProperties(std::string("a\0b", 3), {{"x"}}),
                                        tableProperties("t", {{std::string("c\0d", 3)}})});
    // The name cut off at the NUL must not appear as a table either.
    EXPECT_EQ(manager->getTable("a"), nullptr);
    EXPECT_EQ(manager->getTable(std::string("a\0b", 3)), nullptr);
    // A bad column name refuses the whole table, not just the column.
    EXPECT_EQ(manager->getTable("t"), nullptr);
    EXPECT_EQ(logLinesContaining("NUL"), 2) << ::testing::PrintToString(logLines());
}

// Databases.

TEST_F(TableTest, ATableMadeByAnOlderProjectGetsItsNewColumnsAndKeepsItsRows) {
    // The older project: columns a and b, one row written.
    VLSResourceManager* manager = load({tableProperties("v", {{"a"}, {"b", 2}})});
    // Row 1 is the only row of the older project; clearing the managers next commits it and closes
    // the database.
    manager->updateTableItem("v", {{"a", "kept"}, {"b", "4"}}, 1);
    managers.clear();
    // The newer one dropped b and added two columns, one with a name that must be quoted.
    const std::string odd = "it's \"c\"; DROP TABLE v; --";
    engine::Log::clear();
    manager = load({tableProperties("v", {{"a"}, {odd, 2}, {"d", 3}})});
    VLSTable* table = manager->getTable("v");
    EXPECT_EQ(logLinesContaining("column \"" + odd + "\" added"), 1)
        << testing::PrintToString(logLines());
    EXPECT_EQ(logLinesContaining("column \"d\" added"), 1);
    EXPECT_EQ(logLinesContaining("\"a\" added"), 0);
    // The old row is there, its new cells empty; new rows write every column.
    VLSTableItem* old = table->searchItemAtRow(1);
    ASSERT_NE(old, nullptr);
    // In the old row an added number column reads as 0 and an added file column as "", while a
    // keeps its text.
    EXPECT_EQ(text(old, "a"), "kept");
    EXPECT_EQ(text(old, odd), "0");
    EXPECT_EQ(text(old, "d"), "");
    manager->updateTableItem("v", {{"a", "new"}, {odd, "2.5"}, {"d", "1png"}}, 0);
    // Only the added column is given, so this write to the old row has to leave both a and the
    // dropped b as they were.
    manager->updateTableItem("v", {{odd, "7"}}, 1);
    table->commitWrites();
    const auto rows = storedRows(saveDir() + "p.db",
                                 "SELECT ROWID, a, b, \"it's \"\"c\"\"; DROP TABLE v; --\", d "
                                 "FROM v ORDER BY ROWID");
    ASSERT_EQ(rows.size(), 2u);
    // The removed column b stays in the database with what it held, and is no longer written.
    EXPECT_EQ(rows[0][1].value_or("<null>"), "kept");
    // b is still a column of the stored table and was declared as a number, so the 4 prints as
    // 4.0.
    EXPECT_EQ(rows[0][2].value_or("<null>"), "4.0");
    EXPECT_EQ(rows[0][3].value_or("<null>"), "7.0");
    EXPECT_EQ(rows[1][1].value_or("<null>"), "new");
    // The new row's statement does not name b, so SQLite leaves the cell NULL.
    EXPECT_EQ(rows[1][2].value_or("<null>"), "<null>");
    EXPECT_EQ(rows[1][3].value_or("<null>"), "2.5");
    EXPECT_EQ(rows[1][4].value_or("<null>"), "1png");
    // A third start finds nothing to add.
    managers.clear();
    engine::Log::clear();
    manager = load({tableProperties("v", {{"a"}, {odd, 2}, {"d", 3}})});
    EXPECT_EQ(logLinesContaining("added"), 0);
    EXPECT_EQ(text(manager->getTable("v")->searchItemAtRow(2), "a"), "new");
}

TEST_F(TableTest, AColumnNamedInAnotherCaseIsTheSameColumn) {
    VLSResourceManager* manager = load({tableProperties("w", {{"Name"}})});
    manager->updateTableItem("w", {{"Name", "x"}}, 1);
    managers.clear();
    engine::Log::clear();
    // SQLite compares column names without regard to case, so adding NAME beside Name would fail
    // as a duplicate. The comparison that finds missing columns has to do the same.
    manager = load({tableProperties("w", {{"NAME"}})});
    EXPECT_EQ(logLinesContaining("added"), 0);
    // The item knows the column under the project's present spelling, although the database keeps
    // the older one.
    EXPECT_EQ(text(manager->getTable("w")->searchItemAtRow(1), "NAME"), "x");
}

TEST_F(TableTest, SharedTablesLiveInTheSharedDatabaseAndPrivateOnesInTheProjects) {
    touch(m_data.file("data/x"));
    VLSResourceManager* manager =
        load({tableProperties("both", {{"a"}}, true), tableProperties("mine", {{"a"}})});
    manager->updateTableItem("both", {{"a", "s"}}, 1);
    manager->updateTableItem("mine", {{"a", "p"}}, 1);
    // The directory follows the database: files of a shared table belong beside the shared
    // database, those of a private one in the project's save directory.
    EXPECT_EQ(manager->getTable("both")->getFileDirectory(), sharedDir());
    EXPECT_EQ(manager->getTable("mine")->getFileDirectory(), saveDir());
    // One call commits both databases; the queries that follow open each file separately and see
    // only what is committed.
    manager->commitTables();
    EXPECT_EQ(storedRows(sharedDir() + "vorlen_share.db", "SELECT a FROM both").size(), 1u);
    EXPECT_EQ(storedRows(saveDir() + "p.db", "SELECT a FROM mine").size(), 1u);
    // A shared table must not be created in the project's own database as well, not even empty.
    EXPECT_EQ(storedRows(saveDir() + "p.db",
                         "SELECT count(*) FROM sqlite_master WHERE name='both'")[0][0],
              std::optional<std::string>("0"));
}

TEST_F(TableTest, AFailedWriteLosesNoOtherRowOfItsFrameAndLeavesNoHalfRow) {
    VLSResourceManager* manager = load({tableProperties("f", {{"a"}, {"b"}})});
    VLSTable* table = manager->getTable("f");
    manager->updateTableItem("f", {{"a", "before"}}, 1);
    // Row 1 has to be committed before the triggers are made, both to be there as the old value
    // and to let the other connection write.
    table->commitWrites();
    // Another writer's trigger refuses one value: the stand-in for a statement that fails.
    {
        VLSDBManager other;
        ASSERT_TRUE(other.open(saveDir() + "p.db"));
        // Both events get a trigger, since the refusal has to hit a new row (3) and a stored one
        // (1). RAISE(ABORT) undoes the failing statement but leaves the transaction open, so the
        // writes around it can still be committed.
        for (const char* when : {"INSERT", "UPDATE"})
            ASSERT_TRUE(other.execSQL(std::string("CREATE TRIGGER refuse") + when + " BEFORE " +
                                      when +
                                      " ON f WHEN NEW.a = 'bad' BEGIN SELECT RAISE(ABORT, "
                                      "'refused'); END;"));
    }
    // One frame: a row, a refused row, a row, a refused change of row 1, a deletion.
    engine::Log::clear();
    manager->updateTableItem("f", {{"a", "two"}}, 2);
    manager->updateTableItem("f", {{"a", "bad"}, {"b", "half"}}, 3);
    manager->updateTableItem("f", {{"a", "four"}}, 4);
    manager->updateTableItem("f", {{"a", "bad"}}, 1);
    manager->updateTableItem("f", {{"a", "five"}}, 5);
    // Row 5 is written and deleted within the same transaction, so the file never shows it.
    table->deleteItem(5);
    // Two lines, for rows 3 and 1, logged before the commit: each failure is noticed at its own
    // write.
    EXPECT_EQ(logLinesContaining("could not be written"), 2)
        << ::testing::PrintToString(logLines());
    table->commitWrites();
    const auto rows = storedRows(saveDir() + "p.db", "SELECT ROWID, a, b FROM f ORDER BY ROWID");
    // Each row becomes id:a:b with "<null>" for NULL. The expected "2:two:" thus also shows that
    // b, left out of the write, was stored as an empty text.
    std::vector<std::string> got;
    for (const auto& row : rows)
        got.push_back(row[0].value_or("") + ":" + row[1].value_or("<null>") + ":" +
                      row[2].value_or("<null>"));
    // Row 3 is not there at all (not even its id), row 1 keeps what it had.
    EXPECT_EQ(got, (std::vector<std::string>{"1:before:", "2:two:", "4:four:"}));
    // The database was not reopened for the failures: the next frame writes as before.
    manager->updateTableItem("f", {{"a", "six"}}, 6);
    table->commitWrites();
    EXPECT_EQ(storedRows(saveDir() + "p.db", "SELECT a FROM f WHERE ROWID=6").size(), 1u);
}

TEST_F(TableTest, FrameWritesAreCommittedWhenTheManagerGoes) {
    VLSResourceManager* manager = load({tableProperties("f", {{"a"}})});
    for (int i = 0; i < 3; ++i)
        manager->updateTableItem("f", {{"a", "v"}}, 0);
    // The three rows share one open transaction; without the commit at the manager's end, SQLite
    // would roll them back on closing.
    EXPECT_TRUE(manager->getProjectDatabase()->isInTransaction());
    managers.clear();
    EXPECT_EQ(storedRows(saveDir() + "p.db", "SELECT a FROM f").size(), 3u);
}

TEST_F(TableTest, FrameWritesAreCommittedAtTheEndOfTheFrame) {
    VLSResourceManager* manager = load({tableProperties("f", {{"a"}})});
    manager->updateTableItem("f", {{"a", "v"}}, 0);
    EXPECT_TRUE(manager->getProjectDatabase()->isInTransaction());
    // The frame is run by hand, with no commit call in the test: the commit has to come from the
    // scheduler's step.
    engine::Director::shared().getScheduler().beginFrame();
    engine::Director::shared().getScheduler().step(0.016f);
    EXPECT_FALSE(manager->getProjectDatabase()->isInTransaction());
    EXPECT_EQ(storedRows(saveDir() + "p.db", "SELECT a FROM f").size(), 1u);
}

TEST_F(TableTest, PropertiesWriteBackWhatWasRead) {
    VLSResourceManager* manager =
        load({textNode("v"), tableProperties("w", {{"a", 1, 1}, {"n", 2}}, true)});
    // In the table's dictionary 200 is the name, 201 the shared flag and 204 the columns; inside a
    // column 200 is the expression's node, 201 the type and 202 the name.
    VLSCodeDictionary* written = manager->getTable("w")->properties();
    EXPECT_EQ(written->stringFor(200)->getString(), "w");
    EXPECT_TRUE(written->numberFor(201)->getBoolean());
    VLSArray* definitions = written->arrayFor(204);
    ASSERT_EQ(definitions->count(), 2u);
    auto* first = dynamic_cast<VLSCodeDictionary*>(definitions->getObjectAtIndex(0));
    auto* second = dynamic_cast<VLSCodeDictionary*>(definitions->getObjectAtIndex(1));
    // The node is written as a reference counted from 1, and indexWithNumber turns it into an
    // index from 0: reference 1 gives 0.
    EXPECT_EQ(VLSNumber::indexWithNumber(first->numberFor(200)), 0u);
    // Defaults are left out when writing: a is a text column, type 1, so it has no type entry, and
    // n further down has no expression entry.
    EXPECT_EQ(first->numberFor(201), nullptr);
    EXPECT_EQ(second->numberFor(201)->getInteger(), 2);
    EXPECT_EQ(second->numberFor(200), nullptr);
    EXPECT_EQ(second->stringFor(202)->getString(), "n");
}

} // namespace
} // namespace tables_test
