#pragma once

// vorlen-vltf check DIR|FILE: reads a project the way the player does and reports what is
// wrong, one line per fault, each beginning with the file it is about:
//
// - files that cannot be read or hold no root dictionary, and a project the resource manager
//   refuses (with its reason);
// - resource dictionaries without a class code or with a code the class table does not know;
// - indexes that point outside their table: resources whose own index lies outside the table
//   (or that have none), two resources of one index, the project's index properties (back
//   image, holders, special variables) and a symbol's id lists and clip child;
// - symbol files named by the project (the start symbol, the page order, symbol sprites) that
//   are missing;
// - media files of media holders that are not accessible (image names for the project's
//   current device, the property list of a sprite sheet, every slice of a sliced sound), and
//   media names that would leave the project directory.
//
// DIR checks every project file (ID_RM.vltf) of the folder with the symbol files it names,
// then every other ".vltf" file of the folder; FILE checks one project file with what it
// names, or one symbol file, or any other file for readability. Nothing is written where the
// project lies: the project's save directory and databases go to a temporary folder that is
// removed afterwards.

#include <cstddef>
#include <string>
#include <vector>

namespace vorlen::tools {

class VltfCheck {
public:
    struct Report {
        // In a fixed order: project file, its resources, its index properties, the symbol files
        // in the order they are named, then the folder's other files by name.
        std::vector<std::string> findings;
        // "warning: ..." lines for what plays without error but does nothing (see VltfWarnings).
        std::vector<std::string> warnings;
        // What was looked at: files read and resource dictionaries checked.
        std::size_t files = 0;
        std::size_t resources = 0;
    };

    static Report run(const std::string& target);
    // The findings of run().
    static std::vector<std::string> check(const std::string& target);
    // "checked 3 files, 41 resources: ok"; "...: 2 problems", "...: ok, 1 warning" or
    // "...: 2 problems, 1 warning" otherwise.
    static std::string summary(const Report& report);
};

} // namespace vorlen::tools
