#pragma once

// Builds a project folder from its JSON form: every "*.json" file of the source tree becomes the
// project file of the same name with the extension ".vltf" at the same place in the destination
// tree; every other file is copied unchanged. Folders are created as needed; existing files of
// the destination are replaced.
//
// Decisions:
// - Only the lower-case extension ".json" is converted; "x.JSON" is copied like any other file.
// - A file that fails to convert is reported and skipped; the other files are still built, and
//   the build as a whole fails. The destination never holds a partly written file: each file is
//   written under a temporary name and renamed when complete.
// - Two sources for one destination file (a.json next to a.vltf) is an error for that file.
// - The destination may lie inside the source folder; its tree is then left out of the walk.
//   Source and destination being the same folder is an error (files would be copied onto
//   themselves).

#include <string>
#include <vector>

namespace vorlen::tools {

class VltfBuild {
public:
    struct Result {
        // Files written: converted and copied.
        std::size_t converted = 0;
        std::size_t copied = 0;
        // One message per failure, each naming its file.
        std::vector<std::string> errors;
        bool ok() const { return errors.empty(); }
    };

    static Result build(const std::string& source, const std::string& destination);

    // For a folder that holds a project's JSON form (ID_RM.json) but no project file: the advice
    // to build it first, as a tail for a "no project file" message ("; it holds ... first");
    // empty otherwise.
    static std::string buildFirstHint(const std::string& folder);
};

} // namespace vorlen::tools
