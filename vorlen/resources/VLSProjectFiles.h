#pragma once

// The names of a project's files and how they are found and read: the project file (project
// id + "_RM.vltf"), one file per page or shared symbol (project id + "_SYM_" + name + ".vltf"),
// each the text form of a property dictionary.
//
// Names from project files that become paths (symbol names, media file names, the project id
// itself) must stay inside the directory they are resolved in: an absolute name or one that
// climbs out with ".." is refused.

#include "engine/base/Ref.h"

#include <string>
#include <string_view>

namespace vorlen {

class VLSCodeDictionary;

class VLSProjectFiles {
public:
    static std::string projectFileName(const std::string& projectId);
    static std::string symbolFileName(const std::string& projectId, const std::string& name);

    // True for a name that stays inside the directory it is resolved in: not empty, not
    // absolute, no "..", "." or empty path component, no NUL byte.
    static bool isSafeRelativeName(std::string_view name);
    // directory + "/" + name; the platform's resource path for the name when the directory is
    // empty. False, with the reason and an empty path, for an unsafe name.
    static bool resolve(const std::string& directory, const std::string& name, std::string& path,
                        std::string& reason);
    // Reads a project file into its root dictionary; null with the reason (no such file, not a
    // regular file, empty, unreadable, no root dictionary).
    static engine::Ref<VLSCodeDictionary> readProperties(const std::string& path,
                                                         std::string& reason);
};

} // namespace vorlen
