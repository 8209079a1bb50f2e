#pragma once

// A text cell: the text is kept byte for byte.

#include "vorlen/tables/VLSTableColumn.h"

namespace vorlen {

class VLSStringColumn : public VLSTableColumn {
public:
    using VLSTableColumn::VLSTableColumn;

    void initWithString(const std::string& text) override { m_text = text; }
    std::int32_t getColumnType() const override;
    std::string toString() const override { return m_text; }
    // The text in single quotes, every single quote inside doubled.
    std::string toSQLString() const override;
    VLSDBManager::Value toSQLValue() const override { return m_text; }
    void assignSQLValue(VLSDBManager::Value& value) const override { value = m_text; }
    void initWithColumn(const VLSDBManager& row, int column) override {
        m_text.assign(row.columnText(column));
    }

    const std::string& getText() const { return m_text; }
    // An SQL string literal of any text.
    static std::string quoteLiteral(const std::string& text);

protected:
    std::string m_text;
};

} // namespace vorlen
