#include "tools/vltf/VltfGraphCheck.h"

#include "engine/base/Limits.h"
#include "engine/render/Image.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/system/NumberFormat.h"
#include "vorlen/actions/VLSActionGroup.h"
#include "vorlen/actions/VLSGroupHitTestAction.h"
#include "vorlen/actions/VLSLinkerAction.h"
#include "vorlen/actions/VLSNotificationAction.h"
#include "vorlen/actions/VLSSymbolControlAction.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/graphics/VLSGraphicGroup.h"
#include "vorlen/graphics/VLSParticleSprite.h"
#include "vorlen/graphics/VLSSprite.h"
#include "vorlen/graphics/VLSSubProjectSprite.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/graphics/VLSTextLabel.h"
#include "vorlen/player/VLSPageMoveAction.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSParticleHolder.h"
#include "vorlen/resources/VLSResourceArray.h"
#include "vorlen/resources/VLSResourceManager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace vorlen::tools {

namespace {

long fileId(const VLSResource* r) {
    return r->getIndex() == VLSResource::kNoIndex ? 0 : static_cast<long>(r->getIndex()) + 1;
}

std::string label(const VLSResource* r) {
    return "resource " + std::to_string(fileId(r)) + " (" + r->getClassName() + ")";
}

class GraphChecker {
public:
    GraphChecker(VLSResourceManager* manager, std::filesystem::path folder)
        : m_manager(manager), m_folder(std::move(folder)) {}

    std::vector<std::string> run() {
        std::deque<std::string> queue;
        if (!m_manager->getStartSymbolName().empty())
            queue.push_back(m_manager->getStartSymbolName());
        for (const std::string& page : m_manager->getPageOrder())
            queue.push_back(page);
        while (!queue.empty()) {
            const std::string name = queue.front();
            queue.pop_front();
            if (!m_symbols.emplace(name, std::vector<Shown>()).second)
                continue;
            for (const Shown& shown : loadSymbol(name))
                queue.push_back(shown.symbol);
        }
        findSymbolCycles();
        std::set<std::string> pages;
        if (!m_manager->getStartSymbolName().empty())
            pages.insert(m_manager->getStartSymbolName());
        pages.insert(m_manager->getPageOrder().begin(), m_manager->getPageOrder().end());
        for (const std::string& page : pages)
            checkPageBudgets(page);
        return std::move(m_findings);
    }

private:
    // A symbol sprite of one symbol file and the symbol it shows.
    struct Shown {
        std::string file;
        std::string sprite;
        std::string symbol;
    };
    // What a symbol's own sprites and particle sprites show: the image holders (the manager's,
    // so they outlive the symbol) and, per particle system, its file, label and most particles.
    struct Particles {
        std::string file;
        std::string sprite;
        unsigned long long count = 0;
    };
    struct Media {
        std::vector<VLSImageHolder*> pictures;
        std::vector<Particles> particles;
    };

    std::string pathOf(const std::string& file) const { return (m_folder / file).string(); }

    void report(const std::string& file, const VLSResource* r, const std::string& problem) {
        m_findings.push_back(pathOf(file) + ": " + label(r) + ": " + problem);
    }

    // Loads the symbol as the player does; the links its table drops come as log lines.
    std::vector<Shown> loadSymbol(const std::string& name) {
        if (name.find('/') != std::string::npos || !VLSResourceManager::isSafeRelativeName(name))
            return {};
        const std::string file =
            VLSResourceManager::getVLTFNameForSymbol(m_manager->getProjectId(), name);
        std::error_code ignored;
        if (!std::filesystem::exists(m_folder / file, ignored))
            return {};
        // Every line about one of the file's resources: links dropped, times cut, media
        // beyond their budgets.
        std::vector<std::string> dropped;
        engine::Log::setListener([&](const std::string& line) {
            if (line.rfind(file + ": resource ", 0) == 0)
                dropped.push_back(line);
        });
        engine::Ref<VLSSymbol> symbol = engine::adoptRef(m_manager->newSymbol(name.c_str(), false));
        engine::Log::setListener({});
        for (const std::string& line : dropped)
            m_findings.push_back(pathOf(file) + line.substr(file.size()));
        if (!symbol)
            return {};
        std::vector<Shown> shown;
        m_media = &m_mediaOf[name];
        checkTable(symbol, file, shown);
        m_symbols[name] = shown;
        return shown;
    }

