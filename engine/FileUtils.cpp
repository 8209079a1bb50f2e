/*
 * Turns file names into paths of existing regular files and reads whole files into memory. Lookup
 * and reading share one resolver: an absolute name is tested as it stands, a relative one against
 * the search paths in order, then the package path, then the working directory, and the first hit
 * wins. Failures give an empty path or empty data, with no error reported. The writable path is
 * stored but takes no part in lookup.
 */
#include "engine/FileUtils.h"

#include "engine/Limits.h"

#include <cstdio>
#include <sys/stat.h>

namespace vorlen::engine {

namespace {

// Directories and devices fail the test, so a folder sharing the wanted name does not end the
// search.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) { m_searchPaths = std::move(paths); }

void FileUtils::setPackagePath(std::string path) { m_packagePath = std::move(path); }

void FileUtils::setWritablePath(std::string path) {
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    m_writablePath = std::move(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return {};
    if (name.front() == '/')
        return isRegularFile(name) ? name : std::string();
    for (const std::string& folder : m_searchPaths) {
        std::string candidate = join(folder, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    if (!m_packagePath.empty()) {
        std::string candidate = join(m_packagePath, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    return isRegularFile(name) ? name : std::string();
}

FileData FileUtils::getFileData(const std::string& name, const char* mode) const {
    (void)mode; // "r" and "rb" read the same bytes here
    FileData result;
    const std::string path = fullPathForFilename(name);
    if (path.empty())
        return result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return result;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        // ftell gives -1 on failure, so the sign is tested before the cast to unsigned; a file of
        // exactly kFileReadMax bytes still passes.
        if (length > 0 && static_cast<unsigned long>(length) <= kFileReadMax &&
            std::fseek(file, 0, SEEK_SET) == 0) {
            result.bytes.resize(static_cast<std::size_t>(length));
            // A short read leaves nothing rather than a truncated file.
            if (std::fread(result.bytes.data(), 1, result.bytes.size(), file) !=
                result.bytes.size())
                result.bytes.clear();
        }
    }
    std::fclose(file);
    return result;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

} // namespace vorlen::engine
