#pragma once

// The node of a list's items layer: a clipping node that visits only the children whose bounds
// meet its clip rect, so a frame of a long list costs what its visible items cost. The children
// are indexed by their extent along the scroll axis (sorted by lower end, with the longest
// extent as search window); the index is rebuilt when a child is added, removed, moved, scaled,
// turned or reordered. Children that cannot report their changes (nodes that are not VLSCCNodes)
// are always visited.

#include "engine/base/Affine.h"
#include "engine/base/Geometry.h"
#include "vorlen/graphics/VLSCCClipedNode.h"

#include <cstddef>
#include <vector>

namespace vorlen {

class VLSGraphic;
namespace engine {
class Renderer;
}

class VLSCCListItemsNode : public VLSCCClipedNode {
public:
    // A new initialised node with that clip rect and owner (not retained), autoreleased.
    static VLSCCListItemsNode* create(const engine::Rect& clipRect, VLSGraphic* owner);
    VLSCCListItemsNode() = default;
    ~VLSCCListItemsNode() override;

    // The axis the children are indexed along: y when true, else x.
    void setIndexAxisY(bool y);
    bool getIndexAxisY() const { return m_axisY; }

    bool addChild(engine::Node* child, int z) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    // A watched child moved, turned, scaled or changed its z-order.
    void childLayoutChanged() override;

    // Inside the clip rect: the visible children, in drawing order.
    void visit(engine::Renderer* renderer, const engine::Affine& parentToWorld) override;

    // The children whose indexed extent meets [low, high] on the axis (node space), in child
    // order. Rebuilds the index when needed.
    const std::vector<engine::Node*>& childrenAlong(float low, float high);
    // How many times the index was built (for tests).
    std::size_t getIndexBuilds() const { return m_indexBuilds; }

private:
    struct Entry {
        float low;
        float high;
        std::size_t order; // position in the children vector
    };
    void rebuildIndex();
    void unwatchChildren();

    bool m_axisY = true;
    bool m_dirty = true;
    std::vector<Entry> m_entries;
    // Children visited whatever their place (they cannot report changes).
    std::vector<std::size_t> m_alwaysVisited;
    float m_longest = 0.0f;
    std::vector<std::size_t> m_visibleOrders;
    std::vector<engine::Node*> m_visible;
    std::vector<engine::Node*> m_visiting;
    std::size_t m_indexBuilds = 0;
};

} // namespace vorlen
