#pragma once

// A table action that records the voice into a table row: its call asks the resource manager
// to start recording for it; when the recording stops, the recorded file is copied to the file
// cell of a new row (its row id from the row-id expression) and the row is written. Without
// the table, or without a file column of that name, nothing is written. Class code 2063.

#include "vorlen/tables/VLSImportMediaAction.h"

namespace vorlen {

class VLSResourceManager;

class VLSImportVoiceRecordingAction : public VLSImportMediaAction {
public:
    explicit VLSImportVoiceRecordingAction(VLSCodeDictionary* properties = nullptr);
    // A recording still under way forgets this action.
    ~VLSImportVoiceRecordingAction() override;

    VLS_DECLARE_CLASS_NAME()
    // startRecordingVoice(this).
    void actionCall() override;
    // Stores the recording (see the class comment).
    virtual void completeTableItemTransaction();
    bool storesImage() const override { return false; }

    // The recording holder's file copied into a new row of the table with that row id, in the
    // file column of that name; false when nothing was written.
    static bool storeRecording(VLSResourceManager* manager, VLSTable* table, std::int64_t rowid,
                               const std::string& columnName);
};

} // namespace vorlen
