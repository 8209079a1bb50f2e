/*
 * Stands in for the Java side of the app on a desktop: it registers C++ handlers with a fake JVM
 * and does the work behind the calls itself. Native views are only records in a map keyed by UI
 * code, and video time is computed from the engine clock instead of being played. Picture work
 * goes through the engine's image code, and recordings become silent WAV files. Calls that report
 * success or failure by message queue that message with the director, so it arrives on a later
 * frame and not inside the call.
 */
#include "host/DesktopHost.h"

#include "engine/audio/WavFileWriter.h"
#include "engine/base/Limits.h"
#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JavaValue.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/system/Clock.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace vorlen::host {

namespace {

using engine::JavaValue;
using Args = const std::vector<JavaValue>&;

using namespace vorlen::jni;

// The argument helpers index without a check, so the index must fit the signature under which the
// calling handler is registered.
int code(Args a, std::size_t i) {
    return static_cast<int>(a[i].asInteger());
}

float real(Args a, std::size_t i) {
    return static_cast<float>(a[i].asDouble());
}

// Reads four consecutive arguments, so a frame starting at index 3 fills 3 to 6 and the next
// argument is at 7.
engine::Rect frameAt(Args a, std::size_t i) {
    return engine::Rect(real(a, i), real(a, i + 1), real(a, i + 2), real(a, i + 3));
}

double clockNow() {
    return engine::Clock::shared().now();
}

// Logs the message in any case and stores it only if the caller passed a string, so handlers that
// drop the error still leave a line in the log.
void fail(std::string* error, const std::string& message) {
    engine::log("desktop host: %s", message.c_str());
    if (error)
        *error = message;
}

// Decodes an image file (PNG, JPEG or TIFF by its signature) found through the file utilities.
bool loadImage(const std::string& path, engine::Image* image, std::string* error) {
    // A file without any bytes is reported like one that cannot be read.
    const engine::FileData data = engine::FileUtils::shared().getFileData(path);
    if (data.empty()) {
        fail(error, path + ": cannot be read");
        return false;
    }
    engine::Image::Format format;
    // The format comes from the bytes, so a wrong file extension does no harm.
    if (!engine::Image::detectFormat(data.data(), data.size(), &format)) {
        fail(error, path + ": not a PNG, JPEG or TIFF picture");
        return false;
    }
    std::string problem;
    if (!image->initWithImageData(data.data(), data.size(), format, path, &problem)) {
        // The decoder has logged its line, naming the file and the problem.
        if (error)
            *error = problem;
        return false;
    }
    return true;
}

// Resamples the part of a premultiplied RGBA picture that starts at (left, top) and spans
// width x height source pixels (fractions allowed, y down) into outW x outH pixels, bilinearly.
// Samples are taken at the centres of the output pixels; near the picture's edges the nearest
// pixels are repeated (so a resized picture keeps opaque edges), and output pixels whose centre
// falls outside the picture are transparent.
std::vector<std::uint8_t> resample(const std::uint8_t* pixels, int w, int h, std::size_t stride,
                                   double left, double top, double width, double height, int outW,
                                   int outH) {
    // Filled with zeros, so the output pixels skipped below stay transparent black.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * outH * 4, 0);
    for (int oy = 0; oy < outH; ++oy) {
        // Maps the centre of an output row to a source position. Shrinking 4 rows to 2 with top 0
        // gives sy = 0.5 * 4 / 2 = 1.0 for the first row and 3.0 for the second.
        const double sy = top + (oy + 0.5) * height / outH;
        if (sy < 0.0 || sy >= h)
            continue;
        // Source row n has its centre at n + 0.5, hence the half taken off. An sy of 1.0 becomes
        // fy 0.5, so rows 0 and 1 are mixed half and half. The clamp keeps y0 within the picture,
        // and the min on the next row does the same for y1.
        const double fy = std::clamp(sy - 0.5, 0.0, double(h - 1));
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, h - 1);
        const double wy = fy - y0;
        for (int ox = 0; ox < outW; ++ox) {
            const double sx = left + (ox + 0.5) * width / outW;
            if (sx < 0.0 || sx >= w)
                continue;
            // The same for columns. Widening 2 pixels to 4, the first centre is 0.25, which clamps
            // to 0 and gives pure pixel 0; the last is 1.75, which clamps to 1, where x0 and x1
            // are both pixel 1.
            const double fx = std::clamp(sx - 0.5, 0.0, double(w - 1));
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, w - 1);
            const double wx = fx - x0;
            // Rows are stepped by the stride and not by w * 4, because the source may be a render
            // target with its own row length.
            const std::uint8_t* p00 = pixels + y0 * stride + x0 * 4;
            const std::uint8_t* p01 = pixels + y0 * stride + x1 * 4;
            const std::uint8_t* p10 = pixels + y1 * stride + x0 * 4;
            const std::uint8_t* p11 = pixels + y1 * stride + x1 * 4;
            std::uint8_t* o = &out[(static_cast<std::size_t>(oy) * outW + ox) * 4];
            // Colour and alpha get the same weights, so a premultiplied source stays
            // premultiplied: no colour ends above its alpha. Only these four neighbours count,
            // however strongly the picture is shrunk.
            for (int k = 0; k < 4; ++k) {
                const double top2 = p00[k] * (1.0 - wx) + p01[k] * wx;
                const double bottom = p10[k] * (1.0 - wx) + p11[k] * wx;
                const double v = top2 * (1.0 - wy) + bottom * wy;
                o[k] = static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
            }
        }
    }
    return out;
}

