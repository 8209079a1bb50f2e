#pragma once

// Hears the start and the finish of the actions of one tag in a symbol (VLSSymbol keeps the
// observers by tag and calls them: actionStarted at once, actionFinished on the next frame).

namespace vorlen {

class VLSAction;

class VLSActionObserver {
public:
    virtual ~VLSActionObserver() = default;

    // Nothing by default: an observer overrides what it needs.
    virtual void actionStarted(VLSAction* action);
    virtual void actionFinished(VLSAction* action);
};

} // namespace vorlen
