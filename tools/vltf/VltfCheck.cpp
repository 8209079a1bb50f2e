/*
 * Checks a .vltf file or a folder of them and gathers findings, warnings and counts into a report.
 * A project is looked at in two ways: its raw dictionary is read for indexes, class codes and
 * media files, and the player's own loader runs in a LoadScope to tell what it drops or refuses.
 * Symbol names met on the way are queued, and checking a symbol may queue more; the sets of
 * visited paths and seen names stop repeats and cycles. Media checks rely on the folder and device
 * that the project check sets beforehand.
 */
#include "tools/vltf/VltfCheck.h"

#include "engine/base/Limits.h"
#include "engine/base/Ref.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "tools/vltf/VltfBuild.h"
#include "tools/vltf/VltfGraphCheck.h"
#include "tools/vltf/VltfWarnings.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSPathFields.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/graphics/VLSSymbol.h"
#include "vorlen/graphics/VLSSymbolSprite.h"
#include "vorlen/player/VLSDevice.h"
#include "vorlen/player/VLSDeviceInfo.h"
#include "vorlen/player/VLSPlatform.h"
#include "vorlen/resources/VLSAudioHolder.h"
#include "vorlen/resources/VLSClassFactory.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/resources/VLSMedium.h"
#include "vorlen/resources/VLSParticleHolder.h"
#include "vorlen/resources/VLSResource.h"
#include "vorlen/resources/VLSResourceManager.h"
#include "vorlen/resources/VLSSlicedAudioHolder.h"
#include "vorlen/resources/VLSSpriteSheetHolder.h"
#include "vorlen/resources/VLSVideoHolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

namespace vorlen::tools {

namespace fs = std::filesystem;

namespace {

// The kinds of resource the check looks into, told by the class the factory makes for a code.
enum class Kind { Other, Audio, Image, SpriteSheet, Particle, Video, SlicedAudio, SymbolSprite };

// Goes by the class name and not by a list of codes, so several codes for one class give the same
// kind. A code the factory does not know is Other, which gets no media or symbol check.
Kind kindForClassCode(std::uint32_t code) {
    const char* name = VLSClassFactory::classNameForClassCode(code);
    if (!name)
        return Kind::Other;
    const std::pair<const std::string&, Kind> kinds[] = {
        {VLSAudioHolder::className(), Kind::Audio},
        {VLSImageHolder::className(), Kind::Image},
        {VLSSpriteSheetHolder::className(), Kind::SpriteSheet},
        {VLSParticleHolder::className(), Kind::Particle},
        {VLSVideoHolder::className(), Kind::Video},
        {VLSSlicedAudioHolder::className(), Kind::SlicedAudio},
        {VLSSymbolSprite::className(), Kind::SymbolSprite},
    };
    for (const auto& [className, kind] : kinds) {
        // The left side is a std::string, so this compares the text and not the pointers.
        if (className == name)
            return kind;
    }
    return Kind::Other;
}

// A symbol's id lists: prologue groups, the touch listeners and the two-finger owners.
constexpr std::uint32_t kSymbolIdLists[] = {
    VLSSymbol::kPropertyPrologueActionGroups, VLSSymbol::kPropertyTouchBeganListeners,
    VLSSymbol::kPropertyTouchMovedListeners, VLSSymbol::kPropertyTouchEndedListeners,
    VLSSymbol::kPropertyMultiTouchOwners};

// The project's index properties, with what they name.
constexpr std::pair<std::uint32_t, const char*> kProjectIndexes[] = {
    {VLSResourceManager::kPropertyPageTurnBackImage, "the page-turn back image"},
    {VLSResourceManager::kPropertyRecordingHolder, "the recording holder"},
    {VLSResourceManager::kPropertyTouchXVariable, "the touch-X variable"},
    {VLSResourceManager::kPropertyTouchYVariable, "the touch-Y variable"},
    {VLSResourceManager::kPropertyCaptureHolder, "the capture holder"},
    {VLSResourceManager::kPropertyBGMPlayTimeBinding, "the music play-time binding"},
    {VLSResourceManager::kPropertyLanguageVariable, "the language variable"},
    {VLSResourceManager::kPropertyGyroscopeXVariable, "the gyroscope-X variable"},
    {VLSResourceManager::kPropertyGyroscopeYVariable, "the gyroscope-Y variable"},
    {VLSResourceManager::kPropertyGyroscopeZVariable, "the gyroscope-Z variable"},
};

// The engine's log is silenced while a project loads (its lines would repeat the findings)
// and the save directory points into a temporary folder, removed afterwards.
class LoadScope {
public:
    // Changes state shared by the whole process: the writable path, the log sink and the release
    // pool. The destructor must run before other code relies on them, hence the narrow block
    // around the load.
    LoadScope() {
        std::string pattern = (fs::temp_directory_path() / "vorlen-check-XXXXXX").string();
        // mkdtemp puts the real name into the string in place of the X's, so pattern is the
        // folder's path afterwards. On failure m_saveRoot stays empty, and the steps that create
        // or remove folders are skipped.
        if (::mkdtemp(pattern.data()))
            m_saveRoot = pattern;
        m_writablePath = VLSPlatform::sharedPlatform()->getWritablePath();
        VLSPlatform::sharedPlatform()->setWritablePath(m_saveRoot);
        engine::Log::setSink(nullptr);
        engine::ReleasePool::push();
    }
    ~LoadScope() {
        // Popped first, so objects released here still meet the silent log and the temporary save
        // path. The folder is removed last, when nothing of the load should need it.
        engine::ReleasePool::pop();
        engine::Log::setSink(stderr);
        VLSPlatform::sharedPlatform()->setWritablePath(m_writablePath);
        std::error_code ignored;
        if (!m_saveRoot.empty())
            fs::remove_all(m_saveRoot, ignored);
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    // Creates the project's save directory ahead, so that loading needs no host.
    void prepareSaveDirectory(const std::string& projectId) {
        std::error_code ignored;
        // The id comes from the checked file. One that is absolute or climbs out with ".." would
        // create a folder outside the temporary root, so it is passed over.
        if (!m_saveRoot.empty() && VLSResourceManager::isSafeRelativeName(projectId))
            fs::create_directories(fs::path(m_saveRoot) / projectId, ignored);
    }

private:
    std::string m_saveRoot;
    std::string m_writablePath;
};

// Holds the state of one run. The visited paths last for the whole run, while folder, project id,
// device and seen symbol names belong to the project being checked and are set anew for the next
// one.
class Checker {
public:
    std::vector<std::string> findings;
    std::vector<std::string> warnings;
    std::size_t files = 0;
    std::size_t resources = 0;

