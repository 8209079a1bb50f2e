#include "vorlen/actions/VLSActionObserver.h"

namespace vorlen {

void VLSActionObserver::actionStarted(VLSAction* /*action*/) {}

void VLSActionObserver::actionFinished(VLSAction* /*action*/) {}

} // namespace vorlen
