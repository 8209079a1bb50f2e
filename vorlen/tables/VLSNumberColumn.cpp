#include "vorlen/tables/VLSNumberColumn.h"

#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "vorlen/tables/VLSTableColumnDef.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace vorlen {

namespace {

// The significant digits of a plain decimal text ("-12.50", "3e+06": an optional minus,
// digits, an optional point and digits, an optional exponent), leading and trailing zeros not
// counted; -1 when the text has another form.
int significantDigits(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    if (p < end && *p == '-')
        ++p;
    int digits = 0;
    int pendingZeros = 0; // zeros after the last non-zero digit
    bool any = false;
    bool point = false;
    for (; p < end; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9')
            break;
        any = true;
        if (*p == '0') {
            if (digits > 0)
                ++pendingZeros;
        } else {
            digits += pendingZeros + 1;
            pendingZeros = 0;
        }
    }
    if (!any)
        return -1;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end)
            return -1;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
    }
    return p == end ? digits : -1;
}

} // namespace

void VLSNumberColumn::initWithString(const std::string& text) {
    // A plain decimal text is read by from_chars, which gives what strtod gives for it; one of
    // at most six significant digits is then already what a write rounds the number to.
    const int digits = significantDigits(text);
    if (digits >= 0) {
        double value = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        if (read.ec == std::errc() && read.ptr == text.data() + text.size()) {
            m_number = value;
            m_sixDigits = digits <= 6 && (value == 0.0 || std::fabs(value) >= DBL_MIN);
            return;
        }
    }
    m_number = engine::NumberParser::parseDouble(text);
    m_sixDigits = false;
}

void VLSNumberColumn::initWithColumn(const VLSDBManager& row, int column) {
    switch (row.columnType(column)) {
    case VLSDBManager::kColumnInteger:
    case VLSDBManager::kColumnReal:
        m_number = row.columnReal(column);
        m_sixDigits = false;
        break;
    default:
        initWithString(std::string(row.columnText(column)));
        break;
    }
}

std::int32_t VLSNumberColumn::getColumnType() const {
    return VLSTableColumnDef::kTypeNumber;
}

std::string VLSNumberColumn::toString() const {
    return engine::NumberFormat::stream(m_number);
}

VLSDBManager::Value VLSNumberColumn::toSQLValue() const {
    VLSDBManager::Value value;
    assignSQLValue(value);
    return value;
}

void VLSNumberColumn::assignSQLValue(VLSDBManager::Value& value) const {
    if (m_sixDigits || !std::isfinite(m_number)) {
        value = m_number;
        return;
    }
    // The number of toString()'s text (six significant digits, as "%g"), without building a
    // stream for every row written.
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, m_number, std::chars_format::general, 6);
    double rounded = m_number;
    std::from_chars(text, written.ptr, rounded);
    value = rounded;
}

} // namespace vorlen
