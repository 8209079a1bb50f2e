#include "vorlen/tables/VLSStringColumn.h"

#include "vorlen/tables/VLSTableColumnDef.h"

namespace vorlen {

std::int32_t VLSStringColumn::getColumnType() const {
    return VLSTableColumnDef::kTypeString;
}

std::string VLSStringColumn::quoteLiteral(const std::string& text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    for (char c : text) {
        if (c == '\'')
            quoted += '\'';
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string VLSStringColumn::toSQLString() const {
    return quoteLiteral(m_text);
}

} // namespace vorlen
