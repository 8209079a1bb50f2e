/*
 * Keeps a native host view in step with the layer, naming it to the host by a UI code. The first
 * init takes the code and adds the layer to its symbol's external views; opacity and visibility
 * changes are then forwarded to the host, and touches come back through touchUI. Teardown leaves
 * the symbol's list once, from prepareDestruct or the destructor, and the destructor also removes
 * a view still shown and gives the code back.
 */
#include "vorlen/graphics/VLSExternalViewLayer.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/JniCommunicator.h"
#include "vorlen/player/VLSUIEventManager.h"
#include "vorlen/resources/VLSResourceArray.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

namespace {

float clampFrameValue(float value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? 0.0f : std::copysign(kVLSViewFrameMax, value);
    return std::clamp(value, -kVLSViewFrameMax, kVLSViewFrameMax);
}

} // namespace

VLSExternalViewLayer::VLSExternalViewLayer(VLSCodeDictionary* properties)
    : VLSGraphicGroup(nullptr), m_uiCode(kVLSNoUICode) {
    if (properties)
        VLSExternalViewLayer::initWithProperties(properties);
}

VLSExternalViewLayer::~VLSExternalViewLayer() {
    leaveSymbol();
    // A layer that was never initialised has no code, so there is no host view or registration to
    // undo.
    if (m_uiCode == kVLSNoUICode)
        return;
    if (m_viewShown)
        VLSExternalViewLayer::removeView();
    VLSUIEventManager* manager = VLSUIEventManager::sharedUIEventManager();
    // The code is removed only while it still leads to this layer, so another graphic's
    // registration is left alone.
    if (manager->getGraphicForUICode(m_uiCode) == this)
        manager->removeUICode(m_uiCode);
}

void VLSExternalViewLayer::prepareDestruct() {
    leaveSymbol();
    VLSGraphicGroup::prepareDestruct();
}

void VLSExternalViewLayer::leaveSymbol() {
    // Makes a second call harmless: after prepareDestruct, the destructor does not look up the
    // symbol again.
    if (m_leftSymbol)
        return;
    m_leftSymbol = true;
    VLSSymbol* symbol = getParentSymbol();
    if (symbol && !symbol->isDestroying()) {
        if (auto* views = symbol->getExternalViews(false))
            std::erase(*views, this);
    }
}

VLS_DEFINE_CLASS_NAME(VLSExternalViewLayer)

bool VLSExternalViewLayer::initWithProperties(VLSCodeDictionary* properties) {
    // A repeated init keeps the code it has. If the group's init fails below, the code stays taken
    // until the destructor returns it.
    if (m_uiCode == kVLSNoUICode)
        m_uiCode = VLSUIEventManager::sharedUIEventManager()->getNewUICode(this);
    if (!VLSGraphicGroup::initWithProperties(properties))
        return false;
    if (VLSSymbol* symbol = getParentSymbol()) {
        auto* views = symbol->getExternalViews(true);
        // The search keeps a repeated init from listing the layer twice.
        if (std::find(views->begin(), views->end(), this) == views->end())
            views->push_back(this);
    }
    return true;
}

void VLSExternalViewLayer::updateAccOpacity(bool notify) {
    // The group works first, so the opacity and visibility read next are the new ones.
    VLSGraphicGroup::updateAccOpacity(notify);
    setViewOpacity(getRunningOpacity());
    setViewHidden(!isNodeVisible());
}

void VLSExternalViewLayer::show() {
    VLSGraphicGroup::show();
    setViewHidden(!isNodeVisible());
}

void VLSExternalViewLayer::hide() {
    VLSGraphicGroup::hide();
    setViewHidden(!isNodeVisible());
}

void VLSExternalViewLayer::touchUI(unsigned uiCode, int event) {
    // Negative events are refused before the cast, which would turn -1 into a huge unsigned
    // number.
    if (uiCode != m_uiCode || event < 0)
        return;
    VLSSymbol* symbol = getParentSymbol();
    VLSResourceArray* linkers = getLinkersForEvent(static_cast<unsigned>(event));
    if (symbol && linkers)
        symbol->triggerLinkers(linkers);
}

void VLSExternalViewLayer::setupView() {}

void VLSExternalViewLayer::removeView() {
    m_viewShown = false;
    JniCommunicator::getInstatnce()->utilRemoveView(static_cast<int>(m_uiCode));
}

void VLSExternalViewLayer::setViewHidden(bool hidden) {
    JniCommunicator::getInstatnce()->utilSetViewHidden(static_cast<int>(m_uiCode), hidden);
}

void VLSExternalViewLayer::setViewOpacity(std::uint32_t opacity) {
    JniCommunicator::getInstatnce()->utilSetViewAlpha(static_cast<int>(m_uiCode),
                                                      static_cast<float>(opacity) / 255.0f);
}

engine::Rect VLSExternalViewLayer::getUIFrame() {
    return clampFrame(getExternalBounds());
}

engine::Rect VLSExternalViewLayer::clampFrame(const engine::Rect& frame) {
    return {clampFrameValue(frame.origin.x), clampFrameValue(frame.origin.y),
            clampFrameValue(frame.size.width), clampFrameValue(frame.size.height)};
}

} // namespace vorlen
