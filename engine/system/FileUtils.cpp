/*
 * Resolves names to regular files and reads such files whole. Existence tests and reads both go
 * through fullPathForFilename, so they follow the same search order. The shared instance holds the
 * folders, and nothing found is cached, so a changed folder or a new file counts from the next
 * call.
 */
#include "engine/system/FileUtils.h"

#include "engine/base/Limits.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlen::engine {

namespace {

bool isRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file passes, while folders and devices
    // do not.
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

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    m_searchPaths = std::move(paths);
}

void FileUtils::setPackagePath(std::string path) {
    m_packagePath = std::move(path);
}

void FileUtils::setWritablePath(std::string path) {
    // An empty path stays empty; adding the slash to it would turn "not set" into the root folder.
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    m_writablePath = std::move(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return {};
    // An absolute name is tested as it stands and never joined to a folder.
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
    // Reached when no configured folder has the file; the system resolves the relative name
    // against the current directory.
    return isRegularFile(name) ? name : std::string();
}

FileData FileUtils::getFileData(const std::string& name, const char* mode) const {
    (void)mode; // "r" and "rb" read the same bytes here
    FileData result;
    const std::string path = fullPathForFilename(name);
    if (path.empty())
        return result;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return result;
    // The open file is examined again, because the path may name something else by now and the
    // size must belong to the file being read. An empty file gives the same result as a failed
    // read.
    struct stat info {};
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<unsigned long long>(info.st_size) <= kFileReadMax) {
        result.bytes.resize(static_cast<std::size_t>(info.st_size));
        // Read until the size found; a file that ends sooner (it shrank meanwhile) or an error
        // gives no bytes at all, never a part.
        std::size_t done = 0;
        while (done < result.bytes.size()) {
            const ssize_t got =
                ::read(file, result.bytes.data() + done, result.bytes.size() - done);
            // A signal can interrupt read before any byte arrives; nothing was consumed, so the
            // same request is repeated.
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        if (done != result.bytes.size())
            result.bytes = FileData::Bytes();
    }
    ::close(file);
    return result;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

} // namespace vorlen::engine
