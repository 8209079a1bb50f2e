/*
 * Lets a sprite show a symbol from another project by choosing the resource manager that makes it.
 * The project name comes from the property dictionary, the setter or a replica, and the first
 * getSymbol turns it into a manager and then a symbol. Both are cached, so the name must be set
 * before that call.
 */
#include "vorlen/graphics/VLSSubProjectSprite.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSSubProjectSprite::VLSSubProjectSprite(VLSCodeDictionary* properties) : VLSSymbolSprite(nullptr) {
    // The base gets null and the properties are read here, once m_subProjectName exists to receive
    // the name.
    if (properties)
        VLSSubProjectSprite::initWithProperties(properties);
}

VLSSubProjectSprite::~VLSSubProjectSprite() = default;

VLS_DEFINE_CLASS_NAME(VLSSubProjectSprite)

bool VLSSubProjectSprite::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSSymbolSprite::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* s = properties->stringFor(kPropertySubProjectName))
        m_subProjectName = s->getString();
    return true;
}

VLSResource* VLSSubProjectSprite::replicate(VLSResource* target) {
    VLSResource* copy = VLSSymbolSprite::replicate(target ? target : newReplicaTarget());
    // Only the name is copied, not the manager pointer found from it.
    if (auto* sprite = dynamic_cast<VLSSubProjectSprite*>(copy))
        sprite->m_subProjectName = m_subProjectName;
    return copy;
}

VLSSymbol* VLSSubProjectSprite::getSymbol() {
    if (m_symbol || m_symbolFailed)
        return m_symbol;
    if (!m_subResourceManager && !m_subProjectName.empty()) {
        if (VLSResourceManager* manager = getResourceManager())
            m_subResourceManager = manager->getSubResourceManager(m_subProjectName);
    }
    // With an empty name or no manager this is skipped and m_symbol stays null, so the failure
    // flag is set and a name set later is not looked at while it stands.
    if (m_subResourceManager)
        createSymbolWithResourceManager(m_subResourceManager);
    // A sub-project or symbol that cannot be loaded was logged once; it is not tried again.
    m_symbolFailed = m_symbol == nullptr;
    return m_symbol;
}

} // namespace vorlen
