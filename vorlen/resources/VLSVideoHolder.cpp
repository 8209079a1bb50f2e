#include "vorlen/resources/VLSVideoHolder.h"

#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"

namespace vorlen {

VLSVideoHolder::VLSVideoHolder(VLSCodeDictionary* properties) : VLSMedium(nullptr) {
    if (properties)
        VLSVideoHolder::initWithProperties(properties);
}

VLSVideoHolder::~VLSVideoHolder() = default;

const std::string& VLSVideoHolder::className() {
    static const std::string* name = new std::string("VLSVideoHolder");
    return *name;
}

const std::string& VLSVideoHolder::getClassName() const {
    return className();
}

bool VLSVideoHolder::initWithProperties(VLSCodeDictionary* properties) {
    if (!VLSMedium::initWithProperties(properties))
        return false;
    if (!properties)
        return true;
    if (auto* flag = properties->numberFor(kPropertyFlag))
        m_flag = flag->getBoolean();
    return true;
}

VLSCodeDictionary* VLSVideoHolder::properties() {
    VLSCodeDictionary* dictionary = VLSMedium::properties();
    dictionary->setObjectForKey(VLSNumber::numberWithBoolean(m_flag), kPropertyFlag);
    return dictionary;
}

void VLSVideoHolder::preloadData() {}

void VLSVideoHolder::clearCachedData() {}

} // namespace vorlen
