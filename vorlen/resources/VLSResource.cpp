/*
 * Carries what all resources share (name, index, the global flag and the links to symbol and
 * manager) between property dictionaries, live objects and their copies. What properties() writes,
 * initWithProperties reads back, apart from the class code, which must be known before the object
 * can be made. The links are plain pointers that are not retained here. They decide which table
 * takes a copy and which file name describe() reports.
 */
#include "vorlen/resources/VLSResource.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSResourceGraph.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

VLSResource::VLSResource(VLSCodeDictionary* properties) {
    if (properties)
        VLSResource::initWithProperties(properties);
}

VLSResource::~VLSResource() = default;

VLS_DEFINE_CLASS_NAME(VLSResource)

void VLSResource::clearCachedData() {}

void VLSResource::preloadData() {}

bool VLSResource::initWithProperties(VLSCodeDictionary* properties) {
    // Null counts as nothing to read, not as a failure. Likewise an absent code leaves its field
    // as it was.
    if (!properties)
        return true;
    // A value of another type than the one expected is ignored, as an absent code is.
    if (auto* index = properties->numberFor(kPropertyIndex))
        m_index = VLSNumber::indexWithNumber(index);
    if (auto* name = properties->stringFor(kPropertyName))
        m_name = name->getString();
    return true;
}

VLSResource* VLSResource::replicate(VLSResource* target) {
    VLSResource* copy = target ? target : new VLSResource(nullptr);
    copy->m_name = m_name;
    copy->m_global = m_global;
    // The manager sets itself and the global flag on a copy it takes in, while for a symbol's
    // table the links are set here before the hand-over. A global resource without a manager adds
    // its copy nowhere, even if it has a parent symbol.
    if (m_global) {
        if (m_resourceManager)
            m_resourceManager->addRuntimeResource(copy);
    } else if (VLSResourceContainer* container = getParentContainer()) {
        copy->m_parentSymbol = m_parentSymbol;
        copy->m_resourceManager = m_resourceManager;
        container->addRuntimeResource(copy);
    }
    return copy;
}

void VLSResource::prepareDestruct() {}

void VLSResource::didFinishLoadingPhase() {}

VLSCodeDictionary* VLSResource::properties() {
    VLSCodeDictionary* dictionary = VLSCodeDictionary::dictionary();
    // getClassName() is virtual, so this base code writes the class code of the actual subclass.
    dictionary->setObjectForKey(VLSNumber::numberWithInteger(static_cast<int>(
                                    VLSClassFactory::classCodeForClassName(getClassName()))),
                                kPropertyClassCode);
    dictionary->setObjectForKey(VLSNumber::numberWithIndex(m_index), kPropertyIndex);
    if (!m_name.empty())
        dictionary->setObjectForKey(VLSString::stringWithString(m_name), kPropertyName);
    return dictionary;
}

VLSResourceContainer* VLSResource::getParentContainer() const {
    return m_parentSymbol ? containerForSymbol(m_parentSymbol) : nullptr;
}

std::string VLSResource::describe() const {
    std::string file = "project";
    if (m_parentSymbol)
        file = VLSResourceGraph::fileOf(m_parentSymbol);
    else if (m_resourceManager)
        file = VLSResourceManager::getVLTFNameForProjectId(m_resourceManager->getProjectId());
    // Index 4 is shown as 5. No index needs its own case: where long has 64 bits, 0xFFFFFFFF + 1
    // would print as 4294967296.
    const long id = m_index == kNoIndex ? 0L : static_cast<long>(m_index) + 1;
    return file + ": resource " + std::to_string(id) + " (" + getClassName() + ")";
}

VLSResourceContainer* VLSResource::containerForSymbol(VLSSymbol* symbol) {
    // The implicit conversion needs the full definition of VLSSymbol; it adjusts the pointer to
    // the container base if necessary and keeps null as null.
    return symbol;
}

} // namespace vorlen
