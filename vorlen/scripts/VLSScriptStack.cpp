#include "vorlen/scripts/VLSScriptStack.h"

#include "vorlen/scripts/VLSFuncValue.h"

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
    frame->retain();
    m_frames.push_back({frame, saved});
}

void VLSScriptStack::pop() {
    if (m_frames.empty())
        return;
    const Entry entry = m_frames.back();
    m_frames.pop_back();
    entry.frame->setPreviousFrame(entry.savedPrevious);
    entry.frame->release();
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
