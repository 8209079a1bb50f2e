#pragma once

// One cell of a table row: the base of the text, number and file columns. A column belongs to
// its row (the item) and follows its definition.

#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSTablePool.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSTableColumnDef;
class VLSTableItem;

class VLSTableColumn {
public:
    VLSTableColumn(VLSTableItem* item, const VLSTableColumnDef* definition)
        : m_item(item), m_definition(definition) {}
    VLSTableColumn(const VLSTableColumn&) = delete;
    VLSTableColumn& operator=(const VLSTableColumn&) = delete;
    virtual ~VLSTableColumn() = default;

    // Cells come from the rows' pool.
    static void* operator new(std::size_t size) { return VLSTablePool::allocate(size); }
    static void operator delete(void* block, std::size_t size) {
        VLSTablePool::deallocate(block, size);
    }

    // Takes its value from the text (a text column stores it, a number column reads it).
    virtual void initWithString(const std::string& text) = 0;
    // 1 text, 2 number, 3 file.
    virtual std::int32_t getColumnType() const = 0;
    // The value as text.
    virtual std::string toString() const = 0;
    // The value as an SQL literal (a quoted text with single quotes doubled, or a number).
    virtual std::string toSQLString() const = 0;
    // The value as a parameter bound to a statement: what the table writes.
    virtual VLSDBManager::Value toSQLValue() const = 0;
    // Sets the parameter to toSQLValue()'s value (reusing the text it may hold already).
    virtual void assignSQLValue(VLSDBManager::Value& value) const { value = toSQLValue(); }
    // Takes its value from a column of the row a query hands over (see
    // VLSDBManager::columnText): the same value initWithString takes from the column's text; a
    // NULL counts as the empty text.
    virtual void initWithColumn(const VLSDBManager& row, int column) {
        initWithString(std::string(row.columnText(column)));
    }

    VLSTableItem* getItem() const { return m_item; }
    const VLSTableColumnDef* getDefinition() const { return m_definition; }
    void setItem(VLSTableItem* item) { m_item = item; }

private:
    VLSTableItem* m_item;
    const VLSTableColumnDef* m_definition;
};

} // namespace vorlen
