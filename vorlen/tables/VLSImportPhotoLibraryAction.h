#pragma once

// An import action that stores an image picked from the device's photo library as a table row: the
// host's "importPhotoLibrary" with the save path and both messages. Class code 2058.

#include "vorlen/tables/VLSImportMediaAction.h"

namespace vorlen {

class VLSImportPhotoLibraryAction : public VLSImportMediaAction {
public:
    explicit VLSImportPhotoLibraryAction(VLSCodeDictionary* properties = nullptr);
    ~VLSImportPhotoLibraryAction() override;

    VLS_DECLARE_CLASS_NAME()
    void sendHostRequest() override;
};

} // namespace vorlen
