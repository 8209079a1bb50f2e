/*
 * Stores one function that takes a node, whatever form the caller supplied, and guards it with a
 * flag that each start clears.
 */
#include "engine/actions/CallFunc.h"

#include "engine/base/Autoreleased.h"

namespace vorlen::engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    // Tested before wrapping, because the lambda below is never empty and would pass the check in
    // initWithFunction.
    if (!fn)
        return nullptr;
    return createWithNode([fn = std::move(fn)](Node*) { fn(); });
}

CallFunc* CallFunc::createWithNode(std::function<void(Node*)> fn) {
    return makeAutoreleased<CallFunc>(
        [&](CallFunc& call) { return call.initWithFunction(std::move(fn)); });
}

bool CallFunc::initWithFunction(std::function<void(Node*)> fn) {
    if (!fn)
        return false;
    m_function = std::move(fn);
    return true;
}

void CallFunc::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    m_called = false;
}

void CallFunc::update(float) {
    if (m_called)
        return;
    // Set before the call, so an update made from inside the function during the same run returns
    // early.
    m_called = true;
    execute();
}

CallFunc* CallFunc::reverse() const {
    return createWithNode(m_function);
}

void CallFunc::execute() {
    if (!m_function)
        return;
    // The function may release the last other reference to this action.
    const Ref<CallFunc> keep(this);
    m_function(m_target);
}

} // namespace vorlen::engine
