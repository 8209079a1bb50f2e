/*
 * Hands the save path and the two messages prepared by VLSImportMediaAction::actionCall to the
 * host's photo library; the base class's observer receives the answer and stores or discards the
 * pending row.
 */
#include "vorlen/tables/VLSImportPhotoLibraryAction.h"

#include "vorlen/player/JniCommunicator.h"

namespace vorlen {

VLSImportPhotoLibraryAction::VLSImportPhotoLibraryAction(VLSCodeDictionary* properties)
    : VLSImportMediaAction(nullptr) {
    if (properties)
        VLSImportPhotoLibraryAction::initWithProperties(properties);
}

VLSImportPhotoLibraryAction::~VLSImportPhotoLibraryAction() = default;

VLS_DEFINE_CLASS_NAME(VLSImportPhotoLibraryAction)

void VLSImportPhotoLibraryAction::sendHostRequest() {
    JniCommunicator::getInstatnce()->importPhotoLibrary(m_saveFilePath, m_successMessage,
                                                        m_failMessage);
}

} // namespace vorlen
