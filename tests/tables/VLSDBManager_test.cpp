/*
 * Runs a VLSDBManager against real SQLite files in temporary directories and checks what its
 * callers may rely on. A statement goes in as SQL text with bound values; execSQL discards the
 * rows, while the searches hand them one by one to a delegate and leave the last row's texts in
 * the manager. A failed statement closes the connection but keeps the path of the last successful
 * open, so the next statement opens that file again, and many tests read back their tables right
 * after a deliberate failure on that basis. The later tests cover state kept between calls:
 * prepared statements reused by text or through a slot, and the current row that nested queries
 * must not mix up.
 */
#include "tests/tables/TablesTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/tables/VLSDBManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tables_test {
namespace {

namespace fs = std::filesystem;
using Value = VLSDBManager::Value;

// Cells of a row are optional strings, so this gives a value that sits in a braced Row next to
// std::nullopt and compares by content. A NULL cell differs from every result of it, even from
// text("").
std::string text(const char* s) {
    return std::string(s);
}

// --- Opening ---------------------------------------------------------------------------------

TEST(VLSDBManagerOpen, CreatesTheFileAndRemembersThePath) {
    TempDir dir;
    VLSDBManager db;
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.getPath(), "");
    const std::string path = dir.file("a.db");
    ASSERT_TRUE(db.open(path));
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.getPath(), path);
    // SQLite may put off creating the file until a statement needs it, so the file is looked for
    // only after a table has been written.
    EXPECT_TRUE(db.execSQL("create table t(v)"));
    EXPECT_TRUE(fs::is_regular_file(path));
}

// The path is made by a function because the test's directory exists only once the test runs. The
// name becomes the suffix of the test name, so it must be unique and made of letters and digits.
struct UnopenableCase {
    const char* name;
    // Makes the path that cannot be opened, inside the test's directory where it needs one.
    std::function<std::string(const TempDir&)> makePath;
};

std::string unwritableDirectoryFile(const TempDir& dir) {
    // Permission bits do not bind root: there, a directory of the process file system, where
    // nobody can create files, stands for an unwritable one.
    if (::geteuid() == 0)
        return "/proc/vorlen-unwritable.db";
    // The directory is made first and loses its write permission afterwards. Read and execute
    // stay, so the path can still be looked up and the open fails because the file cannot be
    // created.
    fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    return (locked / "a.db").string();
}

const UnopenableCase kUnopenable[] = {
    {"MissingDirectory", [](const TempDir& d) { return d.file("missing/deeper/a.db"); }},
    {"ParentIsARegularFile",
     [](const TempDir& d) {
         // The temporary stream is destroyed at the end of this statement, so the file is on disk
         // before the path that treats it as a directory is returned.
         std::ofstream(d.file("plain")) << "x";
         return d.file("plain/a.db");
     }},
    {"UnwritableDirectory", unwritableDirectoryFile},
};

class VLSDBManagerUnopenable : public ::testing::TestWithParam<UnopenableCase> {};

// Covers both halves of a failed first open: the open itself prints one line, and the statements
// after it print nothing because no path is remembered to try again. The reopening test further
// down shows the contrast, where a remembered path makes each statement try, and print, once more.
TEST_P(VLSDBManagerUnopenable, FailsWithTheMessageAndEveryStatementFails) {
    TempDir dir;
    const std::string path = GetParam().makePath(dir);
    VLSDBManager db;
    // GoogleTest allows one stderr capture at a time, so this one is fetched before the next
    // begins. Keeping them apart also shows which message came from the open and which from the
    // statements.
    testing::internal::CaptureStderr();
    bool opened = db.open(path);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_EQ(message, "Cannot open sqlite file " + path + "\n");
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.getPath(), "") << "only a successful open is remembered";

    // A manager that never opened never reopens: everything fails, quietly, and creates no file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(db.execSQL("create table t(v)"));
    EXPECT_FALSE(db.searchSQL("select 1"));
    EXPECT_FALSE(db.createTableIfNot("t", {{"v", "TEXT"}}));
    EXPECT_FALSE(db.checkIfTableExists("t"));
    EXPECT_FALSE(db.searchSQLWithTableName("t", "v", "", 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(db.getSearchedValues().empty());
    // Also works for the path below a regular file: exists reports such a path as not found and
    // does not throw.
    EXPECT_FALSE(fs::exists(path));

    // The same manager opens a good file afterwards.
    const std::string good = dir.file("good.db");
    ASSERT_TRUE(db.open(good));
    EXPECT_TRUE(db.createTableIfNot("t", {{"v", "TEXT"}}));
    EXPECT_TRUE(db.checkIfTableExists("t"));
}

INSTANTIATE_TEST_SUITE_P(Paths, VLSDBManagerUnopenable, ::testing::ValuesIn(kUnopenable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VLSDBManagerOpen, AFileThatIsNoDatabaseFailsEveryStatementWithoutCrashing) {
    TempDir dir;
    const std::string path = dir.file("junk.db");
    // A block of 4096 letters does not begin with the SQLite header, so the first statement to
    // read the file is refused.
    std::ofstream(path) << std::string(4096, 'j');
    VLSDBManager db;
    ASSERT_TRUE(db.open(path)) << "SQLite reads the header only when a statement runs";
    // Every failure closes the connection and the next statement opens the file again, which
    // succeeds just as the first open did. Repeating this shows that the cycle stays the same and
    // does not wear out after one retry.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(db.execSQL("create table t(v)"));
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.searchSQL("select * from sqlite_master"));
    }
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, std::string(4096, 'j')) << "the file is left as it was";
}

