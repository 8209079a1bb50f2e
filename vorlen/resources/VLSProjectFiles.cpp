/*
 * Builds a project's file names, turns such a name into a path and reads the file found there into
 * its root dictionary. The steps run in that order, and no state is kept between calls. Failures
 * are reported through the reason string, which a later step may overwrite: an empty path, as a
 * refused name leaves it, is read as "no such file". A caller that wants to show why a name was
 * refused must therefore test the result of resolve before reading.
 */
#include "vorlen/resources/VLSProjectFiles.h"

#include "engine/system/FileUtils.h"
#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/player/VLSPlatform.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vorlen {

std::string VLSProjectFiles::projectFileName(const std::string& projectId) {
    return projectId + "_RM.vltf";
}

std::string VLSProjectFiles::symbolFileName(const std::string& projectId, const std::string& name) {
    return projectId + "_SYM_" + name + ".vltf";
}

bool VLSProjectFiles::isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, the size, finds an empty part and refuses. For "a/b" the last part ends at 3,
    // start becomes 4 and the loop stops.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool VLSProjectFiles::resolve(const std::string& directory, const std::string& name,
                              std::string& path, std::string& reason) {
    path.clear();
    if (!isSafeRelativeName(name)) {
        reason = "refused: the name is empty, absolute or climbs out of the project directory";
        return false;
    }
    if (directory.empty())
        path = VLSPlatform::sharedPlatform()->getResourcePathForFile(name);
    else
        path = directory + "/" + name;
    // True means just that the name was accepted; whether a file exists there shows when it is
    // read.
    return true;
}

engine::Ref<VLSCodeDictionary> VLSProjectFiles::readProperties(const std::string& path,
                                                               std::string& reason) {
    if (path.empty()) {
        reason = "no such file";
        return nullptr;
    }
    const engine::FileData data = engine::FileUtils::shared().getFileData(path, "rb");
    // Empty data stands for several failures alike, so the file system is asked again, merely to
    // choose the message. A size of 0 counts as an empty file only when the size query itself
    // succeeded.
    if (data.empty()) {
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (!std::filesystem::exists(status))
            reason = "no such file";
        else if (!std::filesystem::is_regular_file(status))
            reason = "not a regular file";
        else if (std::filesystem::file_size(path, error) == 0 && !error)
            reason = "the file is empty";
        else
            reason = "the file cannot be read";
        return nullptr;
    }
    VLFReader reader;
    reader.readData(reinterpret_cast<const char*>(data.data()), data.size());
    VLSCodeDictionary* dictionary = reader.getDictionary();
    if (!dictionary) {
        reason = reader.getRoot() ? "the root object is not a dictionary"
                                  : "the file holds no root dictionary";
        return nullptr;
    }
    // The reader holds the dictionary only while it lives.
    return engine::retainRef(dictionary);
}

} // namespace vorlen