    // Links that point to no resource in one array of the table.
    void checkLinks(VLSResourceArray* links, const VLSResource* owner, const char* what,
                    std::uint32_t code, const std::string& file) {
        if (!links)
            return;
        for (unsigned i = 0; i < links->count(); ++i) {
            if (!links->getResourceAtIndex(i))
                report(file, owner,
                       std::string(what) + " " + std::to_string(links->positionAt(i) + 1) +
                           " (code " + std::to_string(code) + ") points to no resource");
        }
    }

    void checkTable(VLSSymbol* symbol, const std::string& file, std::vector<Shown>& shown) {
        // Notifications by the message they post, and actions by the messages they hear.
        std::vector<VLSNotificationAction*> notifications;
        std::multimap<std::string, VLSAction*> hearers;
        for (std::uint32_t i = 0; i < symbol->getResourceCount(); ++i) {
            VLSResource* r = symbol->getResourceAtIndex(i);
            if (!r)
                continue;
            if (auto* group = dynamic_cast<VLSGraphicGroup*>(r);
                group && (i == 0 || !dynamic_cast<VLSSymbol*>(r)))
                checkLinks(group->getChildren(), r, "child", VLSGraphicGroup::kPropertyChildIds,
                           file);
            if (auto* group = dynamic_cast<VLSActionGroup*>(r))
                checkLinks(group->getMembers(), r, "member", VLSActionGroup::kPropertyMemberIds,
                           file);
            if (auto* sub = dynamic_cast<VLSSubProjectSprite*>(r)) {
                if (sub->getSubProjectName() == m_manager->getProjectId())
                    report(file, r,
                           "the sub-project \"" + sub->getSubProjectName() +
                               "\" (code 401) is this project; it is not loaded");
            } else if (auto* sprite = dynamic_cast<VLSSymbolSprite*>(r)) {
                if (!sprite->getSymbolName().empty())
                    shown.push_back({file, label(r), sprite->getSymbolName()});
            }
            if (auto* move = dynamic_cast<VLSPageMoveAction*>(r);
                move && move->getDuration() > kVLSTransitionDurationMax)
                report(file, r,
                       "a transition of " +
                           engine::NumberFormat::format("%g",
                                                        static_cast<double>(move->getDuration())) +
                           " s (code 206) is beyond " +
                           engine::NumberFormat::format(
                               "%g", static_cast<double>(kVLSTransitionDurationMax)) +
                           " s; it is cut to that");
            if (auto* text = dynamic_cast<VLSTextLabel*>(r))
                checkLabel(text, file);
            noteMedia(r, file, *m_media);
            if (auto* linker = dynamic_cast<VLSLinkerAction*>(r)) {
                if (linker->getTargetAction() == linker)
                    report(file, r, "targets itself (code 401); the trigger never ends");
            }
            if (auto* hitTest = dynamic_cast<VLSGroupHitTestAction*>(r)) {
                VLSResourceArray* linkers = hitTest->getHitTestLinkers();
                for (unsigned k = 0; k < linkers->count(); ++k) {
                    auto* linker = dynamic_cast<VLSLinkerAction*>(linkers->getResourceAtIndex(k));
                    if (linker && linker->getTargetAction() == hitTest)
                        report(file, r,
                               "lists linker " + std::to_string(fileId(linker)) +
                                   " (code 501), which triggers this action again");
                }
            }
            if (auto* notification = dynamic_cast<VLSNotificationAction*>(r))
                notifications.push_back(notification);
            if (auto* action = dynamic_cast<VLSAction*>(r)) {
                if (std::vector<std::string>* heard = action->getObservations(false)) {
                    for (const std::string& message : *heard)
                        hearers.emplace(message, action);
                }
            }
        }
        checkMessageCycles(notifications, hearers, file);
        checkPrologueRestarts(symbol, file);
    }

