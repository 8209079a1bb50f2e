#include "vorlen/resources/VLSVideoHolder.h"

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"

namespace vorlen {

VLSVideoHolder::VLSVideoHolder(VLSCodeDictionary* properties) : VLSMedium(nullptr) {
    // The qualified call runs this class's version; the base, given null above, could not reach it
    // while being constructed.
    if (properties)
        VLSVideoHolder::initWithProperties(properties);
}

VLSVideoHolder::~VLSVideoHolder() = default;

VLS_DEFINE_CLASS_NAME(VLSVideoHolder)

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
    // Written even when false, so the result has the code although the source dictionary lacked
    // it.
    dictionary->setObjectForKey(VLSNumber::numberWithBoolean(m_flag), kPropertyFlag);
    return dictionary;
}

void VLSVideoHolder::preloadData() {}

void VLSVideoHolder::clearCachedData() {}

} // namespace vorlen
