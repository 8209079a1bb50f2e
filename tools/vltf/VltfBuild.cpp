/*
 * Turns a source tree into a destination tree in two passes: the first walks the source and plans
 * which file makes which target, the second converts or copies what was planned. Planning first
 * lets a target with two sources be dropped before anything is written. Problems are gathered in
 * the result and the work goes on where it can, so a result with errors may still have written
 * files. A separate helper words the advice to run this build.
 */
#include "tools/vltf/VltfBuild.h"

#include "tools/vltf/VltfJson.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

namespace vorlen::tools {

namespace fs = std::filesystem;

namespace {

// Writes bytes under a temporary name next to the target and renames it into place.
bool writeFileAtomically(const fs::path& target, const std::string& bytes, std::string& error) {
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and replaces an older target in one step.
    fs::path temporary = target;
    temporary += ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = target.string() + ": cannot write: " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Kept at once because fclose may change errno. The close is checked too, since buffered bytes
    // may reach the disk only then.
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = target.string() + ": cannot write: " + std::strerror(written ? errno : writeErrno);
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code code;
    fs::rename(temporary, target, code);
    if (code) {
        error = target.string() + ": cannot write: " + code.message();
        fs::remove(temporary, code);
        return false;
    }
    return true;
}

// Compares whole path components, so "/a/bc" is not inside "/a/b", while "/a/b/c" is. A folder
// counts as inside itself. Both paths should be canonical, as the comparison resolves no links or
// "..".
bool isInside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue; // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

} // namespace

VltfBuild::Result VltfBuild::build(const std::string& source, const std::string& destination) {
    Result result;
    std::error_code code;
    if (!fs::is_directory(source, code)) {
        result.errors.push_back(source + ": " +
                                (fs::exists(source, code) ? "not a folder" : "no such folder"));
        return result;
    }
    // Resolves links and ".." so that two spellings of one folder compare equal. The weak form
    // also accepts a destination that does not exist yet.
    const fs::path sourceRoot = fs::weakly_canonical(source, code);
    const fs::path destinationRoot = fs::weakly_canonical(destination, code);
    if (sourceRoot == destinationRoot) {
        result.errors.push_back(destination + ": the destination is the source folder");
        return result;
    }
    if (fs::exists(destination, code) && !fs::is_directory(destination, code)) {
        result.errors.push_back(destination + ": not a folder");
        return result;
    }
    const bool destinationInside = isInside(destinationRoot, sourceRoot);

    // Destination file -> source file, to catch two sources for one destination. Sorted, so
    // files are processed in a stable order.
    std::map<fs::path, fs::path> plan;
    std::vector<fs::path> clashes;
    const fs::path sourceFolder(source);
    const fs::path destinationFolder(destination);
    fs::recursive_directory_iterator it(sourceFolder, code), end;
    if (code) {
        result.errors.push_back(source + ": cannot list: " + code.message());
        return result;
    }
    for (; it != end; it.increment(code)) {
        if (code)
            break;
        const fs::path path = it->path();
        // Keeps the output of an earlier build from being taken as source. With source "src" and
        // destination "src/out", the walk meets "src/out" and does not go down into it.
        if (destinationInside && it->is_directory(code) &&
            isInside(fs::weakly_canonical(path, code), destinationRoot)) {
            it.disable_recursion_pending();
            continue;
        }
        // Folders are not planned themselves; they are made for the files in them, so an empty
        // source folder does not appear in the destination.
        if (!it->is_regular_file(code))
            continue;
        // For example "src/pages/a.json" gives "pages/a.json", then "pages/a.vltf", and with
        // destination "out" the target "out/pages/a.vltf".
        fs::path relative = path.lexically_relative(sourceFolder);
        if (path.extension() == ".json")
            relative.replace_extension(".vltf");
        const fs::path target = destinationFolder / relative;
        // The emplace leaves the first source in place, which lets the message name both. The
        // target is erased after the walk, so neither source is built.
        auto [slot, inserted] = plan.emplace(target, path);
        if (!inserted) {
            result.errors.push_back(target.string() + ": made from both " + slot->second.string() +
                                    " and " + path.string());
            clashes.push_back(target);
        }
    }
    // A walk that breaks off is an error, yet the files planned so far are still built.
    if (code)
        result.errors.push_back(source + ": cannot list: " + code.message());
    for (const fs::path& target : clashes)
        plan.erase(target);

    for (const auto& [target, from] : plan) {
        fs::create_directories(target.parent_path(), code);
        if (code) {
            result.errors.push_back(target.parent_path().string() +
                                    ": cannot create folder: " + code.message());
            continue;
        }
        std::string error;
        if (from.extension() == ".json") {
            std::string vltf;
            // The target is written only when the conversion succeeded; whichever step fails has
            // filled in the error.
            if (!VltfJson::jsonFileToVltf(from.string(), vltf, error) ||
                !writeFileAtomically(target, vltf, error)) {
                result.errors.push_back(error);
                continue;
            }
            ++result.converted;
        } else {
            fs::copy_file(from, target, fs::copy_options::overwrite_existing, code);
            if (code) {
                result.errors.push_back(target.string() + ": cannot copy " + from.string() + ": " +
                                        code.message());
                continue;
            }
            ++result.copied;
        }
    }
    return result;
}

// Does not look for a .vltf project file itself; the folder check asks after finding none. A
// folder that cannot be listed gives an empty hint.
std::string VltfBuild::buildFirstHint(const std::string& folder) {
    constexpr std::string_view kJsonProjectSuffix = "_RM.json";
    std::vector<std::string> sources;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The length test leaves out a file called just "_RM.json", which has no id before the
        // suffix.
        if (name.size() > kJsonProjectSuffix.size() && name.ends_with(kJsonProjectSuffix))
            sources.push_back(name);
    }
    if (sources.empty())
        return {};
    // Directory order is unspecified; sorting keeps the message the same from run to run.
    std::sort(sources.begin(), sources.end());
    std::string names;
    for (const std::string& name : sources)
        names += (names.empty() ? "" : ", ") + name;
    return "; it holds the JSON form (" + names + "): build it first with \"vorlen-vltf build " +
           folder + " OUT\" and use OUT";
}

} // namespace vorlen::tools