    // A control that starts the symbol's prologue, listed in that prologue or in an action group
    // it runs: the prologue would start itself without end.
    void checkPrologueRestarts(VLSSymbol* symbol, const std::string& file) {
        VLSResourceArray* prologue = symbol->getPrologueActionGroups();
        if (!prologue)
            return;
        std::set<VLSResource*> seen;
        std::deque<VLSResourceArray*> lists{prologue};
        while (!lists.empty()) {
            VLSResourceArray* list = lists.front();
            lists.pop_front();
            for (unsigned i = 0; i < list->count(); ++i) {
                VLSResource* r = list->getResourceAtIndex(i);
                if (!r || !seen.insert(r).second)
                    continue;
                if (auto* group = dynamic_cast<VLSActionGroup*>(r)) {
                    if (VLSResourceArray* members = group->getMembers())
                        lists.push_back(members);
                } else if (auto* control = dynamic_cast<VLSSymbolControlAction*>(r);
                           control &&
                           (control->getOperation() == VLSSymbolControlAction::kOperationStart ||
                            (control->getOperation() == VLSSymbolControlAction::kOperationById &&
                             control->getIndex() == VLSSymbolControlAction::kStartId))) {
                    report(file, control,
                           "starts the prologue (code 402) that runs it; the prologue would "
                           "start itself without end");
                }
            }
        }
    }

    // A label whose box makes a picture larger than a picture may be (it is not drawn).
    void checkLabel(VLSTextLabel* text, const std::string& file) {
        const engine::Size box = text->getSize();
        const double scale = VLSPlatform::sharedPlatform()->getContentScaleFactor();
        const double width = std::ceil(static_cast<double>(box.width) * scale);
        const double height = std::ceil(static_cast<double>(box.height) * scale);
        if (width > 0 && height > 0 &&
            (width > engine::kImageSideMax || height > engine::kImageSideMax ||
             !engine::Image::isWithinPictureLimits(static_cast<unsigned long long>(width),
                                                   static_cast<unsigned long long>(height))))
            report(file, text,
                   "its box of " + engine::NumberFormat::format("%g x %g", width, height) +
                       " pixels (code 206) is beyond the limit of a picture (" +
                       std::to_string(engine::kImageSideMax) + " a side, " +
                       std::to_string(engine::kImagePixelsMax) + " pixels); it is not drawn");
        // A text too long to show is reported by the label as it loads.
    }

    void noteMedia(VLSResource* r, const std::string& file, Media& media) {
        if (auto* sprite = dynamic_cast<VLSSprite*>(r)) {
            if (VLSImageHolder* holder = sprite->getImageHolder())
                media.pictures.push_back(holder);
        } else if (auto* particles = dynamic_cast<VLSParticleSprite*>(r)) {
            engine::ParticleSystem::Definition definition;
            VLSParticleHolder* holder = particles->getParticleHolder();
            engine::Dictionary* dictionary = holder ? holder->getParticleDict() : nullptr;
            if (dictionary && engine::ParticleSystem::readDefinition(dictionary, &definition,
                                                                     holder->getRuntimeFullPath()))
                media.particles.push_back(
                    {file, label(r),
                     static_cast<unsigned long long>(std::max(definition.maxParticles, 0))});
        }
    }

    // The size of a holder's picture, from its file's header (0 x 0 when it does not read or is
    // beyond the limits of one picture, which the media check reports).
    std::pair<int, int> pictureSize(VLSImageHolder* holder) {
        const auto known = m_sizes.find(holder);
        if (known != m_sizes.end())
            return known->second;
        const std::string& path = holder->getRuntimeFullPath();
        const engine::FileData data =
            path.empty() ? engine::FileData() : engine::FileUtils::shared().getFileData(path, "r");
        int width = 0, height = 0;
        if (data.empty() ||
            !engine::Image::readSize(data.data(), data.size(),
                                     VLSImageHolder::formatForImageType(holder->getImageType()),
                                     &width, &height) ||
            !engine::Image::isWithinPictureLimits(static_cast<unsigned long long>(width),
                                                  static_cast<unsigned long long>(height)))
            width = height = 0;
        return m_sizes[holder] = {width, height};
    }

