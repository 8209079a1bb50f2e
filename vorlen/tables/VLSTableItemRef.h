#pragma once

// A reference to one cell of a table row, built inside other resources (the image-mask
// action's source image): table name, column name and the row (fixed, or an expression).
//
// Properties: 201 table name, 202 column name, 203 fixed row id, 204 row-id expression node.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/tables/VLSTable.h"

#include <cstdint>
#include <string>

namespace vorlen {

class VLSTableItemRef : public VLSResource {
public:
    static constexpr std::uint32_t kPropertyTableName = 201;
    static constexpr std::uint32_t kPropertyColumnName = 202;
    static constexpr std::uint32_t kPropertyFixedRowId = 203;
    static constexpr std::uint32_t kPropertyRowIdExpression = 204;

    explicit VLSTableItemRef(VLSCodeDictionary* properties = nullptr);
    ~VLSTableItemRef() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // 201 and 202 always, 203 when not 0, 204 when set.
    VLSCodeDictionary* properties() override;

    // The table of that name in the manager's registry, cached once found.
    VLSTable* getTable();
    // The expression node in the reference's container (the owner's, set by the owner).
    VLSResource* getRowIDExpressionNode() const;
    std::int64_t getEvaluatedRowID() const;

    const std::string& getTableName() const { return m_tableName; }
    const std::string& getColumnName() const { return m_columnName; }
    std::int64_t getFixedRowId() const { return m_fixedRowId; }
    std::uint32_t getRowIdExpressionId() const { return m_rowIdExpressionId; }

private:
    std::string m_tableName;
    std::string m_columnName;
    std::int64_t m_fixedRowId = 0;
    std::uint32_t m_rowIdExpressionId = kNoIndex;
    // Held: a table that goes before its users (the manager releases its resources in order)
    // stays until they have stopped watching it.
    engine::Ref<VLSTable> m_table;
};

} // namespace vorlen
