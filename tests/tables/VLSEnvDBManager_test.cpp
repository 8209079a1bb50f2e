/*
 * Checks a store that keeps name/value pairs as text in a two-column table of an SQLite database.
 * The tests write through the typed setters or a batch, then read back through the getters, or
 * with raw SQL when row order or the literal stored text matters. Setters take the value first and
 * the name second, while batch pairs put the name first. The fixture hands its tests an open
 * database on a temporary file; the tests on reopening and on unusable databases build their own.
 * Parameterised suites cover how numbers and booleans are turned into text and how arbitrary text
 * is read back as each kind.
 */
#include "tests/support/DecimalCommaLocale.h"
#include "tests/tables/TablesTestSupport.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSEnvDBManager.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tables_test {
namespace {

using Value = VLSDBManager::Value;

// GoogleTest builds a new fixture object for each test, so no test sees rows that another one left
// behind.
class VLSEnvDBManagerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can rely on an
    // open database.
    void SetUp() override { ASSERT_TRUE(db.open(dir.file("env.db"))); }
    // Every (NAME, VALUE) row of the store's table, in row order.
    std::vector<VLSDBManager::Row> rowsOf(const std::string& table) {
        // A table name cannot be a bound parameter in SQL, so it is quoted into the text. Ordering
        // by rowid exposes whether a row kept its place when its value changed.
        return allRows(db, "select NAME, VALUE from " + VLSDBManager::quoteIdentifier(table) +
                               " order by rowid");
    }
    // Declared before db because members are destroyed in reverse order: the database object goes
    // first, then the directory that holds its file.
    TempDir dir;
    VLSDBManager db;
};

TEST_F(VLSEnvDBManagerTest, ConstructionCreatesTheTwoColumnTable) {
    VLSEnvDBManager env("gv", &db);
    EXPECT_EQ(env.getTableName(), "gv");
    EXPECT_EQ(env.getDatabase(), &db);
    ASSERT_TRUE(db.checkIfTableExists("gv"));
    std::vector<VLSDBManager::Row> info =
        allRows(db, "select name, type, \"notnull\", pk from pragma_table_info('gv') order by cid");
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0], (VLSDBManager::Row{"NAME", "CHAR(16)", "1", "1"}));
    EXPECT_EQ(info[1], (VLSDBManager::Row{"VALUE", "TEXT", "0", "0"}));

    ASSERT_TRUE(env.setString("v", "n"));
    // A second store on the same table name must not drop or empty the table, so the row written
    // just above has to be readable through it.
    VLSEnvDBManager again("gv", &db);
    EXPECT_EQ(again.getString("n"), "v") << "an existing table and its rows are kept";
}

TEST_F(VLSEnvDBManagerTest, SettingANameTwiceLeavesOneRowWithTheSecondValue) {
    VLSEnvDBManager env("env", &db);
    ASSERT_TRUE(env.setString("first", "name"));
    ASSERT_TRUE(env.setString("other", "another"));
    ASSERT_TRUE(env.setString("second", "name"));
    // "name" stays in front of "another" although it was written last. The second write therefore
    // has to update the row in place; deleting and reinserting it would give it a new rowid and
    // move it to the end.
    EXPECT_EQ(rowsOf("env"),
              (std::vector<VLSDBManager::Row>{{"name", "second"}, {"another", "other"}}));
    EXPECT_EQ(env.getString("name"), "second");
}

TEST_F(VLSEnvDBManagerTest, MissingEmptyAndNullValues) {
    VLSEnvDBManager env("env", &db);
    // Only getString and checkValueExists show that a name is missing. The typed getters fall back
    // to 0, 0.0 and false, which a stored value could also produce.
    EXPECT_EQ(env.getString("never"), std::nullopt);
    EXPECT_FALSE(env.checkValueExists("never"));
    EXPECT_EQ(env.getInt("never"), 0);
    EXPECT_EQ(env.getDouble("never"), 0.0);
    EXPECT_FALSE(env.getBoolean("never"));

    // Empty text counts as a value: it reads back as "" rather than nullopt, and the name exists.
    ASSERT_TRUE(env.setString("", "empty"));
    EXPECT_EQ(env.getString("empty"), "");
    EXPECT_TRUE(env.checkValueExists("empty"));

    // The NULL is planted with raw SQL because the setter stores text. A row holding NULL must
    // read exactly like a missing one.
    ASSERT_TRUE(db.execSQL("insert into env values('null', NULL)"));
    EXPECT_EQ(env.getString("null"), std::nullopt);
    EXPECT_FALSE(env.checkValueExists("null"));
    EXPECT_EQ(env.getDouble("null"), 0.0);
}