    // The pictures and particle systems of a page and the symbols it shows, each counted as the
    // player does against the page's budgets: what would go beyond one is reported (it is not
    // shown).
    void checkPageBudgets(const std::string& page) {
        std::set<std::string> seen;
        std::deque<std::string> queue{page};
        std::set<VLSImageHolder*> counted;
        unsigned long long pixels = 0, particles = 0;
        while (!queue.empty()) {
            const std::string name = queue.front();
            queue.pop_front();
            if (!seen.insert(name).second)
                continue;
            if (const auto shown = m_symbols.find(name); shown != m_symbols.end()) {
                for (const Shown& next : shown->second)
                    queue.push_back(next.symbol);
            }
            const Media& media = m_mediaOf[name];
            for (VLSImageHolder* holder : media.pictures) {
                if (!counted.insert(holder).second)
                    continue;
                const auto [width, height] = pictureSize(holder);
                const auto more = static_cast<unsigned long long>(width) *
                                  static_cast<unsigned long long>(height);
                if (pixels + more <= kVLSPagePixelsMax) {
                    pixels += more;
                    continue;
                }
                m_findings.push_back(
                    pathOf(VLSResourceManager::getVLTFNameForProjectId(m_manager->getProjectId())) +
                    ": " + label(holder) + ": its picture " + holder->getRuntimeFilename() +
                    " of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels would take the page's pictures beyond " +
                    std::to_string(kVLSPagePixelsMax) + " pixels; it is not shown on page \"" +
                    page + "\"");
            }
            for (const Particles& system : media.particles) {
                if (particles + system.count <= kVLSPageParticlesMax) {
                    particles += system.count;
                    continue;
                }
                m_findings.push_back(pathOf(system.file) + ": " + system.sprite + ": a system of " +
                                     std::to_string(system.count) +
                                     " particles would take the page's particle systems beyond " +
                                     std::to_string(kVLSPageParticlesMax) +
                                     " particles; it shows nothing");
            }
        }
    }

    // Notifications and the messages they post and hear, as one graph: notification i is node
    // i, and each message heard by a notification is a node after them. A notification links to
    // the message it posts, a message to the notifications that hear it, so the graph has as
    // many links as the table names, however many notifications share a message.
    struct MessageGraph {
        std::vector<std::vector<std::size_t>> links;
        std::size_t notifications = 0;
    };

    static MessageGraph messageGraph(const std::vector<VLSNotificationAction*>& notifications,
                                     const std::multimap<std::string, VLSAction*>& hearers) {
        MessageGraph graph;
        graph.notifications = notifications.size();
        graph.links.resize(notifications.size());
        std::map<const VLSAction*, std::size_t> nodeOf;
        for (std::size_t i = 0; i < notifications.size(); ++i)
            nodeOf[notifications[i]] = i;
        std::map<std::string, std::size_t> messageNode;
        for (const auto& [message, action] : hearers) {
            const auto heard = nodeOf.find(action);
            if (heard == nodeOf.end())
                continue;
            auto [at, added] = messageNode.emplace(message, graph.links.size());
            if (added)
                graph.links.emplace_back();
            graph.links[at->second].push_back(heard->second);
        }
        for (std::size_t i = 0; i < notifications.size(); ++i) {
            const auto posted = messageNode.find(notifications[i]->getMessage());
            if (posted != messageNode.end())
                graph.links[i].push_back(posted->second);
        }
        return graph;
    }

