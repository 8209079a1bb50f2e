#pragma once

// An import action that stores a photo taken with the device's camera as a table row: the host's
// "importCamera" with the save path and both messages. Class code 2059.

#include "vorlen/tables/VLSImportMediaAction.h"

namespace vorlen {

class VLSImportCameraAction : public VLSImportMediaAction {
public:
    explicit VLSImportCameraAction(VLSCodeDictionary* properties = nullptr);
    ~VLSImportCameraAction() override;

    VLS_DECLARE_CLASS_NAME()
    void sendHostRequest() override;
};

} // namespace vorlen
