/*
 * Puts a host text editor over the page and brings the finished text back. Setup sends the frame
 * and the running text out through JniCommunicator; a finished edit enters at didCompleteEdit,
 * which goes on to the text binding. That binding is looked up on first use and then cached.
 */
#include "vorlen/graphics/VLSTextEditLayer.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/JniCommunicator.h"
#include "vorlen/scripts/VLSVariableBindingAction.h"

namespace vorlen {

VLSTextEditLayer::VLSTextEditLayer(VLSCodeDictionary* properties) : VLSExternalViewLayer(nullptr) {
    if (properties)
        VLSTextEditLayer::initWithProperties(properties);
}

VLSTextEditLayer::~VLSTextEditLayer() = default;

VLS_DEFINE_CLASS_NAME(VLSTextEditLayer)

bool VLSTextEditLayer::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSExternalViewLayer::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* id = properties->numberFor(kPropertyTextBindingId))
        m_textBindingId = VLSNumber::indexWithNumber(id);
    return true;
}

bool VLSTextEditLayer::initNode() {
    const bool done = VLSExternalViewLayer::initNode();
    // Runs even when the base's initNode returns false; only the base's result is passed on.
    setupView();
    return done;
}

void VLSTextEditLayer::setupView() {
    const engine::Rect frame = getUIFrame();
    m_viewShown = true;
    JniCommunicator::getInstatnce()->utilSetupTextEdit(
        static_cast<int>(m_uiCode), m_runningText, isNodeVisible(), frame.origin.x, frame.origin.y,
        frame.size.width, frame.size.height);
}

VLSVariableBindingAction* VLSTextEditLayer::getTextBinding() {
    if (!m_textBindingResolved) {
        // Set before the lookup, so a failed one is cached as null too. The first call must
        // therefore come once the layer has its parent symbol.
        m_textBindingResolved = true;
        VLSSymbol* symbol = getParentSymbol();
        if (symbol && m_textBindingId != kNoIndex)
            m_textBinding =
                dynamic_cast<VLSVariableBindingAction*>(symbol->getResource(m_textBindingId));
    }
    return m_textBinding;
}

void VLSTextEditLayer::didCompleteEdit(const std::string& text) {
    // Stored before the binding updates, so a read of the running text during the update finds the
    // new text.
    m_runningText = text;
    if (VLSVariableBindingAction* binding = getTextBinding())
        binding->updateVariable(true);
}

} // namespace vorlen
