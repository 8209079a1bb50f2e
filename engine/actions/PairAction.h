#pragma once

// The common part of the actions made of two parts (a sequence, a spawn): the two retained parts,
// the factories, and the release of both parts when the action goes. Derived is the concrete
// action; it provides initWithTwoActions(a, b), which takes both parts through setActions.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Object.h"

#include <cstddef>
#include <new>
#include <vector>

namespace vorlen::engine {

template <typename Derived>
class PairAction : public ActionInterval {
public:
    // An autoreleased action of a and b; null when either is null or the init refuses them.
    static Derived* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
        if (!a || !b)
            return nullptr;
        return makeAutoreleased<Derived>(
            [&](Derived& action) { return action.initWithTwoActions(a, b); });
    }

    // The actions joined from the left, ((a, b), c) ...; a single action is joined with a
    // zero-length one; null for an empty list or a list holding a null action.
    static Derived* create(const std::vector<FiniteTimeAction*>& actions) {
        if (actions.empty())
            return nullptr;
        for (FiniteTimeAction* action : actions) {
            if (!action)
                return nullptr;
        }
        if (actions.size() == 1) {
            auto* padding = new (std::nothrow) FiniteTimeAction();
            if (!padding)
                return nullptr;
            padding->autorelease();
            return createWithTwoActions(actions[0], padding);
        }
        Derived* joined = createWithTwoActions(actions[0], actions[1]);
        for (std::size_t i = 2; joined && i < actions.size(); ++i)
            joined = createWithTwoActions(joined, actions[i]);
        return joined;
    }

    ~PairAction() override {
        for (FiniteTimeAction* action : m_actions) {
            if (action)
                action->release();
        }
    }

    FiniteTimeAction* getActionOne() const { return m_actions[0]; }
    FiniteTimeAction* getActionTwo() const { return m_actions[1]; }

protected:
    // Retains a and b as the two parts, releasing any parts held before.
    void setActions(FiniteTimeAction* a, FiniteTimeAction* b) {
        assignRetained(m_actions[0], a);
        assignRetained(m_actions[1], b);
    }

    FiniteTimeAction* m_actions[2] = {nullptr, nullptr};
};

} // namespace vorlen::engine
