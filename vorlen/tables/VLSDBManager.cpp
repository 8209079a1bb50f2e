#include "vorlen/tables/VLSDBManager.h"

#include "vorlen/core/VLSLimits.h"

#include <cstdio>
#include <sqlite3.h>

static_assert(vorlen::VLSDBManager::kColumnInteger == SQLITE_INTEGER &&
              vorlen::VLSDBManager::kColumnReal == SQLITE_FLOAT &&
              vorlen::VLSDBManager::kColumnText == SQLITE_TEXT &&
              vorlen::VLSDBManager::kColumnBlob == SQLITE_BLOB &&
              vorlen::VLSDBManager::kColumnNull == SQLITE_NULL);
#include <type_traits>
#include <utility>

namespace vorlen {

VLSDBManager::Prepared::~Prepared() {
    for (sqlite3_stmt* statement : statements)
        sqlite3_finalize(statement);
}

bool VLSDBManager::isInTransaction() const {
    return m_connection && sqlite3_get_autocommit(m_connection) == 0;
}

VLSDBManager::VLSDBManager() = default;

VLSDBManager::~VLSDBManager() {
    close();
    deleteValues();
}

std::string VLSDBManager::quoteIdentifier(const std::string& name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void VLSDBManager::closeConnection() {
    // Kept statements go first (those a run still steps go when it ends).
    m_statements.clear();
    if (m_connection) {
        // The _v2 form: a statement still stepping (a delegate that failed a statement of its
        // own inside a row callback) keeps the connection alive until it is finalized.
        sqlite3_close_v2(m_connection);
        m_connection = nullptr;
    }
}

bool VLSDBManager::open(const std::string& path) {
    closeConnection();
    m_isOpen = false;
    sqlite3* connection = nullptr;
    // A connection is used by the engine thread alone: it takes no lock per call.
    int rc =
        sqlite3_open_v2(path.c_str(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open hands back a connection even when it fails; it must be closed.
        sqlite3_close_v2(connection);
        std::fprintf(stderr, "Cannot open sqlite file %s\n", path.c_str());
        return false;
    }
    m_connection = connection;
    m_isOpen = true;
    m_path = path;
    return true;
}

void VLSDBManager::close() {
    closeConnection();
    m_isOpen = false;
}

void VLSDBManager::deleteValues() {
    m_searchedValues.clear();
}

bool VLSDBManager::ensureOpen() {
    if (m_isOpen && m_connection)
        return true;
    // A manager that never opened has no path and never reopens.
    if (m_path.empty())
        return false;
    std::string path = m_path;
    return open(path);
}

bool VLSDBManager::bindAll(sqlite3_stmt* statement, const Values& params) {
    int wanted = sqlite3_bind_parameter_count(statement);
    if (wanted > static_cast<int>(params.size()))
        return false;
    for (int i = 1; i <= wanted; ++i) {
        const Value& value = params[static_cast<std::size_t>(i - 1)];
        int rc = std::visit(
            [&](const auto& v) -> int {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    return sqlite3_bind_null(statement, i);
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    return sqlite3_bind_int64(statement, i, v);
                else if constexpr (std::is_same_v<T, double>)
                    return sqlite3_bind_double(statement, i, v);
                else
                    return sqlite3_bind_text64(statement, i, v.data(), v.size(), SQLITE_TRANSIENT,
                                               SQLITE_UTF8);
            },
            value);
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

bool VLSDBManager::run(const std::string& sql, const Values& params, bool collectRows,
                       VLSDBManagerDelegate* delegate, std::optional<std::int64_t>* integer,
                       StatementSlot* slot) {
    if (collectRows)
        deleteValues();
    if (!ensureOpen())
        return false;
    // The connection this run works on: a delegate's own statement may replace m_connection
    // (by failing and reopening) while this one steps.
    sqlite3* connection = m_connection;
    std::shared_ptr<Prepared> prepared = slot ? slot->m_prepared.lock() : nullptr;
    if (!prepared || prepared->busy) {
        const auto kept = m_statements.find(sql);
        prepared = kept != m_statements.end() && !kept->second->busy ? kept->second : nullptr;
    }
    const bool reuse = prepared != nullptr;
    if (!reuse)
        prepared = std::make_shared<Prepared>();
    prepared->busy = true;
    // Leaves the statements ready for the next run, whatever way this one ends (a statement
    // that ran to its end is reset there). Bindings are not cleared: every run binds every
    // parameter its statements name.
    struct Ready {
        Prepared& prepared;
        bool clean = false;
        ~Ready() {
            if (!clean)
                for (sqlite3_stmt* statement : prepared.statements)
                    sqlite3_reset(statement);
            prepared.busy = false;
        }
    } ready{*prepared};
    const bool readsColumns = collectRows && delegate && delegate->readsColumns();
    const char* next = sql.c_str();
    std::size_t index = 0;
    bool ok = true;
    while (ok) {
        sqlite3_stmt* statement = nullptr;
        if (reuse) {
            if (index >= prepared->statements.size())
                break;
            statement = prepared->statements[index++];
        } else {
            if (!next || !*next)
                break;
            const char* tail = nullptr;
            if (sqlite3_prepare_v2(connection, next, -1, &statement, &tail) != SQLITE_OK) {
                sqlite3_finalize(statement);
                ok = false;
                break;
            }
            next = tail;
            if (!statement) // only white space or a comment was left
                continue;
            prepared->statements.push_back(statement);
        }
        if (!bindAll(statement, params)) {
            ok = false;
            break;
        }
        ++s_statementCount;
        for (;;) {
            int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                ok = false;
                break;
            }
            if (integer) {
                if (sqlite3_column_type(statement, 0) == SQLITE_NULL)
                    integer->reset();
                else
                    *integer = sqlite3_column_int64(statement, 0);
                continue;
            }
            if (!collectRows)
                continue;
            if (readsColumns) {
                // The delegate reads the row where it is; a nested run hands its own rows.
                sqlite3_stmt* outer = std::exchange(m_row, statement);
                delegate->didFindItem(this);
                m_row = outer;
                if (m_connection != connection)
                    return false;
                continue;
            }
            int columns = sqlite3_column_count(statement);
            Row row(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                // No text: an SQL NULL, or a zero-length blob, which reads as the empty text.
                if (text)
                    row[static_cast<std::size_t>(c)] =
                        std::string(reinterpret_cast<const char*>(text),
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
                else if (sqlite3_column_type(statement, c) != SQLITE_NULL)
                    row[static_cast<std::size_t>(c)] = std::string();
            }
            m_searchedValues = std::move(row);
            if (delegate) {
                // A nested run of a text-reading delegate has no row to read columns of.
                sqlite3_stmt* outer = std::exchange(m_row, nullptr);
                delegate->didFindItem(this);
                m_row = outer;
                // The delegate closed or reopened the manager: this connection is gone (its
                // last statements, these, keep it until finalized). The query stops here,
                // unfinished, and the manager stays as the delegate left it.
                if (m_connection != connection)
                    return false;
            }
        }
        // A finished statement lets go of its locks before the next one runs.
        sqlite3_reset(statement);
    }
    if (!ok) {
        m_isOpen = false;
        return false;
    }
    ready.clean = true;
    // A text run for the first time is kept for the next run of it.
    if (!reuse && m_connection == connection && !prepared->statements.empty() &&
        m_statements.find(sql) == m_statements.end()) {
        if (m_statements.size() >= kVLSStatementCacheMax)
            m_statements.clear();
        m_statements.emplace(sql, prepared);
    }
    if (slot && slot->m_prepared.expired() && m_connection == connection &&
        !prepared->statements.empty()) {
        const auto kept = m_statements.find(sql);
        if (kept != m_statements.end())
            slot->m_prepared = kept->second;
    }
    return true;
}

int VLSDBManager::columnCount() const {
    return m_row ? sqlite3_column_count(m_row) : 0;
}

int VLSDBManager::columnType(int column) const {
    return m_row ? sqlite3_column_type(m_row, column) : SQLITE_NULL;
}

bool VLSDBManager::columnIsNull(int column) const {
    return columnType(column) == SQLITE_NULL;
}

std::int64_t VLSDBManager::columnInteger(int column) const {
    return m_row ? sqlite3_column_int64(m_row, column) : 0;
}

double VLSDBManager::columnReal(int column) const {
    return m_row ? sqlite3_column_double(m_row, column) : 0.0;
}

std::string_view VLSDBManager::columnText(int column) const {
    if (!m_row)
        return {};
    const unsigned char* text = sqlite3_column_text(m_row, column);
    if (!text)
        return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(m_row, column))};
}

bool VLSDBManager::execSQL(const std::string& sql, const Values& params) {
    return run(sql, params, false, nullptr);
}

bool VLSDBManager::execSQL(const std::string& sql, const Values& params, StatementSlot& slot) {
    return run(sql, params, false, nullptr, nullptr, &slot);
}

bool VLSDBManager::execSQLInTransaction(const std::string& sql, const Values& params,
                                        StatementSlot* slot) {
    const bool inTransaction = isInTransaction();
    if (run(sql, params, false, nullptr, nullptr, slot))
        return true;
    // SQLite has undone the failed statement itself; the connection it ran on is still there
    // (a failure only marks the manager closed). While its transaction is open, the manager
    // goes on with it instead of reopening the file, which would roll the transaction back.
    if (inTransaction && m_connection && sqlite3_get_autocommit(m_connection) == 0)
        m_isOpen = true;
    return false;
}

bool VLSDBManager::searchSQL(const std::string& sql, const Values& params) {
    return run(sql, params, true, m_delegate);
}

bool VLSDBManager::searchInteger(const std::string& sql, const Values& params,
                                 std::optional<std::int64_t>& value, StatementSlot* slot) {
    value.reset();
    return run(sql, params, false, nullptr, &value, slot);
}

bool VLSDBManager::searchSQLWithDelegate(const std::string& sql, const Values& params,
                                         VLSDBManagerDelegate* delegate, StatementSlot* slot) {
    return run(sql, params, true, delegate, nullptr, slot);
}

bool VLSDBManager::searchSQLWithTableName(const std::string& table, const std::string& columns,
                                          const std::string& where, unsigned offset, unsigned count,
                                          const Values& whereParams) {
    std::string sql = "select " + columns + " from " + quoteIdentifier(table);
    if (!where.empty())
        sql += " where " + where;
    Values params = whereParams;
    if (count != 0) {
        // SQLite's "limit offset, count" form, both bound after the where clause's values.
        std::size_t first = params.size() + 1;
        sql += " limit ?" + std::to_string(first) + ", ?" + std::to_string(first + 1);
        params.emplace_back(static_cast<std::int64_t>(offset));
        params.emplace_back(static_cast<std::int64_t>(count));
    }
    sql += ";";
    return searchSQL(sql, params);
}

bool VLSDBManager::createTableIfNot(const std::string& table,
                                    const std::vector<ColumnDef>& columns) {
    if (columns.empty())
        return false;
    std::string sql = "create table if not exists " + quoteIdentifier(table) + "(";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += quoteIdentifier(columns[i].name);
        if (!columns[i].declaration.empty())
            sql += " " + columns[i].declaration;
    }
    sql += ");";
    return execSQL(sql);
}

bool VLSDBManager::dropTable(const std::string& table) {
    return execSQL("drop table if exists " + quoteIdentifier(table));
}

bool VLSDBManager::checkIfTableExists(const std::string& table) {
    if (!searchSQLWithDelegate("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                               "name=?1;",
                               {Value(table)}, nullptr))
        return false;
    return !m_searchedValues.empty() && m_searchedValues[0] && *m_searchedValues[0] != "0";
}

} // namespace vorlen
