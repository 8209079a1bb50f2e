#pragma once

// The bridge to the Java host: one member per static Java method the player may call. Each
// member looks the method up by class path, name and signature through the engine's JNI
// lookup, converts text arguments to new Java strings (UTF-8), calls, and deletes the local
// references it created. When the lookup fails the member does nothing and a member that
// answers a value answers 0 (or "" for text). A Java exception thrown by the method is logged
// and cleared, and the member then answers 0 as well. Floats travel as Java floats, booleans as
// Java booleans, UI codes and other integers as Java ints.
//
// Members named after the methods of the host communicator class
// (com/vorlensoft/vorlenlib/JniCommunicator) carry the method's own name; the methods of the
// host's utility class (com/vorlensoft/vorlenlib/VLSUtil) are reached through the members
// named "util" + the method name with its first letter in upper case (utilCreateDirectory for
// CreateDirectory), since both classes have methods of the same names.
//
// Every call is made on the engine's thread.

#include "vorlen/player/JniSignatures.h"

#include <string>

namespace vorlen {

class JniCommunicator {
public:
    static constexpr const char* kCommunicatorClass = jni::kCommunicatorClass;
    static constexpr const char* kUtilClass = jni::kUtilClass;
    static constexpr const char* kTempDirectoryClass = jni::kTempDirectoryClass;

    // The shared instance, created on first use; it lives for the process.
    static JniCommunicator* getInstatnce();

    JniCommunicator(const JniCommunicator&) = delete;
    JniCommunicator& operator=(const JniCommunicator&) = delete;

    // --- com/vorlensoft/vorlenlib/JniCommunicator --------------------------------------------
    void notify(const std::string& message);
    void importCamera(const std::string& savePath, const std::string& successMessage,
                      const std::string& failureMessage);
    void importPhotoLibrary(const std::string& savePath, const std::string& successMessage,
                            const std::string& failureMessage);
    void captureScreen(const std::string& savePath, const std::string& successMessage,
                       const std::string& failureMessage, float x, float y, float width,
                       float height, float outputWidth, float outputHeight);
    void imageMask(const std::string& sourcePath, const std::string& maskPath,
                   const std::string& savePath, const std::string& successMessage,
                   const std::string& failureMessage);
    void setupAdView(int uiCode, const std::string& adUnit, int adKind, bool hidden, float x,
                     float y, float width, float height);
    void OpenQuitDialog();
    void displayWebView(const std::string& url);
    void startRecordingVoice(const std::string& path);
    float stopRecordingVoice();
    void createDirectory(const std::string& path);
    float getDeviceVolume();
    void setProgressIndicator(const std::string& text, int value, float fraction);
    void showProgressIndicator();
    void hideProgressIndicator();
    void removeView(int uiCode);
    void setViewHidden(int uiCode, bool hidden);
    void setViewAlpha(int uiCode, float alpha);
    void preloadVideoData(int uiCode, const std::string& path);
    void setupVideoPlayer(int uiCode, bool hidden, float x, float y, float width, float height);
    void setupWebView(int uiCode, bool hidden, float x, float y, float width, float height);
    void playVideo(int uiCode);
    void stopVideo(int uiCode);
    void pauseVideo(int uiCode);
    void resumeVideo(int uiCode);
    void seekVideoToTime(int uiCode, float seconds);
    float getCurrentVideoTime(int uiCode);
    void loadWebURL(int uiCode, const std::string& url);
    void setupTextEdit(int uiCode, const std::string& text, bool visible, float x, float y,
                       float width, float height);

    // --- com/vorlensoft/vorlenlib/VLSUtil ----------------------------------------------------
    void utilSetupVideoPlayer(int uiCode, bool hidden, float x, float y, float width, float height);
    void utilPreloadVideoData(int uiCode, const std::string& path);
    void utilPlayVideo(int uiCode);
    void utilStopVideo(int uiCode);
    void utilPauseVideo(int uiCode);
    void utilResumeVideo(int uiCode);
    void utilSeekVideoToTime(int uiCode, float seconds);
    float utilGetCurrentVideoTime(int uiCode);
    void utilSetupWebView(int uiCode, bool hidden, float x, float y, float width, float height);
    void utilLoadWebURL(int uiCode, const std::string& url);
    void utilSetupTextEdit(int uiCode, const std::string& text, bool visible, float x, float y,
                           float width, float height);
    void utilRemoveView(int uiCode);
    void utilSetViewHidden(int uiCode, bool hidden);
    void utilSetViewAlpha(int uiCode, float alpha);
    void utilDisplayWebView(const std::string& url);
    void utilCreateDirectory(const std::string& path);
    void utilStartRecordingVoice(const std::string& path);
    float utilStopRecordingVoice();
    float utilGetDeviceVolume();
    void utilSetProgressIndicator(const std::string& text, int value, float fraction);
    void utilShowProgressIndicator();
    void utilHideProgressIndicator();
    void utilResizeImage(const std::string& sourcePath, const std::string& targetPath, int width,
                         int height);

    // --- com/vorlensoft/tarven/TarvenJNI -----------------------------------------------------
    // The host's shared temporary directory; a null answer reads as "".
    std::string getSharedTempDirectory();

private:
    JniCommunicator() = default;
};

} // namespace vorlen
