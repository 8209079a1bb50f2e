#include "vorlen/tables/VLSNumberColumn.h"

#include "engine/system/NumberFormat.h"
#include "engine/system/NumberParser.h"
#include "vorlen/tables/VLSTableColumnDef.h"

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
    return engine::NumberParser::parseDouble(toString());
}

} // namespace vorlen
