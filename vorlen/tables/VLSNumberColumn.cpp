#include "vorlen/tables/VLSNumberColumn.h"

#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "vorlen/tables/VLSTableColumnDef.h"

#include <charconv>
#include <cmath>

namespace vorlen {

void VLSNumberColumn::initWithString(const std::string& text) {
    m_number = engine::NumberParser::parseDouble(text);
}

std::int32_t VLSNumberColumn::getColumnType() const {
    return VLSTableColumnDef::kTypeNumber;
}

std::string VLSNumberColumn::toString() const {
    return engine::NumberFormat::stream(m_number);
}

VLSDBManager::Value VLSNumberColumn::toSQLValue() const {
    if (!std::isfinite(m_number))
        return m_number;
    // The number of toString()'s text (six significant digits, as "%g"), without building a
    // stream for every row written.
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, m_number, std::chars_format::general, 6);
    double rounded = m_number;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

} // namespace vorlen