// Writes the pixels as a PNG file. The writer's reason is caught in a local string first, so that
// it is logged even when the caller passes no error string.
bool savePixels(const std::string& path, const std::vector<std::uint8_t>& pixels, int w, int h,
                std::string* error) {
    std::string problem;
    if (!engine::Image::writePngFile(path, pixels.data(), w, h, 0, {}, &problem)) {
        fail(error, problem);
        return false;
    }
    return true;
}

// Whether an output picture of that size is within the picture limits.
bool outputSizeAllowed(int w, int h, const std::string& path, std::string* error) {
    // The sign is tested first because the casts to unsigned would turn a negative side into a
    // huge one. The product is formed in 64 bits, so two large sides cannot wrap around to a small
    // area.
    if (w > 0 && h > 0 && static_cast<unsigned>(w) <= engine::kImageSideMax &&
        static_cast<unsigned>(h) <= engine::kImageSideMax &&
        static_cast<unsigned long long>(w) * h <= engine::kImagePixelsMax)
        return true;
    fail(error, path + ": output size " + std::to_string(w) + "x" + std::to_string(h) +
                    " is outside the picture limits");
    return false;
}

// A whole-pixel size from a float: truncated, 0 when not positive or not finite.
int pixelCount(float v) {
    // Written as a negated comparison so that NaN is caught too. The upper bound keeps the cast
    // within the range of int. 640.7 gives 640, 0.9 gives 0, and callers rely on outputSizeAllowed
    // to refuse the 0.
    if (!(v >= 1.0f) || !std::isfinite(v) || v > 1e9f)
        return 0;
    return static_cast<int>(v);
}

// A WAV file of `samples` samples of silence, 16-bit mono PCM at kRecordingSampleRate, written
// by libsndfile (through the engine's WAV writer).
bool writeSilentWav(const std::string& path, std::uint32_t samples, std::string* error) {
    engine::WavFileWriter writer;
    if (!writer.open(path, kRecordingSampleRate, 1, error))
        return false;
    const std::vector<float> silence(4096, 0.0f);
    // Writes in blocks of at most 4096 samples, so a long recording needs no large buffer: 10000
    // samples go out as 4096, 4096 and 1808. With 0 samples the loop is skipped and the file is
    // just opened and closed.
    for (std::uint32_t left = samples; left > 0;) {
        const std::uint32_t n =
            left < silence.size() ? left : static_cast<std::uint32_t>(silence.size());
        if (!writer.write(silence.data(), n)) {
            if (error)
                *error = path + ": the recording could not be written whole";
            return false;
        }
        left -= n;
    }
    writer.close();
    return true;
}

} // namespace