TEST(VLSDBManagerOpen, OpeningAgainClosesThePreviousConnection) {
    TempDir dir;
    VLSDBManager db;
    ASSERT_TRUE(db.open(dir.file("first.db")));
    ASSERT_TRUE(db.execSQL("create table first(v)"));
    ASSERT_TRUE(db.open(dir.file("second.db")));
    EXPECT_EQ(db.getPath(), dir.file("second.db"));
    // The new connection must not see the old file's table. The second manager below checks the
    // other direction, that the later table did not end up in the first file.
    EXPECT_FALSE(db.checkIfTableExists("first"));
    ASSERT_TRUE(db.execSQL("create table second(v)"));
    VLSDBManager other;
    ASSERT_TRUE(other.open(dir.file("first.db")));
    EXPECT_TRUE(other.checkIfTableExists("first"));
    EXPECT_FALSE(other.checkIfTableExists("second"));
}

// --- Reopening after a failure ---------------------------------------------------------------

TEST(VLSDBManagerReopen, AFailedStatementClosesAndTheNextOneReopensTheSameFile) {
    TempDir dir;
    VLSDBManager db;
    ASSERT_TRUE(db.open(dir.file("a.db")));
    // Both statements are committed as they finish, since no transaction is open, so the row
    // outlives the connection that the next line makes fail.
    ASSERT_TRUE(db.execSQL("create table t(v); insert into t values('kept');"));
    EXPECT_FALSE(db.execSQL("this is not sql"));
    EXPECT_FALSE(db.isOpen());
    // The manager is closed at this point, so this search first reopens the file and then fails on
    // its own account, closing it again. The working query below therefore comes after two
    // failures in a row.
    EXPECT_FALSE(db.searchSQL("select * from no_such_table"));
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.searchSQL("select v from t"));
    EXPECT_TRUE(db.isOpen());
    // The size is asserted before the element is read, because indexing an empty row would be
    // undefined.
    ASSERT_EQ(db.getSearchedValues().size(), 1u);
    EXPECT_EQ(db.getSearchedValues()[0], text("kept"));
    EXPECT_EQ(db.getPath(), dir.file("a.db"));
}

TEST(VLSDBManagerReopen, CloseKeepsThePathSoTheNextStatementOpensTheFileAgain) {
    TempDir dir;
    VLSDBManager db;
    ASSERT_TRUE(db.open(dir.file("a.db")));
    ASSERT_TRUE(db.execSQL("create table t(v)"));
    db.close();
    EXPECT_FALSE(db.isOpen());
    // Finding the table shows that the same file was opened and not a new empty database.
    EXPECT_TRUE(db.checkIfTableExists("t"));
    EXPECT_TRUE(db.isOpen());
}

TEST(VLSDBManagerReopen, AFileThatCannotBeReopenedFailsUntilItCanBeAgain) {
    TempDir dir;
    const fs::path sub = dir.path() / "save";
    fs::create_directory(sub);
    const std::string path = (sub / "a.db").string();
    VLSDBManager db;
    ASSERT_TRUE(db.open(path));
    ASSERT_TRUE(db.execSQL("create table t(v)"));
    // This failure is needed to close the connection before the directory goes. With the file
    // still open, the following statements could go on using the deleted file and would not have
    // to open anything.
    ASSERT_FALSE(db.execSQL("syntax error here"));
    fs::remove_all(sub);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(db.execSQL("create table t(v)"));
    EXPECT_FALSE(db.searchSQL("select 1"));
    std::string messages = testing::internal::GetCapturedStderr();
    // Two statements give two messages: each one tries to open the file once, and a failed try
    // does not stop the next from trying.
    EXPECT_EQ(messages,
              "Cannot open sqlite file " + path + "\nCannot open sqlite file " + path + "\n");
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.getPath(), path) << "the last successful path is kept for the next try";

    fs::create_directory(sub);
    // The old table went with the directory, so the reopened file is empty and creating t again
    // does not clash.
    EXPECT_TRUE(db.execSQL("create table t(v)"));
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(fs::is_regular_file(path));
}

// --- Statements and bound parameters ---------------------------------------------------------

class VLSDBManagerTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running. The column has no declared type,
    // so SQLite stores each value as the kind it was bound with; a TEXT or INTEGER column would
    // convert some of them.
    void SetUp() override {
        ASSERT_TRUE(db.open(dir.file("test.db")));
        ASSERT_TRUE(db.execSQL("create table t(v)"));
    }
    // Declared before the manager because members are destroyed in reverse order: the database is
    // closed first, and its directory is removed after that.
    TempDir dir;
    VLSDBManager db;
};

// Texts that would change the statement if they were pasted into SQL.
const char* const kHostileTexts[] = {
    "it's",
    "''",
    "'); drop table t; --",
    "\"double\" quotes",
    "semi;colon",
    "?1 and :name and $x",
    "back\\slash\nnew line\ttab",
    "gr\xc3\xbc\xc3\x9f \xe6\x97\xa5\xe6\x9c\xac",
    "",
};

