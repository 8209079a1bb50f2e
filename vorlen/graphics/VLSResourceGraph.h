#pragma once

// The links between the resources of one table that the player walks recursively: the children
// of graphic groups (code 301 of a group, a symbol or a page), the members of action groups
// (code 301 of an action group) and the parents (code 201) of graphics that are not groups,
// which hand the actions they run on to their parent, and the action groups (code 202) that
// actions tell when they stop, which stop in turn and tell theirs. Project files may link these
// into cycles (a group that is its own child, two groups each other's members, two sprites each
// other's parent, a group that is its own group), give one graphic several parents, or nest them
// deeper than a walk may recurse.
// Before anything walks a table, prune() drops every such link with one log line naming the
// file, the resource, the property and the linked resource; what remains is a forest of
// children, an acyclic graph of members and chains of parents and of groups, each at most
// kVLSLinkDepthMax levels deep, and the rest of the table plays as it stands.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlen {

class VLSResourceContainer;
class VLSSymbol;

class VLSResourceGraph {
public:
    // What one pruning found: the links dropped, by reason.
    struct Result {
        unsigned cycles = 0;
        unsigned secondParents = 0;
        unsigned tooDeep = 0;
        unsigned dropped() const { return cycles + secondParents + tooDeep; }
    };

    // Prunes the links of the symbol's own table. The symbol (slot 0) is the root of the
    // children: it is never a child itself. file names the table in log lines.
    static Result prune(VLSSymbol* symbol, const std::string& file);
    // The same over the first count slots of any table; slot 0 is the root of the children
    // when rootIsSlotZero is true.
    static Result prune(VLSResourceContainer* container, std::size_t count, bool rootIsSlotZero,
                        const std::string& file);
    // The file a symbol was read from, as log lines name it: the project id + "_SYM_" + name +
    // ".vltf", or "symbol NAME" for a symbol without a manager.
    static std::string fileOf(VLSSymbol* symbol);
};

} // namespace vorlen
