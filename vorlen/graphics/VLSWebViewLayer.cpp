#include "vorlen/graphics/VLSWebViewLayer.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/JniCommunicator.h"

namespace vorlen {

VLSWebViewLayer::VLSWebViewLayer(VLSCodeDictionary* properties) : VLSExternalViewLayer(nullptr) {
    if (properties)
        VLSWebViewLayer::initWithProperties(properties);
}

VLSWebViewLayer::~VLSWebViewLayer() = default;

VLS_DEFINE_CLASS_NAME(VLSWebViewLayer)

bool VLSWebViewLayer::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSExternalViewLayer::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* url = properties->stringFor(kPropertyURL))
        m_url = url->getString();
    return true;
}

bool VLSWebViewLayer::initNode() {
    const bool done = VLSExternalViewLayer::initNode();
    setupView();
    loadURL();
    return done;
}

void VLSWebViewLayer::setupView() {
    const engine::Rect frame = getUIFrame();
    m_viewShown = true;
    JniCommunicator::getInstatnce()->utilSetupWebView(static_cast<int>(m_uiCode), !isNodeVisible(),
                                                      frame.origin.x, frame.origin.y,
                                                      frame.size.width, frame.size.height);
}

void VLSWebViewLayer::loadURL() {
    JniCommunicator::getInstatnce()->utilLoadWebURL(static_cast<int>(m_uiCode), m_url);
}

} // namespace vorlen
