// Data tables against raw SQLite prepared statements doing the same work, in the same run.
//
//   Table/insert10k   10,000 new rows written through the resource manager's row update (the
//                     path of table actions and imports: a row id of 0 takes MAX(ROWID) + 1, the
//                     row is inserted, its cells set, cached and its observers told), in one
//                     frame's transaction, then committed.
//   Raw/insert10k     the same statements prepared once (MAX(ROWID), then the row's INSERT ... ON
//                     CONFLICT(ROWID) DO UPDATE of its cells) bound and stepped 10,000 times in
//                     one transaction.
//   Raw/insertTwoStatements10k  the same with the row written by two statements, INSERT OR
//                     IGNORE then UPDATE (how the table wrote rows before a failed write stopped
//                     rolling back its frame); printed beside the others.
//   Raw/plainInsert   one INSERT of the row's values per row, the least SQLite can do; printed
//                     beside the others.
//   Table/read10k     10,000 reads by row id with the row cache emptied first: each read queries
//                     the row and builds its item.
//   Raw/read10k       the select by row id prepared once, stepped 10,000 times, each row's values
//                     copied out as the item holds them (row id, date, the name's text, the
//                     score).
//   Table/search10k   every row of a 10,000-row table read into the found items (cache emptied).
//   Raw/search10k     the same select, each row's values copied out the same way into a list.
//   Raw/searchTexts10k  the same select, each row's four texts copied out (how rows were read
//                     before the table read numbers as numbers); printed beside the others.
//
// The ratios are CPU times, table over raw (lower is better; the goal is at most 1.3).

#include "bench/BenchSupport.h"
#include "engine/base/ReleasePool.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableItem.h"
#include "vorlen/tables/VLSTableObserver.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace vorlen;

constexpr int kRows = 10000;

std::string g_dir;

VLSCodeDictionary* dict(std::initializer_list<std::pair<std::uint32_t, VLSObject*>> entries) {
    VLSCodeDictionary* d = VLSCodeDictionary::dictionary();
    for (const auto& [code, value] : entries)
        d->setObjectForKey(value, code);
    return d;
}

// A project "b" whose one table has a text and a number column.
VLSResourceManager* loadProject() {
    VLSArray* definitions = VLSArray::array();
    definitions->addObject(dict({{202, VLSString::stringWithString("name")}}));
    definitions->addObject(
        dict({{202, VLSString::stringWithString("score")}, {201, VLSNumber::numberWithLong(2)}}));
    VLSArray* resources = VLSArray::array();
    resources->addObject(dict({{1, VLSNumber::numberWithLong(3007)},
                               {101, VLSNumber::numberWithLong(1)},
                               {200, VLSString::stringWithString("rows")},
                               {204, definitions}}));
    VLSArray* devices = VLSArray::array();
    devices->addObject(dict({{101, VLSString::stringWithString("model")},
                             {102, VLSNumber::numberWithBoolean(true)},
                             {103, VLSString::stringWithString("800,400")}}));
    VLSCodeDictionary* root =
        dict({{102, VLSString::stringWithString("b")},
              {104, dict({{101, VLSNumber::numberWithLong(0)}, {102, devices}})},
              {106, VLSNumber::numberWithLong(1)},
              {107, resources}});
    auto* manager = new VLSResourceManager("b", g_dir.c_str(), nullptr);
    if (!manager->initWithProperties(root)) {
        std::fprintf(stderr, "tables: the bench project does not load: %s\n",
                     manager->getLoadError().c_str());
        std::exit(1);
    }
    return manager;
}

// An observer of every row, as a row sprite list would have.
class CountingObserver : public VLSTableObserver {
public:
    void didUpdateTableItem(VLSTableItem*) override { ++updates; }
    void didRemoveTableItem(std::int64_t) override {}
    long updates = 0;
};

std::string nameOf(int i) {
    return "row " + std::to_string(i) + " it's";
}

// --- The player's tables ------------------------------------------------------------------------

void tableInsert(benchmark::State& state) {
    VLSResourceManager* manager = loadProject();
    VLSTable* table = manager->getTable("rows");
    CountingObserver observer;
    table->addObserver(&observer, 0);
    // The rows' texts, made before the clock runs (the raw run binds its numbers as they are).
    std::vector<std::map<std::string, std::string>> rows(kRows);
    for (int i = 0; i < kRows; ++i)
        rows[static_cast<std::size_t>(i)] = {{"name", nameOf(i)},
                                             {"score", std::to_string(i * 0.5)}};
    for (auto _ : state) {
        state.PauseTiming();
        table->deleteAllItems();
        table->commitWrites();
        table->getItemCache().removeAllCacheItems();
        state.ResumeTiming();
        for (const auto& values : rows)
            manager->updateTableItem("rows", values, 0);
        table->commitWrites();
    }
    table->removeObserver(&observer, 0);
    manager->release();
}

