/*
 * Keeps the ad settings read from a property dictionary and passes them, with the node's frame and
 * visibility, to JniCommunicator when the node is initialised. Properties therefore have to be
 * read before initNode runs, as setupView sends the values held at that moment.
 */
#include "vorlen/graphics/VLSAdmobLayer.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/player/JniCommunicator.h"

namespace vorlen {

// The base receives nullptr; the properties reach it through initWithProperties, whose result is
// dropped here.
VLSAdmobLayer::VLSAdmobLayer(VLSCodeDictionary* properties) : VLSExternalViewLayer(nullptr) {
    if (properties)
        VLSAdmobLayer::initWithProperties(properties);
}

VLSAdmobLayer::~VLSAdmobLayer() = default;

VLS_DEFINE_CLASS_NAME(VLSAdmobLayer)

bool VLSAdmobLayer::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSExternalViewLayer::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    // A missing property leaves its member unchanged.
    if (auto* unit = properties->stringFor(kPropertyAdUnit))
        m_adUnit = unit->getString();
    if (auto* text = properties->stringFor(kPropertySecondText))
        m_secondText = text->getString();
    if (auto* kind = properties->numberFor(kPropertyAdKind))
        m_adKind = kind->getInteger();
    return true;
}

bool VLSAdmobLayer::initNode() {
    const bool done = VLSExternalViewLayer::initNode();
    // Runs even when the base returned false; that result is only passed on.
    setupView();
    return done;
}

void VLSAdmobLayer::setupView() {
    const engine::Rect frame = getUIFrame();
    m_viewShown = true;
    JniCommunicator::getInstatnce()->setupAdView(static_cast<int>(m_uiCode), m_adUnit, m_adKind,
                                                 !isNodeVisible(), frame.origin.x, frame.origin.y,
                                                 frame.size.width, frame.size.height);
}

} // namespace vorlen