    void checkTarget(const std::string& target) {
        std::error_code error;
        // Follows links, so a link to a folder is checked as a folder. An error leaves a status
        // that does not exist and ends in the last branch.
        const fs::file_status status = fs::status(target, error);
        if (fs::is_directory(status)) {
            checkFolder(target);
        } else if (fs::exists(status)) {
            checkFile(target);
        } else {
            report(target, "no such file or folder");
        }
    }

private:
    // A file's root dictionary, counted as a checked file.
    engine::Ref<VLSCodeDictionary> readFile(const std::string& path, std::string& reason) {
        // Counted before the read, so a file that cannot be read is in the total as well. The
        // player's own loading of a project is not counted.
        ++files;
        return engine::adoptRef(VLSResourceManager::readPropertiesFile(path, reason));
    }

    void report(const std::string& file, const std::string& problem) {
        findings.push_back(file + ": " + problem);
    }

    static std::string join(const fs::path& folder, const std::string& name) {
        // An empty folder gives the bare name. The same spelling matters, because the visited set
        // compares paths as text.
        return folder.empty() ? name : (folder / name).string();
    }

    // Projects go first, so that their symbols are checked with the right project id, device and
    // page order. The second pass then takes the files no project led to.
    void checkFolder(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file(error) && entry.path().extension() == ".vltf")
                names.push_back(entry.path().filename().string());
        }
        if (error) {
            report(folder.string(), "the folder cannot be read: " + error.message());
            return;
        }
        // Directory order is unspecified; sorting gives the findings a stable order.
        std::sort(names.begin(), names.end());
        bool anyProject = false;
        for (const std::string& name : names) {
            // The suffix "_RM.vltf" has 8 characters: "demo_RM.vltf" gives the id "demo", and a
            // file named by the suffix alone is no project.
            if (name.size() > 8 && name.ends_with("_RM.vltf")) {
                anyProject = true;
                checkProject(folder, name.substr(0, name.size() - 8));
            }
        }
        if (!anyProject)
            report(folder.string(), "no project file (ID_RM.vltf) in the folder" +
                                        VltfBuild::buildFirstHint(folder.string()));
        for (const std::string& name : names) {
            const std::string path = join(folder, name);
            if (!m_visited.count(path))
                checkFile(path);
        }
    }