VLSResourceManager* filledProject() {
    VLSResourceManager* manager = loadProject();
    VLSTable* table = manager->getTable("rows");
    table->deleteAllItems();
    std::map<std::string, std::string> values;
    for (int i = 0; i < kRows; ++i) {
        values["name"] = nameOf(i);
        values["score"] = std::to_string(i * 0.5);
        manager->updateTableItem("rows", values, 0);
    }
    table->commitWrites();
    return manager;
}

void tableRead(benchmark::State& state) {
    VLSResourceManager* manager = filledProject();
    VLSTable* table = manager->getTable("rows");
    for (auto _ : state) {
        state.PauseTiming();
        table->getItemCache().removeAllCacheItems();
        state.ResumeTiming();
        for (int i = 1; i <= kRows; ++i)
            benchmark::DoNotOptimize(table->searchItemAtRow(i));
    }
    manager->release();
}

void tableSearch(benchmark::State& state) {
    VLSResourceManager* manager = filledProject();
    VLSTable* table = manager->getTable("rows");
    for (auto _ : state) {
        state.PauseTiming();
        table->getItemCache().removeAllCacheItems();
        state.ResumeTiming();
        table->searchAllItems();
        benchmark::DoNotOptimize(table->getFoundItems().size());
    }
    manager->release();
}

// --- Raw SQLite -----------------------------------------------------------------------------

