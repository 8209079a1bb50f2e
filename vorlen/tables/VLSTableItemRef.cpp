#include "vorlen/tables/VLSTableItemRef.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableRowId.h"

namespace vorlen {

VLSTableItemRef::VLSTableItemRef(VLSCodeDictionary* properties) {
    if (properties)
        VLSTableItemRef::initWithProperties(properties);
}

VLSTableItemRef::~VLSTableItemRef() = default;

VLS_DEFINE_CLASS_NAME(VLSTableItemRef)

bool VLSTableItemRef::initWithProperties(VLSCodeDictionary* properties) {
    VLSResource::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSString* name = properties->stringFor(kPropertyTableName))
        m_tableName = name->getString();
    if (VLSString* name = properties->stringFor(kPropertyColumnName))
        m_columnName = name->getString();
    if (VLSNumber* id = properties->numberFor(kPropertyFixedRowId))
        m_fixedRowId = id->getInteger();
    if (VLSNumber* id = properties->numberFor(kPropertyRowIdExpression))
        m_rowIdExpressionId = VLSNumber::indexWithNumber(id);
    m_table = nullptr;
    return true;
}

VLSCodeDictionary* VLSTableItemRef::properties() {
    VLSCodeDictionary* dictionary = VLSResource::properties();
    dictionary->setObjectForKey(VLSString::stringWithString(m_tableName), kPropertyTableName);
    dictionary->setObjectForKey(VLSString::stringWithString(m_columnName), kPropertyColumnName);
    if (m_fixedRowId != 0)
        dictionary->setObjectForKey(
            VLSNumber::numberWithLong(static_cast<std::int32_t>(m_fixedRowId)),
            kPropertyFixedRowId);
    if (m_rowIdExpressionId != kNoIndex)
        dictionary->setObjectForKey(VLSNumber::numberWithIndex(m_rowIdExpressionId),
                                    kPropertyRowIdExpression);
    return dictionary;
}

VLSTable* VLSTableItemRef::getTable() {
    if (!m_table && getResourceManager())
        m_table = engine::retainRef(getResourceManager()->getTable(m_tableName));
    return m_table;
}

VLSResource* VLSTableItemRef::getRowIDExpressionNode() const {
    if (m_rowIdExpressionId == kNoIndex)
        return nullptr;
    if (VLSResourceContainer* container = getParentContainer())
        return container->getResource(m_rowIdExpressionId);
    VLSResourceManager* manager = getResourceManager();
    return manager ? manager->getResource(m_rowIdExpressionId) : nullptr;
}

std::int64_t VLSTableItemRef::getEvaluatedRowID() const {
    return VLSTableRowId::evaluate(m_fixedRowId, m_rowIdExpressionId, getRowIDExpressionNode(),
                                   getParentSymbol());
}

} // namespace vorlen