    void checkFile(const std::string& target) {
        fs::path path(target);
        // A bare file name gets the folder ".", so the files it refers to are looked up beside it.
        if (path.parent_path().empty())
            path = fs::path(".") / path;
        const std::string name = path.filename().string();
        if (name.size() > 8 && name.ends_with("_RM.vltf")) {
            checkProject(path.parent_path(), name.substr(0, name.size() - 8));
            return;
        }
        // The project id is what stands before the first "_SYM_": "demo_SYM_intro.vltf" belongs to
        // "demo". Symbols it names are then sought as files of that project.
        const std::size_t marker = name.find("_SYM_");
        if (marker != std::string::npos && name.ends_with(".vltf")) {
            m_projectId = name.substr(0, marker);
            m_folder = path.parent_path();
            m_symbolsSeen.clear();
            // Without the project file it is unknown whether there is a page order. The empty
            // optional says so to the warnings, which is different from false.
            m_hasPageOrder.reset();
            checkSymbolFile(target);
            checkQueuedSymbols();
            return;
        }
        // A file that is neither project nor symbol by its name is only tested for being readable.
        m_visited.insert(target);
        std::string reason;
        const engine::Ref<VLSCodeDictionary> properties = readFile(target, reason);
        if (!properties)
            report(target, reason);
    }

    // Reads the raw dictionary first and gives up if that fails. Then it loads the project as the
    // player does, which also yields the device, and only after that checks the resource table,
    // since image names depend on the device. Symbols come last, when the names from the project
    // file are queued.
    void checkProject(const fs::path& folder, const std::string& fileId) {
        const std::string file = join(folder, VLSResourceManager::getVLTFNameForProjectId(fileId));
        m_visited.insert(file);
        m_folder = folder;
        m_projectFile = file;
        m_device.clear();
        m_haveDevice = false;
        m_symbolsSeen.clear();

        std::string reason;
        const engine::Ref<VLSCodeDictionary> raw = readFile(file, reason);
        if (!raw) {
            report(file, reason);
            return;
        }
        // The id written in the file wins over the one in the file name for finding symbol files.
        // Loading still goes by the file name's id.
        m_projectId = fileId;
        if (VLSString* id = raw->stringFor(VLSResourceManager::kPropertyProjectId))
            m_projectId = id->getString();
        VLSArray* order = raw->arrayFor(VLSResourceManager::kPropertyPageOrder);
        m_hasPageOrder = order && order->count() > 0;

        {
            LoadScope scope;
            scope.prepareSaveDirectory(m_projectId);
            std::string error;
            // What the player logs about the project file's resources while it loads them
            // (media beyond their budgets, times cut).
            const std::string name = VLSResourceManager::getVLTFNameForProjectId(fileId);
            std::vector<std::string> logged;
            // Keeps only lines about this project file's resources; others would mix in unrelated
            // messages. The listener refers to locals of this block, so it is taken off right
            // after the load.
            engine::Log::setListener([&](const std::string& line) {
                if (line.rfind(name + ": resource ", 0) == 0)
                    logged.push_back(join(folder, line));
            });
            VLSResourceManager* manager =
                VLSResourceManager::loadProject(fileId, folder.string(), &error);
            engine::Log::setListener({});
            for (std::string& line : logged)
                findings.push_back(std::move(line));
            if (!manager) {
                // The loader's error is taken as the whole line, without the file name that report
                // would put in front.
                findings.push_back(error);
            } else if (VLSDeviceInfo* info = manager->getDeviceInfo()) {
                const VLSDevice* device = info->getCurrentDevice();
                // Falls back to the main model device when there is no current one. With neither,
                // m_haveDevice stays false and the image file checks are skipped, since their
                // names need a device.
                if (!device)
                    device = info->getMainModelDevice();
                if (device)
                    m_device = device->getName();
                m_haveDevice = device != nullptr;
                if (!info->isValid())
                    warnings.push_back(file +
                                       ": no main model device with a size: pages are shown at "
                                       "scale 1");
            }
            // What the player drops or refuses while it loads the symbols.
            for (std::string& finding : VltfGraphCheck::check(manager, folder.string()))
                findings.push_back(std::move(finding));
        }

        // The project-wide resources and the indexes that refer to them.
        const std::uint32_t slots = slotCount(raw, VLSResourceManager::kPropertyTableSize);
        // One flag for each slot, filled by checkResource to find an index used twice.
        std::vector<bool> declared(slots, false);
        if (VLSArray* resources = raw->arrayFor(VLSResourceManager::kPropertyResources)) {
            for (std::size_t i = 0; i < resources->count(); ++i)
                checkResource(file, resources->getObjectAtIndex(i), i, "the resource table",
                              declared);
        }
        for (const auto& [code, what] : kProjectIndexes) {
            VLSNumber* number = raw->numberFor(code);
            // An index of 0 means that nothing is named. Indexes count from 1, so with 40 slots 40
            // is accepted and 41 is reported.
            if (!number || number->getUnsignedInteger() == 0)
                continue;
            const std::uint32_t id = number->getUnsignedInteger();
            if (id > slots)
                report(file, "code " + std::to_string(code) + " (" + what + ") points to index " +
                                 std::to_string(id) + ", outside the resource table of " +
                                 std::to_string(slots) + " slots");
        }

        std::vector<std::string> targets;
        // Besides warnings this gives the symbol names it found in the resources, which are queued
        // like the others.
        m_warner.checkProjectResources(file, raw->arrayFor(VLSResourceManager::kPropertyResources),
                                       warningContext(), warnings, targets);
        for (const std::string& target : targets)
            queueSymbol(target, file);

        // The symbols the project names.
        if (VLSString* start = raw->stringFor(VLSResourceManager::kPropertyStartSymbolName))
            queueSymbol(start->getString(), file);
        if (VLSArray* pages = raw->arrayFor(VLSResourceManager::kPropertyPageOrder)) {
            for (std::size_t i = 0; i < pages->count(); ++i) {
                // An entry that is not a string is skipped here, as it names no symbol file.
                if (auto* page = dynamic_cast<VLSString*>(pages->getObjectAtIndex(i)))
                    queueSymbol(page->getString(), file);
            }
        }
        checkQueuedSymbols();
    }