TEST_F(VLSDBManagerTest, BoundTextsAreStoredAndReadBackUnchanged) {
    for (const char* t : kHostileTexts)
        ASSERT_TRUE(db.execSQL("insert into t values(?1)", {Value(std::string(t))})) << t;
    // The length is given because a string built from the literal alone would stop at the zero
    // byte and hold just "a". The list above holds plain C strings and cannot carry this text.
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(db.execSQL("insert into t values(?)", {Value(withNul)}));

    std::vector<std::string> expected(std::begin(kHostileTexts), std::end(kHostileTexts));
    expected.push_back(withNul);
    // Ordering by rowid gives back the order of insertion, so the list can be compared position by
    // position, with the text holding the zero byte last.
    EXPECT_EQ(firstColumn(allRows(db, "select v from t order by rowid")), expected);
    EXPECT_TRUE(db.checkIfTableExists("t"));
}

TEST_F(VLSDBManagerTest, EveryKindOfBoundValueKeepsItsKind) {
    // The large integer is one beyond 2^53 in size, which a double cannot hold: passed through one
    // it would come back as -9007199254740992. The text "12" checks the opposite mistake, a text
    // that looks like a number being stored as one.
    ASSERT_TRUE(db.execSQL(
        "insert into t values(?1); insert into t values(?2); "
        "insert into t values(?3); insert into t values(?4);",
        {Value(), Value(std::int64_t{-9007199254740993}), Value(0.5), Value(std::string("12"))}));
    std::vector<VLSDBManager::Row> rows = allRows(db, "select typeof(v), v from t order by rowid");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], text("null"));
    EXPECT_FALSE(rows[0][1].has_value()) << "NULL has no text";
    EXPECT_EQ(rows[1][0], text("integer"));
    EXPECT_EQ(rows[1][1], text("-9007199254740993"));
    EXPECT_EQ(rows[2][0], text("real"));
    EXPECT_EQ(rows[2][1], text("0.5"));
    EXPECT_EQ(rows[3][0], text("text"));
    EXPECT_EQ(rows[3][1], text("12"));
}

TEST_F(VLSDBManagerTest, ParametersKeepTheirNumbersInEveryStatement) {
    // The numbers count over the whole list of values and not per statement. The first statement
    // takes ?2 and stores "y"; the second joins ?1 and ?2 to "xy". Handing values out in order of
    // use would have given the first statement "x".
    ASSERT_TRUE(db.execSQL("insert into t values(?2); insert into t values(?1 || ?2);",
                           {Value(std::string("x")), Value(std::string("y"))}));
    EXPECT_EQ(firstColumn(allRows(db, "select v from t order by rowid")),
              (std::vector<std::string>{"y", "xy"}));
}

TEST_F(VLSDBManagerTest, AStatementNamingAMissingParameterFails) {
    // The first statement needs just the one value there is and is complete before the second is
    // found to name a value that was not given.
    EXPECT_FALSE(db.execSQL("insert into t values(?1); insert into t values(?2)",
                            {Value(std::string("only one"))}));
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(firstColumn(allRows(db, "select v from t")), (std::vector<std::string>{"only one"}))
        << "the statements before the failing one stay done, the failing one does nothing";
}

TEST_F(VLSDBManagerTest, StatementsAfterAFailingOneDoNotRun) {
    EXPECT_FALSE(db.execSQL("insert into t values(1); insert into nowhere values(2); "
                            "insert into t values(3);"));
    // The failure left the manager closed, so this query reopens the file. Value 1 was stored
    // before the failing statement, and 3 is absent because the run ended there.
    EXPECT_EQ(firstColumn(allRows(db, "select v from t")), (std::vector<std::string>{"1"}));
}

TEST_F(VLSDBManagerTest, TrailingWhiteSpaceAndCommentsAreNoStatements) {
    // After the last semicolon SQLite finds only white space and a comment and prepares no
    // statement from them. That has to count as the end of the text and not as a failure, and the
    // same holds for the empty text below.
    EXPECT_TRUE(db.execSQL("insert into t values(1);  \n -- done\n"));
    EXPECT_TRUE(db.execSQL(""));
    EXPECT_EQ(firstColumn(allRows(db, "select v from t")), (std::vector<std::string>{"1"}));
}

// --- Names -----------------------------------------------------------------------------------

TEST(VLSDBManagerQuote, QuotedIdentifiersDoubleEveryDoubleQuote) {
    EXPECT_EQ(VLSDBManager::quoteIdentifier("plain"), "\"plain\"");
    EXPECT_EQ(VLSDBManager::quoteIdentifier("a\"b"), "\"a\"\"b\"");
    // Two quotes become four by doubling, and the enclosing pair makes six.
    EXPECT_EQ(VLSDBManager::quoteIdentifier("\"\""), "\"\"\"\"\"\"");
    EXPECT_EQ(VLSDBManager::quoteIdentifier(""), "\"\"");
}

// Table and column names that would break out of an unquoted or badly quoted identifier.
const char* const kHostileNames[] = {
    "plain",          "it's",   "a\"b",       "\"); drop table victim; --",
    "x\" text, y \"", "select", "with space", "gr\xc3\xbc\xc3\x9f",
};

class VLSDBManagerNames : public ::testing::TestWithParam<const char*> {};

