#include "vorlen/resources/VLSParticleHolder.h"

#include "engine/base/Dictionary.h"
#include "engine/system/PropertyList.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSParticleHolder::VLSParticleHolder(VLSCodeDictionary* properties) : VLSMedium(nullptr) {
    if (properties)
        VLSMedium::initWithProperties(properties);
}

VLSParticleHolder::~VLSParticleHolder() {
    if (m_definition)
        m_definition->release();
}

VLS_DEFINE_CLASS_NAME(VLSParticleHolder)

void VLSParticleHolder::preloadData() {
    getParticleDict();
}

void VLSParticleHolder::clearCachedData() {
    if (m_definition) {
        m_definition->release();
        m_definition = nullptr;
    }
}

engine::Dictionary* VLSParticleHolder::getParticleDict() {
    if (m_definition)
        return m_definition;
    const std::string& path = getRuntimeFullPath();
    if (path.empty())
        return nullptr;
    // The reader logs a file it cannot read, naming it.
    m_definition = engine::PropertyList::readDictionaryFile(path);
    if (m_definition)
        m_definition->retain();
    return m_definition;
}

} // namespace vorlen
