#pragma once

// An instant call that works on a row of a data table: recompute one cell from its column's
// expression (operation 0), delete the row (1), delete every row (2), or read a cell into a
// variable (4: the cell's text, a number with six significant digits). The row is the fixed
// row id; the row-id expression serves the import actions built on this class. A missing table,
// row or column makes the call do nothing, with one log line.
//
// Properties (after those of VLSInstantCallAction): 401 operation, 402 table name, 403 column
// name, 404 fixed row id, 405 row-id expression node, 406 variable node that receives a read
// value. Class code 2061.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/tables/VLSTable.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSTableAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyOperation = 401;
    static constexpr std::uint32_t kPropertyTableName = 402;
    static constexpr std::uint32_t kPropertyColumnName = 403;
    static constexpr std::uint32_t kPropertyFixedRowId = 404;
    static constexpr std::uint32_t kPropertyRowIdExpression = 405;
    static constexpr std::uint32_t kPropertyVariableNode = 406;

    static constexpr std::int32_t kOperationUpdateColumn = 0;
    static constexpr std::int32_t kOperationDelete = 1;
    static constexpr std::int32_t kOperationDeleteAll = 2;
    static constexpr std::int32_t kOperationRead = 4;

    explicit VLSTableAction(VLSCodeDictionary* properties = nullptr);
    ~VLSTableAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // See the class comment.
    void actionCall() override;

    // The table of that name in the manager's registry, cached once found; a missing one is
    // one log line per action.
    VLSTable* getTable();
    // A resource of the action's container (the manager for a project-level action).
    VLSResource* getContainerResource(std::uint32_t id) const;
    // The fixed row id without an expression, else the expression's value (0 when it cannot be
    // evaluated).
    std::int64_t getEvaluatedRowID() const;

    std::int32_t getOperation() const { return m_operation; }
    const std::string& getTableName() const { return m_tableName; }
    const std::string& getColumnName() const { return m_columnName; }
    std::int64_t getFixedRowId() const { return m_fixedRowId; }

protected:
    std::int32_t m_operation = 0;
    std::string m_tableName;
    std::string m_columnName;
    std::int64_t m_fixedRowId = 0;
    std::uint32_t m_rowIdExpressionId = kNoIndex;
    std::uint32_t m_variableNodeId = kNoIndex;

private:
    void readCell(VLSTable* table);

    // Held: a table that goes before its users (the manager releases its resources in order)
    // stays until they have stopped watching it.
    engine::Ref<VLSTable> m_table;
    bool m_missingTableLogged = false;
};

} // namespace vorlen
