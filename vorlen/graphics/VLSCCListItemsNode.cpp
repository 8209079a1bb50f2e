/*
 * Draws a long clipped row or column of children while visiting only those near the clip rect.
 * Changes to the children or the axis merely mark the index stale; the next query through
 * childrenAlong rebuilds it, so many changes between two frames cost one rebuild. Each visit
 * converts the pushed clip rect back to node space, takes its range on the indexed axis and draws
 * the children found there. Rebuilding also turns on layout watching for the children, and removal
 * or destruction turns it off again.
 */
#include "vorlen/graphics/VLSCCListItemsNode.h"

#include "engine/base/Autoreleased.h"
#include "vorlen/graphics/VLSGraphic.h"

#include <algorithm>

namespace vorlen {

VLSCCListItemsNode* VLSCCListItemsNode::create(const engine::Rect& clipRect, VLSGraphic* owner) {
    return engine::makeAutoreleased<VLSCCListItemsNode>([&](VLSCCListItemsNode& node) {
        node.setOwner(owner);
        node.setClipRect(clipRect);
        return node.init();
    });
}

VLSCCListItemsNode::~VLSCCListItemsNode() {
    // Children are reference counted and may outlive this node, so their watch flag is cleared
    // here.
    unwatchChildren();
}

void VLSCCListItemsNode::setIndexAxisY(bool y) {
    if (m_axisY != y)
        m_dirty = true;
    m_axisY = y;
}

bool VLSCCListItemsNode::addChild(engine::Node* child, int z) {
    m_dirty = true;
    return VLSCCClipedNode::addChild(child, z);
}

void VLSCCListItemsNode::removeChild(engine::Node* child, bool cleanup) {
    // The flag is cleared while the child is still attached; the parent check leaves a node that
    // belongs to another parent untouched.
    if (auto* node = dynamic_cast<VLSCCNode*>(child); node && node->getParent() == this)
        node->setLayoutWatched(false);
    m_dirty = true;
    VLSCCClipedNode::removeChild(child, cleanup);
}

void VLSCCListItemsNode::removeAllChildren(bool cleanup) {
    unwatchChildren();
    m_dirty = true;
    VLSCCClipedNode::removeAllChildren(cleanup);
}

void VLSCCListItemsNode::childLayoutChanged() {
    m_dirty = true;
}

void VLSCCListItemsNode::unwatchChildren() {
    for (const engine::Ref<engine::Node>& child : getChildren()) {
        if (auto* node = dynamic_cast<VLSCCNode*>(child.get()))
            node->setLayoutWatched(false);
    }
}

void VLSCCListItemsNode::rebuildIndex() {
    m_entries.clear();
    m_alwaysVisited.clear();
    m_longest = 0.0f;
    const auto& children = getChildren();
    m_entries.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::Node* child = children[i].get();
        auto* watched = dynamic_cast<VLSCCNode*>(child);
        if (!watched) {
            m_alwaysVisited.push_back(i);
            continue;
        }
        // Watching starts here rather than in addChild, which is early enough because an added
        // child has already marked the index stale.
        watched->setLayoutWatched(true);
        const engine::Size& size = child->getContentSize();
        const engine::Rect box =
            child->getNodeToParentTransform().applyToRect({0.0f, 0.0f, size.width, size.height});
        const float low = m_axisY ? box.getMinY() : box.getMinX();
        const float high = m_axisY ? box.getMaxY() : box.getMaxX();
        m_entries.push_back({low, high, i});
        m_longest = std::max(m_longest, high - low);
    }
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.low < b.low; });
    m_dirty = false;
    ++m_indexBuilds;
}

const std::vector<engine::Node*>& VLSCCListItemsNode::childrenAlong(float low, float high) {
    const auto& children = getChildren();
    // The count comparison also catches a child list whose size changed without passing through
    // the overrides above.
    if (m_dirty || m_entries.size() + m_alwaysVisited.size() != children.size())
        rebuildIndex();
    m_visibleOrders.assign(m_alwaysVisited.begin(), m_alwaysVisited.end());
    // Entries whose lower end lies in [low - longest, high] are the only ones that can reach
    // into [low, high].
    auto first = std::lower_bound(m_entries.begin(), m_entries.end(), low - m_longest,
                                  [](const Entry& e, float v) { return e.low < v; });
    // With a longest extent of 100 and a query of [250, 400], the scan starts at lower end 150: an
    // entry [160, 240] is scanned but rejected, [180, 260] is kept, and the first one starting
    // above 400 ends the scan. Ends that just touch count as meeting.
    for (auto it = first; it != m_entries.end() && it->low <= high; ++it) {
        if (it->high >= low)
            m_visibleOrders.push_back(it->order);
    }
    // The matches come sorted by position on the axis; sorting their child indices restores the
    // drawing order.
    std::sort(m_visibleOrders.begin(), m_visibleOrders.end());
    m_visible.clear();
    for (std::size_t order : m_visibleOrders)
        m_visible.push_back(children[order].get());
    return m_visible;
}

void VLSCCListItemsNode::visit(engine::Renderer* renderer, const engine::Affine& parentToWorld) {
    if (!isVisible())
        return;
    const engine::Rect worldClip = getWorldClipRect(parentToWorld);
    VLSGraphic::pushClipRect(worldClip);
    const engine::Affine world = engine::Affine::concat(getNodeToParentTransform(), parentToWorld);
    // The clip rect in this node's space bounds what can be seen.
    const engine::Rect seen = world.inverted().applyToRect(worldClip);
    const float low = m_axisY ? seen.getMinY() : seen.getMinX();
    const float high = m_axisY ? seen.getMaxY() : seen.getMaxX();
    // A copy kept in a member (no allocation once warm): visiting may change the children, and
    // the index would be rebuilt meanwhile.
    m_visiting = childrenAlong(low, high);
    const std::vector<engine::Node*>& visible = m_visiting;
    std::size_t i = 0;
    // Children with a negative z-order go beneath the node's own drawing, the rest above it. The
    // split stops at the first non-negative one, so it relies on the children being kept in
    // z-order.
    for (; i < visible.size() && visible[i]->getZOrder() < 0; ++i)
        visible[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < visible.size(); ++i)
        visible[i]->visit(renderer, world);
    VLSGraphic::popClipRect();
}

} // namespace vorlen
