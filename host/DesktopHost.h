#pragma once

// The desktop host: every static Java method the player calls (the host communicator, the
// host's utility class and the shared temporary directory), registered into a JNI environment
// without a JVM and doing what a device would, for real where it can:
//  - directory creation makes the directory and its parents; the device volume is 1.0;
//  - a screen capture renders the asked frame of the screen (GL points, origin bottom left) to
//    the save path as PNG at the output size; an image mask writes the source masked by the
//    mask's alpha; a resize writes a resized PNG;
//  - camera and photo-library imports decode the configured import image with the engine's
//    picture decoders and, when it decodes, copy it to the save path;
//  - voice recording writes a WAV file of silence (with libsndfile) as long as the simulated
//    recording time and answers that length;
//  - video, web, text-edit and advertisement views keep their state by UI code; a playing
//    video's position advances with the engine clock.
// Answers that take time on a device (captures, masks, imports) are posted as notifications on
// the next frame of the director, through the message poster the player installs: the success
// message when the file was written, the failure message otherwise.
//
// Every call is recorded by the environment (FakeJvm::getCalls and its call listener).
//
// Decisions:
//  - Views are created by their setup call or, for videos, by the preload call (the player
//    preloads before it sets the frame up). Calls naming a UI code without a view change
//    nothing; the time of an unknown video is 0.
//  - A video has no length here (nothing is decoded): a playing video's position grows until
//    it is stopped, paused or sought. Stopping rewinds to 0; pausing keeps the position.
//  - Recordings are 16-bit mono PCM at kRecordingSampleRate; the answered length is the
//    written sample count divided by the rate, so file and answer agree exactly. Stopping when
//    nothing records answers 0 and writes nothing; starting while recording first finishes the
//    running recording.
//  - Imports copy the image byte for byte (PNG, JPEG or TIFF); an image that does not decode,
//    or no import image, fails (nothing is written).
//  - The mask is stretched to the source's size (nearest pixel); every channel of the
//    premultiplied source is multiplied by the mask's alpha.
//  - Captures and resizes resample bilinearly at the centres of the output pixels, repeating
//    the nearest pixels at the picture's edges (a resized picture keeps opaque edges); parts of
//    a capture frame beyond the screen are transparent. An output size that is not positive or
//    beyond the picture limits, or an empty frame, fails.
//  - The shared temporary directory is null (read as "") unless one is configured.
//  - The quit dialog is only counted: a desktop has no dialog to open.

#include "engine/base/Geometry.h"
#include "vorlen/player/JniSignatures.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlen::engine {
class FakeJvm;
}

namespace vorlen::host {

// Samples per second of recorded silence.
inline constexpr int kRecordingSampleRate = 16000;

struct NativeView {
    enum class Kind { Video, WebView, TextEdit, AdView };
    enum class Playback { Stopped, Playing, Paused };

    Kind kind = Kind::Video;
    bool hidden = false;
    float alpha = 1.0f;
    engine::Rect frame;
    // Video: the preloaded file; web view: the loaded URL; text edit: the text and whether it
    // is visible; advertisement: the unit and kind.
    std::string filePath;
    std::string url;
    std::string text;
    bool visible = true;
    std::string adUnit;
    int adKind = 0;
    // Video playback: the position at the last change and the clock time of that change.
    Playback playback = Playback::Stopped;
    double position = 0.0;
    double changedAt = 0.0;
};

struct ProgressIndicator {
    std::string text;
    int value = 0;
    float fraction = 0.0f;
    bool shown = false;
};

class DesktopHost {
public:
    using MessagePoster = std::function<void(const std::string& message)>;

    static constexpr const char* kCommunicatorClass = jni::kCommunicatorClass;
    static constexpr const char* kUtilClass = jni::kUtilClass;
    static constexpr const char* kTempDirectoryClass = jni::kTempDirectoryClass;

    // Registers every method into the environment, which must outlive the host.
    explicit DesktopHost(engine::FakeJvm& jvm);
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;
    ~DesktopHost();