// m_alive is a shared cell holding this host's address. Queued posts keep a weak reference to it,
// so they can tell later whether the host still exists.
DesktopHost::DesktopHost(engine::FakeJvm& jvm)
    : m_jvm(jvm), m_alive(std::make_shared<DesktopHost*>(this)) {
    registerMethods();
}

DesktopHost::~DesktopHost() {
    // Posts still queued for the next frame find no host and are dropped.
    *m_alive = nullptr;
}

// The flag is kept apart from the path, so that an empty path that was set differs from none set,
// for which the Java call answers null.
void DesktopHost::setSharedTempDirectory(std::string path) {
    m_tempDirectory = std::move(path);
    m_hasTempDirectory = true;
}

void DesktopHost::refuseLookup(const std::string& classPath, const std::string& name,
                               const std::string& signature) {
    m_jvm.refuseMethod(classPath, name, signature);
}

// --- Posting ------------------------------------------------------------------------------------

void DesktopHost::postNextFrame(const std::string& message) {
    // The queued function captures the weak cell and a copy of the message, never the host itself,
    // because it may run after the host is gone.
    std::weak_ptr<DesktopHost*> alive = m_alive;
    engine::Director::shared().queueInput([alive, message] {
        const auto self = alive.lock();
        if (!self || !*self)
            return;
        DesktopHost& host = **self;
        // The message is recorded and shown to the listener before the poster runs, and both
        // happen even when there is no poster and the message is dropped.
        host.m_posted.push_back(message);
        if (host.m_answerListener)
            host.m_answerListener(std::string(), message, 0.0);
        if (host.m_poster)
            host.m_poster(message);
        else
            engine::log("desktop host: no message poster; dropped \"%s\"", message.c_str());
    });
}

// --- Views --------------------------------------------------------------------------------------

const NativeView* DesktopHost::findView(int uiCode) const {
    const auto it = m_views.find(uiCode);
    return it == m_views.end() ? nullptr : &it->second;
}

NativeView* DesktopHost::view(int uiCode) {
    const auto it = m_views.find(uiCode);
    return it == m_views.end() ? nullptr : &it->second;
}

NativeView& DesktopHost::makeView(int uiCode, NativeView::Kind kind) {
    // Creates a default view for an unknown code. For a known one only the kind changes and the
    // other fields are kept.
    NativeView& v = m_views[uiCode];
    v.kind = kind;
    return v;
}

// Setting up a code that already has a view reuses it: kind, hidden flag and frame are replaced,
// while the rest, such as alpha, URL or video position, stays.
void DesktopHost::setupView(int uiCode, NativeView::Kind kind, bool hidden,
                            const engine::Rect& frame) {
    NativeView* existing = view(uiCode);
    NativeView& v = existing ? *existing : makeView(uiCode, kind);
    v.kind = kind;
    v.hidden = hidden;
    v.frame = frame;
}

// While playing, position is the time at the last change and the clock supplies the rest: position
// 3.0 set at clock 10.0 reads 5.5 at clock 12.5. In the other states position is the answer.
// Nothing here knows the film's length, so the time of a playing video grows without end. An
// unknown code gives 0.
double DesktopHost::getVideoTime(int uiCode) const {
    const NativeView* v = findView(uiCode);
    if (!v)
        return 0.0;
    if (v->playback == NativeView::Playback::Playing)
        return v->position + (clockNow() - v->changedAt);
    return v->position;
}

// Starts from the stored position, so it also continues a paused video. A call while playing is
// ignored; resetting changedAt then would lose the time played since the last change.
void DesktopHost::playVideo(int uiCode) {
    NativeView* v = view(uiCode);
    if (!v || v->playback == NativeView::Playback::Playing)
        return;
    v->playback = NativeView::Playback::Playing;
    v->changedAt = clockNow();
}

// Works from any state and rewinds to 0, unlike a pause.
void DesktopHost::stopVideo(int uiCode) {
    NativeView* v = view(uiCode);
    if (!v)
        return;
    v->playback = NativeView::Playback::Stopped;
    v->position = 0.0;
    v->changedAt = clockNow();
}

