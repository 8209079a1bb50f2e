#pragma once

// The function frames of the calls under way, innermost last. Each resource manager owns one;
// its bottom frame is the project's global frame, and a symbol's instance frame is pushed around
// every evaluation in the symbol's context. Pushing links the frame to the previous top (member
// access of a frame that does not own members goes there) and takes a reference; popping gives
// the frame back the previous frame it had before (none for a frame pushed once), so a frame
// that outlives its call points at nothing that may be gone, and releases it. A frame pushed
// again while it is the top keeps its previous frame (it is never linked to itself).

#include "engine/base/Ref.h"

#include <cstddef>
#include <vector>

namespace vorlen {

class VLSFuncValue;

class VLSScriptStack {
public:
    explicit VLSScriptStack(std::size_t capacity);
    VLSScriptStack(const VLSScriptStack&) = delete;
    VLSScriptStack& operator=(const VLSScriptStack&) = delete;
    // Releases every frame still on it.
    ~VLSScriptStack();

    // Sets the frame's previous frame to the current top (none when empty), retains and
    // appends it.
    void push(VLSFuncValue* frame);
    // Releases and removes the top frame; nothing when empty.
    void pop();
    // The top frame, null when empty.
    VLSFuncValue* top() const { return m_frames.empty() ? nullptr : m_frames.back().frame.get(); }
    // The frame at a depth from the bottom (0 the bottom frame); null outside the stack.
    VLSFuncValue* at(std::size_t i) const {
        return i < m_frames.size() ? m_frames[i].frame.get() : nullptr;
    }
    std::size_t size() const { return m_frames.size(); }
    bool empty() const { return m_frames.empty(); }

private:
    struct Entry {
        engine::Ref<VLSFuncValue> frame;
        // The frame's previous frame before this push.
        VLSFuncValue* savedPrevious;
    };
    std::vector<Entry> m_frames;
};

// Pushes a frame for the life of the scope (nothing for a null stack or frame).
class VLSScriptFrameScope {
public:
    VLSScriptFrameScope(VLSScriptStack* stack, VLSFuncValue* frame);
    ~VLSScriptFrameScope();
    VLSScriptFrameScope(const VLSScriptFrameScope&) = delete;
    VLSScriptFrameScope& operator=(const VLSScriptFrameScope&) = delete;

private:
    VLSScriptStack* m_stack = nullptr;
};

} // namespace vorlen
