#pragma once

// One row of a data table: its row id (0 until the table assigns one), its date and one cell
// per column definition, in the definitions' order. Counted with the engine's retain and
// release; the table's cache holds one reference to every row it has read or written.

#include "engine/base/Object.h"
#include "vorlen/core/VLSObject.h"
#include "vorlen/tables/VLSTablePool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlen {

class VLSArray;
class VLSDBManager;
class VLSTable;
class VLSTableColumn;

class VLSTableItem : public engine::Object {
public:
    // A row of the table with a cell per definition (an unknown type has none); the table is not
    // retained.
    explicit VLSTableItem(VLSTable* table, std::int64_t rowid = 0);
    ~VLSTableItem() override;

    // Rows come from the rows' pool.
    static void* operator new(std::size_t size) { return VLSTablePool::allocate(size); }
    static void operator delete(void* block, std::size_t size) {
        VLSTablePool::deallocate(block, size);
    }

    // The row's cells: a fixed number, held in the row itself up to kInlineColumns (most
    // tables have a few columns), else in one block of the rows' pool.
    class Columns {
    public:
        using Cell = std::unique_ptr<VLSTableColumn>;
        Columns() = default;
        Columns(const Columns&) = delete;
        Columns& operator=(const Columns&) = delete;
        ~Columns();
        // Makes count empty cells; only once, on a list without cells.
        void allocate(std::size_t count);
        std::size_t size() const { return m_size; }
        Cell& operator[](std::size_t i) { return m_cells[i]; }
        const Cell& operator[](std::size_t i) const { return m_cells[i]; }
        Cell* begin() { return m_cells; }
        Cell* end() { return m_cells + m_size; }
        const Cell* begin() const { return m_cells; }
        const Cell* end() const { return m_cells + m_size; }

    private:
        static constexpr std::size_t kInlineColumns = 4;
        Cell m_inline[kInlineColumns];
        Cell* m_cells = m_inline;
        std::size_t m_size = 0;
    };

    // Cells by column name; the names "rowid" and "date" (any case) of no column set those
    // fields; other names are ignored.
    virtual void setColumnValues(const std::map<std::string, std::string>& values);
    // A database row: row id, date, then one text per column (none: the empty text).
    virtual void setColumnValues(const std::vector<std::optional<std::string>>& row);
    // The same from the row a query hands over where SQLite holds it (see
    // VLSDBManager::columnText): the same values, without making texts of its numbers.
    void setColumnValues(const VLSDBManager& row);
    // The same with the row id already read from column 0.
    void setColumnValues(const VLSDBManager& row, std::int64_t rowid);
    // A column of such a row read as setColumnValues(list of texts) reads the row id and date.
    static std::int64_t integerColumn(const VLSDBManager& row, int column);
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
    const Columns& getColumns() const { return m_columns; }

private:
    VLSTable* m_table;
    std::int64_t m_rowid;
    std::int64_t m_date = 0;
    Columns m_columns;
};

} // namespace vorlen
