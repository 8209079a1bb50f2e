#include "vorlen/core/VLSObject.h"

#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSObject::~VLSObject() = default;

VLS_DEFINE_CLASS_NAME(VLSObject)

void VLSObject::releaseLast() {
    // A permanent object keeps its count of 1 or less.
    if (m_permanent)
        return;
    --m_referenceCount;
    delete this;
}

VLSObject* VLSObject::autorelease() {
    VLSAutoreleasePool::addObject(this);
    return this;
}

} // namespace vorlen