    // A missing or negative size counts as 0. The upper bound keeps a huge number in a damaged
    // file from sizing the vector of flags.
    static std::uint32_t slotCount(VLSCodeDictionary* d, std::uint32_t code) {
        VLSNumber* number = d->numberFor(code);
        if (!number || number->getInteger() < 0)
            return 0;
        return std::min<std::uint32_t>(number->getUnsignedInteger(),
                                       static_cast<std::uint32_t>(kVLSResourceTableMax));
    }

    static std::string label(VLSObject* value, std::size_t position) {
        // Counts from 1 for the reader: position 0 is "resource #1".
        std::string text = "resource #" + std::to_string(position + 1);
        if (auto* d = dynamic_cast<VLSCodeDictionary*>(value)) {
            if (VLSString* name = d->stringFor(VLSResource::kPropertyName))
                text += " (\"" + name->getString() + "\")";
        }
        return text;
    }

    // One resource dictionary of a table: class code, index, what it refers to.
    void checkResource(const std::string& file, VLSObject* value, std::size_t position,
                       const std::string& table, std::vector<bool>& declared) {
        // Every table entry that comes here is counted, even one that turns out not to be a
        // dictionary.
        ++resources;
        const std::string what = label(value, position);
        auto* d = dynamic_cast<VLSCodeDictionary*>(value);
        if (!d) {
            report(file, what + " is not a dictionary");
            return;
        }
        std::uint32_t code = 0;
        VLSNumber* classCode = d->numberFor(VLSResource::kPropertyClassCode);
        if (!classCode || !classCode->isKindOfInteger()) {
            report(file, what + " has no class code");
        } else {
            code = classCode->getUnsignedInteger();
            if (!VLSClassFactory::classNameForClassCode(code)) {
                report(file, what + " has an unknown class code " + std::to_string(code));
                // Back to 0 after the report, the same value as for a missing code, so both cases
                // go on alike. The index is still checked below.
                code = 0;
            }
        }
        VLSNumber* index = d->numberFor(VLSResource::kPropertyIndex);
        const std::uint32_t id = index ? index->getUnsignedInteger() : 0;
        if (id == 0) {
            report(file, what + " has no index");
        } else if (id > declared.size()) {
            // The tests are ordered so that declared is read only for an id from 1 to its size. In
            // a table of 5 slots, id 5 uses flag 4, id 6 is outside, and a second id 5 is reported
            // as taken.
            report(file, what + " has index " + std::to_string(id) + ", outside " + table + " of " +
                             std::to_string(declared.size()) + " slots");
        } else if (declared[id - 1]) {
            report(file,
                   what + " has index " + std::to_string(id) + ", which an earlier resource has");
        } else {
            declared[id - 1] = true;
        }
        const Kind kind = kindForClassCode(code);
        if (kind == Kind::SymbolSprite) {
            // A sprite that shows a symbol leads to another symbol file. It is queued and not
            // checked at once, so nested symbols do not deepen the call stack.
            if (VLSString* symbol = d->stringFor(VLSSymbolSprite::kPropertySymbolName))
                queueSymbol(symbol->getString(), file);
        } else if (kind != Kind::Other) {
            checkMedia(file, what, d, kind);
        }
    }

