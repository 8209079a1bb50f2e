/*
 * Holds one table row in memory: its row id, its date and one cell per column definition. The
 * cells are made on construction, and cell i belongs to definition i from then on, which is what
 * the lookups and the loaders rely on. Values arrive from a name map, a row of texts, a live query
 * row or a property list, or are computed by the definitions' expressions. Nothing here writes to
 * the database; the table does that with the finished row.
 */
#include "vorlen/tables/VLSTableItem.h"

#include "engine/system/NumberParser.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/VLSUtil.h"
#include "vorlen/tables/VLSDBManager.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableColumn.h"
#include "vorlen/tables/VLSTableColumnDef.h"

#include <cstring>
#include <ctime>
#include <new>
#include <strings.h>

namespace vorlen {

// A definition of unknown type leaves a null cell at its index, so the later cells keep their
// positions. Code that walks the cells must therefore check for null.
VLSTableItem::VLSTableItem(VLSTable* table, std::int64_t rowid) : m_table(table), m_rowid(rowid) {
    if (!table)
        return;
    const auto& definitions = table->getColumnDefs();
    m_columns.allocate(definitions.size());
    for (std::size_t i = 0; i < definitions.size(); ++i)
        m_columns[i] = definitions[i]->newColumn(this);
}

VLSTableItem::Columns::~Columns() {
    if (m_cells == m_inline)
        return;
    // The pooled cells were built with placement new, so they are destroyed by hand before the
    // block goes back with the same byte size it was allocated with.
    for (std::size_t i = 0; i < m_size; ++i)
        m_cells[i].~Cell();
    VLSTablePool::deallocate(m_cells, m_size * sizeof(Cell));
}

void VLSTableItem::Columns::allocate(std::size_t count) {
    // Works once per row: a second call with cells in place would lose the pooled block and the
    // cells in it.
    if (m_size != 0)
        return;
    if (count > kInlineColumns) {
        void* block = VLSTablePool::allocate(count * sizeof(Cell));
        m_cells = static_cast<Cell*>(block);
        for (std::size_t i = 0; i < count; ++i)
            new (m_cells + i) Cell();
    }
    m_size = count;
}

VLSTableItem::~VLSTableItem() = default;

VLSTableColumn* VLSTableItem::getColumnForName(const std::string& name) const {
    if (!m_table)
        return nullptr;
    const auto& definitions = m_table->getColumnDefs();
    for (std::size_t i = 0; i < definitions.size() && i < m_columns.size(); ++i)
        if (definitions[i]->getName() == name)
            return m_columns[i].get();
    return nullptr;
}

void VLSTableItem::setColumnValues(const std::map<std::string, std::string>& values) {
    for (const auto& [name, text] : values) {
        // A column definition wins over the built-in names: with a text column named "date", the
        // value goes to that cell and m_date stays as it was. Cells whose names are not in the map
        // keep their values.
        if (VLSTableColumn* column = getColumnForName(name))
            column->initWithString(text);
        else if (strcasecmp(name.c_str(), "rowid") == 0)
            m_rowid = engine::NumberParser::parseLongLong(text.c_str());
        else if (strcasecmp(name.c_str(), "date") == 0)
            m_date = engine::NumberParser::parseLongLong(text.c_str());
    }
}

void VLSTableItem::setColumnValues(const std::vector<std::optional<std::string>>& row) {
    auto text = [&](std::size_t i) -> const char* {
        return i < row.size() && row[i] ? row[i]->c_str() : "";
    };
    m_rowid = engine::NumberParser::parseLongLong(text(0));
    m_date = engine::NumberParser::parseLongLong(text(1));
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (!m_columns[i])
            continue;
        // The row starts with ROWID and DATE, so cell 0 reads entry 2 and cell 3 reads entry 5. A
        // NULL or absent entry becomes the empty text.
        const std::size_t at = i + 2;
        m_columns[i]->initWithString(at < row.size() && row[at] ? *row[at] : std::string());
    }
}

std::int64_t VLSTableItem::integerColumn(const VLSDBManager& row, int column) {
    // SQLite reads an integer from a text or real as atoll does from the text: the leading
    // digits ("12.5" and "12abc" are 12), 0 for NULL or no digits.
    return row.columnInteger(column);
}

void VLSTableItem::setColumnValues(const VLSDBManager& row) {
    setColumnValues(row, integerColumn(row, 0));
}

// Takes a row id the caller has already read, so column 0 is not read again here.
void VLSTableItem::setColumnValues(const VLSDBManager& row, std::int64_t rowid) {
    const int count = row.columnCount();
    m_rowid = rowid;
    m_date = integerColumn(row, 1);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (!m_columns[i])
            continue;
        const int at = static_cast<int>(i) + 2;
        if (at < count)
            m_columns[i]->initWithColumn(row, at);
        else
            m_columns[i]->initWithString(std::string());
    }
}

