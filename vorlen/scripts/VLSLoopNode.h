#pragma once

// A loop: child 0 the condition, child 1 the body, child 2 an optional update. Property 301, the
// body-first flag (default false):
// - false (while / for): while the condition holds, run the body, then the update (also in the
//   round a break or return ends);
// - true (do-while): run the body, then stop unless the condition holds; the update is never run.
// A break whose label is this node's identifier, and a continue, become normal results; any
// other break (a return, a break of an outer loop) ends the loop and passes on. One run of a
// loop makes at most kVLSScriptLoopRoundsMax rounds; a loop that would go on stops there with
// one log line.

#include "vorlen/scripts/VLSNode.h"

#include <memory>

namespace vorlen {

class VLSCompiledCode;

class VLSLoopNode : public VLSNode {
public:
    static constexpr std::uint32_t kPropertyBodyFirst = 301;

    explicit VLSLoopNode(VLSCodeDictionary* properties = nullptr);
    ~VLSLoopNode() override;
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    VLSCommitResult commit() override;
    void commitOperand(VLSOperand& out) override;
    // Evaluates child 0 and gives its truth.
    bool testCondition();

    bool getBodyFirst() const { return m_bodyFirst; }
    // The lowered form, once made (null before the first run and when there is none).
    const VLSCompiledCode* getCompiledCode() const { return m_compiled.get(); }
    void setBodyFirst(bool on) { m_bodyFirst = on; }

private:
    // Turns a continue, or a break of this loop, into a normal result; true when the loop
    // must stop (any break).
    bool settle(VLSOperand& result) const;

    bool m_bodyFirst = false;
    // The loop lowered on its first evaluation (see VLSCompiledCode), again when a tree's shape
    // changed; null when it has no lowered form. Shared with the runs under way, which a
    // lowering again must not free.
    std::shared_ptr<VLSCompiledCode> m_compiled;
    bool m_compileTried = false;
    std::uint32_t m_compileRevision = 0;
};

} // namespace vorlen