    // First works out the file names the player would look for, as the stored name is not always a
    // file on disk, then tests each one for a safe path and for being there.
    void checkMedia(const std::string& file, const std::string& what, VLSCodeDictionary* d,
                    Kind kind) {
        VLSString* nameValue = d->stringFor(VLSMedium::kPropertyFileName);
        const std::string name = nameValue ? nameValue->getString() : std::string();
        if (name.empty()) {
            report(file, what + " names no media file");
            return;
        }
        VLSPathFields fields;
        VLSString::getPathFields(name, &fields);
        const std::string extension = fields.extension.empty() ? "" : "." + fields.extension;
        std::vector<std::string> names;
        switch (kind) {
        case Kind::Image:
        case Kind::SpriteSheet: {
            // The image for the project's current device: name_device.ext, without the folder.
            if (!m_haveDevice)
                return;
            // With device "pad", "hero.png" becomes "hero_pad.png"; a sprite sheet also needs
            // "hero_pad.plist".
            const std::string image = fields.name + "_" + m_device + extension;
            names.push_back(image);
            if (kind == Kind::SpriteSheet) {
                const std::size_t dot = image.rfind('.');
                // Replaces what follows the last dot, or adds ".plist" when the name has no dot.
                names.push_back(
                    (dot == std::string::npos ? image + "." : image.substr(0, dot + 1)) + "plist");
            }
            break;
        }
        case Kind::SlicedAudio: {
            std::vector<float> durations;
            if (VLSString* list = d->stringFor(VLSSlicedAudioHolder::kPropertySliceDurations))
                list->getFloats(durations);
            if (durations.empty())
                report(file, what + " lists no slices");
            // One file for each slice, numbered from 0: "steps.ogg" with three durations needs
            // "steps_0.ogg", "steps_1.ogg" and "steps_2.ogg".
            for (std::size_t i = 0; i < durations.size(); ++i)
                names.push_back(fields.name + "_" + std::to_string(i) + extension);
            break;
        }
        case Kind::Audio:
        case Kind::Particle:
        case Kind::Video:
        default:
            names.push_back(name);
            break;
        }
        for (const std::string& media : names) {
            // Comes before any access to the disk, so a name that leaves the project folder is
            // reported without being looked up.
            if (!VLSResourceManager::isSafeRelativeName(media)) {
                report(file, what + ": media file \"" + media +
                                 "\" is refused: the name is absolute or leaves the project "
                                 "folder");
                continue;
            }
            const std::string path = join(m_folder, media);
            if (!engine::FileUtils::shared().isFileExist(path))
                report(file, what + ": media file " + path + " is not accessible");
            else if (kind == Kind::Image || (kind == Kind::SpriteSheet && &media == &names[0]))
                checkPictureSize(file, d, path, media);
        }
    }

