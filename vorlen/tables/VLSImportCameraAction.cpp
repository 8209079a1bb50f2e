/*
 * Hands the save path and the two messages prepared by VLSImportMediaAction::actionCall to the
 * host's camera; the answer comes back through the base class's observer.
 */
#include "vorlen/tables/VLSImportCameraAction.h"

#include "vorlen/player/JniCommunicator.h"

namespace vorlen {

VLSImportCameraAction::VLSImportCameraAction(VLSCodeDictionary* properties)
    : VLSImportMediaAction(nullptr) {
    if (properties)
        VLSImportCameraAction::initWithProperties(properties);
}

VLSImportCameraAction::~VLSImportCameraAction() = default;

VLS_DEFINE_CLASS_NAME(VLSImportCameraAction)

void VLSImportCameraAction::sendHostRequest() {
    JniCommunicator::getInstatnce()->importCamera(m_saveFilePath, m_successMessage, m_failMessage);
}

} // namespace vorlen
