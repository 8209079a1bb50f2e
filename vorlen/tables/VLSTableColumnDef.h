#pragma once

// One column of a data table as the project declares it: its name, its type (text, number or
// file) and the expression that computes its value for new rows.
//
// Properties: 200 value node identifier (index, none by default), 201 column type (integer, 1
// by default), 202 column name (text).

#include <cstdint>
#include <memory>
#include <string>

namespace vorlen {

class VLSCodeDictionary;
class VLSResource;
class VLSTable;
class VLSTableColumn;
class VLSTableItem;

class VLSTableColumnDef {
public:
    static constexpr std::uint32_t kPropertyValueNodeId = 200;
    static constexpr std::uint32_t kPropertyColumnType = 201;
    static constexpr std::uint32_t kPropertyColumnName = 202;

    static constexpr std::int32_t kTypeString = 1;
    static constexpr std::int32_t kTypeNumber = 2;
    static constexpr std::int32_t kTypeFile = 3;

    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    explicit VLSTableColumnDef(VLSTable* table);
    virtual ~VLSTableColumnDef();

    // Codes 200 to 202, each only when present; true.
    virtual bool initWithProperties(VLSCodeDictionary* properties);
    // A new autoreleased dictionary: 200 when set, 201 when not 1, 202 always.
    virtual VLSCodeDictionary* properties();
    // "TEXT" for text and file columns, "DOUBLE" for numbers, "" for an unknown type.
    virtual std::string getSQLTypeString() const;

    // A new column of this definition's type for the item; null for an unknown type.
    std::unique_ptr<VLSTableColumn> newColumn(VLSTableItem* item) const;
    // The expression node, resolved through the table; null when there is none.
    VLSResource* getValueNode() const;
    // Evaluates the expression into the column: a text column takes the printed value, a number
    // column the number read from it; file columns and columns without an expression keep
    // their value.
    void assignNodeValue(VLSTableColumn& column) const;

    VLSTable* getTable() const { return m_table; }
    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    std::int32_t getColumnType() const { return m_columnType; }
    void setColumnType(std::int32_t type) { m_columnType = type; }
    std::uint32_t getValueNodeId() const { return m_valueNodeId; }
    void setValueNodeId(std::uint32_t id) { m_valueNodeId = id; }

private:
    VLSTable* m_table;
    std::string m_name;
    std::int32_t m_columnType = kTypeString;
    std::uint32_t m_valueNodeId = kNoIndex;
};

} // namespace vorlen
