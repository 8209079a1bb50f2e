#pragma once

// An import action that stores an image masked by another as a table row: the host's
// "imageMask" with the source image's path (a file cell of a table row, named by an item
// reference), the masking image's path (an image holder), the save path and both messages.
// Without a source file or a masking image nothing is asked (one log line) and the pending row
// is discarded.
//
// Properties (after those of VLSImportMediaAction): 601 masking image holder (index), 602 the
// source image, a dictionary read as a VLSTableItemRef. Class code 2064.

#include "engine/base/Ref.h"
#include "vorlen/tables/VLSImportMediaAction.h"

namespace vorlen {

class VLSImageHolder;
class VLSTableItemRef;

class VLSImageMaskAction : public VLSImportMediaAction {
public:
    static constexpr std::uint32_t kPropertyMaskImageId = 601;
    static constexpr std::uint32_t kPropertySourceImage = 602;

    explicit VLSImageMaskAction(VLSCodeDictionary* properties = nullptr);
    ~VLSImageMaskAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    void sendHostRequest() override;
    // The masking image holder of the action's container, looked up once and counted as used.
    virtual VLSImageHolder* getMaskingImageHolder();
    // The source file's path; false when the reference names no file cell of an existing row.
    bool getSourcePath(std::string& path);

    VLSTableItemRef* getSourceImage() const { return m_sourceImage.get(); }

private:
    std::uint32_t m_maskImageId = kNoIndex;
    VLSImageHolder* m_maskHolder = nullptr;
    engine::Ref<VLSTableItemRef> m_sourceImage;
};

} // namespace vorlen
