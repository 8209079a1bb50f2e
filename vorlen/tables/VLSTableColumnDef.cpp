/*
 * Turns a column's declaration into what the table needs from it: an SQL type, a cell for each row
 * and a computed value for that cell. The type code drives the first two, and a code outside 1 to
 * 3 gives an empty SQL type and no cell, so callers must cope with a null one. The value comes
 * from an expression node that is looked up through the owning table on each use.
 */
#include "vorlen/tables/VLSTableColumnDef.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/scripts/VLSExpression.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSNumberColumn.h"
#include "vorlen/tables/VLSStringColumn.h"
#include "vorlen/tables/VLSTable.h"

namespace vorlen {

VLSTableColumnDef::VLSTableColumnDef(VLSTable* table) : m_table(table) {}

VLSTableColumnDef::~VLSTableColumnDef() = default;

bool VLSTableColumnDef::initWithProperties(VLSCodeDictionary* properties) {
    if (!properties)
        return true;
    if (VLSNumber* id = properties->numberFor(kPropertyValueNodeId))
        m_valueNodeId = VLSNumber::indexWithNumber(id);
    if (VLSNumber* type = properties->numberFor(kPropertyColumnType))
        m_columnType = type->getInteger();
    if (VLSString* name = properties->stringFor(kPropertyColumnName))
        m_name = name->getString();
    return true;
}

VLSCodeDictionary* VLSTableColumnDef::properties() {
    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    if (m_valueNodeId != kNoIndex)
        dictionary->setObjectForKey(VLSNumber::numberWithIndex(m_valueNodeId),
                                    kPropertyValueNodeId);
    // Only a type other than text is written, since reading leaves an absent type at its default
    // of 1. A number column therefore writes 2, and a text column writes nothing.
    if (m_columnType != kTypeString)
        dictionary->setObjectForKey(VLSNumber::numberWithLong(m_columnType), kPropertyColumnType);
    dictionary->setObjectForKey(VLSString::stringWithString(m_name), kPropertyColumnName);
    return dictionary;
}

std::string VLSTableColumnDef::getSQLTypeString() const {
    switch (m_columnType) {
    case kTypeString:
    case kTypeFile:
        return "TEXT";
    case kTypeNumber:
        return "DOUBLE";
    default:
        return "";
    }
}

// The cell keeps a pointer to this definition, so the definition must stay alive and at the same
// address as long as the cell does.
std::unique_ptr<VLSTableColumn> VLSTableColumnDef::newColumn(VLSTableItem* item) const {
    switch (m_columnType) {
    case kTypeString:
        return std::make_unique<VLSStringColumn>(item, this);
    case kTypeNumber:
        return std::make_unique<VLSNumberColumn>(item, this);
    case kTypeFile:
        return std::make_unique<VLSFileColumn>(item, this);
    default:
        return nullptr;
    }
}

VLSResource* VLSTableColumnDef::getValueNode() const {
    if (m_valueNodeId == kNoIndex || !m_table)
        return nullptr;
    return m_table->getResource(m_valueNodeId);
}

void VLSTableColumnDef::assignNodeValue(VLSTableColumn& column) const {
    // Tests the cell's own type: a file cell is left alone before the expression is even
    // evaluated.
    if (column.getColumnType() == kTypeFile)
        return;
    VLSResource* node = getValueNode();
    std::string text;
    // A failed evaluation leaves the cell's earlier value in place instead of emptying it.
    if (!node || !VLSExpression::evaluateText(node, nullptr, text))
        return;
    // A number column reads the printed text back, so it keeps that text's digits.
    column.initWithString(text);
}

} // namespace vorlen
