/*
 * Names one media file and resolves its path lazily, while a use count decides when loaded data is
 * dropped. The path comes from the resource manager on first need and is then kept. Path checks go
 * through the virtual getRuntimeFullPath, so a derived holder's own file naming is respected.
 */
#include "vorlen/resources/VLSMedium.h"

#include "engine/system/FileUtils.h"
#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/resources/VLSResourceManager.h"

namespace vorlen {

// The base gets null because initWithProperties below already reads the base's codes; a derived
// override is not reached from here.
VLSMedium::VLSMedium(VLSCodeDictionary* properties) : VLSResource(nullptr) {
    if (properties)
        VLSMedium::initWithProperties(properties);
}

VLSMedium::~VLSMedium() = default;

VLS_DEFINE_CLASS_NAME(VLSMedium)

bool VLSMedium::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSResource::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* name = properties->stringFor(kPropertyFileName))
        m_fileName = name->getString();
    return true;
}

VLSCodeDictionary* VLSMedium::properties() {
    VLSCodeDictionary* dictionary = VLSResource::properties();
    if (!m_fileName.empty())
        dictionary->setObjectForKey(VLSString::stringWithString(m_fileName), kPropertyFileName);
    return dictionary;
}

void VLSMedium::increaseReference() {
    ++m_useCount;
    // By hand: the use count and the holder's own reference count move together.
    retain();
}

// The count is lowered before clearCachedData runs, and release comes last because it may destroy
// the holder. From 2 to 1 nothing is cleared; from 1 to 0 the data goes.
void VLSMedium::decreaseReference() {
    const std::int32_t before = m_useCount--;
    if (before == 1)
        clearCachedData();
    // By hand: hands back the reference increaseReference took (this may go away here).
    release();
}

bool VLSMedium::isFileAccessible() {
    if (!getResourceManager())
        return false;
    const std::string& path = getRuntimeFullPath();
    if (path.empty())
        return false;
    return engine::FileUtils::shared().isFileExist(path);
}

const std::string& VLSMedium::getRuntimeFullPath() {
    // The flag, not an empty path, marks a finished lookup. A later setFileName does not reset it;
    // setRuntimeFullPath(nullptr) does.
    if (!m_hasRuntimeFullPath && getResourceManager() && !m_fileName.empty())
        keepRuntimeFullPath(pathForFilename(m_fileName));
    return m_runtimeFullPath;
}

void VLSMedium::setRuntimeFullPath(const char* path) {
    m_hasRuntimeFullPath = path != nullptr;
    m_runtimeFullPath = path ? path : "";
}

std::string VLSMedium::pathForFilename(const std::string& name) const {
    VLSResourceManager* manager = getResourceManager();
    if (!manager || name.empty())
        return std::string();
    return manager->getPathForFilename(name);
}

void VLSMedium::keepRuntimeFullPath(std::string path) {
    m_runtimeFullPath = std::move(path);
    m_hasRuntimeFullPath = true;
}

} // namespace vorlen