    // A picture larger than the player decodes, read from its header alone.
    void checkPictureSize(const std::string& file, VLSCodeDictionary* d, const std::string& path,
                          const std::string& media) {
        const engine::FileData data = engine::FileUtils::shared().getFileData(path, "r");
        engine::Image::Format format;
        int width = 0, height = 0;
        // A file whose format or size cannot be told gives no finding here, because this check is
        // about size alone.
        if (!engine::Image::detectFormat(data.data(), data.size(), &format) ||
            !engine::Image::readSize(data.data(), data.size(), format, &width, &height))
            return;
        if (engine::Image::isWithinPictureLimits(static_cast<unsigned long long>(width),
                                                 static_cast<unsigned long long>(height)))
            return;
        report(file, resourceLabel(d) + ": its picture " + media + " is " + std::to_string(width) +
                         " x " + std::to_string(height) +
                         " pixels, beyond the limit of a picture (" +
                         std::to_string(engine::kImageSideMax) + " a side, " +
                         std::to_string(engine::kImagePixelsMax) + " pixels); it is not shown");
    }

    // "resource N (CLASS)", N the index as the file writes it (code 101).
    static std::string resourceLabel(VLSCodeDictionary* d) {
        // A missing index shows as 0 and a class the factory does not know as "?", so the label
        // can be made for a faulty resource too.
        VLSNumber* index = d->numberFor(VLSResource::kPropertyIndex);
        VLSNumber* code = d->numberFor(VLSResource::kPropertyClassCode);
        const char* name =
            code ? VLSClassFactory::classNameForClassCode(code->getUnsignedInteger()) : nullptr;
        return "resource " + std::to_string(index ? index->getUnsignedInteger() : 0) + " (" +
               (name ? name : "?") + ")";
    }

    void queueSymbol(const std::string& name, const std::string& namedBy) {
        m_symbolQueue.emplace_back(name, namedBy);
    }

    // Works until the queue is empty, including names added by the symbols it checks. Two symbols
    // that name each other still come to an end, as a name is taken up once for each project.
    void checkQueuedSymbols() {
        while (!m_symbolQueue.empty()) {
            // A copy, because pop_front destroys the queued pair while both names are still
            // needed.
            const auto [name, namedBy] = m_symbolQueue.front();
            m_symbolQueue.pop_front();
            // Comes before the other tests, so a bad name used in many places is reported once,
            // with the file that named it first.
            if (!m_symbolsSeen.insert(name).second)
                continue;
            // A slash is refused even where the path would stay in the folder, since symbol files
            // lie directly in the project folder.
            if (name.find('/') != std::string::npos ||
                !VLSResourceManager::isSafeRelativeName(name)) {
                report(namedBy, "symbol name \"" + name +
                                    "\" is refused: it is empty or leaves the project folder");
                continue;
            }
            const std::string path =
                join(m_folder, VLSResourceManager::getVLTFNameForSymbol(m_projectId, name));
            std::error_code error;
            if (!fs::exists(path, error)) {
                report(path, "missing symbol file, named by " + namedBy);
                m_visited.insert(path);
                continue;
            }
            // A file already checked, for instance given as the target itself, is not read again.
            if (!m_visited.count(path))
                checkSymbolFile(path);
        }
    }

    // Checks the symbol's own class code, its resource table, the ids it refers to and its
    // warnings. The symbols it names are queued for the caller's loop.
    void checkSymbolFile(const std::string& path) {
        m_visited.insert(path);
        std::string reason;
        const engine::Ref<VLSCodeDictionary> raw = readFile(path, reason);
        if (!raw) {
            report(path, reason);
            return;
        }
        VLSNumber* classCode = raw->numberFor(VLSResource::kPropertyClassCode);
        if (!classCode || !classCode->isKindOfInteger())
            report(path, "the symbol has no class code");
        else if (!VLSClassFactory::classNameForClassCode(classCode->getUnsignedInteger()))
            report(path, "the symbol has an unknown class code " +
                             std::to_string(classCode->getUnsignedInteger()));

        const std::uint32_t slots = slotCount(raw, VLSSymbol::kPropertyResourceSlots);
        std::vector<bool> declared(slots, false);
        // Slot 0 belongs to the symbol, so a resource that claims index 1 is reported as a
        // duplicate.
        if (slots > 0)
            declared[0] = true; // the symbol itself
        if (VLSArray* resources = raw->arrayFor(VLSSymbol::kPropertyResources)) {
            // Starts at 1 because entry 0 is the symbol's own place; the first entry checked is
            // labelled "resource #2".
            for (std::size_t i = 1; i < resources->count(); ++i)
                checkResource(path, resources->getObjectAtIndex(i), i, "the symbol's table",
                              declared);
        }
        for (std::uint32_t code : kSymbolIdLists) {
            VLSString* list = raw->stringFor(code);
            if (!list)
                continue;
            std::vector<unsigned> ids;
            list->getIndexes(ids);
            for (unsigned id : ids)
                checkSymbolId(path, code, id, slots);
        }
        if (VLSNumber* init = raw->numberFor(VLSSymbol::kPropertyInitScript))
            checkSymbolId(path, VLSSymbol::kPropertyInitScript, init->getUnsignedInteger(), slots);

        std::vector<std::string> targets;
        // Like the project's call, this hands back symbol names to follow along with the warnings.
        m_warner.checkSymbol(path, raw, warningContext(), warnings, targets);
        for (const std::string& target : targets)
            queueSymbol(target, path);
    }

