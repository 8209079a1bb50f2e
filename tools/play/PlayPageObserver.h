#pragma once

// Writes the page controller's page changes into the trace: a page about to enter the stage
// ("willEnter") and a page that left it ("didExit"), by page name, at the engine clock's time.
// Leaving the project is the player's own business (its observer stops it); the run learns of
// it when the director ends.

#include "vorlen/player/VLSPageObserver.h"

namespace vorlen::tools {

class TraceWriter;

class PlayPageObserver : public VLSPageObserver {
public:
    explicit PlayPageObserver(TraceWriter& trace) : m_trace(trace) {}

    void willEnterPage(VLSSymbol* page) override;
    void didExitPage(VLSSymbol* page) override;
    void didCallExitBook() override {}

private:
    TraceWriter& m_trace;
};

} // namespace vorlen::tools
