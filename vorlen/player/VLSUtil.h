#pragma once

// File, time, recording, progress-indicator and screen-capture services of the player. The
// host's services (directory creation, recording, volume, progress indicator, web pages,
// image resizing) are static methods of the host's utility class, reached through the JNI
// bridge; the rest is done here.

#include "engine/base/Geometry.h"

#include <string>

namespace vorlen {

namespace engine {
class RenderTexture;
}

class VLSUtil {
public:
    // The shared instance, created on first use; it lives for the process.
    static VLSUtil* sharedUtil();

    VLSUtil();
    VLSUtil(const VLSUtil&) = delete;
    VLSUtil& operator=(const VLSUtil&) = delete;

    // An autoreleased render texture of the rectangle's size in points (width and height
    // truncated to integers) holding that part of the screen: when the director runs a scene,
    // the scene is moved by minus the rectangle's origin, drawn into the texture and moved
    // back; without a running scene the texture stays empty (transparent). Null when the
    // truncated size is empty or beyond the render-target limits.
    virtual engine::RenderTexture* captureScreen(const engine::Rect& rect);
    // The host's ResizeImage with both paths and the size truncated to integers.
    virtual void resizeImage(const std::string& source, const std::string& target,
                             const engine::Size& size);
    // The host's DisplayWebView with the URL.
    virtual void openURL(const std::string& url);
    // Whole seconds elapsed since 2000-01-01 00:00:00 local time, by the engine's clock.
    virtual double getSystemTime();
    // The engine's file-existence test (a regular file, found through the search paths).
    virtual bool isFileExists(const std::string& path);
    // The host's CreateDirectory: the directory exists when the call returns.
    virtual void createDirectory(const std::string& path);
    // When the source opens, copies it byte for byte, in blocks of kVLSCopyBlockSize bytes,
    // into the target (created or truncated). The target is left untouched when the source
    // does not open, and a file is never copied onto itself (that would empty it). True when
    // the whole source was written.
    virtual bool copyFile(const std::string& source, const std::string& target);
    // The result of removing the file: 0 on success.
    virtual int deleteFile(const std::string& path);
    // The text after the last "." of the path (even when a "/" follows it), or "" when there
    // is no ".".
    virtual std::string getFileExt(const std::string& path);
    // Does nothing: the player never sets the device volume.
    virtual void setDeviceVolume(float volume);
    // The host's GetDeviceVolume.
    virtual float getDeviceVolume();
    // Stops a recording that is running, marks recording and asks the host to record into the
    // path (StartRecordingVoice).
    virtual void startRecordingVoice(const std::string& path);
    // The host's StopRecordingVoice, the recorded length in seconds; clears the recording mark.
    virtual float stopRecordingVoice();
    // The host's SetProgressIndicator, ShowProgressIndicator and HideProgressIndicator.
    virtual void setProgressIndicator(const std::string& text, int value, float fraction);
    virtual void showProgressIndicator();
    virtual void hideProgressIndicator();
    virtual ~VLSUtil();

    bool isRecording() const { return m_recording; }

private:
    bool m_recording = false;
};

} // namespace vorlen