    // The page lookup holds this checker's pointer and reads folder and project id when called, so
    // a context must not outlive the checker or be kept for the next project.
    VltfWarnings::Context warningContext() const {
        VltfWarnings::Context context;
        context.hasPageOrder = m_hasPageOrder;
        context.pageFile = [this](const std::string& page) -> std::string {
            if (page.find('/') != std::string::npos ||
                !VLSResourceManager::isSafeRelativeName(page))
                return {};
            return join(m_folder, VLSResourceManager::getVLTFNameForSymbol(m_projectId, page));
        };
        context.exists = [](const std::string& file) {
            std::error_code error;
            return fs::exists(file, error);
        };
        return context;
    }

    void checkSymbolId(const std::string& path, std::uint32_t code, std::uint32_t id,
                       std::uint32_t slots) {
        // 0 is none; the built-in indexes are made on demand whatever the table's size.
        if (id == 0)
            return;
        // Ids count from 1 and slots from 0. With 5 slots, id 5 is slot 4 and fits, while id 6 is
        // slot 5 and is reported unless it lies in the reserved range.
        const std::uint32_t index = id - 1;
        if (index >= VLSSymbol::kFirstReservedId && index <= VLSSymbol::kLastReservedId)
            return;
        if (index >= slots)
            report(path, "code " + std::to_string(code) + " refers to id " + std::to_string(id) +
                             ", outside the symbol's table of " + std::to_string(slots) + " slots");
    }

    VltfWarnings m_warner;
    std::optional<bool> m_hasPageOrder;
    fs::path m_folder;
    std::string m_projectId;
    std::string m_projectFile;
    std::string m_device;
    bool m_haveDevice = false;
    std::set<std::string> m_visited;
    std::set<std::string> m_symbolsSeen;
    std::deque<std::pair<std::string, std::string>> m_symbolQueue;
};

} // namespace

// Each run starts with a fresh checker, so nothing seen in one target is skipped in the next.
VltfCheck::Report VltfCheck::run(const std::string& target) {
    Checker checker;
    checker.checkTarget(target);
    Report report;
    report.findings = std::move(checker.findings);
    report.warnings = std::move(checker.warnings);
    report.files = checker.files;
    report.resources = checker.resources;
    return report;
}

// Drops the warnings and counts; an empty answer may therefore still go with warnings.
std::vector<std::string> VltfCheck::check(const std::string& target) {
    return run(target).findings;
}

// Warnings alone still read as "ok". Three files, one resource, two findings and one warning give
// "checked 3 files, 1 resource: 2 problems, 1 warning".
std::string VltfCheck::summary(const Report& report) {
    auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string text = "checked " + count(report.files, "file", "files") + ", " +
                       count(report.resources, "resource", "resources") + ": ";
    if (report.findings.empty() && report.warnings.empty())
        return text + "ok";
    if (report.warnings.empty())
        return text + count(report.findings.size(), "problem", "problems");
    if (report.findings.empty())
        return text + "ok, " + count(report.warnings.size(), "warning", "warnings");
    return text + count(report.findings.size(), "problem", "problems") + ", " +
           count(report.warnings.size(), "warning", "warnings");
}

} // namespace vorlen::tools
