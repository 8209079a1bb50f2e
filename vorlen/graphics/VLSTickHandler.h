#pragma once

namespace vorlen {
namespace engine {
class Action;
}

// Receiver of a ticking engine action: told every frame while the action runs and once when it
// ends. The ticking action passes itself so one handler can tell several tickers apart.
class VLSTickHandler {
public:
    virtual ~VLSTickHandler() = default;
    virtual void updateTick(float dt, engine::Action* tickingAction) = 0;
    virtual void endTick(engine::Action* tickingAction) = 0;
};

} // namespace vorlen
