#pragma once

// An instant call that makes a copy of its target graphic at run time: the copy (with its
// children) becomes a run-time resource of the target's symbol, its node is added to the symbol
// at the target's z-order, and it shows the target's stored values, or, when asked, stands at
// the point of the symbol's current touch. The copy lives as long as the symbol (until the page
// leaves). Every call makes a new copy.
//
// Properties (after those of VLSInstantCallAction): 401 at the touch point (boolean).
//
// Decision: only a graphic group can be added to a symbol as a run-time child; a copy of any
// other graphic would be a resource without a node on stage, so such a target is refused with a
// log line. One action makes at most kVLSReplicasMax copies (each copy takes slots of the
// symbol's table until the page leaves, so a replication in a loop is bounded); further calls
// make none, with one log line.

#include "vorlen/actions/VLSInstantCallAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstddef>
#include <cstdint>

namespace vorlen {

class VLSGraphicGroup;

class VLSReplicateGraphicAction : public VLSInstantCallAction {
public:
    static constexpr std::uint32_t kPropertyAtTouch = 401;

    explicit VLSReplicateGraphicAction(VLSCodeDictionary* properties = nullptr);
    ~VLSReplicateGraphicAction() override;

    VLS_DECLARE_CLASS_NAME()
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // General.
    unsigned getActionType() const override;
    // One new copy of the target (see the class comment); nothing without a target.
    void actionCall() override;

    bool getAtTouch() const { return m_atTouch; }
    // The copy the last call made, or null. Not owned (the symbol holds it).
    VLSGraphicGroup* getLastReplica() const { return m_lastReplica; }
    std::size_t getReplicaCount() const { return m_replicaCount; }

private:
    bool m_atTouch = false;
    VLSGraphicGroup* m_lastReplica = nullptr;
    std::size_t m_replicaCount = 0;
};

} // namespace vorlen
