#pragma once

// Base of the table actions that ask the host for a file and store it as a row: camera, photo
// library, screen capture, image mask. The first call makes the pending row (its row id from
// the row-id expression, 0 for a new row), registers for the success and failure messages
// (fresh ones nobody observes when the project gives none) and computes where the host saves
// the file; every call while waiting sends the host request again for the same row. The
// success message writes the row with its computed values and the stored file; the failure
// message discards it.
//
// Decision: the host writes into a pending file next to the row's file, which becomes the
// row's file only on success. Saving straight to the row's file would put a new row's file at
// row id 0 (the id is assigned only when the row is written, so the row would have lost its
// file), and a failed or undecodable import would destroy the file of the row it replaces.
// An image that cannot be decoded stores nothing.
//
// Properties (after those of VLSTableAction): 501 success message, 502 failure message.

#include "engine/base/Ref.h"
#include "vorlen/tables/VLSTableAction.h"

#include <memory>
#include <string>

namespace vorlen {

class VLSImportMediaNotificationObserver;
class VLSTableItem;

class VLSImportMediaAction : public VLSTableAction {
public:
    static constexpr std::uint32_t kPropertySuccessMessage = 501;
    static constexpr std::uint32_t kPropertyFailMessage = 502;

    explicit VLSImportMediaAction(VLSCodeDictionary* properties = nullptr);
    // Unregisters its observer and drops the pending row.
    ~VLSImportMediaAction() override;

    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Makes the pending row when not waiting (see the class comment), then, with a pending
    // row, sends the subclass's host request.
    void actionCall() override;
    // The host's answers.
    virtual void successAction();
    virtual void failAction();
    // The stored file's extension: "png".
    virtual std::string getFileExt() const;
    // The request of the subclass; nothing here.
    virtual void sendHostRequest();
    // Whether the stored file must decode as an image (true for every image import).
    virtual bool storesImage() const { return true; }

    const std::string& getSuccessMessage() const { return m_successMessage; }
    const std::string& getFailMessage() const { return m_failMessage; }
    const std::string& getSaveFilePath() const { return m_saveFilePath; }
    bool isWaiting() const { return m_waiting; }
    VLSTableItem* getPendingRow() const { return m_pendingRow.get(); }

protected:
    void stopWaiting();

    std::string m_successMessage;
    std::string m_failMessage;
    std::string m_saveFilePath;
    // Where the row's file goes on success; empty when the row has no such column.
    std::string m_rowFilePath;
    bool m_waiting = false;
    engine::Ref<VLSTableItem> m_pendingRow;
    engine::Ref<VLSImportMediaNotificationObserver> m_observer;
};

} // namespace vorlen