// Names and values that would change the statements if pasted into them.
const char* const kHostile[] = {
    "it's",
    "''",
    "'); delete from env; --",
    "\"quoted\"",
    "?1",
    "semi;colon",
    "",
    "a name much longer than the sixteen characters of the declared type",
};

TEST_F(VLSEnvDBManagerTest, QuotesInNamesAndValuesAreStoredAndReadBackUnchanged) {
    VLSEnvDBManager env("env", &db);
    ASSERT_TRUE(env.setString("keep", "bystander"));
    // Each hostile text serves both as name and as value, giving 8 x 8 = 64 writes over 8 names.
    // The empty text is a valid name too, and the long one shows that the declared CHAR(16) does
    // not cut names, as SQLite does not enforce that length.
    for (const char* name : kHostile)
        for (const char* value : kHostile) {
            ASSERT_TRUE(env.setString(value, name)) << name << " / " << value;
            EXPECT_EQ(env.getString(name), value) << name << " / " << value;
        }
    // Each name holds the last value written, and the other row is untouched.
    for (const char* name : kHostile)
        EXPECT_EQ(env.getString(name), std::string(kHostile[std::size(kHostile) - 1])) << name;
    EXPECT_EQ(env.getString("bystander"), "keep");
    // 8 hostile names plus the bystander make 9 rows: a lost row or a duplicated name would change
    // the count.
    EXPECT_EQ(rowsOf("env").size(), std::size(kHostile) + 1);
}

TEST_F(VLSEnvDBManagerTest, TableNamesWithQuotesAreTablesOfTheirOwn) {
    // The constructor takes the raw name and must quote it itself. If the text ran as SQL, the
    // table "env" would be at risk and the two stores could not hold different values for "n".
    VLSEnvDBManager odd("my \"env\"; drop table env; --", &db);
    VLSEnvDBManager plain("env", &db);
    ASSERT_TRUE(odd.setString("odd value", "n"));
    ASSERT_TRUE(plain.setString("plain value", "n"));
    EXPECT_EQ(odd.getString("n"), "odd value");
    EXPECT_EQ(plain.getString("n"), "plain value");
    EXPECT_TRUE(db.checkIfTableExists("my \"env\"; drop table env; --"));
}

// One write and the text it must leave behind. The name becomes part of the test's name, so it has
// to be unique and made of letters and digits.
struct TypedCase {
    const char* name;
    std::function<bool(VLSEnvDBManager&)> set;
    const char* stored;
};

const TypedCase kTyped[] = {
    {"IntPositive", [](VLSEnvDBManager& e) { return e.setInt(42, "k"); }, "42"},
    {"IntNegative", [](VLSEnvDBManager& e) { return e.setInt(-7, "k"); }, "-7"},
    {"IntMin", [](VLSEnvDBManager& e) { return e.setInt(INT_MIN, "k"); }, "-2147483648"},
    {"DoubleTenth", [](VLSEnvDBManager& e) { return e.setDouble(0.1, "k"); }, "0.100000"},
    {"DoubleRounded", [](VLSEnvDBManager& e) { return e.setDouble(3.14159265, "k"); }, "3.141593"},
    {"DoubleNegative", [](VLSEnvDBManager& e) { return e.setDouble(-2.5, "k"); }, "-2.500000"},
    {"DoubleTiny", [](VLSEnvDBManager& e) { return e.setDouble(1e-9, "k"); }, "0.000000"},
    {"DoubleLarge", [](VLSEnvDBManager& e) { return e.setDouble(1e20, "k"); },
     "100000000000000000000.000000"},
    {"BooleanTrue", [](VLSEnvDBManager& e) { return e.setBoolean(true, "k"); }, "true"},
    {"BooleanFalse", [](VLSEnvDBManager& e) { return e.setBoolean(false, "k"); }, "false"},
};

