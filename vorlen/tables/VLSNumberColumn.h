#pragma once

// A number cell. Its text is the standard stream's default form of the number (six significant
// digits), whatever the process's locale.

#include "vorlen/tables/VLSTableColumn.h"

namespace vorlen {

class VLSNumberColumn : public VLSTableColumn {
public:
    using VLSTableColumn::VLSTableColumn;

    // strtod of the text (decimal point ".").
    void initWithString(const std::string& text) override;
    std::int32_t getColumnType() const override;
    std::string toString() const override;
    std::string toSQLString() const override { return toString(); }
    // The number as written by toString, so what is stored has its six significant digits.
    VLSDBManager::Value toSQLValue() const override;

    double getNumber() const { return m_number; }
    void setNumber(double number) { m_number = number; }

private:
    double m_number = 0.0;
};

} // namespace vorlen
