/*
 * Runs an import in two halves joined by notification messages. actionCall makes a pending row,
 * registers one observer for both messages, picks a temporary save path and lets the subclass send
 * its request; later the observer calls successAction or failAction. Both call stopWaiting first,
 * which unregisters the observer and drops the row. On success an image file is checked, a new row
 * gets its id, and the file is renamed to the name that id gives before the row is written.
 */
#include "vorlen/tables/VLSImportMediaAction.h"

#include "engine/render/Image.h"
#include "engine/system/Log.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSImportMediaNotificationObserver.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableItem.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace vorlen {

namespace {

// Each pending file of the process has a number of its own.
unsigned g_pendingFiles = 0;

// Whether the file holds a picture the engine can decode.
bool decodesAsImage(const std::string& path, std::string& reason) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // On failure file_size returns the largest uintmax_t, so the error has to be tested before the
    // size means anything. The size limit comes before the read because the whole file is loaded
    // into memory.
    if (error || size == 0) {
        reason = "no file was written";
        return false;
    }
    if (size > kVLSImportFileMax) {
        reason = "the file is larger than " + std::to_string(kVLSImportFileMax) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    engine::Image::Format format;
    if (!engine::Image::detectFormat(bytes.data(), bytes.size(), &format)) {
        reason = "the file is no PNG, JPEG or TIFF image";
        return false;
    }
    engine::Image image;
    std::string problem;
    if (!image.initWithImageData(bytes.data(), bytes.size(), format, path, &problem)) {
        reason = "the image cannot be decoded";
        return false;
    }
    return true;
}

void removeFile(const std::string& path) {
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove(path, ignored);
}

} // namespace

VLSImportMediaAction::VLSImportMediaAction(VLSCodeDictionary* properties)
    : VLSTableAction(nullptr) {
    if (properties)
        VLSImportMediaAction::initWithProperties(properties);
}

VLSImportMediaAction::~VLSImportMediaAction() {
    // The observer holds a plain pointer to this action, so it must be unregistered before the
    // action goes away.
    stopWaiting();
    if (m_observer)
        m_observer = nullptr;
}

bool VLSImportMediaAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSTableAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSString* message = properties->stringFor(kPropertySuccessMessage))
        m_successMessage = message->getString();
    if (VLSString* message = properties->stringFor(kPropertyFailMessage))
        m_failMessage = message->getString();
    return true;
}

std::string VLSImportMediaAction::getFileExt() const {
    return "png";
}

void VLSImportMediaAction::sendHostRequest() {}

void VLSImportMediaAction::actionCall() {
    VLSResourceManager* manager = getResourceManager();
    VLSTable* table = getTable();
    if (!m_waiting && table && manager) {
        m_pendingRow = engine::adoptRef(new VLSTableItem(table, getEvaluatedRowID()));
        if (m_successMessage.empty())
            m_successMessage = manager->getTempNotificationMessage();
        // The observer tells the outcomes apart only by comparing with the success message, so
        // with equal messages a failure would run successAction. Generated messages stay in the
        // members and serve later imports too.
        if (m_failMessage.empty() || m_failMessage == m_successMessage)
            m_failMessage = manager->getTempNotificationMessage();
        if (!m_observer)
            m_observer = engine::adoptRef(new VLSImportMediaNotificationObserver(this));
        manager->addNotificationObserver(m_observer.get(), m_successMessage);
        manager->addNotificationObserver(m_observer.get(), m_failMessage);
        m_waiting = true;
        m_saveFilePath.clear();
        if (auto* file =
                dynamic_cast<VLSFileColumn*>(m_pendingRow->getColumnForName(m_columnName))) {
            file->setValueWithPresetAndExt(false, getFileExt());
            std::string rowPath;
            // For table "photos", column "pic" and row id 0, the first pending file of the process
            // ends in photos_pic_DBF0.png.import1; if the row is then given id 12, successAction
            // renames it to photos_pic_DBF12.png.
            if (file->getFilePath(rowPath))
                m_saveFilePath = rowPath + ".import" + std::to_string(++g_pendingFiles);
        } else {
            engine::log("%s \"%s\": table \"%s\" has no file column \"%s\"; the row gets no file",
                        getClassName().c_str(), getName().c_str(), m_tableName.c_str(),
                        m_columnName.c_str());
        }
    }
    // While waiting, this repeats the request with the same row, path and messages. If the table
    // or the manager was missing there is no pending row, and nothing is sent.
    if (m_pendingRow)
        sendHostRequest();
}

void VLSImportMediaAction::stopWaiting() {
    if (m_observer) {
        if (VLSResourceManager* manager = getResourceManager()) {
            manager->removeNotificationObserver(m_observer.get(), m_successMessage);
            manager->removeNotificationObserver(m_observer.get(), m_failMessage);
        }
    }
    m_waiting = false;
    m_pendingRow = nullptr;
}

void VLSImportMediaAction::successAction() {
    // Held locally because stopWaiting drops the member's reference, which may be the last one.
    engine::Ref<VLSTableItem> row = m_pendingRow;
    const std::string pending = m_saveFilePath;
    stopWaiting();
    VLSTable* table = row ? row->getTable() : nullptr;
    if (!table)
        return;
    auto* file = dynamic_cast<VLSFileColumn*>(row->getColumnForName(m_columnName));
    if (file && !pending.empty()) {
        std::string reason;
        if (storesImage() && !decodesAsImage(pending, reason)) {
            engine::log("%s: %s; the import stores nothing", pending.c_str(), reason.c_str());
            removeFile(pending);
            return;
        }
    }
    // Id 0 stands for a new row and is replaced only once the file has passed its check. This must
    // come before getFilePath below, since the file name contains the row id.
    if (row->getRowId() == 0)
        row->setRowId(table->nextRowId());
    if (row->getRowId() <= 0) {
        removeFile(pending);
        return;
    }
    if (file && !pending.empty()) {
        std::string target;
        std::error_code error;
        // The comma operator runs the rename first and then tests its error. When getFilePath
        // refuses instead, the error is still clear and the log line carries no system message.
        if (!file->getFilePath(target) ||
            (std::filesystem::rename(pending, target, error), error)) {
            engine::log("%s: the imported file cannot become the row's file%s; the import "
                        "stores nothing",
                        pending.c_str(), error ? (": " + error.message()).c_str() : "");
            removeFile(pending);
            return;
        }
    }
    row->assignNodeValues();
    table->updateItem(row.get());
}

void VLSImportMediaAction::failAction() {
    const std::string pending = m_saveFilePath;
    stopWaiting();
    removeFile(pending);
}

} // namespace vorlen