class VLSEnvDBManagerTyped : public VLSEnvDBManagerTest,
                             public ::testing::WithParamInterface<TypedCase> {};

// Reads with getString, not with the matching typed getter, so an error in writing cannot be
// hidden by an equal error in reading.
TEST_P(VLSEnvDBManagerTyped, StoresTheValuesText) {
    VLSEnvDBManager env("env", &db);
    ASSERT_TRUE(GetParam().set(env));
    EXPECT_EQ(env.getString("k"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VLSEnvDBManagerTyped, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

// A decimal-comma locale of the process changes neither the stored text nor its reading.
TEST_F(VLSEnvDBManagerTest, DoublesIgnoreADecimalCommaLocale) {
    // Lives until the end of the body, so both the writes and the reads run under it. Without such
    // a locale on the machine the test is skipped, as passing would prove nothing.
    const vorlen::test::DecimalCommaLocale locale;
    if (!locale.unavailable().empty())
        GTEST_SKIP() << locale.unavailable();
    VLSEnvDBManager env("env", &db);
    ASSERT_TRUE(env.setDouble(0.25, "quarter"));
    EXPECT_EQ(env.getString("quarter"), std::optional<std::string>("0.250000"));
    EXPECT_EQ(env.getDouble("quarter"), 0.25);
    // Stored as text to test the reading alone: a parser that expected a comma would stop at the
    // point and return 1.
    ASSERT_TRUE(env.setString("1.5", "typed"));
    EXPECT_EQ(env.getDouble("typed"), 1.5);
}

TEST_F(VLSEnvDBManagerTest, TheLargestDoubleIsStoredWhole) {
    VLSEnvDBManager env("env", &db);
    ASSERT_TRUE(env.setDouble(-1.7976931348623157e308, "big"));
    std::optional<std::string> stored = env.getString("big");
    ASSERT_TRUE(stored);
    // The sign, 309 digits before the point and ".000000" make 317 characters. A conversion
    // through a short fixed buffer would cut the text and fail here.
    EXPECT_EQ(stored->size(), 1u + 309u + 7u);
    EXPECT_EQ(stored->substr(0, 5), "-1797");
    EXPECT_EQ(stored->substr(stored->size() - 7), ".000000");
    EXPECT_EQ(env.getDouble("big"), -1.7976931348623157e308);
}

// One stored text with what each typed getter must make of it.
struct ReadCase {
    const char* stored;
    int asInt;
    double asDouble;
    bool asBoolean;
};

class VLSEnvDBManagerReads : public VLSEnvDBManagerTest,
                             public ::testing::WithParamInterface<ReadCase> {};

TEST_P(VLSEnvDBManagerReads, ReadsTheStoredTextAsEachKind) {
    VLSEnvDBManager env("env", &db);
    ASSERT_TRUE(env.setString(GetParam().stored, "k"));
    EXPECT_EQ(env.getInt("k"), GetParam().asInt);
    EXPECT_EQ(env.getDouble("k"), GetParam().asDouble);
    EXPECT_EQ(env.getBoolean("k"), GetParam().asBoolean);
    // Holds for the empty text as well, so existence does not depend on whether the text can be
    // converted.
    EXPECT_TRUE(env.checkValueExists("k"));
}

// Numbers are read from the front of the text: " -12abc" skips the space and stops at the letter,
// giving -12. The integer reading of "2.5e1" stops at the point and gives 2, while the double
// reading takes the exponent and gives 25. "true" and "TRUE" read as true, but "True" and "1" do
// not.
INSTANTIATE_TEST_SUITE_P(
    Texts, VLSEnvDBManagerReads,
    ::testing::Values(ReadCase{"true", 0, 0.0, true}, ReadCase{"TRUE", 0, 0.0, true},
                      ReadCase{"True", 0, 0.0, false}, ReadCase{"1", 1, 1.0, false},
                      ReadCase{"3.7", 3, 3.7, false}, ReadCase{" -12abc", -12, -12.0, false},
                      ReadCase{"2.5e1", 2, 25.0, false}, ReadCase{"0.100000", 0, 0.1, false},
                      ReadCase{"abc", 0, 0.0, false}, ReadCase{"", 0, 0.0, false}));

// The database has one delegate that belongs to its user. The store's own queries must not send it
// rows, and it must still be installed afterwards.
TEST_F(VLSEnvDBManagerTest, ReadingTheStoreNeverReachesTheDatabasesDelegate) {
    RecordingDelegate tableDelegate;
    db.setDelegate(&tableDelegate);
    VLSEnvDBManager env("env", &db);
    ASSERT_TRUE(env.setString("v", "n"));
    EXPECT_EQ(env.getString("n"), "v");
    EXPECT_TRUE(env.checkValueExists("n"));
    EXPECT_TRUE(tableDelegate.rows.empty());
    EXPECT_EQ(db.getDelegate(), &tableDelegate);
}

TEST_F(VLSEnvDBManagerTest, StoresSharingADatabaseKeepTheirNamesApart) {
    VLSEnvDBManager shared("env", &db);
    VLSEnvDBManager project("gv", &db);
    ASSERT_TRUE(shared.setInt(1, "score"));
    ASSERT_TRUE(project.setInt(2, "score"));
    EXPECT_EQ(shared.getInt("score"), 1);
    EXPECT_EQ(project.getInt("score"), 2);
}

TEST(VLSEnvDBManagerFile, ValuesSurviveClosingTheDatabase) {
    TempDir dir;
    const std::string path = dir.file("p_env.db");
    {
        // The inner scope ends the first database object before the second opens the same file, so
        // the values read below must come from disk. The store is declared after the database it
        // points to and is therefore destroyed before it.
        VLSDBManager db;
        ASSERT_TRUE(db.open(path));
        VLSEnvDBManager env("gv", &db);
        ASSERT_TRUE(env.setDouble(3.5, "speed"));
        ASSERT_TRUE(env.setBoolean(true, "sound"));
        ASSERT_TRUE(env.setString("it's me", "player"));
    }
    VLSDBManager db;
    ASSERT_TRUE(db.open(path));
    VLSEnvDBManager env("gv", &db);
    EXPECT_EQ(env.getDouble("speed"), 3.5);
    EXPECT_TRUE(env.getBoolean("sound"));
    EXPECT_EQ(env.getString("player"), "it's me");
}

TEST_F(VLSEnvDBManagerTest, AFailedWriteIsReportedAndTheNextOneReopens) {
    VLSEnvDBManager env("env", &db);
    ASSERT_TRUE(env.setString("before", "n"));
    // A failing statement closes the database, and the read that follows has to reopen it to find
    // the row.
    ASSERT_FALSE(db.execSQL("not sql"));
    ASSERT_FALSE(db.isOpen());
    EXPECT_EQ(env.getString("n"), "before");
    ASSERT_TRUE(db.execSQL("drop table env"));
    // The table is created at construction, not on each write. Once it is dropped, a write reports
    // false and reads find nothing.
    EXPECT_FALSE(env.setString("after", "n")) << "the table is gone";
    EXPECT_EQ(env.getString("n"), std::nullopt);
    EXPECT_FALSE(env.checkValueExists("n"));
}

TEST_F(VLSEnvDBManagerTest, ABatchStoresEveryPairAsSettingThemOneByOneWould) {
    VLSEnvDBManager env("gv", &db);
    ASSERT_TRUE(env.setString("old", "kept"));
    ASSERT_TRUE(env.setString("old", "replaced"));
    // Pairs are name first, value second, the reverse of setString. "fresh" appears twice: it
    // takes its row position from the first pair and its value "2" from the later one.
    ASSERT_TRUE(env.setStrings({{"replaced", "new"},
                                {"fresh", "1"},
                                {"it's", "a \"quote\"); drop table gv; --"},
                                {"fresh", "2"}}));
    EXPECT_EQ(rowsOf("gv"),
              (std::vector<VLSDBManager::Row>{{"kept", "old"},
                                              {"replaced", "new"},
                                              {"fresh", "2"},
                                              {"it's", "a \"quote\"); drop table gv; --"}}))
        << "one row per name, the later pair of a name wins, every text stays data";
    EXPECT_TRUE(env.setStrings({})) << "nothing to store";
}

TEST_F(VLSEnvDBManagerTest, ABatchLongerThanOneStatementIsStoredWhole) {
    VLSEnvDBManager env("gv", &db);
    VLSEnvDBManager::Pairs pairs;
    // Two full statements and a remainder of 7 pairs force three inserts.
    for (std::size_t i = 0; i < 2 * kVLSEnvPairsPerStatementMax + 7; ++i)
        pairs.emplace_back("n" + std::to_string(i), std::to_string(i * 3));
    // The counter is a static of the manager, not a value of this database, so only the difference
    // across the call is meaningful. The 5 are the begin, three inserts and the commit.
    const std::uint64_t before = VLSDBManager::getStatementCount();
    ASSERT_TRUE(env.setStrings(pairs));
    EXPECT_EQ(VLSDBManager::getStatementCount() - before, 5u)
        << "three inserts inside one transaction";
    EXPECT_EQ(rowsOf("gv").size(), pairs.size());
    EXPECT_EQ(env.getString("n0"), "0");
    // The last pair travels in the third, partly filled insert, so this catches a dropped
    // remainder.
    EXPECT_EQ(env.getString("n" + std::to_string(pairs.size() - 1)),
              std::to_string((pairs.size() - 1) * 3));
}

TEST_F(VLSEnvDBManagerTest, AFailedBatchStoresNothingOfALongBatch) {
    VLSEnvDBManager env("gv", &db);
    ASSERT_TRUE(env.setString("before", "n0"));
    VLSEnvDBManager::Pairs pairs;
    // One pair more than a statement holds: the first insert carries all the others, and the
    // second carries only the name that the trigger refuses.
    for (std::size_t i = 0; i < kVLSEnvPairsPerStatementMax + 1; ++i)
        pairs.emplace_back("n" + std::to_string(i), "after");
    // The second statement fails: a trigger refuses the first name it writes.
    ASSERT_TRUE(db.execSQL("create trigger refuse before insert on gv when new.NAME = 'n" +
                           std::to_string(kVLSEnvPairsPerStatementMax) +
                           "' begin select raise(abort, 'refused'); end"));
    EXPECT_FALSE(env.setStrings(pairs));
    // The abort undoes only the statement that raised it, so the first insert has to be undone by
    // rolling back the transaction. "n0" checks an overwritten row, and "n1" a newly inserted one.
    EXPECT_EQ(env.getString("n0"), "before") << "the first statement was rolled back";
    EXPECT_EQ(env.getString("n1"), std::nullopt);
}

TEST(VLSEnvDBManagerNoDatabase, AStoreWithoutAUsableDatabaseStoresAndFindsNothing) {
    TempDir dir;
    VLSDBManager unopened;
    // The failed open may write to stderr; capturing and dropping that text keeps the expected
    // failure out of the test output.
    testing::internal::CaptureStderr();
    ASSERT_FALSE(unopened.open(dir.file("missing/p_env.db")));
    testing::internal::GetCapturedStderr();
    VLSEnvDBManager onUnopened("gv", &unopened);
    VLSEnvDBManager onNothing("gv", nullptr);
    // A store must survive both a database that could not be opened and a null pointer: each write
    // returns false, and each read gives its fallback.
    for (VLSEnvDBManager* env : {&onUnopened, &onNothing}) {
        EXPECT_FALSE(env->setString("v", "n"));
        EXPECT_FALSE(env->setStrings({{"n", "v"}}));
        EXPECT_FALSE(env->setInt(1, "n"));
        EXPECT_FALSE(env->setDouble(1, "n"));
        EXPECT_FALSE(env->setBoolean(true, "n"));
        EXPECT_EQ(env->getString("n"), std::nullopt);
        EXPECT_FALSE(env->checkValueExists("n"));
        EXPECT_EQ(env->getInt("n"), 0);
        EXPECT_EQ(env->getDouble("n"), 0.0);
        EXPECT_FALSE(env->getBoolean("n"));
    }
}

} // namespace
} // namespace tables_test
