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
    void assignSQLValue(VLSDBManager::Value& value) const override;
    // A stored number is taken as it is (what strtod of its text gives, without the text).
    void initWithColumn(const VLSDBManager& row, int column) override;

    double getNumber() const { return m_number; }
    void setNumber(double number) {
        m_number = number;
        m_sixDigits = false;
    }

private:
    double m_number = 0.0;
    // The number is known to have at most six significant digits (read from such a text): a
    // write stores it as it is.
    bool m_sixDigits = true;
};

} // namespace vorlen
