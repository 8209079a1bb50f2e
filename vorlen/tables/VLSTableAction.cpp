/*
 * Runs one data table operation per call: a lookup by table name yields the table, the operation
 * code picks what to do with it, and a read carries a cell's text into a variable node. Properties
 * must be read before the first call, since they supply the table name and the node identifiers.
 * The table is looked up lazily and then held, while the variable node is resolved again at each
 * read. The row is the fixed row id throughout; the evaluated one is there for other callers.
 */
#include "vorlen/tables/VLSTableAction.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSStringValue.h"
#include "vorlen/scripts/VLSVariableNode.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableColumn.h"
#include "vorlen/tables/VLSTableItem.h"
#include "vorlen/tables/VLSTableRowId.h"

namespace vorlen {

// The base gets null and the properties are read here, once this class's fields have their
// defaults; a read during base construction would be overwritten by those initializers.
VLSTableAction::VLSTableAction(VLSCodeDictionary* properties) : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSTableAction::initWithProperties(properties);
}

VLSTableAction::~VLSTableAction() = default;

VLS_DEFINE_CLASS_NAME(VLSTableAction)

bool VLSTableAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* operation = properties->numberFor(kPropertyOperation))
        m_operation = operation->getInteger();
    if (VLSString* name = properties->stringFor(kPropertyTableName))
        m_tableName = name->getString();
    if (VLSString* name = properties->stringFor(kPropertyColumnName))
        m_columnName = name->getString();
    if (VLSNumber* id = properties->numberFor(kPropertyFixedRowId))
        m_fixedRowId = id->getInteger();
    if (VLSNumber* id = properties->numberFor(kPropertyRowIdExpression))
        m_rowIdExpressionId = VLSNumber::indexWithNumber(id);
    if (VLSNumber* id = properties->numberFor(kPropertyVariableNode))
        m_variableNodeId = VLSNumber::indexWithNumber(id);
    // Drops the held table, so the next getTable() looks up the name just read.
    m_table = nullptr;
    return true;
}

unsigned VLSTableAction::getActionType() const {
    return kActionTypeGeneral;
}

VLSTable* VLSTableAction::getTable() {
    if (m_table)
        return m_table;
    VLSResourceManager* manager = getResourceManager();
    m_table = engine::retainRef(manager ? manager->getTable(m_tableName) : nullptr);
    // The flag limits only the log line. The lookup is repeated on each call until it succeeds, so
    // a table registered later is still found.
    if (!m_table && !m_missingTableLogged) {
        m_missingTableLogged = true;
        engine::log("%s \"%s\": no table \"%s\"; the action does nothing", getClassName().c_str(),
                    getName().c_str(), m_tableName.c_str());
    }
    return m_table;
}

VLSResource* VLSTableAction::getContainerResource(std::uint32_t id) const {
    if (id == kNoIndex)
        return nullptr;
    VLSResourceContainer* container = getActionContainer();
    return container ? container->getResource(id) : nullptr;
}

std::int64_t VLSTableAction::getEvaluatedRowID() const {
    // Both the identifier and the resolved node are passed, so a row without an expression
    // (kNoIndex, fixed id used) can be told from an expression whose node was not found (result
    // 0).
    return VLSTableRowId::evaluate(m_fixedRowId, m_rowIdExpressionId,
                                   getContainerResource(m_rowIdExpressionId), getParentSymbol());
}

void VLSTableAction::actionCall() {
    VLSTable* table = getTable();
    if (!table)
        return;
    switch (m_operation) {
    case kOperationUpdateColumn:
        table->updateColumn(m_fixedRowId, m_columnName);
        break;
    case kOperationDelete:
        table->deleteItem(m_fixedRowId);
        break;
    case kOperationDeleteAll:
        table->deleteAllItems();
        break;
    case kOperationRead:
        readCell(table);
        break;
    // Codes without a case, such as 3, do nothing and log nothing.
    default:
        break;
    }
}

void VLSTableAction::readCell(VLSTable* table) {
    VLSTableItem* item = table->searchItemAtRow(m_fixedRowId);
    VLSTableColumn* column = item ? item->getColumnForName(m_columnName) : nullptr;
    auto* variable = dynamic_cast<VLSVariableNode*>(getContainerResource(m_variableNodeId));
    // The reason names the first thing missing, in the order row, column, variable. A column whose
    // definition has an unknown type has no cell, so it is reported as a missing column too.
    if (!item || !column || !variable) {
        const std::string reason =
            !item     ? "table \"" + m_tableName + "\" has no row " + std::to_string(m_fixedRowId)
            : !column ? "table \"" + m_tableName + "\" has no column \"" + m_columnName + "\""
                      : std::string("the variable node cannot be found");
        engine::log("%s \"%s\": %s; nothing is read", getClassName().c_str(), getName().c_str(),
                    reason.c_str());
        return;
    }
    VLSValueRef value = VLSStringValue::newWithText(column->toString());
    variable->writeValue(value.get(), nullptr, true);
}

} // namespace vorlen
