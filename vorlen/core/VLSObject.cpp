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

void VLSObject::retain() {
    ++m_referenceCount;
}

void VLSObject::release() {
    const std::int32_t before = m_referenceCount;
    if (m_permanent) {
        if (before > 1)
            --m_referenceCount;
        return;
    }
    --m_referenceCount;
    if (before <= 1)
        delete this;
}

VLSObject* VLSObject::autorelease() {
    VLSAutoreleasePool::addObject(this);
    return this;
}

} // namespace vorlen
