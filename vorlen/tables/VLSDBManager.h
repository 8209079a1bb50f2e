#pragma once

// One SQLite database file: runs statements and queries and hands each result row to a
// delegate. A failed statement marks the manager closed; the next statement opens the file
// again from the path of the last successful open.
//
// A manager and its connection belong to the engine thread (the connection is opened without
// SQLite's per-call locking).
//
// Statements are prepared once per SQL text and kept (at most kVLSStatementCacheMax texts) for
// the next run of the same text; closing the connection drops them. A caller that runs one text
// often may hold a StatementSlot for it: the run then finds its statements without looking the
// text up.
//
// Safety: values never enter SQL text. Every statement here takes its values as bound
// parameters (?1, ?2, ... or plain ?), and table and column names that come from projects are
// written as quoted identifiers (quoteIdentifier). SQL text itself (select lists, where
// clauses, column declarations) is always written by the player's code, never taken from a
// project or a script.

#include "vorlen/tables/VLSDBManagerDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vorlen {

class VLSDBManager {
    struct Prepared;

public:
    // A value bound to a statement parameter: SQL NULL, an integer, a real or a text.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
    using Values = std::vector<Value>;
    // The text of each column of a result row; no text for an SQL NULL.
    using Row = std::vector<std::optional<std::string>>;

    // One column of a table to create: the name (quoted when the SQL is built) and the
    // declaration that follows it, a type and constraints written by the player's code
    // ("TEXT", "CHAR(16) NOT NULL PRIMARY KEY"; may be empty).
    struct ColumnDef {
        std::string name;
        std::string declaration;
    };

    // Where a caller keeps the statements of one SQL text it runs often (always the same text
    // through the same slot). It does not keep them alive: when the manager drops its kept
    // statements (closing, or its cache full) the slot is empty and the next run looks the text
    // up again.
    class StatementSlot {
    private:
        friend class VLSDBManager;
        std::weak_ptr<Prepared> m_prepared;
    };

    VLSDBManager();
    VLSDBManager(const VLSDBManager&) = delete;
    VLSDBManager& operator=(const VLSDBManager&) = delete;
    // Closes the connection.
    virtual ~VLSDBManager();

    // The name as an SQL quoted identifier: in double quotes, every double quote inside
    // doubled. Whatever the name holds, it stays one identifier.
    static std::string quoteIdentifier(const std::string& name);

    // Opens (or creates) the database file, closing any connection open before. On failure
    // writes "Cannot open sqlite file <path>\n" to the standard error stream, leaves the
    // manager closed (the path of the last successful open is kept) and returns false; on
    // success remembers the path and returns true.
    bool open(const std::string& path);

    // Runs one or more statements (separated by ";"), stepping through and discarding any
    // rows. Each statement binds the parameters it names by their numbers, so ?1 is the
    // first value in every statement; a statement that names a parameter beyond the values
    // given fails. Statements run one after the other without a transaction: those before a
    // failing one stay done. Reopens first when closed after a failure (see above). On
    // failure the manager is marked closed and false is returned. The SQL text ends at its
    // first NUL byte.
    bool execSQL(const std::string& sql, const Values& params = {});
    // The same, finding the statements through the slot.
    bool execSQL(const std::string& sql, const Values& params, StatementSlot& slot);
    // Runs one statement inside the open transaction (outside one: as execSQL). When it fails,
    // SQLite undoes that statement alone, and the transaction, with everything written before
    // it, stays open, as does the manager (nothing is reopened, so nothing else is rolled
    // back). When SQLite has ended the transaction itself (a full disk, an I/O error), the
    // manager is closed as after any failure. sql must be one statement: of several, those
    // before a failing one would stay done.
    bool execSQLInTransaction(const std::string& sql, const Values& params,
                              StatementSlot* slot = nullptr);

    // Like execSQL, for queries: clears the searched values, then for every result row of
    // every statement makes the row the searched values and calls the delegate (when one is
    // set). Every row is delivered; the searched values hold the last one afterwards, and
    // stay empty when no row came back.
    bool searchSQL(const std::string& sql, const Values& params = {});

    // "select <columns> from <quoted table>", then " where <where>" when where is not empty,
    // then, when count is not 0, a limit of count rows after skipping offset rows (with count
    // 0 there is no limit, whatever the offset), run with searchSQL. columns is a select list
    // and where a condition, both SQL written by code (project names in them quoted); where
    // uses parameters 1 to whereParams.size() only (the window is bound after them).
    bool searchSQLWithTableName(const std::string& table, const std::string& columns,
                                const std::string& where, unsigned offset, unsigned count,
                                const Values& whereParams = {});

