#pragma once

// The part of `vorlen-vltf check` that loads a project's symbols as the player does and reports
// what the player would refuse or play only in part: the links it drops while a symbol loads
// (cycles of children or members, a second parent, great depth), links that point to no
// resource, symbols that show themselves through symbol sprites, a sub-project that names its
// own project, and actions that call themselves (a linker targeting itself, a notification
// answering its own message or answering another that answers it, a group hit test listing a
// linker that triggers it). One line per problem: "file: resource N (class): what is wrong",
// N the resource's index as the project file writes it (code 101).

#include <string>
#include <vector>

namespace vorlen {
class VLSResourceManager;
} // namespace vorlen

namespace vorlen::tools {

class VltfGraphCheck {
public:
    // Loads every symbol reachable from the start page and the page order of the loaded
    // project (through symbol sprites), in folder, and returns the findings.
    static std::vector<std::string> check(VLSResourceManager* manager, const std::string& folder);
};

} // namespace vorlen::tools
