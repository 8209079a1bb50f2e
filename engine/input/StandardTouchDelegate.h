#pragma once

// A delegate that receives every touch (a standard, non-swallowing delegate). Each callback gets
// the touches of one event that changed phase, in id order. Delegates may add or remove delegates
// (themselves included) from inside a callback; see TouchDispatcher.

namespace vorlen::engine {

class TouchSet;

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;

    virtual void touchesBegan(const TouchSet& touches) { (void)touches; }
    virtual void touchesMoved(const TouchSet& touches) { (void)touches; }
    virtual void touchesEnded(const TouchSet& touches) { (void)touches; }
    virtual void touchesCancelled(const TouchSet& touches) { (void)touches; }
};

} // namespace vorlen::engine
