/*
 * Links into the symbol shown by a sprite instead of naming an action directly. actionCall finds
 * the sprite through getTargetSprite and hands its symbol to the inherited sendLinkMessage, while
 * getTargetAction looks the target action up in that same symbol. Both lookups keep their result
 * in a pointer, and setTargetSpriteId clears the two together because the action found depends on
 * the sprite.
 */
#include "vorlen/actions/VLSSymbolLinkerAction.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"

namespace vorlen {

VLSSymbolLinkerAction::VLSSymbolLinkerAction(VLSCodeDictionary* properties)
    : VLSLinkerAction(nullptr) {
    if (properties)
        VLSSymbolLinkerAction::initWithProperties(properties);
}

VLSSymbolLinkerAction::~VLSSymbolLinkerAction() = default;

VLS_DEFINE_CLASS_NAME(VLSSymbolLinkerAction)

bool VLSSymbolLinkerAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSLinkerAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (auto* n = properties->numberFor(kPropertyTargetSpriteId))
        setTargetSpriteId(VLSNumber::indexWithNumber(n));
    return true;
}

void VLSSymbolLinkerAction::actionCall() {
    VLSSymbolSprite* sprite = getTargetSprite();
    // The condition stands first, so it is evaluated even when there is no sprite to send to.
    if (testRunCondition() && sprite)
        sendLinkMessage(sprite->getSymbol());
}

VLSSymbolSprite* VLSSymbolLinkerAction::getTargetSprite() {
    // A missing resource or one of another type leaves the cache null, so the lookup is tried
    // again at the next call.
    if (!m_targetSpriteCache)
        m_targetSpriteCache = dynamic_cast<VLSSymbolSprite*>(containerResource(m_targetSpriteId));
    return m_targetSpriteCache;
}

VLSAction* VLSSymbolLinkerAction::getTargetAction() {
    if (m_targetCache || m_targetActionId == kNoIndex)
        return m_targetCache;
    VLSSymbolSprite* sprite = getTargetSprite();
    VLSSymbol* symbol = sprite ? sprite->getSymbol() : nullptr;
    if (symbol)
        m_targetCache = dynamic_cast<VLSAction*>(symbol->getResource(m_targetActionId));
    return m_targetCache;
}

} // namespace vorlen
