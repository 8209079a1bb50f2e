#pragma once

// Base of the script syntax-tree nodes. The editor stores every expression and statement as a
// tree of node resources, one per node, each with its class code, properties and child node
// identifiers; the player has no parser: the tree's shape fixes the order of evaluation. A user
// evaluates a node with commit(), reads the result's value and drops it.
//
// Properties of every node: 201 the child identifiers (resource-id list text, 1-based), resolved
// in the node's container (the resource manager for a global node, the owning symbol otherwise)
// on first use. A plain node evaluates to undefined (an empty statement).
//
// Evaluation is bounded: a node evaluating deeper than kVLSScriptNodeDepthMax inside others (a
// tree too deep, or children that lead back to the node itself) yields undefined, and a child
// identifier that names no node yields undefined; each is logged once per node.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/scripts/VLSCommitResult.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vorlen {

class VLSFuncValue;
struct VLSOperand;
class VLSResourceArray;
class VLSResourceContainer;
class VLSScriptStack;

class VLSNode : public VLSResource {
public:
    static constexpr std::uint32_t kPropertyChildren = 201;

    explicit VLSNode(VLSCodeDictionary* properties = nullptr);
    ~VLSNode() override;
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;

    // Evaluates the node: (undefined, normal, no label) for a plain node.
    virtual VLSCommitResult commit();
    // commit() under the depth bound: what every user and every parent calls.
    VLSCommitResult evaluate();
    // The result in operand form (see VLSOperand): the value of commit() unless the node gives a
    // number or truth without one.
    virtual void commitOperand(VLSOperand& out);
    // commitOperand() under the same depth bound as evaluate().
    void evaluateOperand(VLSOperand& out) {
        if (s_unwinding || s_depth >= kVLSScriptNodeDepthMax) {
            refuseOperand(out);
            return;
        }
        ++s_depth;
        commitOperand(out);
        leave();
    }

    // The i-th child resolved to a node; null for a position past the end or an identifier that
    // names no node (logged once per node).
    VLSNode* getChildAtIndex(unsigned i) {
        return i < m_children.size() && m_children[i] ? m_children[i] : resolveChild(i);
    }
    unsigned getChildCount() const { return static_cast<unsigned>(m_childIds.size()); }
    // Evaluates the i-th child; undefined for a missing one.
    VLSCommitResult evaluateChild(unsigned i);
    // Evaluates the i-th child in operand form; undefined for a missing one. formSuffices tells
    // the child that its number form or truth is all the caller uses (see VLSOperand).
    void evaluateChildOperand(unsigned i, VLSOperand& out, bool formSuffices = false);
    // The child identifiers (0-based), in order.
    const std::vector<std::uint32_t>& getChildIds() const { return m_childIds; }
    void setChildIds(std::vector<std::uint32_t> ids);

    // The table the node's identifiers are resolved in: the parent symbol's, else the manager's
    // for a global node; null for neither.
    VLSResourceContainer* getNodeContainer() const;
    // The manager's script stack; null without a manager.
    VLSScriptStack* getScriptStack() const;
    // The project's global frame (the root manager's instance); null without one.
    VLSFuncValue* getGlobalFrame() const;
    // The owning symbol's instance frame; null without one.
    VLSFuncValue* getSymbolFrame() const;

    // Whether a node may run now under the depth bound (what evaluate() checks first).
    static bool mayEnter() { return !s_unwinding && s_depth < kVLSScriptNodeDepthMax; }

    // Counts changes of any node's child list: a lowered form of a tree is current while this
    // is unchanged.
    static std::uint32_t treeRevision() { return s_treeRevision; }

    // Undefined, normal, no label.
    static VLSCommitResult undefinedResult();
    // Once per node: one log line naming the node and the problem.
    void logOnce(const char* problem);

protected:
    // Resolves every child now.
    void resolveAllChildren();

private:
    // Runs lowered trees with the depth counted statically (see VLSCompiledCode).
    friend class VLSCompiledCode;
    friend class VLSCompiledFunction;

    // Resolves the i-th child through the container (once per child), logging a miss.
    VLSNode* resolveChild(unsigned i);
    // The depth bound shared by evaluate() and evaluateOperand(): false when the node must not
    // run (the bound reached, or everything unwinding after it was).
    bool enter();
    static void leave() {
        if (--s_depth == 0)
            s_unwinding = false;
    }
    // What an evaluation the bound stops gives (undefined), logging the first stop.
    void refuseOperand(VLSOperand& out);

    // Nodes evaluating inside one another, across all trees.
    inline static unsigned s_depth = 0;
    // Set when the depth limit was reached, until the outermost evaluation returns.
    inline static bool s_unwinding = false;
    inline static std::uint32_t s_treeRevision = 0;

    std::vector<std::uint32_t> m_childIds;
    std::vector<VLSNode*> m_children;
    bool m_resolved = false;
    bool m_logged = false;
};

} // namespace vorlen
