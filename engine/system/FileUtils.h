#pragma once

// File access of the engine: whole-file reads, name resolution through search paths and the
// application package folder, existence tests and the writable path.

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace vorlen::engine {

// The bytes of a whole file; empty (size 0, no block) when the file could not be read.
struct FileData {
    // Growing the byte list leaves the new bytes as they are: the file's bytes overwrite them
    // at once, so filling them with zeros first would only cost time.
    template <typename T>
    struct Allocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = Allocator<U>;
        };
        Allocator() = default;
        template <typename U>
        Allocator(const Allocator<U>&) noexcept {}
        template <typename U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Bytes = std::vector<unsigned char, Allocator<unsigned char>>;

    Bytes bytes;
    bool empty() const { return bytes.empty(); }
    std::size_t size() const { return bytes.size(); }
    const unsigned char* data() const { return bytes.empty() ? nullptr : bytes.data(); }
};

class FileUtils {
public:
    static FileUtils& shared();

    // Search folders tried in order for relative names. The player never sets them; the host
    // configuration does.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // The folder standing for files packed with the application, tried after the search paths.
    void setPackagePath(std::string path);
    const std::string& getPackagePath() const { return m_packagePath; }

    // Full path of a file name: an absolute name as it is when the file exists; a relative name
    // joined to the first search path (then the package folder, then the current directory)
    // under which a regular file of that name exists. Empty when there is none.
    std::string fullPathForFilename(const std::string& name) const;

    // Reads a whole file found through fullPathForFilename. The mode is "rb" or "r"; both read
    // bytes unchanged (this platform has no text translation). A file that cannot be read, or
    // that is larger than kFileReadMax, gives an empty result.
    FileData getFileData(const std::string& name, const char* mode = "rb") const;

    // True when fullPathForFilename finds a regular file.
    bool isFileExist(const std::string& name) const;

    // The writable directory, always ending in "/" (set without one, it gains it). Empty until
    // set.
    void setWritablePath(std::string path);
    const std::string& getWritablePath() const { return m_writablePath; }

private:
    FileUtils() = default;
    std::vector<std::string> m_searchPaths;
    std::string m_packagePath;
    std::string m_writablePath;
};

} // namespace vorlen::engine