void DesktopHost::pauseVideo(int uiCode) {
    NativeView* v = view(uiCode);
    if (!v || v->playback != NativeView::Playback::Playing)
        return;
    // Must come before the state and changedAt are altered: getVideoTime adds the elapsed time
    // only while the state is Playing, and measures it from the old changedAt.
    v->position = getVideoTime(uiCode);
    v->playback = NativeView::Playback::Paused;
    v->changedAt = clockNow();
}

// Only a paused video resumes; a stopped one needs playVideo.
void DesktopHost::resumeVideo(int uiCode) {
    NativeView* v = view(uiCode);
    if (!v || v->playback != NativeView::Playback::Paused)
        return;
    v->playback = NativeView::Playback::Playing;
    v->changedAt = clockNow();
}

void DesktopHost::seekVideo(int uiCode, double seconds) {
    NativeView* v = view(uiCode);
    if (!v)
        return;
    // Negative, infinite and NaN times go to the start. The playback state is left alone, and the
    // new changedAt makes a playing video count on from the target.
    v->position = (seconds > 0.0 && std::isfinite(seconds)) ? seconds : 0.0;
    v->changedAt = clockNow();
}

void DesktopHost::removeView(int uiCode) {
    m_views.erase(uiCode);
}

// --- Files --------------------------------------------------------------------------------------

