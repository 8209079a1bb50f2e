#pragma once

// The warnings of vorlen-vltf check: what plays without an error but silently does nothing. Each
// is one line "warning: FILE: resource #N ("name"): what; the fix", N counting the entries of
// the table from 1 as in the JSON form.
//
// - a page move to a page that has no file, or to the next or previous page in a project
//   without a page order;
// - a graphic with touch linkers (202, 203, 204) that none of its symbol's touch-listener lists
//   (408, 409, 410) names, so that no touch ever reaches it;
// - a fade or a frame animation aimed at a graphic that is not a group (they act on groups
//   only, and stop at once otherwise);
// - in a page, an action group that nothing starts: no prologue, swipe, shake or tap list, no
//   linker, no enclosing group and no observed message names it.
//
// A notification that nothing observes is not warned about: the player hands every
// notification to the host.

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlen {
class VLSArray;
class VLSCodeDictionary;
class VLSResource;
} // namespace vorlen

namespace vorlen::tools {

class VltfWarnings {
public:
    struct Context {
        // Whether the project has a page order; unknown when a symbol file is checked alone.
        std::optional<bool> hasPageOrder;
        // The file of a page of the project, or empty for a name that cannot be a page.
        std::function<std::string(const std::string& page)> pageFile;
        // Tells whether a file exists.
        std::function<bool(const std::string& file)> exists;
    };

    // The warnings of one symbol file (root dictionary `symbol`), in the order of its table.
    // Page-move targets whose file exists are added to `targets`.
    void checkSymbol(const std::string& file, VLSCodeDictionary* symbol, const Context& context,
                     std::vector<std::string>& warnings, std::vector<std::string>& targets);
    // The warnings of the project file's resources (page moves heard on every page).
    void checkProjectResources(const std::string& file, VLSArray* resources, const Context& context,
                               std::vector<std::string>& warnings,
                               std::vector<std::string>& targets);

private:
    struct Entry {
        std::size_t position = 0;
        VLSCodeDictionary* properties = nullptr;
        std::uint32_t code = 0;
    };

    // The class a code makes, made once with null properties to ask what it is.
    VLSResource* prototype(std::uint32_t code);
    template <typename T>
    bool is(std::uint32_t code) {
        return dynamic_cast<T*>(prototype(code)) != nullptr;
    }
    void checkPageMove(const std::string& file, const Entry& entry, const Context& context,
                       std::vector<std::string>& warnings, std::vector<std::string>& targets);

    std::map<std::uint32_t, engine::Ref<VLSResource>> m_prototypes;
};

} // namespace vorlen::tools
