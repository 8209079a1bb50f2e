#include "vorlen/core/VLSNull.h"

#include "vorlen/core/VLSClassName.h"

namespace vorlen {

VLSNull::VLSNull() {
    // Makes releaseLast() return before its delete, however often callers release.
    makePermanent();
}

VLS_DEFINE_CLASS_NAME(VLSNull)

VLSNull* VLSNull::null() {
    // Created on first use, never destroyed.
    static VLSNull* instance = new VLSNull();
    return instance;
}

} // namespace vorlen
