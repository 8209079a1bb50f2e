/*
 * Stores a recorded voice file in a table row without the pending row and messages of
 * VLSImportMediaAction: the overridden actionCall only asks the resource manager to record.
 * completeTableItemTransaction passes the table, row id and column to storeRecording, which copies
 * the recording under the row's file name and writes the row only after the copy has succeeded.
 */
#include "vorlen/tables/VLSImportVoiceRecordingAction.h"

#include "engine/system/Log.h"
#include "vorlen/player/VLSUtil.h"
#include "vorlen/resources/VLSMedium.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableItem.h"

namespace vorlen {

VLSImportVoiceRecordingAction::VLSImportVoiceRecordingAction(VLSCodeDictionary* properties)
    : VLSImportMediaAction(nullptr) {
    if (properties)
        VLSImportVoiceRecordingAction::initWithProperties(properties);
}

VLSImportVoiceRecordingAction::~VLSImportVoiceRecordingAction() {
    // actionCall gave the manager a pointer to this action, which must not be used once the action
    // is gone.
    if (VLSResourceManager* manager = getResourceManager())
        manager->forgetRecordingAction(this);
}

VLS_DEFINE_CLASS_NAME(VLSImportVoiceRecordingAction)

void VLSImportVoiceRecordingAction::actionCall() {
    if (VLSResourceManager* manager = getResourceManager())
        manager->startRecordingVoice(this);
}

void VLSImportVoiceRecordingAction::completeTableItemTransaction() {
    VLSTable* table = getTable();
    if (!table)
        return;
    // The row id expression is evaluated here, when the recording is stored, not when it was
    // started.
    storeRecording(getResourceManager(), table, getEvaluatedRowID(), m_columnName);
}

bool VLSImportVoiceRecordingAction::storeRecording(VLSResourceManager* manager, VLSTable* table,
                                                   std::int64_t rowid,
                                                   const std::string& columnName) {
    auto* holder = manager ? dynamic_cast<VLSMedium*>(manager->getRecordingAudioHolder()) : nullptr;
    // A missing manager and a holder of another type both give an empty path, so one test below
    // covers them.
    const std::string recorded = holder ? holder->getRuntimeFullPath() : std::string();
    if (!table || recorded.empty())
        return false;
    auto row = engine::adoptRef(new VLSTableItem(table, rowid));
    row->assignNodeValues();
    auto* file = dynamic_cast<VLSFileColumn*>(row->getColumnForName(columnName));
    if (!file) {
        engine::log("table \"%s\": no file column \"%s\"; the recording is not stored",
                    table->getTableName().c_str(), columnName.c_str());
        return false;
    }
    // Decision: a new row takes its id before its file is named, so the file is found under
    // the row it belongs to (row id 0 would name a file no row has).
    if (row->getRowId() == 0)
        row->setRowId(table->nextRowId());
    VLSUtil* util = VLSUtil::sharedUtil();
    // The extension comes from the recording, not from the action's getFileExt, which gives "png".
    // It has to be set before getFilePath, which builds the name from it.
    file->setValueWithPresetAndExt(false, util->getFileExt(recorded));
    std::string target;
    // The tests run left to right, so nothing is copied for a row id that is not positive or a
    // refused path.
    if (row->getRowId() <= 0 || !file->getFilePath(target) || !util->copyFile(recorded, target)) {
        engine::log("%s: the recording cannot be copied into table \"%s\"; it is not stored",
                    recorded.c_str(), table->getTableName().c_str());
        return false;
    }
    return table->updateItem(row.get());
}

} // namespace vorlen
