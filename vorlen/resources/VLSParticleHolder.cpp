/*
 * Reads a particle definition from its property-list file on first request and keeps it until
 * clearCachedData, which the medium calls when the last user lets go.
 */
#include "vorlen/resources/VLSParticleHolder.h"

#include "engine/base/Dictionary.h"
#include "engine/system/PropertyList.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSParticleHolder::VLSParticleHolder(VLSCodeDictionary* properties) : VLSMedium(nullptr) {
    if (properties)
        VLSMedium::initWithProperties(properties);
}

VLSParticleHolder::~VLSParticleHolder() = default;

VLS_DEFINE_CLASS_NAME(VLSParticleHolder)

void VLSParticleHolder::preloadData() {
    getParticleDict();
}

void VLSParticleHolder::clearCachedData() {
    m_definition = nullptr;
}

engine::Dictionary* VLSParticleHolder::getParticleDict() {
    if (m_definition)
        return m_definition;
    // An empty path returns before the reader is called, so nothing is kept and the next call
    // tries again.
    const std::string& path = getRuntimeFullPath();
    if (path.empty())
        return nullptr;
    // The reader logs a file it cannot read, naming it; its result is autoreleased.
    m_definition.reset(engine::PropertyList::readDictionaryFile(path));
    return m_definition;
}

} // namespace vorlen