    // The strongly connected component of each node of a graph given by its links (Tarjan's,
    // with an explicit stack), and how many nodes each component has: two nodes reach each
    // other exactly when they share a component.
    struct Components {
        std::vector<std::size_t> of;
        std::vector<std::size_t> size;
    };
    static Components components(const std::vector<std::vector<std::size_t>>& links) {
        const std::size_t n = links.size();
        Components result;
        result.of.assign(n, 0);
        constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);
        std::vector<std::size_t> order(n, kUnseen), low(n, 0);
        std::vector<bool> stacked(n, false);
        std::vector<std::size_t> stack;
        std::vector<std::pair<std::size_t, std::size_t>> walk; // node, next link to follow
        std::size_t counter = 0;
        for (std::size_t root = 0; root < n; ++root) {
            if (order[root] != kUnseen)
                continue;
            walk.emplace_back(root, 0);
            order[root] = low[root] = counter++;
            stack.push_back(root);
            stacked[root] = true;
            while (!walk.empty()) {
                auto& [node, next] = walk.back();
                if (next < links[node].size()) {
                    const std::size_t to = links[node][next++];
                    if (order[to] == kUnseen) {
                        order[to] = low[to] = counter++;
                        stack.push_back(to);
                        stacked[to] = true;
                        walk.emplace_back(to, 0);
                    } else if (stacked[to]) {
                        low[node] = std::min(low[node], order[to]);
                    }
                    continue;
                }
                const std::size_t done = node;
                walk.pop_back();
                if (!walk.empty())
                    low[walk.back().first] = std::min(low[walk.back().first], low[done]);
                if (low[done] != order[done])
                    continue;
                const std::size_t id = result.size.size();
                result.size.push_back(0);
                std::size_t member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    stacked[member] = false;
                    result.of[member] = id;
                    ++result.size[id];
                } while (member != done);
            }
        }
        return result;
    }

    // Whether each node lies on a cycle: its component has another node. (A notification
    // answering its own message makes a component with that message.)
    static std::vector<bool> onCycles(const MessageGraph& graph) {
        const Components parts = components(graph.links);
        std::vector<bool> cyclic(graph.links.size());
        for (std::size_t i = 0; i < cyclic.size(); ++i)
            cyclic[i] = parts.size[parts.of[i]] > 1;
        return cyclic;
    }

    // A notification on a cycle of notifications that answer one another's messages, and
    // chains of notifications each answering the one before that the player cuts.
    void checkMessageCycles(const std::vector<VLSNotificationAction*>& notifications,
                            const std::multimap<std::string, VLSAction*>& hearers,
                            const std::string& file) {
        const MessageGraph graph = messageGraph(notifications, hearers);
        const std::vector<bool> cyclic = onCycles(graph);
        for (std::size_t i = 0; i < notifications.size(); ++i) {
            if (cyclic[i])
                report(file, notifications[i],
                       "its message \"" + notifications[i]->getMessage() +
                           "\" (code 501) comes back to it; the calls nest without end");
        }
        checkMessageChains(notifications, graph, cyclic, file);
    }

    // The first action of a chain runs at least one call deep (a group or linker started it),
    // so the kVLSActionNestingMax-th notification of a chain is one too deep and those after it
    // never run. Notifications on a cycle are reported as such and left out.
    void checkMessageChains(const std::vector<VLSNotificationAction*>& notifications,
                            const MessageGraph& graph, const std::vector<bool>& cyclic,
                            const std::string& file) {
        // The longest chain reaching each notification, counted up to one beyond the limit:
        // each level rises at most that far, so the relaxation is bounded by the limit times
        // the links.
        constexpr unsigned kBeyond = kVLSActionNestingMax + 1;
        std::vector<unsigned> level(graph.links.size(), 0);
        std::deque<std::size_t> queue;
        for (std::size_t i = 0; i < graph.notifications; ++i) {
            if (!cyclic[i]) {
                level[i] = 1;
                queue.push_back(i);
            }
        }
        while (!queue.empty()) {
            const std::size_t node = queue.front();
            queue.pop_front();
            for (const std::size_t to : graph.links[node]) {
                // A message node carries its poster's level on to the hearers.
                const bool message = to >= graph.notifications;
                const unsigned next = std::min(kBeyond, level[node] + (message ? 0u : 1u));
                if ((!message && cyclic[to]) || level[to] >= next)
                    continue;
                level[to] = next;
                queue.push_back(to);
            }
        }
        for (std::size_t i = 0; i < graph.notifications; ++i) {
            if (!cyclic[i] && level[i] == kVLSActionNestingMax)
                report(file, notifications[i],
                       "a message nested more than " + std::to_string(kVLSActionNestingMax) +
                           " actions deep (a chain of notifications each answering the one "
                           "before); the calls are dropped");
        }
    }

    // Symbol sprites that show a symbol that (through further sprites) shows the sprite's own:
    // the symbol shown and the sprite's own share a component of the graph of symbols.
    void findSymbolCycles() {
        std::map<std::string, std::size_t> nodeOf;
        for (const auto& [name, shown] : m_symbols)
            nodeOf.emplace(name, nodeOf.size());
        std::vector<std::vector<std::size_t>> links(nodeOf.size());
        for (const auto& [name, shownList] : m_symbols) {
            for (const Shown& shown : shownList) {
                if (const auto to = nodeOf.find(shown.symbol); to != nodeOf.end())
                    links[nodeOf[name]].push_back(to->second);
            }
        }
        const Components parts = components(links);
        for (const auto& [name, shownList] : m_symbols) {
            for (const Shown& shown : shownList) {
                const auto to = nodeOf.find(shown.symbol);
                if (to == nodeOf.end() || parts.of[to->second] != parts.of[nodeOf[name]])
                    continue;
                m_cyclicSprites.insert(&shown);
                m_findings.push_back(pathOf(shown.file) + ": " + shown.sprite + ": symbol \"" +
                                     shown.symbol +
                                     "\" (code 301) is a symbol that contains this sprite (it "
                                     "would show itself); it is not shown");
            }
        }
        checkSymbolNesting();
    }

    // Symbol sprites in a symbol shown kVLSSymbolNestingMax levels deep (the page is the first),
    // along the longest way from a page: the player does not show their symbols. Sprites that
    // would show themselves are reported as such and left out.
    void checkSymbolNesting() {
        std::map<std::string, unsigned> level;
        std::deque<std::string> queue;
        auto reach = [&](const std::string& name, unsigned at) {
            if (level[name] >= at)
                return;
            level[name] = at;
            queue.push_back(name);
        };
        if (!m_manager->getStartSymbolName().empty())
            reach(m_manager->getStartSymbolName(), 1);
        for (const std::string& page : m_manager->getPageOrder())
            reach(page, 1);
        std::set<const Shown*> tooDeep;
        std::vector<const Shown*> inOrder;
        // Each level rises at most to the limit, so this is bounded by the limit times the
        // sprites.
        while (!queue.empty()) {
            const std::string name = queue.front();
            queue.pop_front();
            const auto found = m_symbols.find(name);
            if (found == m_symbols.end())
                continue;
            const unsigned at = level[name];
            for (const Shown& shown : found->second) {
                if (m_cyclicSprites.count(&shown))
                    continue;
                if (at >= kVLSSymbolNestingMax) {
                    if (tooDeep.insert(&shown).second)
                        inOrder.push_back(&shown);
                } else
                    reach(shown.symbol, at + 1);
            }
        }
        for (const Shown* shown : inOrder)
            m_findings.push_back(pathOf(shown->file) + ": " + shown->sprite + ": symbol \"" +
                                 shown->symbol +
                                 "\" (code 301) is symbols nested too deep; it is not shown");
    }

    VLSResourceManager* m_manager;
    std::filesystem::path m_folder;
    std::map<std::string, std::vector<Shown>> m_symbols;
    std::set<const Shown*> m_cyclicSprites;
    std::map<std::string, Media> m_mediaOf;
    Media* m_media = nullptr; // of the symbol whose table is checked
    std::map<VLSImageHolder*, std::pair<int, int>> m_sizes;
    std::vector<std::string> m_findings;
};

} // namespace

std::vector<std::string> VltfGraphCheck::check(VLSResourceManager* manager,
                                               const std::string& folder) {
    if (!manager)
        return {};
    return GraphChecker(manager, folder).run();
}

} // namespace vorlen::tools
