/*
 * Supplies one lazily built null object that reference counting cannot delete.
 */
#include "vorlen/core/VLSNull.h"

namespace vorlen {

VLSNull::VLSNull() {
    // Makes releaseLast() return before its delete, however often callers release.
    makePermanent();
}

const std::string& VLSNull::className() {
    static const std::string* name = new std::string("VLSNull");
    return *name;
}

const std::string& VLSNull::getClassName() const {
    return className();
}

VLSNull* VLSNull::null() {
    // Created on first use, never destroyed.
    static VLSNull* instance = new VLSNull();
    return instance;
}

} // namespace vorlen
