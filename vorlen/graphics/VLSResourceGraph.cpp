#include "vorlen/graphics/VLSResourceGraph.h"

#include "engine/system/Log.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceContainer.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <unordered_map>
#include <vector>

namespace vorlen {

namespace {

// One kind of link: which arrays hold it and whether a resource may have several parents.
struct LinkKind {
    const char* what;
    std::uint32_t code;
    bool singleParent;
    VLSResourceArray* (*links)(VLSResource* resource, VLSResource* root);
};

// Children of graphic groups. A symbol other than the root keeps its children in its own table,
// pruned when that symbol loads: it is a leaf here.
VLSResourceArray* childLinks(VLSResource* resource, VLSResource* root) {
    auto* group = dynamic_cast<VLSGraphicGroup*>(resource);
    if (!group || (resource != root && dynamic_cast<VLSSymbol*>(resource)))
        return nullptr;
    return group->getChildren();
}

VLSResourceArray* memberLinks(VLSResource* resource, VLSResource* /*root*/) {
    auto* group = dynamic_cast<VLSActionGroup*>(resource);
    return group ? group->getMembers() : nullptr;
}

constexpr LinkKind kLinkKinds[] = {
    {"child", VLSGraphicGroup::kPropertyChildIds, true, &childLinks},
    {"member", VLSActionGroup::kPropertyMemberIds, false, &memberLinks},
};

// Resource ids as the project file writes them: 1-based.
long fileId(std::uint32_t index) {
    return index == VLSResource::kNoIndex ? 0 : static_cast<long>(index) + 1;
}

class Pruner {
public:
    Pruner(const LinkKind& kind, VLSResource* root, const std::string& file,
           VLSResourceGraph::Result& result)
        : m_kind(kind), m_root(root), m_file(file), m_result(result) {}

    void run(const std::vector<VLSResource*>& table) {
        // Roots in order: the table's root, then resources nothing links to, then whatever is
        // left (resources that only cycles or dropped links reach).
        std::unordered_map<VLSResource*, unsigned> incoming;
        for (VLSResource* r : table) {
            if (VLSResourceArray* links = r ? m_kind.links(r, m_root) : nullptr) {
                for (unsigned i = 0; i < links->count(); ++i) {
                    if (VLSResource* target = links->getResourceAtIndex(i))
                        ++incoming[target];
                }
            }
        }
        if (m_root) {
            m_state[m_root] = kDone;
            walk(m_root);
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (VLSResource* r : table) {
                if (!r || m_state.count(r) || !m_kind.links(r, m_root))
                    continue;
                if (pass == 0 && incoming.count(r))
                    continue;
                walk(r);
            }
        }
        if (m_logged > kVLSLinkDropLogMax)
            engine::log("%s: %u more %s links dropped", m_file.c_str(),
                        m_logged - kVLSLinkDropLogMax, m_kind.what);
    }

private:
    enum State { kOnPath, kDone };
    struct Frame {
        VLSResource* resource;
        VLSResourceArray* links;
        unsigned position;
    };

    void walk(VLSResource* start) {
        std::vector<Frame> path;
        m_state[start] = kOnPath;
        path.push_back({start, m_kind.links(start, m_root), 0});
        while (!path.empty()) {
            Frame& top = path.back();
            if (!top.links || top.position >= top.links->count()) {
                m_state[top.resource] = kDone;
                path.pop_back();
                continue;
            }
            VLSResource* target = top.links->getResourceAtIndex(top.position);
            VLSResourceArray* targetLinks = target ? m_kind.links(target, m_root) : nullptr;
            // Leaves cannot be walked into: only linking groups are looked at.
            if (!targetLinks && target != m_root) {
                ++top.position;
                continue;
            }
            const auto state = m_state.find(target);
            const char* reason = nullptr;
            unsigned* count = nullptr;
            std::string detail;
            if (state != m_state.end() && state->second == kOnPath) {
                reason = "contains this resource (a cycle)";
                count = &m_result.cycles;
            } else if (target == m_root || (state != m_state.end() && m_kind.singleParent)) {
                const auto parent = m_parent.find(target);
                detail = target == m_root || parent == m_parent.end()
                             ? std::string("cannot be a ") + m_kind.what
                             : "is already a " + std::string(m_kind.what) + " of resource " +
                                   std::to_string(fileId(parent->second));
                reason = detail.c_str();
                count = &m_result.secondParents;
            } else if (state != m_state.end()) {
                // Already walked through another parent (members may have several).
                ++top.position;
                continue;
            } else if (path.size() >= kVLSLinkDepthMax) {
                detail = "nests deeper than " + std::to_string(kVLSLinkDepthMax) + " levels";
                reason = detail.c_str();
                count = &m_result.tooDeep;
            }
            if (reason) {
                drop(top, reason);
                ++*count;
                continue;
            }
            m_parent[target] = top.resource->getIndex();
            ++top.position;
            m_state[target] = kOnPath;
            path.push_back({target, targetLinks, 0});
        }
    }

    void drop(Frame& frame, const char* reason) {
        const std::uint32_t target = frame.links->positionAt(frame.position);
        frame.links->removeResourceAtIndex(frame.position);
        if (++m_logged > kVLSLinkDropLogMax)
            return;
        engine::log("%s: resource %ld (%s): %s %ld (code %u) %s; the link is dropped",
                    m_file.c_str(), fileId(frame.resource->getIndex()),
                    frame.resource->getClassName().c_str(), m_kind.what, fileId(target),
                    m_kind.code, reason);
    }

