#pragma once

// Moves the target node along a path of anchors. For each pair of neighbouring anchors A, B
// (points multiplied by the build's factor) one segment: control point 1 := A's front handle,
// control point 2 := B's back handle, end point := B's position; relative, all three minus A's
// position in a VLSCCBezierBy, absolute, as they are in a VLSCCBezierTo; the segment lasts A's
// share × duration (the last anchor's share is not used). One segment is the engine action;
// several are chained in an engine sequence; fewer than two anchors make none. Kind move.
//
// Properties (after those of VLSIntervalGraphicAction): 501 anchors (array of dictionaries, each
// read by VLSAnchor; other elements are skipped).

#include "engine/base/Geometry.h"
#include "vorlen/actions/VLSAnchor.h"
#include "vorlen/actions/VLSIntervalGraphicAction.h"
#include "vorlen/core/VLSClassName.h"

#include <cstddef>
#include <vector>

namespace vorlen {

class VLSBezierMoveAction : public VLSIntervalGraphicAction {
public:
    static constexpr std::uint32_t kPropertyAnchors = 501;

    explicit VLSBezierMoveAction(VLSCodeDictionary* properties = nullptr);
    ~VLSBezierMoveAction() override;

    VLS_DECLARE_CLASS_NAME()
    unsigned getActionType() const override;
    bool initWithProperties(VLSCodeDictionary* properties) override;
    // See the class comment; the segments made are kept (retained) in getSegments, replacing
    // those of an earlier call.
    engine::FiniteTimeAction* makeGraphicCCAction(bool universal, float scale) override;
    // The first anchor's position, and back onto the target node.
    void saveNodeState() override;
    void restoreNodeState() override;

    const std::vector<VLSAnchor>& getAnchors() const { return m_anchors; }
    void setAnchors(std::vector<VLSAnchor> anchors) { m_anchors = std::move(anchors); }
    // The segment engine actions of the last build (VLSCCBezierBy or VLSCCBezierTo), in order.
    const std::vector<engine::Ref<engine::FiniteTimeAction>>& getSegments() const {
        return m_segments;
    }
    const engine::Vec2& getSavedPosition() const { return m_savedPosition; }

protected:
    // The engine action that runs segments lo .. hi - 1 in order (see the .cpp).
    engine::FiniteTimeAction* chainSegments(std::size_t lo, std::size_t hi);

    std::vector<VLSAnchor> m_anchors;
    std::vector<engine::Ref<engine::FiniteTimeAction>> m_segments;
    engine::Vec2 m_savedPosition;
};

} // namespace vorlen
