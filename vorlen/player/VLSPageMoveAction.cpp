#include "vorlen/player/VLSPageMoveAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/scripts/VLSExpression.h"

#include <vector>

namespace vorlen {

// The base gets null so that the properties are read once, by the call below, after this class's
// fields have their defaults. The call is qualified because an override in a subclass cannot be
// reached during construction.
VLSPageMoveAction::VLSPageMoveAction(VLSCodeDictionary* properties)
    : VLSInstantCallAction(nullptr) {
    if (properties)
        VLSPageMoveAction::initWithProperties(properties);
}

VLSPageMoveAction::~VLSPageMoveAction() = default;

VLS_DEFINE_CLASS_NAME(VLSPageMoveAction)

bool VLSPageMoveAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSInstantCallAction::initWithProperties(properties);
    if (!properties)
        return true;
    auto number = [properties](std::uint32_t code) { return properties->numberFor(code); };
    if (auto* text = properties->stringFor(kPropertyTargetPage))
        m_targetPage = text->getString();
    if (VLSNumber* n = number(kPropertyPrologueDelay))
        m_prologueDelay = n->getFloat();
    if (VLSNumber* n = number(kPropertyTransitionType))
        m_transitionType = n->getUnsignedInteger();
    if (VLSNumber* n = number(kPropertyTargetKind))
        m_targetKind = n->getUnsignedInteger();
    if (VLSNumber* n = number(kPropertyExpressionNode))
        m_expressionNodeId = VLSNumber::indexWithNumber(n);
    if (auto* text = properties->stringFor(kPropertyUnused))
        m_unusedText = text->getString();
    if (VLSNumber* n = number(kPropertySnapshot))
        m_snapshot = n->getBoolean();
    if (VLSNumber* n = number(kPropertyShowProgress))
        m_showProgress = n->getBoolean();
    if (VLSNumber* n = number(kPropertySoundEffect))
        m_soundEffectId = VLSNumber::indexWithNumber(n);
    return true;
}

unsigned VLSPageMoveAction::getActionType() const {
    return kActionTypeGeneral;
}

VLSAudioHolder* VLSPageMoveAction::getSoundEffect() {
    VLSResourceManager* manager = getResourceManager();
    if (!manager || m_soundEffectId == kNoIndex)
        return nullptr;
    // A resource of another class at this index gives null, and the move goes on without a sound.
    return dynamic_cast<VLSAudioHolder*>(manager->getResource(m_soundEffectId));
}

VLSResource* VLSPageMoveAction::getExpressionNode() {
    VLSResourceManager* manager = getResourceManager();
    if (!manager || m_expressionNodeId == kNoIndex)
        return nullptr;
    return manager->getResource(m_expressionNodeId);
}

bool VLSPageMoveAction::evaluateExpressionText(VLSResource* node, std::string& text) {
    return VLSExpression::evaluateText(node, nullptr, text);
}

void VLSPageMoveAction::evaluateTargetPage(std::string* out) {
    if (!out)
        return;
    out->clear();
    switch (m_targetKind) {
    case kTargetExpression:
        if (VLSResource* node = getExpressionNode()) {
            std::string text;
            if (evaluateExpressionText(node, text))
                *out = text;
        }
        return;
    case kTargetNextPage:
    case kTargetPreviousPage: {
        VLSPageController* controller = VLSPageController::existingPageController();
        if (!controller || !controller->getCurrentScene())
            return;
        // Decision: the order is the running project's (the one the controller changes pages
        // in), falling back to the action's own project when the controller has none.
        VLSResourceManager* manager = controller->getResourceManager();
        if (!manager)
            manager = getResourceManager();
        if (!manager)
            return;
        const std::vector<std::string>& order = manager->getPageOrder();
        const std::size_t n = order.size();
        if (n == 0)
            return;
        VLSSymbol* page = controller->getCurrentPage();
        const std::size_t i = manager->getPageOrderPosition(page ? page->getName() : std::string());
        if (i >= n) {
            *out = order[0];
            return;
        }
        *out = m_targetKind == kTargetNextPage ? order[(i + 1) % n] : order[(i + n - 1) % n];
        return;
    }
    default:
        *out = m_targetPage;
        return;
    }
}

void VLSPageMoveAction::actionCall() {
    std::string target;
    evaluateTargetPage(&target);
    if (target.empty())
        return;
    VLSPageController* controller = VLSPageController::sharedPageController();
    // Both flags are written on every move, false included, so a setting from an earlier move does
    // not carry over.
    controller->setSnapshot(m_snapshot);
    controller->setShowProgress(m_showProgress);
    if (VLSAudioHolder* sound = getSoundEffect())
        sound->playForAction(nullptr, false);
    go(controller, target);
}

// A subclass can override this to change the final request alone; the target passed in is never
// empty when it comes from actionCall.
void VLSPageMoveAction::go(VLSPageController* controller, const std::string& target) {
    controller->gotoPage(target, getDuration(), m_prologueDelay, m_transitionType);
}

} // namespace vorlen
