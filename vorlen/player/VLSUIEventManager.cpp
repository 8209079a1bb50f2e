#include "vorlen/player/VLSUIEventManager.h"

#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSGraphic.h"
#include "vorlen/graphics/VLSTextEditLayer.h"

namespace vorlen {

VLSUIEventManager* VLSUIEventManager::sharedUIEventManager() {
    // Lives for the process, like the host's views that its codes name.
    static VLSUIEventManager* shared = new VLSUIEventManager();
    return shared;
}

void VLSUIEventManager::forwardTouchBeganForUICode(std::uint32_t code) {
    sharedUIEventManager()->touchBeganForUICode(code);
}

void VLSUIEventManager::forwardTouchEndedForUICode(std::uint32_t code) {
    sharedUIEventManager()->touchEndedForUICode(code);
}

VLSUIEventManager::VLSUIEventManager(std::uint32_t lastCode) : m_lastCode(lastCode) {}

VLSUIEventManager::~VLSUIEventManager() = default;

std::uint32_t VLSUIEventManager::getNewUICode(VLSGraphic* graphic) {
    if (!graphic || m_graphics.size() >= kVLSUICodeMax)
        return kVLSNoUICode;
    // Codes 1 .. kVLSUICodeMax; 0 and the all-ones "no code" are skipped on the way round.
    // There is a free code (checked above), so the walk ends.
    do {
        // With the counter at kVLSUICodeMax and codes 1 and 2 taken, the walk tries 1 and 2 and
        // stops at 3.
        m_lastCode = m_lastCode >= kVLSUICodeMax ? 1u : m_lastCode + 1u;
    } while (m_graphics.count(m_lastCode));
    m_graphics.emplace(m_lastCode, graphic);
    return m_lastCode;
}

// The counter stays where it is, so a late report for this code finds nothing rather than a newer
// graphic, until the counter wraps.
void VLSUIEventManager::removeUICode(std::uint32_t code) {
    m_graphics.erase(code);
}

VLSGraphic* VLSUIEventManager::getGraphicForUICode(std::uint32_t code) const {
    auto it = m_graphics.find(code);
    return it != m_graphics.end() ? it->second : nullptr;
}

void VLSUIEventManager::touchBeganForUICode(std::uint32_t code) {
    if (VLSGraphic* graphic = getGraphicForUICode(code))
        deliverTouchUI(graphic, code, kTouchBegan);
}

void VLSUIEventManager::touchEndedForUICode(std::uint32_t code) {
    if (VLSGraphic* graphic = getGraphicForUICode(code))
        deliverTouchUI(graphic, code, kTouchEnded);
}

void VLSUIEventManager::sendCompleteEditTextMessage(std::uint32_t code, const std::string& text) {
    if (VLSGraphic* graphic = getGraphicForUICode(code))
        deliverCompleteEdit(graphic, code, text);
}

void VLSUIEventManager::deliverTouchUI(VLSGraphic* graphic, std::uint32_t code, int event) {
    graphic->touchUI(code, event);
}

void VLSUIEventManager::deliverCompleteEdit(VLSGraphic* graphic, std::uint32_t,
                                            const std::string& text) {
    if (auto* edit = dynamic_cast<VLSTextEditLayer*>(graphic))
        edit->didCompleteEdit(text);
}

} // namespace vorlen