// Fills the row from one property list entry, pairing names and values by position. Fewer values
// than names are accepted, and the cells left over are not touched. On false the row id, the date
// or earlier cells may already be set, so the row must not be used.
bool VLSTableItem::setColumnValues(const VLSArray* names, const VLSArray* values,
                                   std::string& reason) {
    if (!m_table || !names || !values)
        return false;
    auto textAt = [](const VLSArray* array, std::size_t i) -> const VLSString* {
        return dynamic_cast<const VLSString*>(array->getObjectAtIndex(i));
    };
    if (values->count() > names->count()) {
        reason = "has " + std::to_string(values->count()) + " values for " +
                 std::to_string(names->count()) + " columns";
        return false;
    }
    std::size_t position = 0;
    const VLSString* first = textAt(names, 0);
    if (first && first->getString() == "ROWID" && values->count() > 0) {
        const VLSString* value = textAt(values, 0);
        if (!value) {
            reason = "its ROWID is not a text";
            return false;
        }
        m_rowid = engine::NumberParser::parseLongLong(value->c_str());
        // Zero is refused because the table's write takes a row id of 0 as a request for the next
        // free one.
        if (m_rowid <= 0) {
            reason = "its ROWID \"" + value->getString() + "\" is not a positive number";
            return false;
        }
        position = 1;
    }
    const VLSString* dateName = textAt(names, position);
    if (dateName && dateName->getString() == "DATE" && position < values->count()) {
        const VLSString* value = textAt(values, position);
        std::tm parts{};
        if (!value || !strptime(value->c_str(), "%Y-%m-%d %H:%M:%S", &parts)) {
            reason = "its DATE is not a \"YYYY-MM-DD hh:mm:ss\" text";
            return false;
        }
        // A negative tm_isdst makes mktime work out daylight saving time itself; the text is read
        // as local time.
        parts.tm_isdst = -1;
        m_date = static_cast<std::int64_t>(std::mktime(&parts));
        ++position;
    } else {
        // Without a DATE name, or when the values end before it, the row is dated with the current
        // system time.
        m_date = static_cast<std::int64_t>(VLSUtil::sharedUtil()->getSystemTime());
    }
    const auto& definitions = m_table->getColumnDefs();
    std::size_t next = 0; // the first definition a name may still match
    for (; position < values->count(); ++position) {
        const VLSString* name = textAt(names, position);
        const VLSString* value = textAt(values, position);
        if (!name) {
            reason = "column name " + std::to_string(position + 1) + " is not a text";
            return false;
        }
        if (!value) {
            reason = "the value of column \"" + name->getString() + "\" is not a text";
            return false;
        }
        // The search never goes back. With definitions a, b, c and names a, c, the first matches 0
        // and sets next to 1, the second skips b, matches 2 and sets next to 3. A following b or a
        // repeated c finds nothing and is refused.
        std::size_t match = next;
        while (match < definitions.size() && definitions[match]->getName() != name->getString())
            ++match;
        if (match >= definitions.size()) {
            reason = "the column \"" + name->getString() +
                     "\" is unknown or out of the table's column order";
            return false;
        }
        next = match + 1;
        VLSTableColumn* column = match < m_columns.size() ? m_columns[match].get() : nullptr;
        if (!column)
            continue;
        if (auto* file = dynamic_cast<VLSFileColumn*>(column))
            file->setValueWithPresetAndExt(true, value->getString());
        else
            column->initWithString(value->getString());
    }
    return true;
}

void VLSTableItem::replaceColumn(std::unique_ptr<VLSTableColumn> column) {
    if (!column || !m_table)
        return;
    const auto& definitions = m_table->getColumnDefs();
    for (std::size_t i = 0; i < definitions.size() && i < m_columns.size(); ++i) {
        // Matches by the definition's address, not by name, so the cell must come from this
        // table's own definitions. The old cell is destroyed by the move; a cell that matches none
        // is destroyed on return.
        if (definitions[i].get() == column->getDefinition()) {
            column->setItem(this);
            m_columns[i] = std::move(column);
            return;
        }
    }
}

void VLSTableItem::assignNodeValues() {
    if (m_table) {
        const auto& definitions = m_table->getColumnDefs();
        for (std::size_t i = 0; i < definitions.size() && i < m_columns.size(); ++i)
            if (m_columns[i])
                definitions[i]->assignNodeValue(*m_columns[i]);
    }
    // The date is renewed even for a row without a table or expressions.
    m_date = static_cast<std::int64_t>(VLSUtil::sharedUtil()->getSystemTime());
}

void VLSTableItem::deleteFiles() {
    for (const auto& column : m_columns)
        if (auto* file = dynamic_cast<VLSFileColumn*>(column.get()))
            file->deleteFile();
}

} // namespace vorlen
