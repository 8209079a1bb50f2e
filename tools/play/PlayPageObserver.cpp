/*
 * Forwards two page notifications to the trace writer, stamped with the engine clock's current
 * time; a null page is written with an empty name.
 */
#include "tools/play/PlayPageObserver.h"

#include "engine/system/Clock.h"
#include "tools/play/TraceWriter.h"
#include "vorlen/graphics/VLSSymbol.h"

namespace vorlen::tools {

void PlayPageObserver::willEnterPage(VLSSymbol* page) {
    m_trace.page(engine::Clock::shared().now(), "willEnter", page ? page->getName() : "");
}

void PlayPageObserver::didExitPage(VLSSymbol* page) {
    m_trace.page(engine::Clock::shared().now(), "didExit", page ? page->getName() : "");
}

} // namespace vorlen::tools