struct Raw {
    sqlite3* db = nullptr;
    Raw() {
        // Opened as the player opens its databases.
        sqlite3_open_v2((g_dir + "/raw.db").c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; DROP TABLE IF EXISTS "
                     "\"rows\"; CREATE TABLE \"rows\"(\"DATE\" LONG, \"name\" TEXT, \"score\" "
                     "DOUBLE);",
                     nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const char* sql) const {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    }
    void exec(const char* sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

void rawInsertRows(benchmark::State& state, bool upsert) {
    Raw raw;
    sqlite3_stmt* max = raw.prepare("SELECT MAX(ROWID) FROM \"rows\";");
    sqlite3_stmt* insert = raw.prepare("INSERT OR IGNORE INTO \"rows\"(ROWID) VALUES(?1);");
    sqlite3_stmt* update = raw.prepare(
        upsert ? "INSERT INTO \"rows\"(ROWID,DATE,\"name\",\"score\") VALUES(?1,?2,?3,?4) ON "
                 "CONFLICT(ROWID) DO UPDATE SET DATE=excluded.DATE,\"name\"=excluded.\"name\","
                 "\"score\"=excluded.\"score\";"
               : "UPDATE \"rows\" SET DATE=?2,\"name\"=?3,\"score\"=?4 WHERE ROWID=?1;");
    for (auto _ : state) {
        state.PauseTiming();
        raw.exec("DELETE FROM \"rows\";");
        state.ResumeTiming();
        raw.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < kRows; ++i) {
            sqlite3_step(max);
            const sqlite3_int64 next = sqlite3_column_int64(max, 0) + 1;
            sqlite3_reset(max);
            if (!upsert) {
                sqlite3_bind_int64(insert, 1, next);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            const std::string name = nameOf(i);
            sqlite3_bind_int64(update, 1, next);
            sqlite3_bind_int64(update, 2, 1000);
            sqlite3_bind_text(update, 3, name.c_str(), static_cast<int>(name.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_double(update, 4, i * 0.5);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        raw.exec("COMMIT");
    }
    for (sqlite3_stmt* s : {max, insert, update})
        sqlite3_finalize(s);
}

void rawInsert(benchmark::State& state) {
    rawInsertRows(state, true);
}

void rawInsertTwoStatements(benchmark::State& state) {
    rawInsertRows(state, false);
}

void rawPlainInsert(benchmark::State& state) {
    Raw raw;
    sqlite3_stmt* insert =
        raw.prepare("INSERT INTO \"rows\"(DATE, \"name\", \"score\") VALUES(?1, ?2, ?3);");
    for (auto _ : state) {
        state.PauseTiming();
        raw.exec("DELETE FROM \"rows\";");
        state.ResumeTiming();
        raw.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < kRows; ++i) {
            const std::string name = nameOf(i);
            sqlite3_bind_int64(insert, 1, 1000);
            sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, i * 0.5);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        raw.exec("COMMIT");
    }
    sqlite3_finalize(insert);
}

void fillRaw(const Raw& raw) {
    raw.exec("BEGIN");
    sqlite3_stmt* insert =
        raw.prepare("INSERT INTO \"rows\"(DATE, \"name\", \"score\") VALUES(1000, ?1, ?2);");
    for (int i = 0; i < kRows; ++i) {
        const std::string name = nameOf(i);
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, i * 0.5);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    raw.exec("COMMIT");
}

// A row's values, copied out as the table's item holds them: the row id and date as integers,
// the name's text, the score as a number.
struct RawRow {
    sqlite3_int64 rowid = 0;
    sqlite3_int64 date = 0;
    std::string name;
    double score = 0.0;
};

RawRow rowValues(sqlite3_stmt* s) {
    RawRow row;
    row.rowid = sqlite3_column_int64(s, 0);
    row.date = sqlite3_column_int64(s, 1);
    if (const unsigned char* t = sqlite3_column_text(s, 2))
        row.name.assign(reinterpret_cast<const char*>(t),
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
    row.score = sqlite3_column_double(s, 3);
    return row;
}

// The same select with each row's four texts copied out (what the table's rows cost when
// they were built from texts); printed beside the others.
void rawSearchTexts(benchmark::State& state) {
    Raw raw;
    fillRaw(raw);
    sqlite3_stmt* select = raw.prepare("SELECT ROWID,DATE,\"name\",\"score\" FROM \"rows\";");
    for (auto _ : state) {
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::vector<std::string> texts(4);
            for (int c = 0; c < 4; ++c)
                if (const unsigned char* t = sqlite3_column_text(select, c))
                    texts[static_cast<std::size_t>(c)].assign(
                        reinterpret_cast<const char*>(t),
                        static_cast<std::size_t>(sqlite3_column_bytes(select, c)));
            rows.push_back(std::move(texts));
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_finalize(select);
}

void rawRead(benchmark::State& state) {
    Raw raw;
    fillRaw(raw);
    sqlite3_stmt* select =
        raw.prepare("SELECT ROWID,DATE,\"name\",\"score\" FROM \"rows\" WHERE ROWID=?1;");
    for (auto _ : state) {
        for (int i = 1; i <= kRows; ++i) {
            sqlite3_bind_int64(select, 1, i);
            while (sqlite3_step(select) == SQLITE_ROW)
                benchmark::DoNotOptimize(rowValues(select));
            sqlite3_reset(select);
        }
    }
    sqlite3_finalize(select);
}

void rawSearch(benchmark::State& state) {
    Raw raw;
    fillRaw(raw);
    sqlite3_stmt* select = raw.prepare("SELECT ROWID,DATE,\"name\",\"score\" FROM \"rows\";");
    for (auto _ : state) {
        std::vector<RawRow> rows;
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.push_back(rowValues(select));
        sqlite3_reset(select);
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_finalize(select);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    char pattern[] = "/tmp/vorlen-bench-tables-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    g_dir = pattern;
    VLSPlatform::sharedPlatform()->setWritablePath(g_dir + "/");
    std::filesystem::create_directories(g_dir + "/b");
    VLSAutoreleasePool::pushPool();

    vorlen::bench::RatioReporter reporter;
    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Table/insert10k", tableInsert)->Unit(unit);
    benchmark::RegisterBenchmark("Raw/insert10k", rawInsert)->Unit(unit);
    benchmark::RegisterBenchmark("Raw/insertTwoStatements10k", rawInsertTwoStatements)->Unit(unit);
    benchmark::RegisterBenchmark("Raw/plainInsert10k", rawPlainInsert)->Unit(unit);
    benchmark::RegisterBenchmark("Table/read10k", tableRead)->Unit(unit);
    benchmark::RegisterBenchmark("Raw/read10k", rawRead)->Unit(unit);
    benchmark::RegisterBenchmark("Table/search10k", tableSearch)->Unit(unit);
    benchmark::RegisterBenchmark("Raw/search10k", rawSearch)->Unit(unit);
    benchmark::RegisterBenchmark("Raw/searchTexts10k", rawSearchTexts)->Unit(unit);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto ratio = [&](const char* name, const char* table, const char* raw) {
        const double t = reporter.seconds(table);
        const double r = reporter.seconds(raw);
        if (t > 0 && r > 0)
            std::printf("ratio %-30s %.3f (table %.2f ms, raw %.2f ms; goal <= 1.3)\n", name, t / r,
                        t * 1e3, r * 1e3);
    };
    ratio("insert 10,000 rows", "Table/insert10k", "Raw/insert10k");
    ratio("insert vs two statements", "Table/insert10k", "Raw/insertTwoStatements10k");
    ratio("insert vs plain INSERT", "Table/insert10k", "Raw/plainInsert10k");
    ratio("read 10,000 rows by row id", "Table/read10k", "Raw/read10k");
    ratio("search 10,000 rows", "Table/search10k", "Raw/search10k");
    ratio("search vs texts copied", "Table/search10k", "Raw/searchTexts10k");
    VLSAutoreleasePool::popPool();
    std::error_code ignored;
    std::filesystem::remove_all(g_dir, ignored);
    return 0;
}
