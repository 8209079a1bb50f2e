#include "vorlen/player/VLSUtil.h"

#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/system/Clock.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/system/TimeFormat.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/player/JniCommunicator.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace vorlen {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Float to int toward zero, for sizes passed on as whole numbers; values an int cannot hold
// (and NaN) give 0.
int truncateToInt(float value) {
    // The range test is done in double because 2147483647 has no exact float value; as a float it
    // would round up to 2147483648 and let an overflowing value through. 99.9 gives 99 and -3.7
    // gives -3.
    const double t = std::trunc(static_cast<double>(value));
    // Written as a negated range so that NaN, for which every comparison is false, also ends up
    // here.
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        return 0;
    return static_cast<int>(t);
}

} // namespace

VLSUtil* VLSUtil::sharedUtil() {
    // Allocated and never deleted, so no destructor runs at exit and late callers still find a
    // live object.
    static VLSUtil* shared = new VLSUtil();
    return shared;
}

VLSUtil::VLSUtil() = default;

VLSUtil::~VLSUtil() = default;

engine::RenderTexture* VLSUtil::captureScreen(const engine::Rect& rect) {
    auto* texture =
        engine::RenderTexture::create(std::trunc(rect.size.width), std::trunc(rect.size.height));
    // Leaves before the scene is touched, so a failed capture needs no undoing.
    if (!texture)
        return nullptr;
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene) {
        const engine::Vec2 position = scene->getPosition();
        // Shifts the wanted corner onto the texture's origin: for a rectangle at (100, 50) a scene
        // at (0, 0) is drawn from (-100, -50). The old position must be put back afterwards, or
        // the scene would stay shifted on screen.
        scene->setPosition(position - rect.origin);
        texture->drawNode(scene);
        scene->setPosition(position);
    }
    return texture;
}

void VLSUtil::resizeImage(const std::string& source, const std::string& target,
                          const engine::Size& size) {
    JniCommunicator::getInstatnce()->utilResizeImage(source, target, truncateToInt(size.width),
                                                     truncateToInt(size.height));
}

void VLSUtil::openURL(const std::string& url) {
    JniCommunicator::getInstatnce()->utilDisplayWebView(url);
}

double VLSUtil::getSystemTime() {
    return static_cast<double>(
        engine::TimeFormat::secondsSince2000Local(engine::Clock::shared().time()));
}

bool VLSUtil::isFileExists(const std::string& path) {
    return engine::FileUtils::shared().isFileExist(path);
}

void VLSUtil::createDirectory(const std::string& path) {
    JniCommunicator::getInstatnce()->utilCreateDirectory(path);
}

bool VLSUtil::copyFile(const std::string& source, const std::string& target) {
    // The source is opened first: opening the target truncates it, which must not happen when
    // there is nothing to copy, nor when the target is the source itself.
    FilePtr in(std::fopen(source.c_str(), "rb"));
    if (!in) {
        engine::log("copyFile: cannot open %s", source.c_str());
        return false;
    }
    struct stat sourceStat {};
    struct stat targetStat {};
    // Device and inode numbers identify the file itself, so two different paths or a link to the
    // same file are caught too. When the target does not exist yet, stat() fails and the copy goes
    // on.
    if (fstat(fileno(in.get()), &sourceStat) == 0 && stat(target.c_str(), &targetStat) == 0 &&
        sourceStat.st_dev == targetStat.st_dev && sourceStat.st_ino == targetStat.st_ino) {
        engine::log("copyFile: %s and %s are the same file", source.c_str(), target.c_str());
        return false;
    }
    // From here on the target's old content is gone, and a later failure returns false with a
    // partly written target left in place. Both files are closed by their FilePtr on the early
    // returns.
    FilePtr out(std::fopen(target.c_str(), "wb"));
    if (!out) {
        engine::log("copyFile: cannot open %s", target.c_str());
        return false;
    }
    char block[kVLSCopyBlockSize];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, in.get())) > 0) {
        // Only the bytes just read are written: a file 10 bytes longer than one block takes two
        // rounds, the second writing 10.
        if (std::fwrite(block, 1, count, out.get()) != count) {
            engine::log("copyFile: cannot write %s", target.c_str());
            return false;
        }
    }
    // fread() returns 0 at the end of the file and on an error alike, so the loop's end alone does
    // not prove that everything was read.
    if (std::ferror(in.get())) {
        engine::log("copyFile: cannot read %s", source.c_str());
        return false;
    }
    // Buffered bytes may reach the disk only at this close, so its result decides whether the copy
    // succeeded. release() gives up ownership first, otherwise the FilePtr would close the file a
    // second time.
    if (std::fclose(out.release()) != 0) {
        engine::log("copyFile: cannot write %s", target.c_str());
        return false;
    }
    return true;
}

int VLSUtil::deleteFile(const std::string& path) {
    return std::remove(path.c_str());
}

// "a.tar.gz" gives "gz", and a path ending in "." gives an empty string just like one without a
// dot.
std::string VLSUtil::getFileExt(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

void VLSUtil::setDeviceVolume(float) {}

float VLSUtil::getDeviceVolume() {
    return JniCommunicator::getInstatnce()->utilGetDeviceVolume();
}

void VLSUtil::startRecordingVoice(const std::string& path) {
    // The old recording is stopped before the mark is set, because stopRecordingVoice() clears the
    // mark.
    if (m_recording)
        stopRecordingVoice();
    m_recording = true;
    JniCommunicator::getInstatnce()->utilStartRecordingVoice(path);
}

float VLSUtil::stopRecordingVoice() {
    const float length = JniCommunicator::getInstatnce()->utilStopRecordingVoice();
    m_recording = false;
    return length;
}

void VLSUtil::setProgressIndicator(const std::string& text, int value, float fraction) {
    JniCommunicator::getInstatnce()->utilSetProgressIndicator(text, value, fraction);
}

void VLSUtil::showProgressIndicator() {
    JniCommunicator::getInstatnce()->utilShowProgressIndicator();
}

void VLSUtil::hideProgressIndicator() {
    JniCommunicator::getInstatnce()->utilHideProgressIndicator();
}

} // namespace vorlen