    // "create table if not exists <quoted table>(<quoted name> <declaration>, ...);". False
    // when the statement fails or there are no columns.
    bool createTableIfNot(const std::string& table, const std::vector<ColumnDef>& columns);
    // "drop table if exists <quoted table>".
    bool dropTable(const std::string& table);
    // Whether a table of that name exists. Clears the searched values; its query hands no row
    // to the delegate.
    bool checkIfTableExists(const std::string& table);

    // Clears the searched values.
    void deleteValues();
    // Closes the connection (if any); the manager is closed. The path stays, so the next
    // statement opens the file again.
    void close();

    bool isOpen() const { return m_isOpen; }
    // True while a transaction begun with BEGIN is open on the connection.
    bool isInTransaction() const;
    // How many prepared statements are kept for reuse.
    std::size_t getCachedStatementCount() const { return m_statements.size(); }
    // The path of the last successful open; empty before.
    const std::string& getPath() const { return m_path; }
    // The values of the row most recently delivered by a query.
    const Row& getSearchedValues() const { return m_searchedValues; }

    // Non-owning; none by default. Set before a query whose rows it should receive.
    void setDelegate(VLSDBManagerDelegate* delegate) { m_delegate = delegate; }

    // Statements run by every manager of the process so far (prepared or kept): what a benchmark
    // counts to show that a frame reached no database. Engine thread only.
    static std::uint64_t getStatementCount() { return s_statementCount; }
    VLSDBManagerDelegate* getDelegate() const { return m_delegate; }

    // Runs the statements like searchSQL but hands the rows to the given delegate (none: to
    // nobody) instead of the one set on the manager, which is left as it is. For queries of
    // stores that share this database with tables, whose delegate must not see their rows.
    bool searchSQLWithDelegate(const std::string& sql, const Values& params,
                               VLSDBManagerDelegate* delegate, StatementSlot* slot = nullptr);

    // During a delegate's didFindItem for a delegate that reads columns (readsColumns()): the
    // current result row's columns, read as SQLite holds them (no text is made of a number).
    // Outside such a call there is no row: 0 columns, every column NULL.
    int columnCount() const;
    bool columnIsNull(int column) const;
    // The column's storage class, SQLite's codes.
    static constexpr int kColumnInteger = 1;
    static constexpr int kColumnReal = 2;
    static constexpr int kColumnText = 3;
    static constexpr int kColumnBlob = 4;
    static constexpr int kColumnNull = 5;
    int columnType(int column) const;
    std::int64_t columnInteger(int column) const;
    double columnReal(int column) const;
    // The column as text, valid until the delegate returns (the empty text for NULL).
    std::string_view columnText(int column) const;

    // Runs a query for one integer: the first column of its last row as a 64-bit integer (none
    // for an SQL NULL or when no row came back). Leaves the searched values and the delegate
    // alone. False when the query fails.
    bool searchInteger(const std::string& sql, const Values& params,
                       std::optional<std::int64_t>& value, StatementSlot* slot = nullptr);

private:
    // The prepared statements of one SQL text, kept for the next run of the same text; busy
    // while a run steps them (a delegate running the same text then prepares its own).
    struct Prepared {
        Prepared() = default;
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
        ~Prepared();
        std::vector<sqlite3_stmt*> statements;
        bool busy = false;
    };

    // Reopens when closed after a failure; false when the manager cannot run a statement.
    bool ensureOpen();
    bool run(const std::string& sql, const Values& params, bool collectRows,
             VLSDBManagerDelegate* delegate, std::optional<std::int64_t>* integer = nullptr,
             StatementSlot* slot = nullptr);
    bool bindAll(sqlite3_stmt* statement, const Values& params);
    void closeConnection();

    sqlite3* m_connection = nullptr;
    // The statement whose row a column-reading delegate is handed, while it is handed.
    sqlite3_stmt* m_row = nullptr;
    std::unordered_map<std::string, std::shared_ptr<Prepared>> m_statements;
    VLSDBManagerDelegate* m_delegate = nullptr;
    inline static std::uint64_t s_statementCount = 0;
    Row m_searchedValues;
    bool m_isOpen = false;
    std::string m_path;
};

} // namespace vorlen