bool DesktopHost::createDirectory(const std::string& path) {
    if (path.empty()) {
        fail(nullptr, "cannot create a directory with an empty path");
        return false;
    }
    // Success is judged by whether the directory exists afterwards, so one that was already there
    // counts too. The error code only adds a reason to the message.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!std::filesystem::is_directory(path)) {
        fail(nullptr,
             path + ": cannot create the directory" + (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    return true;
}

bool DesktopHost::captureScreen(const std::string& savePath, const engine::Rect& frame,
                                float outputWidth, float outputHeight, std::string* error) {
    // An unusable size becomes 0 here and is refused by the next check, before anything is drawn.
    const int outW = pixelCount(outputWidth);
    const int outH = pixelCount(outputHeight);
    if (!outputSizeAllowed(outW, outH, savePath, error))
        return false;
    // The negated comparisons also reject a NaN size.
    if (!(frame.size.width > 0.0f) || !(frame.size.height > 0.0f) ||
        !std::isfinite(frame.origin.x) || !std::isfinite(frame.origin.y) ||
        !std::isfinite(frame.size.width) || !std::isfinite(frame.size.height)) {
        fail(error, savePath + ": capture frame is empty");
        return false;
    }
    engine::Director& director = engine::Director::shared();
    engine::Renderer& renderer = engine::Renderer::shared();
    // Draws the running scene now, so the capture shows its current state and does not depend on
    // when the last frame was drawn.
    engine::SceneRenderer(renderer).renderScene(director.getRunningScene());
    const engine::RenderTarget& screen = renderer.getScreen();
    if (!screen.isValid()) {
        fail(error, savePath + ": the screen has no size");
        return false;
    }
    // The frame is in GL points (origin bottom left); the screen's pixels run top-down.
    const double scale = director.getContentScaleFactor();
    const double left = frame.origin.x * scale;
    // The frame's upper edge, counted down from the top of the screen. With a screen 768 pixels
    // high, scale 1 and a frame at y 100 of height 200, top is 768 - 300 = 468. Parts of the frame
    // beyond the screen come out transparent.
    const double top = screen.getHeight() - (double(frame.origin.y) + frame.size.height) * scale;
    return savePixels(savePath,
                      resample(screen.getPixels(), screen.getWidth(), screen.getHeight(),
                               screen.getStride(), left, top, frame.size.width * scale,
                               frame.size.height * scale, outW, outH),
                      outW, outH, error);
}

// Multiplies the source picture by the alpha of the mask and saves it in the source's size. The
// mask's colours play no part.
bool DesktopHost::maskImage(const std::string& sourcePath, const std::string& maskPath,
                            const std::string& savePath, std::string* error) {
    engine::Image source;
    engine::Image mask;
    if (!loadImage(sourcePath, &source, error) || !loadImage(maskPath, &mask, error))
        return false;
    const int w = source.getWidth();
    const int h = source.getHeight();
    const int mw = mask.getWidth();
    const int mh = mask.getHeight();
    std::vector<std::uint8_t> pixels(source.getPixels());
    for (int y = 0; y < h; ++y) {
        // Stretches the mask over the source by picking the nearest lower row: with h 100 and mh
        // 50, row 99 reads mask row 49. Since y is below h, the result is always below mh. The
        // 64-bit product avoids overflow.
        const int my = static_cast<int>(static_cast<long long>(y) * mh / h);
        for (int x = 0; x < w; ++x) {
            const int mx = static_cast<int>(static_cast<long long>(x) * mw / w);
            const std::uint8_t alpha = mask.pixelAt(mx, my).a;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            // All four channels are scaled, colour as well as alpha, because the pixels are
            // premultiplied.
            for (int k = 0; k < 4; ++k)
                p[k] = engine::premultiplySample(p[k], alpha);
        }
    }
    std::string problem;
    if (!engine::Image::writePngFile(savePath, pixels.data(), w, h, 0, {}, &problem)) {
        fail(error, problem);
        return false;
    }
    return true;
}

bool DesktopHost::resizeImage(const std::string& sourcePath, const std::string& targetPath,
                              int width, int height, std::string* error) {
    // Checked before loading, so a refused size costs no decoding.
    if (!outputSizeAllowed(width, height, targetPath, error))
        return false;
    engine::Image source;
    if (!loadImage(sourcePath, &source, error))
        return false;
    return savePixels(targetPath,
                      resample(source.getPixels().data(), source.getWidth(), source.getHeight(),
                               source.getStride(), 0.0, 0.0, source.getWidth(), source.getHeight(),
                               width, height),
                      width, height, error);
}

bool DesktopHost::importImage(const std::string& savePath, std::string* error) {
    if (m_importImage.empty()) {
        fail(error, savePath + ": no import image is configured");
        return false;
    }
    std::ifstream in(m_importImage, std::ios::binary);
    if (!in) {
        fail(error, m_importImage + ": cannot be read");
        return false;
    }
    // What a device hands over is a picture: one that does not decode is a failed import.
    engine::Image decoded;
    // Decoding serves only as a test. The picture is then copied byte for byte, so its format and
    // quality are kept.
    if (!loadImage(m_importImage, &decoded, error))
        return false;
    std::error_code ec;
    // If the target does not exist yet, the comparison fails through ec and returns false, and the
    // copy goes ahead.
    if (std::filesystem::equivalent(m_importImage, savePath, ec)) {
        // Copying a file onto itself would empty it; it already is where it should be.
        return true;
    }
    std::ofstream out(savePath, std::ios::binary | std::ios::trunc);
    if (!out) {
        fail(error, savePath + ": cannot be written");
        return false;
    }
    out << in.rdbuf();
    // Closing flushes the last buffered bytes, so the test after it also catches a write that
    // fails only then, for instance on a full disk.
    out.close();
    if (!out) {
        fail(error, savePath + ": cannot be written");
        return false;
    }
    return true;
}

void DesktopHost::startRecording(const std::string& path) {
    // A recording still running is finished first. This has to precede the assignments below,
    // since stopRecording writes to the old path with the old start time.
    if (m_recording)
        stopRecording();
    m_recording = true;
    m_recordingPath = path;
    m_recordingStart = clockNow();
}

// No sound is captured: the elapsed clock time decides how much silence is written. Returns the
// length in seconds of the file written, or 0 when nothing was recording or the file could not be
// written.
float DesktopHost::stopRecording() {
    if (!m_recording)
        return 0.0f;
    m_recording = false;
    const double elapsed = clockNow() - m_recordingStart;
    // Rounded to the nearest whole sample; a clock that has not advanced gives an empty recording.
    const double samples = elapsed > 0.0 ? std::floor(elapsed * kRecordingSampleRate + 0.5) : 0.0;
    // A WAV file's sizes are 32-bit: longer recordings are cut at the largest length it holds.
    const std::uint32_t count = samples > 2.0e9 ? 2000000000u : static_cast<std::uint32_t>(samples);
    std::string problem;
    float length = 0.0f;
    // The length is taken from the sample count and not from the elapsed time, so it agrees with
    // the file after rounding or cutting.
    if (writeSilentWav(m_recordingPath, count, &problem))
        length = static_cast<float>(static_cast<double>(count) / kRecordingSampleRate);
    else
        fail(nullptr, m_recordingPath + ": cannot write the recording: " + problem);
    // The listener is told after a failed write as well, with length 0.
    if (m_answerListener)
        m_answerListener("stopRecordingVoice", std::string(), length);
    return length;
}

// --- Registration -------------------------------------------------------------------------------

// The table of every host method, one registration each: long, but a list rather than logic.
void DesktopHost::registerMethods() {
    auto reg = [this](const char* cls, const char* name, const char* signature,
                      engine::FakeJvm::Method method) {
        m_jvm.registerStaticMethod(cls, name, signature, std::move(method));
    };
    // Wraps a handler without a result so that it returns an empty JavaValue, as the method type
    // demands. The handler is captured by copy because the wrapper outlives this function.
    auto none = [](auto&& f) {
        return [f](Args a) {
            f(a);
            return JavaValue();
        };
    };
    const char* com = kCommunicatorClass;
    const char* util = kUtilClass;

    // Posting answers: the success message when the work succeeded, else the failure message.
    auto answer = [this](bool ok, Args a, std::size_t success, std::size_t failure) {
        postNextFrame(a[ok ? success : failure].asString());
    };

    reg(com, "notify", kS, none([this](Args a) { m_notifications.push_back(a[0].asString()); }));
    for (const char* name : {"importCamera", "importPhotoLibrary"}) {
        reg(com, name, kSSS,
            none([this, answer](Args a) { answer(importImage(a[0].asString()), a, 1, 2); }));
    }
    // Arguments: 0 the path, 1 and 2 the messages, 3 to 6 the frame, 7 and 8 the output size.
    reg(com, "captureScreen", kCapture, none([this, answer](Args a) {
            answer(captureScreen(a[0].asString(), frameAt(a, 3), real(a, 7), real(a, 8)), a, 1, 2);
        }));
    reg(com, "imageMask", kMask, none([this, answer](Args a) {
            answer(maskImage(a[0].asString(), a[1].asString(), a[2].asString()), a, 3, 4);
        }));
    reg(com, "setupAdView", kAdView, none([this](Args a) {
            setupView(code(a, 0), NativeView::Kind::AdView, a[3].asBool(), frameAt(a, 4));
            // The view cannot be missing here, because setupView has just made or updated it.
            NativeView& v = *view(code(a, 0));
            v.adUnit = a[1].asString();
            v.adKind = code(a, 2);
        }));
    reg(com, "OpenQuitDialog", kNone, none([this](Args) { ++m_quitDialogs; }));

    // Methods both classes have (under their own names).
    struct Pair {
        const char* communicator;
        const char* utility;
    };
    // Registers one handler for both classes, so they share the same state and behaviour. A null
    // name leaves that class out.
    auto both = [&](Pair names, const char* signature, const engine::FakeJvm::Method& method) {
        if (names.communicator)
            reg(com, names.communicator, signature, method);
        if (names.utility)
            reg(util, names.utility, signature, method);
    };

    both({"displayWebView", "DisplayWebView"}, kS,
         none([this](Args a) { m_openedUrls.push_back(a[0].asString()); }));
    both({"startRecordingVoice", "StartRecordingVoice"}, kS,
         none([this](Args a) { startRecording(a[0].asString()); }));
    both({"stopRecordingVoice", "StopRecordingVoice"}, kFloatAnswer,
         [this](Args) { return JavaValue::floatValue(stopRecording()); });
    both({"createDirectory", "CreateDirectory"}, kS,
         none([this](Args a) { createDirectory(a[0].asString()); }));
    both({"getDeviceVolume", "GetDeviceVolume"}, kFloatAnswer,
         [this](Args) { return JavaValue::floatValue(m_volume); });
    // Only stores the values; showing and hiding are separate calls that leave them as they are.
    both({"setProgressIndicator", "SetProgressIndicator"}, kProgress, none([this](Args a) {
             m_progress.text = a[0].asString();
             m_progress.value = code(a, 1);
             m_progress.fraction = real(a, 2);
         }));
    both({"showProgressIndicator", "ShowProgressIndicator"}, kNone,
         none([this](Args) { m_progress.shown = true; }));
    both({"hideProgressIndicator", "HideProgressIndicator"}, kNone,
         none([this](Args) { m_progress.shown = false; }));
    both({"removeView", "RemoveView"}, kCode, none([this](Args a) { removeView(code(a, 0)); }));
    both({"setViewHidden", "setViewHidden"}, kCodeBool, none([this](Args a) {
             // A code without a view is ignored, here and in the other setters that look a view up
             // this way; they do not create one.
             if (NativeView* v = view(code(a, 0)))
                 v->hidden = a[1].asBool();
         }));
    both({"setViewAlpha", "setViewAlpha"}, kCodeFloat, none([this](Args a) {
             if (NativeView* v = view(code(a, 0)))
                 v->alpha = real(a, 1);
         }));
    // May come before or after setupVideoPlayer: it makes the view if needed, keeps an existing
    // frame and hidden flag, and puts the new file at its start, stopped.
    both({"preloadVideoData", "PreloadVideoData"}, kCodeText, none([this](Args a) {
             NativeView* existing = view(code(a, 0));
             NativeView& v = existing ? *existing : makeView(code(a, 0), NativeView::Kind::Video);
             v.kind = NativeView::Kind::Video;
             v.filePath = a[1].asString();
             v.playback = NativeView::Playback::Stopped;
             v.position = 0.0;
             v.changedAt = clockNow();
         }));
    both({"setupVideoPlayer", "SetupVideoPlayer"}, kViewFrame, none([this](Args a) {
             setupView(code(a, 0), NativeView::Kind::Video, a[1].asBool(), frameAt(a, 2));
         }));
    both({"setupWebView", "SetupWebView"}, kViewFrame, none([this](Args a) {
             setupView(code(a, 0), NativeView::Kind::WebView, a[1].asBool(), frameAt(a, 2));
         }));
    both({"playVideo", "PlayVideo"}, kCode, none([this](Args a) { playVideo(code(a, 0)); }));
    both({"stopVideo", "StopVideo"}, kCode, none([this](Args a) { stopVideo(code(a, 0)); }));
    both({"pauseVideo", "PauseVideo"}, kCode, none([this](Args a) { pauseVideo(code(a, 0)); }));
    both({"resumeVideo", "ResumeVideo"}, kCode, none([this](Args a) { resumeVideo(code(a, 0)); }));
    both({"seekVideoToTime", "seekVideoToTime"}, kCodeFloat,
         none([this](Args a) { seekVideo(code(a, 0), a[1].asDouble()); }));
    both({"getCurrentVideoTime", "GetCurrentVideoTime"}, kCodeFloatAnswer, [this](Args a) {
        return JavaValue::floatValue(static_cast<float>(getVideoTime(code(a, 0))));
    });
    both({"loadWebURL", "LoadWebURL"}, kCodeText, none([this](Args a) {
             if (NativeView* v = view(code(a, 0)))
                 v->url = a[1].asString();
         }));
    both({"setupTextEdit", "SetupTextEdit"}, kTextEdit, none([this](Args a) {
             const bool visible = a[2].asBool();
             // The call passes whether the field is visible, while setupView takes whether it is
             // hidden, hence the negation.
             setupView(code(a, 0), NativeView::Kind::TextEdit, !visible, frameAt(a, 3));
             NativeView& v = *view(code(a, 0));
             v.text = a[1].asString();
             v.visible = visible;
         }));
    // Posts no answer; a failure shows only in the log.
    reg(util, "ResizeImage", kResize, none([this](Args a) {
            resizeImage(a[0].asString(), a[1].asString(), code(a, 2), code(a, 3));
        }));

    reg(kTempDirectoryClass, "getSharedTempDirectory", kTextAnswer, [this](Args) {
        return m_hasTempDirectory ? JavaValue::string(m_tempDirectory) : JavaValue::null();
    });
}

} // namespace vorlen::host
