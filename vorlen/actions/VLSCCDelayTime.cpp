#include "vorlen/actions/VLSCCDelayTime.h"

#include "engine/base/Autoreleased.h"

namespace vorlen {

VLSCCDelayTime* VLSCCDelayTime::create(float seconds) {
    return engine::makeAutoreleased<VLSCCDelayTime>(
        [&](VLSCCDelayTime& delay) { return delay.initWithDuration(seconds); });
}

} // namespace vorlen
