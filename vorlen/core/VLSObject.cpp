#include "vorlen/core/VLSObject.h"

#include "vorlen/core/VLSAutoreleasePool.h"

namespace vorlen {

VLSObject::~VLSObject() = default;

const std::string& VLSObject::className() {
    // Never destroyed: names stay valid while static objects are torn down.
    static const std::string* name = new std::string("VLSObject");
    return *name;
}

const std::string& VLSObject::getClassName() const {
    return className();
}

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
