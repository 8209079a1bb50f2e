#pragma once

// Paths as vorlen-play and vorlen-view use them: the project file's name, tests of what a path
// names that never throw, and joining a folder and a name.

#include <filesystem>
#include <string>
#include <system_error>

namespace vorlen::tools {

// A project's file is "<id>" followed by this.
inline constexpr const char* kRmSuffix = "_RM.vltf";

inline bool isFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

inline bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

inline std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

} // namespace vorlen::tools
