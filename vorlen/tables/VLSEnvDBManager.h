#pragma once

// A name/value store kept in one table of a database: two columns, NAME (the primary key) and
// VALUE, every value stored as text. Names and values enter SQL as bound parameters, the
// table's name as a quoted identifier.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlen {

class VLSDBManager;

class VLSEnvDBManager {
public:
    // Stores both (the database is not owned and may be null: then nothing is stored and
    // nothing is found) and creates the table when it does not exist.
    VLSEnvDBManager(const std::string& tableName, VLSDBManager* database);

    // Stores the text under the name, replacing what was stored before: an insert of the pair
    // that is ignored when the name exists, then an update of the row's value. False when the
    // statements failed.
    bool setString(const std::string& value, const std::string& name);
    // Stores each (name, text) pair as setString does, in order (a later pair of the same name
    // wins), with one statement for up to kVLSEnvPairsPerStatementMax pairs. Several statements
    // run in one transaction unless the caller has one open (inTransaction). False when a
    // statement failed.
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    bool setStrings(const Pairs& pairs, bool inTransaction = false);
    // The text stored under the name; none when the query failed, nothing is stored under the
    // name or the value is NULL. Its query never reaches the database's delegate.
    std::optional<std::string> getString(const std::string& name);

    // setString of the "%d" text.
    bool setInt(int value, const std::string& name);
    // setString of the "%f" text (six digits after the decimal point).
    bool setDouble(double value, const std::string& name);
    // setString of "true" or "false".
    bool setBoolean(bool value, const std::string& name);

    // The stored text read as a decimal integer (leading number only, as atoi); 0 when
    // there is none.
    int getInt(const std::string& name);
    // The stored text read with strtod; 0 when there is none.
    double getDouble(const std::string& name);
    // True only when the stored text is "true" or "TRUE".
    bool getBoolean(const std::string& name);
    // Whether getString gives a text (an empty text counts).
    bool checkValueExists(const std::string& name);

    const std::string& getTableName() const { return m_tableName; }
    VLSDBManager* getDatabase() const { return m_database; }

private:
    std::string m_tableName;
    VLSDBManager* m_database;
};

} // namespace vorlen
