#include "vorlen/resources/VLSParticleHolder.h"

#include "engine/base/Dictionary.h"
#include "engine/system/PropertyList.h"

namespace vorlen {

VLSParticleHolder::VLSParticleHolder(VLSCodeDictionary* properties) : VLSMedium(nullptr) {
    if (properties)
        VLSMedium::initWithProperties(properties);
}

VLSParticleHolder::~VLSParticleHolder() {
    if (m_definition)
        m_definition->release();
}

const std::string& VLSParticleHolder::className() {
    static const std::string* name = new std::string("VLSParticleHolder");
    return *name;
}

const std::string& VLSParticleHolder::getClassName() const {
    return className();
}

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