    engine::FakeJvm& getJvm() { return m_jvm; }

    // Receives the messages the host posts (the player's entry point for notifications).
    // Without one, posted messages are logged and dropped.
    void setMessagePoster(MessagePoster poster) { m_poster = std::move(poster); }
    // Told of every answer the host gives the player: a posted message when it is handed to the
    // poster (method empty), and the value a method answers with (stopRecordingVoice's length;
    // message empty).
    using AnswerListener =
        std::function<void(const std::string& method, const std::string& message, double value)>;
    void setAnswerListener(AnswerListener listener) { m_answerListener = std::move(listener); }
    // The image that camera and photo-library imports return; empty makes them fail.
    void setImportImage(std::string path) { m_importImage = std::move(path); }
    void setSharedTempDirectory(std::string path);
    void setDeviceVolume(float volume) { m_volume = volume; }

    // Makes the lookup of one method fail, as if the host lacked it.
    void refuseLookup(const std::string& classPath, const std::string& name,
                      const std::string& signature);

    // --- State --------------------------------------------------------------------------------
    const NativeView* findView(int uiCode) const;
    std::size_t getViewCount() const { return m_views.size(); }
    // Every view by UI code, in the order of the codes.
    const std::map<int, NativeView>& getViews() const { return m_views; }
    // A video's position now, by the engine clock; 0 for an unknown UI code.
    double getVideoTime(int uiCode) const;
    const ProgressIndicator& getProgressIndicator() const { return m_progress; }
    const std::vector<std::string>& getOpenedUrls() const { return m_openedUrls; }
    const std::vector<std::string>& getNotifications() const { return m_notifications; }
    bool isRecording() const { return m_recording; }
    const std::string& getRecordingPath() const { return m_recordingPath; }
    int getQuitDialogCount() const { return m_quitDialogs; }
    // Messages posted so far, in order (also those that had no poster).
    const std::vector<std::string>& getPostedMessages() const { return m_posted; }

    // --- The host's work (also callable directly) -----------------------------------------------
    bool createDirectory(const std::string& path);
    bool captureScreen(const std::string& savePath, const engine::Rect& frame, float outputWidth,
                       float outputHeight, std::string* error = nullptr);
    bool maskImage(const std::string& sourcePath, const std::string& maskPath,
                   const std::string& savePath, std::string* error = nullptr);
    bool resizeImage(const std::string& sourcePath, const std::string& targetPath, int width,
                     int height, std::string* error = nullptr);
    bool importImage(const std::string& savePath, std::string* error = nullptr);
    void startRecording(const std::string& path);
    float stopRecording();

private:
    void registerMethods();
    // Posts the message at the start of the next frame.
    void postNextFrame(const std::string& message);
    NativeView* view(int uiCode);
    NativeView& makeView(int uiCode, NativeView::Kind kind);
    void setupView(int uiCode, NativeView::Kind kind, bool hidden, const engine::Rect& frame);
    void playVideo(int uiCode);
    void stopVideo(int uiCode);
    void pauseVideo(int uiCode);
    void resumeVideo(int uiCode);
    void seekVideo(int uiCode, double seconds);
    void removeView(int uiCode);

    engine::FakeJvm& m_jvm;
    MessagePoster m_poster;
    std::string m_importImage;
    AnswerListener m_answerListener;
    std::string m_tempDirectory;
    bool m_hasTempDirectory = false;
    float m_volume = 1.0f;
    std::map<int, NativeView> m_views;
    ProgressIndicator m_progress;
    std::vector<std::string> m_openedUrls;
    std::vector<std::string> m_notifications;
    std::vector<std::string> m_posted;
    bool m_recording = false;
    std::string m_recordingPath;
    double m_recordingStart = 0.0;
    int m_quitDialogs = 0;
    // Points at this host while it lives; posts queued for the next frame check it.
    std::shared_ptr<DesktopHost*> m_alive;
};

} // namespace vorlen::host