    const LinkKind& m_kind;
    VLSResource* m_root;
    const std::string& m_file;
    VLSResourceGraph::Result& m_result;
    std::unordered_map<VLSResource*, State> m_state;
    std::unordered_map<VLSResource*, std::uint32_t> m_parent;
    unsigned m_logged = 0;
};

// The parent ids (code 201) of graphics that are not groups: such a graphic hands the actions it
// is given to its parent, and a parent that is again no group hands them on, so a chain of them
// is walked each time an action runs.
struct ParentLink {
    using Item = VLSGraphic;
    static constexpr const char* kWhat = "parent";
    static constexpr std::uint32_t kCode = VLSGraphic::kPropertyParentId;
    // A graphic that hands actions to its parent: every graphic but a group.
    static VLSGraphic* item(VLSResource* r) {
        auto* graphic = dynamic_cast<VLSGraphic*>(r);
        return graphic && !dynamic_cast<VLSGraphicGroup*>(r) ? graphic : nullptr;
    }
    static std::uint32_t linkOf(const VLSGraphic* g) { return g->getParentId(); }
    static void clear(VLSGraphic* g) { g->setParentId(VLSResource::kNoIndex); }
};

// The action group (code 202) an action tells when it stops: a group whose last running action
// stops stops too and tells its own group, so a chain of them is walked at every stop.
struct GroupLink {
    using Item = VLSAction;
    static constexpr const char* kWhat = "group";
    static constexpr std::uint32_t kCode = VLSAction::kPropertyActionGroupId;
    static VLSAction* item(VLSResource* r) { return dynamic_cast<VLSActionGroup*>(r); }
    static std::uint32_t linkOf(const VLSAction* a) { return a->getActionGroupId(); }
    static void clear(VLSAction* a) { a->setActionGroupId(VLSResource::kNoIndex); }
};

// Chains of one resource to one other by a single id. A chain that comes back to itself, or is
// longer than kVLSLinkDepthMax, loses the id where it closes or grows too long (one log line
// each). Every item starts a chain; only items the link's kind accepts continue it.
template <class Link>
class Chains {
public:
    using Item = typename Link::Item;

    Chains(const std::vector<VLSResource*>& table, const std::string& file,
           VLSResourceGraph::Result& result)
        : m_table(table), m_file(file), m_result(result) {}

    void run() {
        for (VLSResource* r : m_table) {
            if (Item* item = Link::item(r); item && !m_depth.count(item))
                walk(item);
        }
        if (m_logged > kVLSLinkDropLogMax)
            engine::log("%s: %u more %s links dropped", m_file.c_str(),
                        m_logged - kVLSLinkDropLogMax, Link::kWhat);
    }

private:
    Item* linkedTo(Item* item) const {
        const std::uint32_t id = Link::linkOf(item);
        return id < m_table.size() ? Link::item(m_table[id]) : nullptr;
    }

    void walk(Item* start) {
        // Along the chain until it ends, meets an item whose chain is known, or meets itself.
        std::vector<Item*> path;
        std::unordered_map<Item*, std::size_t> onPath;
        unsigned above = 0;
        for (Item* g = start;;) {
            onPath.emplace(g, path.size());
            path.push_back(g);
            Item* next = linkedTo(g);
            if (!next)
                break;
            if (const auto known = m_depth.find(next); known != m_depth.end()) {
                above = known->second + 1;
                break;
            }
            if (onPath.count(next)) {
                drop(g, "contains this resource (a cycle)");
                ++m_result.cycles;
                break;
            }
            g = next;
        }
        // Back again: each item's depth is one more than that of the item it links to.
        for (std::size_t i = path.size(); i-- > 0;) {
            Item* g = path[i];
            if (above > kVLSLinkDepthMax) {
                drop(g,
                     ("nests deeper than " + std::to_string(kVLSLinkDepthMax) + " levels").c_str());
                ++m_result.tooDeep;
                above = 0;
            }
            m_depth[g] = above;
            ++above;
        }
    }

    void drop(Item* item, const char* reason) {
        const std::uint32_t linked = Link::linkOf(item);
        Link::clear(item);
        if (++m_logged > kVLSLinkDropLogMax)
            return;
        engine::log("%s: resource %ld (%s): %s %ld (code %u) %s; the link is dropped",
                    m_file.c_str(), fileId(item->getIndex()), item->getClassName().c_str(),
                    Link::kWhat, fileId(linked), Link::kCode, reason);
    }

    const std::vector<VLSResource*>& m_table;
    const std::string& m_file;
    VLSResourceGraph::Result& m_result;
    // Items whose chain is known, with the number of items after them in it.
    std::unordered_map<Item*, unsigned> m_depth;
    unsigned m_logged = 0;
};

} // namespace

VLSResourceGraph::Result VLSResourceGraph::prune(VLSResourceContainer* container, std::size_t count,
                                                 bool rootIsSlotZero, const std::string& file) {
    Result result;
    if (!container)
        return result;
    std::vector<VLSResource*> table;
    table.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        table.push_back(container->getResource(static_cast<std::uint32_t>(i)));
    VLSResource* root = rootIsSlotZero && !table.empty() ? table.front() : nullptr;
    for (const LinkKind& kind : kLinkKinds)
        Pruner(kind, root, file, result).run(table);
    Chains<ParentLink>(table, file, result).run();
    Chains<GroupLink>(table, file, result).run();
    return result;
}

VLSResourceGraph::Result VLSResourceGraph::prune(VLSSymbol* symbol, const std::string& file) {
    if (!symbol)
        return {};
    return prune(VLSResource::containerForSymbol(symbol), symbol->getResourceCount(), true, file);
}

std::string VLSResourceGraph::fileOf(VLSSymbol* symbol) {
    if (!symbol)
        return "symbol";
    if (VLSResourceManager* manager = symbol->getResourceManager())
        return VLSResourceManager::getVLTFNameForSymbol(manager->getProjectId(), symbol->getName());
    return "symbol " + symbol->getName();
}

} // namespace vorlen
