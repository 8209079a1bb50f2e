#pragma once

// The common part of the pausable sequence and spawn: Base is the engine's two-part action,
// Derived the pausable class. It supplies the factories and passes pause and resume on to both
// parts, each only when it is pausable.
//
// Building (create):
//  - the actions are joined from the left, ((a then b) then c) ..., each join a new Derived;
//  - a single action is joined with an ExtraAction;
//  - no first action (or an empty list) gives none.
// The list form create(first, ...) ends at its first null, as a list ending with none does.
// Decision: the vector form refuses a list holding a null action (gives none) instead of
// dropping it silently, so a caller's missing part cannot shorten its timeline unnoticed.

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Autoreleased.h"
#include "vorlen/actions/ExtraAction.h"
#include "vorlen/actions/VLSPausable.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace vorlen {

template <typename Derived, typename Base>
class VLSPausablePair : public VLSPausable<Base> {
public:
    // An autoreleased Derived of a and b; none when either is null.
    static Derived* createWithTwoActions(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b) {
        if (!a || !b)
            return nullptr;
        return engine::makeAutoreleased<Derived>(
            [&](Derived& action) { return action.initWithTwoActions(a, b); });
    }

    static Derived* create(const std::vector<engine::FiniteTimeAction*>& actions) {
        if (actions.empty())
            return nullptr;
        for (engine::FiniteTimeAction* action : actions) {
            if (!action)
                return nullptr;
        }
        return join(actions.data(), actions.size());
    }

    // create(a, b, c, nullptr): the actions up to the first null.
    template <typename... Rest>
    static Derived* create(engine::FiniteTimeAction* first, Rest... rest) {
        engine::FiniteTimeAction* const list[] = {first,
                                                  static_cast<engine::FiniteTimeAction*>(rest)...};
        std::size_t count = 0;
        while (count < sizeof(list) / sizeof(list[0]) && list[count])
            ++count;
        return join(list, count);
    }

    void pause() override {
        VLSPausable<Base>::pause();
        VLSPausableAction::pauseAction(this->getActionOne());
        VLSPausableAction::pauseAction(this->getActionTwo());
    }
    void resume() override {
        VLSPausable<Base>::resume();
        VLSPausableAction::resumeAction(this->getActionOne());
        VLSPausableAction::resumeAction(this->getActionTwo());
    }

private:
    static Derived* join(engine::FiniteTimeAction* const* actions, std::size_t count) {
        if (count == 0)
            return nullptr;
        if (count == 1)
            return createWithTwoActions(actions[0], ExtraAction::create());
        Derived* joined = createWithTwoActions(actions[0], actions[1]);
        for (std::size_t i = 2; joined && i < count; ++i)
            joined = createWithTwoActions(joined, actions[i]);
        return joined;
    }
};

} // namespace vorlen
