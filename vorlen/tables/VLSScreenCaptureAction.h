#pragma once

// An import action that stores a capture of the screen as a table row: the host's
// "captureScreen" with the save path, both messages, the captured frame (the target graphic's
// external bounds, or the whole window without a target) and the output size. Class codes 2060
// and 2051.
//
// Properties (after those of VLSImportMediaAction): 601 output size ("width,height").

#include "engine/base/Geometry.h"
#include "vorlen/tables/VLSImportMediaAction.h"

namespace vorlen {

class VLSScreenCaptureAction : public VLSImportMediaAction {
public:
    static constexpr std::uint32_t kPropertyOutputSize = 601;

    explicit VLSScreenCaptureAction(VLSCodeDictionary* properties = nullptr);
    ~VLSScreenCaptureAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    void sendHostRequest() override;
    // The frame the host captures, in points.
    engine::Rect getCaptureFrame();

    const engine::Size& getOutputSize() const { return m_outputSize; }

private:
    engine::Size m_outputSize;
};

} // namespace vorlen
