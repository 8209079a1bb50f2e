/*
 * Keeps text values under names in one table, reaching it through a VLSDBManager that others may
 * share. The typed setters turn their value into text and end in setString, the typed getters
 * parse what getString returns, and setStrings is a separate batch route. Query results pass
 * through the manager's searched values, so getString copies the text out before another query
 * replaces it.
 */
#include "vorlen/tables/VLSEnvDBManager.h"

#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/tables/VLSDBManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vorlen {

VLSEnvDBManager::VLSEnvDBManager(const std::string& tableName, VLSDBManager* database)
    : m_tableName(tableName), m_database(database) {
    // Both write routes rely on the primary key: without it "insert or ignore" would add a second
    // row for a known name, and "on conflict(NAME)" would be rejected. SQLite does not enforce the
    // 16 in CHAR(16), so longer names are stored whole.
    if (m_database)
        m_database->createTableIfNot(
            m_tableName, {{"NAME", "CHAR(16) NOT NULL PRIMARY KEY"}, {"VALUE", "TEXT"}});
}

bool VLSEnvDBManager::setString(const std::string& value, const std::string& name) {
    if (!m_database)
        return false;
    const std::string table = VLSDBManager::quoteIdentifier(m_tableName);
    return m_database->execSQL("insert or ignore into " + table +
                                   "(NAME, VALUE) values(?1, ?2); update " + table +
                                   " set VALUE=?2 where NAME=?1;",
                               {VLSDBManager::Value(name), VLSDBManager::Value(value)});
}

bool VLSEnvDBManager::setStrings(const Pairs& pairs, bool inTransaction) {
    if (!m_database)
        return false;
    if (pairs.empty())
        return true;
    const std::string table = VLSDBManager::quoteIdentifier(m_tableName);
    // One statement is atomic by itself, so only a list that needs several opens a transaction.
    // BEGIN fails inside an open one, so a caller already in a transaction must pass
    // inTransaction.
    const bool ownTransaction = !inTransaction && pairs.size() > kVLSEnvPairsPerStatementMax;
    if (ownTransaction && !m_database->execSQL("BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    std::string sql;
    VLSDBManager::Values params;
    for (std::size_t first = 0; ok && first < pairs.size(); first += kVLSEnvPairsPerStatementMax) {
        const std::size_t end = std::min(pairs.size(), first + kVLSEnvPairsPerStatementMax);
        // One insert of every pair; a name that exists (in the table or earlier in the list)
        // has its value replaced instead.
        sql = "insert into " + table + "(NAME, VALUE) values";
        params.clear();
        for (std::size_t i = first; i < end; ++i) {
            // Numbering continues from the values already collected: the second pair finds two and
            // adds ", (?3, ?4)". Each statement starts again at ?1, and twice the batch maximum
            // must fit SQLite's parameter limit.
            const std::size_t n = params.size();
            sql += (i == first ? "(?" : ", (?") + std::to_string(n + 1) + ", ?" +
                   std::to_string(n + 2) + ")";
            params.emplace_back(pairs[i].first);
            params.emplace_back(pairs[i].second);
        }
        sql += " on conflict(NAME) do update set VALUE=excluded.VALUE;";
        ok = m_database->execSQL(sql, params);
    }
    if (ownTransaction) {
        if (ok)
            ok = m_database->execSQL("COMMIT");
        if (!ok)
            m_database->execSQL("ROLLBACK");
    }
    return ok;
}

std::optional<std::string> VLSEnvDBManager::getString(const std::string& name) {
    if (!m_database)
        return std::nullopt;
    // No delegate: a table that shares this database must not receive name/value rows.
    if (!m_database->searchSQLWithDelegate(
            "select VALUE from " + VLSDBManager::quoteIdentifier(m_tableName) + " where NAME=?1;",
            {VLSDBManager::Value(name)}, nullptr))
        return std::nullopt;
    const VLSDBManager::Row& row = m_database->getSearchedValues();
    if (row.empty())
        return std::nullopt;
    return row[0];
}

bool VLSEnvDBManager::setInt(int value, const std::string& name) {
    // The longest 32-bit text, "-2147483648", needs 12 bytes with its NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return setString(text, name);
}

bool VLSEnvDBManager::setDouble(double value, const std::string& name) {
    // "%f" with a decimal point whatever the process locale.
    return setString(engine::NumberFormat::fixed(value), name);
}

bool VLSEnvDBManager::setBoolean(bool value, const std::string& name) {
    return setString(value ? "true" : "false", name);
}

// "12abc" gives 12 and "abc" gives 0, just as a missing name does. Where long has 64 bits,
// "4294967301" wraps to 5.
int VLSEnvDBManager::getInt(const std::string& name) {
    std::optional<std::string> text = getString(name);
    if (!text)
        return 0;
    // atoi's reading without its undefined overflow: out-of-range numbers wrap as glibc's do.
    return static_cast<int>(std::strtol(text->c_str(), nullptr, 10));
}

double VLSEnvDBManager::getDouble(const std::string& name) {
    std::optional<std::string> text = getString(name);
    if (!text)
        return 0;
    return engine::NumberParser::parseDouble(*text);
}

bool VLSEnvDBManager::getBoolean(const std::string& name) {
    std::optional<std::string> text = getString(name);
    // The match is exact: "True" and "1" read as false, as does a missing name.
    return text && (*text == "true" || *text == "TRUE");
}

bool VLSEnvDBManager::checkValueExists(const std::string& name) {
    return getString(name).has_value();
}

} // namespace vorlen
