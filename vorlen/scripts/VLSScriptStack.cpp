/*
 * Maintains the chain of active call frames: push() links a frame to the one below it, pop()
 * restores the link it had before, and the scope class pairs the two calls.
 */
#include "vorlen/scripts/VLSScriptStack.h"

#include "vorlen/scripts/VLSFuncValue.h"

#include <utility>

namespace vorlen {

VLSScriptStack::VLSScriptStack(std::size_t capacity) {
    m_frames.reserve(capacity);
}

VLSScriptStack::~VLSScriptStack() {
    while (!m_frames.empty())
        pop();
}

void VLSScriptStack::push(VLSFuncValue* frame) {
    VLSFuncValue* const saved = frame->getPreviousFrame();
    if (top() != frame)
        frame->setPreviousFrame(top());
    m_frames.push_back({engine::retainRef(frame), saved});
}

void VLSScriptStack::pop() {
    if (m_frames.empty())
        return;
    // The entry is moved out first, so its reference keeps the frame alive until its link is
    // restored.
    const Entry entry = std::move(m_frames.back());
    m_frames.pop_back();
    entry.frame->setPreviousFrame(entry.savedPrevious);
}

VLSScriptFrameScope::VLSScriptFrameScope(VLSScriptStack* stack, VLSFuncValue* frame) {
    if (stack && frame) {
        stack->push(frame);
        m_stack = stack;
    }
}

VLSScriptFrameScope::~VLSScriptFrameScope() {
    if (m_stack)
        m_stack->pop();
}

} // namespace vorlen
