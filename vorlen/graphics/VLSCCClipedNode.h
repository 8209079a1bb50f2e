#pragma once

// The node of a clip layer: draws itself and its children inside its clip rect. The rect is in
// the node's own space, or in its parent's space when the use-parent-space flag is set; it is
// converted to world space, widened by one point on every side and pushed on the scissor stack
// for the time the subtree draws.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "vorlen/graphics/VLSCCNode.h"

namespace vorlen {

class VLSGraphic;
namespace engine {
class Renderer;
}

class VLSCCClipedNode : public VLSCCNode {
public:
    // A new initialised node with that clip rect and owner (not retained), autoreleased.
    static VLSCCClipedNode* create(const engine::Rect& clipRect, VLSGraphic* owner);
    VLSCCClipedNode() = default;

    const engine::Rect& getClipRect() const { return m_clipRect; }
    void setClipRect(const engine::Rect& rect) { m_clipRect = rect; }
    bool getUseParentSpace() const { return m_useParentSpace; }
    void setUseParentSpace(bool on) { m_useParentSpace = on; }

    // The clip rect in world space as it is pushed: (min x - 1, min y - 1, |dx| + 2, |dy| + 2)
    // of the two converted corners. Without a parent, parent space is world space.
    engine::Rect getWorldClipRect(const engine::Affine& parentToWorld) const;

    // Nothing when invisible; otherwise pushClipRect, the usual visit, popClipRect.
    void visit(engine::Renderer* renderer, const engine::Affine& parentToWorld) override;

private:
    engine::Rect m_clipRect;
    bool m_useParentSpace = false;
};

} // namespace vorlen
