#pragma once

// The common part of the actions made of two parts (a sequence, a spawn): the two retained parts,
// the factories; the parts are released when the action goes. Derived is the concrete
// action; it provides initWithTwoActions(a, b), which takes both parts through setActions.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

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
            return createWithTwoActions(actions[0], autoreleased(padding));
        }
        Derived* joined = createWithTwoActions(actions[0], actions[1]);
        for (std::size_t i = 2; joined && i < actions.size(); ++i)
            joined = createWithTwoActions(joined, actions[i]);
        return joined;
    }

    ~PairAction() override {
        // The first part first.
        m_actions[0] = nullptr;
        m_actions[1] = nullptr;
    }

    FiniteTimeAction* getActionOne() const { return m_actions[0].get(); }
    FiniteTimeAction* getActionTwo() const { return m_actions[1].get(); }

protected:
    // Retains a and b as the two parts, releasing any parts held before.
    void setActions(FiniteTimeAction* a, FiniteTimeAction* b) {
        m_actions[0].reset(a);
        m_actions[1].reset(b);
    }

    Ref<FiniteTimeAction> m_actions[2];
};

} // namespace vorlen::engine
