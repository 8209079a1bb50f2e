#pragma once

// Base of everything that watches a script variable: told after each notified write of the
// variable with the new value (no reference passed). Property 301: the identifier of the
// observed variable node, 1-based (none by default). At the end of loading the observer
// resolves that node in its container and registers itself with the node's variable.

#include "vorlen/core/VLSClassName.h"
#include "vorlen/resources/VLSResource.h"

#include <cstdint>

namespace vorlen {

class VLSObjectValue;
class VLSVariableNode;

class VLSVariableObserver : public VLSResource {
public:
    static constexpr std::uint32_t kPropertyVariableNodeId = 301;

    explicit VLSVariableObserver(VLSCodeDictionary* properties = nullptr);
    ~VLSVariableObserver() override;
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    // Resolves the variable node and registers this observer with it.
    void didFinishLoadingPhase() override;

    // Nothing by default.
    virtual void didChangeVariable(VLSObjectValue* value);

    // The observed node, resolved in the container on first use; null when it names nothing or
    // something that is not a variable node.
    VLSVariableNode* getVariableNode();
    std::uint32_t getVariableNodeId() const { return m_variableNodeId; }
    void setVariableNodeId(std::uint32_t id) {
        m_variableNodeId = id;
        m_variableNode = nullptr;
    }

protected:
    // A resource of the owner's container (the manager's table for a global observer, the
    // parent symbol's otherwise); null for none.
    VLSResource* containerResource(std::uint32_t index) const;
    // Registers with the owner's container as a loading-phase listener.
    void registerForLoadingPhase();

private:
    std::uint32_t m_variableNodeId = kNoIndex;
    VLSVariableNode* m_variableNode = nullptr;
    bool m_registered = false;
};

} // namespace vorlen