// Uses one name as table name, column name and stored text at once, next to a second table that a
// name breaking out of its quotes could damage. The tables are then checked through SQLite's own
// description and through the manager.
TEST_P(VLSDBManagerNames, AnyNameIsOneTableAndOneColumn) {
    const std::string name = GetParam();
    TempDir dir;
    VLSDBManager db;
    ASSERT_TRUE(db.open(dir.file("names.db")));
    ASSERT_TRUE(db.execSQL("create table victim(v); insert into victim values(1);"));

    EXPECT_FALSE(db.checkIfTableExists(name));
    // The name goes in unquoted, since createTableIfNot does the quoting itself; a name already
    // quoted would get its quotes doubled and become a different name.
    ASSERT_TRUE(db.createTableIfNot(name, {{"DATE", "LONG"}, {name, "TEXT"}}));
    EXPECT_TRUE(db.checkIfTableExists(name));
    EXPECT_TRUE(db.createTableIfNot(name, {{"other", "TEXT"}})) << "an existing table is kept";

    // Exactly the two declared columns, under their own names.
    std::vector<VLSDBManager::Row> info =
        allRows(db, "select name, type from pragma_table_info(?1) order by cid", {Value(name)});
    // The table name is bound as a value in this query, so the check does not lean on
    // quoteIdentifier. A count of two also shows that the second create added no column, and that
    // a name such as x" text, y " was not split into several columns.
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0][0], text("DATE"));
    EXPECT_EQ(info[0][1], text("LONG"));
    EXPECT_EQ(info[1][0], name);
    EXPECT_EQ(info[1][1], text("TEXT"));

    // Needed because the insert below is pasted together by the test. searchSQLWithTableName takes
    // the bare table name, but its column list is SQL, so the column goes there quoted.
    const std::string table = VLSDBManager::quoteIdentifier(name);
    const std::string column = VLSDBManager::quoteIdentifier(name);
    ASSERT_TRUE(db.execSQL("insert into " + table + "(DATE, " + column + ") values(?1, ?2)",
                           {Value(std::int64_t{7}), Value(name)}));
    RecordingDelegate recorder;
    db.setDelegate(&recorder);
    ASSERT_TRUE(db.searchSQLWithTableName(name, "ROWID,DATE," + column, "", 0, 0));
    ASSERT_EQ(recorder.rows.size(), 1u);
    // The row is the first of a new table and so has ROWID 1; the integer 7 arrives as its text.
    EXPECT_EQ(recorder.rows[0], (VLSDBManager::Row{text("1"), text("7"), name}));

    EXPECT_TRUE(db.dropTable(name));
    EXPECT_FALSE(db.checkIfTableExists(name));
    EXPECT_TRUE(db.dropTable(name)) << "dropping a missing table is no failure";
    EXPECT_TRUE(db.checkIfTableExists("victim"));
    EXPECT_EQ(firstColumn(allRows(db, "select v from victim")), (std::vector<std::string>{"1"}));
}

// The names contain characters that test names may not have, so no name function is given and the
// cases are simply numbered from 0.
INSTANTIATE_TEST_SUITE_P(Hostile, VLSDBManagerNames, ::testing::ValuesIn(kHostileNames));

TEST_F(VLSDBManagerTest, CheckIfTableExistsSeesTablesOnlyAndHandsNoRowToTheDelegate) {
    RecordingDelegate recorder;
    db.setDelegate(&recorder);
    EXPECT_FALSE(db.checkIfTableExists("never"));
    // An empty type declares the column by its name alone.
    EXPECT_TRUE(db.createTableIfNot("never", {{"v", ""}}));
    EXPECT_TRUE(db.checkIfTableExists("never"));
    // SQLite lists views and indexes in the same catalogue as tables, so looking for the name
    // without its type would find these two as well.
    ASSERT_TRUE(db.execSQL("create view seen as select 1; create index ix on t(v);"));
    EXPECT_FALSE(db.checkIfTableExists("seen"));
    EXPECT_FALSE(db.checkIfTableExists("ix"));
    EXPECT_FALSE(db.checkIfTableExists("T ")) << "the name is matched as given";
    // The existence check has to query the catalogue, yet its rows must not reach the delegate,
    // which would take them for results of its own search.
    EXPECT_TRUE(recorder.rows.empty());
    EXPECT_EQ(db.getDelegate(), &recorder);
}

TEST_F(VLSDBManagerTest, CreatingATableWithoutColumnsFails) {
    // SQL has no table without columns, so the statement is refused; the check on the next line
    // then runs on a reopened connection.
    EXPECT_FALSE(db.createTableIfNot("empty", {}));
    EXPECT_FALSE(db.checkIfTableExists("empty"));
}

// --- Windows of rows -------------------------------------------------------------------------

struct WindowCase {
    // Rows skipped before the first one delivered: offset 20 starts at value 21.
    unsigned offset;
    // The most rows to deliver. Zero means no window at all, and the offset is then ignored too:
    // {30, 0} gives 1 to 45.
    unsigned count;
    int first; // first row value delivered, 0 for none
    // The last value delivered, inclusive. A window reaching past the table is cut short: {40, 20}
    // ends at 45.
    int last;
};

class VLSDBManagerWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(VLSDBManagerWindows, DeliversTheRowsOfTheWindow) {
    const WindowCase& w = GetParam();
    TempDir dir;
    VLSDBManager db;
    ASSERT_TRUE(db.open(dir.file("w.db")));
    ASSERT_TRUE(db.createTableIfNot("rows", {{"n", "INTEGER"}}));
    for (int i = 1; i <= 45; ++i)
        ASSERT_TRUE(db.execSQL("insert into \"rows\" values(?1)", {Value(std::int64_t{i})}));

    RecordingDelegate recorder;
    db.setDelegate(&recorder);
    ASSERT_TRUE(db.searchSQLWithTableName("rows", "n", "", w.offset, w.count));
    std::vector<std::string> expected;
    // The test for zero is needed for windows without rows: with first and last both 0 the loop
    // would otherwise run once and expect a row "0".
    for (int i = w.first; w.first != 0 && i <= w.last; ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(firstColumn(recorder.rows), expected);
}

// The table has 45 rows, so the cases take in a full window, a partial one, one starting just past
// the end and the very last row. The largest case does not fit a signed 32-bit number: 4000000000
// would turn into -294967296, and SQLite reads a negative limit as no limit and a negative offset
// as zero, which would deliver the whole table.
INSTANTIATE_TEST_SUITE_P(Windows, VLSDBManagerWindows,
                         ::testing::Values(WindowCase{0, 20, 1, 20}, WindowCase{20, 20, 21, 40},
                                           WindowCase{40, 20, 41, 45}, WindowCase{45, 20, 0, 0},
                                           WindowCase{0, 0, 1, 45}, WindowCase{30, 0, 1, 45},
                                           WindowCase{44, 1, 45, 45}, WindowCase{0, 1000, 1, 45},
                                           WindowCase{4000000000u, 4000000000u, 0, 0}),
                         [](const auto& info) {
                             return "offset" + std::to_string(info.param.offset) + "count" +
                                    std::to_string(info.param.count);
                         });

TEST_F(VLSDBManagerTest, AWhereClauseTakesItsValuesBeforeTheWindow) {
    for (int i = 1; i <= 30; ++i)
        ASSERT_TRUE(db.execSQL("insert into t values(?1)", {Value(std::int64_t{i})}));
    RecordingDelegate recorder;
    db.setDelegate(&recorder);
    ASSERT_TRUE(db.searchSQLWithTableName("t", "v", "v > ? and v < ?", 2, 3,
                                          {Value(std::int64_t{10}), Value(std::int64_t{20})}));
    // The clause leaves 11 to 19; skipping two and taking three gives 13 to 15. The clause's plain
    // question marks must get the first two values, so the offset and count come after them.
    EXPECT_EQ(firstColumn(recorder.rows), (std::vector<std::string>{"13", "14", "15"}));

    recorder.rows.clear();
    // Rows 5 and 6 match, and the offset of 1 skips the 5. Here the clause numbers its own
    // parameters, in reverse, so the window must not take over the numbers 1 and 2.
    ASSERT_TRUE(db.searchSQLWithTableName("t", "v", "v = ?2 or v = ?1", 1, 5,
                                          {Value(std::int64_t{5}), Value(std::int64_t{6})}));
    EXPECT_EQ(firstColumn(recorder.rows), (std::vector<std::string>{"6"}))
        << "numbered parameters of the clause, then the window after them";
}

TEST_F(VLSDBManagerTest, AWhereValueThatLooksLikeSQLMatchesNothing) {
    ASSERT_TRUE(db.execSQL("insert into t values('a'), ('b')"));
    RecordingDelegate recorder;
    db.setDelegate(&recorder);
    // Pasted into the statement, this text would close the quote and add a condition that is true
    // for both rows. Bound, it is compared as one whole text.
    ASSERT_TRUE(
        db.searchSQLWithTableName("t", "v", "v = ?1", 0, 0, {Value(std::string("x' or '1'='1"))}));
    EXPECT_TRUE(recorder.rows.empty());
}

// --- Rows handed to the delegate -------------------------------------------------------------

TEST_F(VLSDBManagerTest, EveryRowReachesTheDelegateAndTheLastStays) {
    ASSERT_TRUE(db.execSQL("create table r(a, b, c); insert into r values('1', NULL, ''); "
                           "insert into r values('2', 'two', NULL); "
                           "insert into r values(x'', 3.25, -4);"));
    RecordingDelegate recorder;
    db.setDelegate(&recorder);
    ASSERT_TRUE(db.searchSQL("select a, b, c from r order by rowid"));
    ASSERT_EQ(recorder.rows.size(), 3u);
    // NULL and the empty text must stay apart: the first is a cell without a value, the second a
    // cell holding "".
    EXPECT_EQ(recorder.rows[0], (VLSDBManager::Row{text("1"), std::nullopt, text("")}));
    EXPECT_EQ(recorder.rows[1], (VLSDBManager::Row{text("2"), text("two"), std::nullopt}));
    // SQLite hands out a blob of length zero as a null pointer, so whether a cell is NULL has to
    // be told from its type and not from the pointer.
    EXPECT_EQ(recorder.rows[2], (VLSDBManager::Row{text(""), text("3.25"), text("-4")}))
        << "an empty blob reads as the empty text";
    for (VLSDBManager* m : recorder.managers)
        EXPECT_EQ(m, &db);
    EXPECT_EQ(db.getSearchedValues(), recorder.rows.back());
}

TEST_F(VLSDBManagerTest, AQueryWithoutRowsLeavesNoValuesOfTheQueryBefore) {
    ASSERT_TRUE(db.execSQL("insert into t values('old')"));
    // Each step of this test first fills the values again, so that finding them empty afterwards
    // can be put down to that step alone.
    ASSERT_TRUE(db.searchSQL("select v from t"));
    ASSERT_EQ(db.getSearchedValues().size(), 1u);
    // Without clearing at the start of a query, a caller looking at the values after a search
    // without a match would take the old row for a result.
    ASSERT_TRUE(db.searchSQL("select v from t where v = 'none'"));
    EXPECT_TRUE(db.getSearchedValues().empty());

    ASSERT_TRUE(db.searchSQL("select v from t"));
    // This text fails before any row is read, so the values must be cleared even when there is no
    // row to replace them. The following search reopens the file.
    EXPECT_FALSE(db.searchSQL("select broken from"));
    EXPECT_TRUE(db.getSearchedValues().empty()) << "a failed query clears them too";

    ASSERT_TRUE(db.searchSQL("select v from t"));
    db.deleteValues();
    EXPECT_TRUE(db.getSearchedValues().empty());
}

TEST_F(VLSDBManagerTest, RowsOfEveryStatementAreDelivered) {
    RecordingDelegate recorder;
    db.setDelegate(&recorder);
    // The first row is wider than the second on purpose: values left over from it would make the
    // second row read as "c", "b".
    ASSERT_TRUE(db.searchSQL("select 'a', 'b'; select 'c';"));
    ASSERT_EQ(recorder.rows.size(), 2u);
    EXPECT_EQ(recorder.rows[0], (VLSDBManager::Row{text("a"), text("b")}));
    EXPECT_EQ(recorder.rows[1], (VLSDBManager::Row{text("c")}))
        << "the values are resized to each row's columns";
}

TEST_F(VLSDBManagerTest, ExecSQLHandsNoRowToTheDelegateAndKeepsTheValues) {
    ASSERT_TRUE(db.searchSQL("select 'kept'"));
    RecordingDelegate recorder;
    db.setDelegate(&recorder);
    // The select does produce a row, and execSQL runs it without delivering it or putting it in
    // place of the values of the earlier search.
    ASSERT_TRUE(db.execSQL("insert into t values(1); select v from t;"));
    EXPECT_TRUE(recorder.rows.empty());
    EXPECT_EQ(db.getSearchedValues(), (VLSDBManager::Row{text("kept")}));
}

TEST_F(VLSDBManagerTest, SearchWithAnotherDelegateLeavesTheManagersOwnAlone) {
    RecordingDelegate own, other;
    db.setDelegate(&own);
    ASSERT_TRUE(db.searchSQLWithDelegate("select 1", {}, &other));
    // A null delegate means nobody is told of the rows, and it does not fall back to the manager's
    // own delegate. The values are still filled, as the "2" below shows.
    ASSERT_TRUE(db.searchSQLWithDelegate("select 2", {}, nullptr));
    EXPECT_EQ(firstColumn(other.rows), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(own.rows.empty());
    EXPECT_EQ(db.getSearchedValues(), (VLSDBManager::Row{text("2")}));
    EXPECT_EQ(db.getDelegate(), &own);
}

TEST_F(VLSDBManagerTest, ADelegateMayRunStatementsOfItsOwnWhileRowsArrive) {
    ASSERT_TRUE(db.execSQL("insert into t values(1), (2), (3); create table copy(v);"));
    RecordingDelegate recorder;
    recorder.onRow = [](VLSDBManager* m) {
        // The text is copied out before the inner statement runs, so it does not depend on the
        // manager's values during that call. The insert goes to a second table, which keeps the
        // rows of the running query unchanged; the multiplication turns the text "1" into the
        // number 10.
        std::string v = *m->getSearchedValues()[0];
        EXPECT_TRUE(m->execSQL("insert into copy values(?1 * 10)", {Value(v)}));
    };
    db.setDelegate(&recorder);
    ASSERT_TRUE(db.searchSQL("select v from t order by v"));
    EXPECT_EQ(firstColumn(recorder.rows), (std::vector<std::string>{"1", "2", "3"}));
    db.setDelegate(nullptr);
    EXPECT_EQ(firstColumn(allRows(db, "select v from copy order by v")),
              (std::vector<std::string>{"10", "20", "30"}));
}

// Closing inside the delegate takes away the statement being read. The search must notice this
// when the call returns and report failure, without asking for the second row or starting the
// second statement.
TEST_F(VLSDBManagerTest, ADelegateThatClosesOrReopensTheManagerStopsTheQuerySafely) {
    ASSERT_TRUE(db.execSQL("insert into t values(1), (2), (3)"));
    for (bool reopen : {false, true}) {
        RecordingDelegate recorder;
        recorder.onRow = [&](VLSDBManager* m) {
            // In the second turn the manager is open again when the call returns, but on a new
            // connection. Asking isOpen alone would therefore miss that the running statement is
            // gone.
            m->close();
            if (reopen) {
                EXPECT_TRUE(m->execSQL("select 1"));
            }
        };
        db.setDelegate(&recorder);
        EXPECT_FALSE(db.searchSQL("select v from t order by v; select 'later';"));
        EXPECT_EQ(firstColumn(recorder.rows), (std::vector<std::string>{"1"}));
        EXPECT_EQ(db.isOpen(), reopen);
        // The recorder ends with this turn of the loop, so the manager must not keep pointing to
        // it.
        db.setDelegate(nullptr);
        EXPECT_EQ(firstColumn(allRows(db, "select v from t order by v")),
                  (std::vector<std::string>{"1", "2", "3"}));
    }
}

// --- Kept statements ---------------------------------------------------------------------------

TEST_F(VLSDBManagerTest, AKeptStatementRunsAgainWithNewValuesAndNoOldOnes) {
    // Both statements use ?1, so the count covers the value just inserted. Values 0, 1 and 2 are
    // each new, and the last count is 1; a value left over from an earlier run in the insert would
    // make it 0.
    const std::string insert = "insert into t values(?1); select count(*) from t where v=?1;";
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db.searchSQL(insert, {Value(static_cast<std::int64_t>(i))}));
    EXPECT_EQ(*db.getSearchedValues()[0], "1");
    // A text run again with fewer values than it names fails: values of the run before are
    // not left bound.
    EXPECT_FALSE(db.execSQL(insert));
    // SQLite takes a parameter without a value as NULL. If the run without values had been let
    // through, a fourth row would be listed here, as "<null>".
    EXPECT_EQ(firstColumn(allRows(db, "select v from t order by v")),
              (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(VLSDBManagerTest, ADelegateRunningTheSameTextGetsStatementsOfItsOwn) {
    ASSERT_TRUE(db.execSQL("insert into t values(1), (2)"));
    const std::string query = "select v from t order by v";
    RecordingDelegate inner;
    RecordingDelegate outer;
    outer.onRow = [&](VLSDBManager* m) {
        // Sharing one statement would restart it under the outer query, which would then lose its
        // place among the rows. The inner query returns both rows for each of the two outer rows,
        // four in all.
        EXPECT_TRUE(m->searchSQLWithDelegate(query, {}, &inner));
    };
    ASSERT_TRUE(db.searchSQLWithDelegate(query, {}, &outer));
    EXPECT_EQ(firstColumn(outer.rows), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(inner.rows.size(), 4u);
}

TEST_F(VLSDBManagerTest, KeptStatementsFollowTheSchemaAndNeverHoldATableOpen) {
    const std::string insert = "insert into t values(?1)";
    ASSERT_TRUE(db.execSQL(insert, {Value(std::int64_t{1})}));
    // A kept statement left stepping would lock the table against being dropped.
    ASSERT_TRUE(db.searchSQL("select v from t"));
    ASSERT_TRUE(db.dropTable("t"));
    EXPECT_FALSE(db.execSQL(insert, {Value(std::int64_t{2})}));
    // The table made again: the kept text runs on the new one.
    ASSERT_TRUE(db.execSQL("create table t(v)"));
    EXPECT_TRUE(db.execSQL(insert, {Value(std::int64_t{3})}));
    // Value 1 went with the dropped table and 2 failed while there was none, so 3 stands alone.
    EXPECT_EQ(firstColumn(allRows(db, "select v from t")), (std::vector<std::string>{"3"}));
}

TEST_F(VLSDBManagerTest, TheNumberOfKeptTextsIsBounded) {
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(db.execSQL("select " + std::to_string(i)));
    EXPECT_LE(db.getCachedStatementCount(), kVLSStatementCacheMax);
    db.close();
    // Prepared statements belong to the connection they were made on, so none may stay in the
    // cache once it is closed.
    EXPECT_EQ(db.getCachedStatementCount(), 0u);
}

TEST_F(VLSDBManagerTest, TheMostKeptTextsStayAndOneMoreStartsTheCacheAfresh) {
    // The table's creation is kept already.
    for (std::size_t i = db.getCachedStatementCount(); i < kVLSStatementCacheMax; ++i)
        ASSERT_TRUE(db.execSQL("select " + std::to_string(i)));
    EXPECT_EQ(db.getCachedStatementCount(), kVLSStatementCacheMax);
    ASSERT_TRUE(db.execSQL("select 'one more'"));
    // The full cache is emptied as a whole before the new text is kept. If just one old text made
    // room, the count would stay at the maximum.
    EXPECT_EQ(db.getCachedStatementCount(), 1u);
}

TEST_F(VLSDBManagerTest, ASlotFindsItsStatementsAgainAfterTheyWereDropped) {
    const std::string insert = "insert into t values(?1)";
    // The slot is kept by the caller and outlives the statements it was used with, so a run
    // through it must find out when those have been dropped and not use them again.
    VLSDBManager::StatementSlot slot;
    std::int64_t next = 0;
    // Each call stores the next number, so the final list shows that all five runs took effect,
    // once each and with their own value.
    auto run = [&] { return db.execSQL(insert, {Value(next++)}, slot); };
    ASSERT_TRUE(run());
    ASSERT_TRUE(run());
    // Closed (the statements go with the connection), failed, and the kept texts dropped for
    // others: each time the slot's next run prepares its text again on the connection there is.
    db.close();
    ASSERT_TRUE(run());
    EXPECT_FALSE(db.execSQL("not sql"));
    ASSERT_TRUE(run());
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(db.execSQL("select " + std::to_string(i)));
    ASSERT_TRUE(run());
    EXPECT_EQ(firstColumn(allRows(db, "select v from t order by v")),
              (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

// A delegate that reads each row through the manager's column accessors.
class ColumnReader : public VLSDBManagerDelegate {
public:
    // Writes each column as a letter for its kind, its value and a comma, so that a row of 42 and
    // ROWID 1 becomes "i42,i1,". Texts and blobs share the default case.
    void didFindItem(VLSDBManager* m) override {
        std::string row;
        for (int c = 0; c < m->columnCount(); ++c) {
            switch (m->columnType(c)) {
            case VLSDBManager::kColumnInteger:
                row += "i" + std::to_string(m->columnInteger(c));
                break;
            case VLSDBManager::kColumnReal:
                // std::to_string writes six decimals, so 2.5 is expected as "2.500000".
                row += "r" + std::to_string(m->columnReal(c));
                break;
            case VLSDBManager::kColumnNull:
                // A NULL column must answer both ways, as null and as empty text; a question mark
                // in the row shows that the two disagree.
                row += m->columnIsNull(c) && m->columnText(c).empty() ? "null" : "?";
                break;
            default:
                row += "t" + std::string(m->columnText(c));
                break;
            }
            row += ",";
        }
        rows.push_back(row);
        valuesDuringTheCall.push_back(m->getSearchedValues().size());
        if (onRow)
            onRow(m);
    }
    // Tells the manager to leave the row in its statement for the column accessors instead of
    // turning it into texts. RecordingDelegate does not override this and gets texts.
    bool readsColumns() const override { return true; }
    std::vector<std::string> rows;
    std::vector<std::size_t> valuesDuringTheCall;
    std::function<void(VLSDBManager*)> onRow;
};

TEST_F(VLSDBManagerTest, AColumnReadingDelegateGetsEachValueOfItsKindAndNoTexts) {
    ASSERT_TRUE(db.execSQL("insert into t values(42), (2.5), ('it''s'), (NULL), (x'')"));
    ColumnReader reader;
    ASSERT_TRUE(db.searchSQLWithDelegate("select v, ROWID from t order by ROWID", {}, &reader));
    EXPECT_EQ(reader.rows, (std::vector<std::string>{"i42,i1,", "r2.500000,i2,", "tit's,i3,",
                                                     "null,i4,", "t,i5,"}));
    // No texts were made for it, and outside its calls there is no row to read.
    EXPECT_EQ(reader.valuesDuringTheCall, (std::vector<std::size_t>(5, 0)));
    // The accessors may be called when no row is current and then give fixed answers: no columns,
    // null, 0 and the empty text.
    EXPECT_TRUE(db.getSearchedValues().empty());
    EXPECT_EQ(db.columnCount(), 0);
    EXPECT_TRUE(db.columnIsNull(0));
    EXPECT_EQ(db.columnInteger(0), 0);
    EXPECT_TRUE(db.columnText(0).empty());
}

// The manager must set the current row aside when a delegate starts another query and bring it
// back afterwards. Otherwise the outer delegate would go on reading the columns of an inner
// statement that has already ended.
TEST_F(VLSDBManagerTest, QueriesNestedInAColumnReadersCallReadTheirOwnRows) {
    ASSERT_TRUE(db.execSQL("insert into t values(1), (2)"));
    ColumnReader outer;
    ColumnReader inner;
    RecordingDelegate texts;
    outer.onRow = [&](VLSDBManager* m) {
        EXPECT_TRUE(m->searchSQLWithDelegate("select v * 10 from t", {}, &inner));
        // A text-reading delegate inside gets texts, and sees no row to read columns of.
        texts.onRow = [&](VLSDBManager* n) { EXPECT_EQ(n->columnCount(), 0); };
        EXPECT_TRUE(m->searchSQLWithDelegate("select v from t where v = 2", {}, &texts));
        // Back in the outer row: its own column again.
        EXPECT_EQ(m->columnCount(), 1);
    };
    ASSERT_TRUE(db.searchSQLWithDelegate("select v from t order by v", {}, &outer));
    EXPECT_EQ(outer.rows, (std::vector<std::string>{"i1,", "i2,"}));
    // The inner query runs once per outer row and reads both rows each time, hence the repeated
    // pair.
    EXPECT_EQ(inner.rows, (std::vector<std::string>{"i10,", "i20,", "i10,", "i20,"}));
    EXPECT_EQ(firstColumn(texts.rows), (std::vector<std::string>{"2", "2"}));
}

TEST(VLSDBManagerLifetime, DestroyingAnOpenManagerReleasesTheFile) {
    TempDir dir;
    const std::string path = dir.file("a.db");
    {
        VLSDBManager db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.execSQL("create table t(v); insert into t values('stays');"));
    }
    // Without a journal left behind the file was closed cleanly.
    EXPECT_FALSE(fs::exists(path + "-journal"));
    // A new manager reads the row from the file, so it was really stored and did not live only in
    // the connection that the block above destroyed.
    VLSDBManager again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(firstColumn(allRows(again, "select v from t")), (std::vector<std::string>{"stays"}));
}

} // namespace
} // namespace tables_test
