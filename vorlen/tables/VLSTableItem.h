#pragma once

// One row of a data table: its row id (0 until the table assigns one), its date and one cell
// per column definition, in the definitions' order. Counted with the engine's retain and
// release; the table's cache holds one reference to every row it has read or written.

#include "engine/base/Object.h"
#include "vorlen/core/VLSObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlen {

class VLSArray;
class VLSTable;
class VLSTableColumn;

class VLSTableItem : public engine::Object {
public:
    // A row of the table with a cell per definition (an unknown type has none); the table is not
    // retained.
    explicit VLSTableItem(VLSTable* table, std::int64_t rowid = 0);
    ~VLSTableItem() override;

    // Cells by column name; the names "rowid" and "date" (any case) of no column set those
    // fields; other names are ignored.
    virtual void setColumnValues(const std::map<std::string, std::string>& values);
    // A database row: row id, date, then one text per column (none: the empty text).
    virtual void setColumnValues(const std::vector<std::optional<std::string>>& row);
    // A seed row: the names and values of the table's seed file (see VLSTable). False, with the
    // reason, when the row does not fit the definitions; the item is then left partly set.
    virtual bool setColumnValues(const VLSArray* names, const VLSArray* values,
                                 std::string& reason);
    // Puts the column in the place of the one with its definition (destroying that one).
    virtual void replaceColumn(std::unique_ptr<VLSTableColumn> column);

    // The cell of the first definition of that name; null when there is none.
    VLSTableColumn* getColumnForName(const std::string& name) const;
    // Every definition computes its cell from its expression; the date becomes now.
    void assignNodeValues();
    // Deletes the stored files of the file cells (never preset files).
    void deleteFiles();

    VLSTable* getTable() const { return m_table; }
    std::int64_t getRowId() const { return m_rowid; }
    void setRowId(std::int64_t rowid) { m_rowid = rowid; }
    std::int64_t getDate() const { return m_date; }
    void setDate(std::int64_t date) { m_date = date; }
    const std::vector<std::unique_ptr<VLSTableColumn>>& getColumns() const { return m_columns; }

private:
    VLSTable* m_table;
    std::int64_t m_rowid;
    std::int64_t m_date = 0;
    std::vector<std::unique_ptr<VLSTableColumn>> m_columns;
};

} // namespace vorlen
