#include "vorlen/tables/VLSScreenCaptureAction.h"

#include "engine/scene/Director.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/player/JniCommunicator.h"

namespace vorlen {

VLSScreenCaptureAction::VLSScreenCaptureAction(VLSCodeDictionary* properties)
    : VLSImportMediaAction(nullptr) {
    if (properties)
        VLSScreenCaptureAction::initWithProperties(properties);
}

VLSScreenCaptureAction::~VLSScreenCaptureAction() = default;

VLS_DEFINE_CLASS_NAME(VLSScreenCaptureAction)

bool VLSScreenCaptureAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSImportMediaAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSString* size = properties->stringFor(kPropertyOutputSize)) {
        const VLSSize value = size->getSizeValue();
        m_outputSize = engine::Size(value.width, value.height);
    }
    return true;
}

engine::Rect VLSScreenCaptureAction::getCaptureFrame() {
    if (auto* group = dynamic_cast<VLSGraphicGroup*>(getTargetGraphic()))
        return group->getExternalBounds();
    const engine::Size window = engine::Director::shared().getWinSize();
    return engine::Rect(0.0f, 0.0f, window.width, window.height);
}

void VLSScreenCaptureAction::sendHostRequest() {
    const engine::Rect frame = getCaptureFrame();
    // Decision: a project that gives no output size gets the frame's own size; a zero size
    // would ask the host for an empty picture, which it refuses.
    const engine::Size output =
        m_outputSize.width > 0.0f && m_outputSize.height > 0.0f ? m_outputSize : frame.size;
    JniCommunicator::getInstatnce()->captureScreen(m_saveFilePath, m_successMessage, m_failMessage,
                                                   frame.origin.x, frame.origin.y, frame.size.width,
                                                   frame.size.height, output.width, output.height);
}

} // namespace vorlen
