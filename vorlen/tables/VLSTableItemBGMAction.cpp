#include "vorlen/tables/VLSTableItemBGMAction.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSImportVoiceRecordingAction.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableItem.h"
#include "vorlen/tables/VLSTableRowId.h"

namespace vorlen {

VLSTableItemBGMAction::VLSTableItemBGMAction(VLSCodeDictionary* properties)
    : VLSBGMAction(nullptr) {
    if (properties)
        VLSTableItemBGMAction::initWithProperties(properties);
}

VLSTableItemBGMAction::~VLSTableItemBGMAction() {
    if (m_observing && m_table)
        m_table->removeObserver(this, m_fixedRowId);
    setTableItemAudioHolder(nullptr);
}

VLS_DEFINE_CLASS_NAME(VLSTableItemBGMAction)

bool VLSTableItemBGMAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSBGMAction::initWithProperties(properties);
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
    if (VLSResourceManager* manager = getResourceManager())
        manager->addLoadingPhaseListener(this);
    return true;
}

VLSTable* VLSTableItemBGMAction::getTable() {
    if (!m_table && getResourceManager())
        m_table = engine::retainRef(getResourceManager()->getTable(m_tableName));
    return m_table;
}

std::int64_t VLSTableItemBGMAction::getEvaluatedRowID() const {
    VLSResource* expression = nullptr;
    if (m_rowIdExpressionId != kNoIndex)
        if (VLSResourceContainer* container = getActionContainer())
            expression = container->getResource(m_rowIdExpressionId);
    return VLSTableRowId::evaluate(m_fixedRowId, m_rowIdExpressionId, expression,
                                   getParentSymbol());
}

void VLSTableItemBGMAction::didFinishLoadingPhase() {
    VLSTable* table = getTable();
    if (!table) {
        engine::log("%s \"%s\": no table \"%s\"; it plays its own music", getClassName().c_str(),
                    getName().c_str(), m_tableName.c_str());
        return;
    }
    table->addObserver(this, m_fixedRowId);
    m_observing = true;
    reloadTableAudioHolder();
}

void VLSTableItemBGMAction::setTableItemAudioHolder(VLSAudioHolder* holder) {
    if (holder == m_tableAudioHolder)
        return;
    if (holder)
        holder->increaseReference();
    if (m_tableAudioHolder)
        m_tableAudioHolder->decreaseReference();
    m_tableAudioHolder = holder;
}

void VLSTableItemBGMAction::reloadTableAudioHolder() {
    _interrupt();
    setTableItemAudioHolder(nullptr);
    VLSTable* table = getTable();
    VLSTableItem* row = table ? table->searchItemAtRow(m_fixedRowId) : nullptr;
    if (auto* file =
            row ? dynamic_cast<VLSFileColumn*>(row->getColumnForName(m_columnName)) : nullptr)
        setTableItemAudioHolder(file->getAudioHolder());
}

void VLSTableItemBGMAction::didUpdateTableItem(VLSTableItem* /*item*/) {
    reloadTableAudioHolder();
}

void VLSTableItemBGMAction::didRemoveTableItem(std::int64_t /*rowid*/) {
    reloadTableAudioHolder();
}

void VLSTableItemBGMAction::_interrupt() {
    if (m_tableAudioHolder)
        m_tableAudioHolder->stopForAction(this);
    VLSBGMAction::_interrupt();
}

void VLSTableItemBGMAction::playTableMusic() {
    VLSResourceManager* manager = getResourceManager();
    if (!m_tableAudioHolder) {
        playMusic(isRestart());
        return;
    }
    if (!manager || !manager->isMusicEnabled())
        return;
    VLSBGMAction* current = manager->getCurrentBGMAction();
    if (!isRestart() && current == this)
        return;
    if (current)
        current->interrupt();
    m_tableAudioHolder->playForAction(this, isLoop());
    manager->setCurrentBGMAction(this);
}

void VLSTableItemBGMAction::actionCall() {
    VLSResourceManager* manager = getResourceManager();
    if (!manager)
        return;
    switch (getOperation()) {
    case kPlay:
        playTableMusic();
        break;
    case kStartRecording:
        manager->startRecordingVoice(nullptr);
        break;
    case kStopRecording:
        manager->stopRecordingVoice();
        if (VLSTable* table = getTable())
            VLSImportVoiceRecordingAction::storeRecording(manager, table, getEvaluatedRowID(),
                                                          m_columnName);
        break;
    default:
        VLSBGMAction::actionCall();
        break;
    }
}

} // namespace vorlen
