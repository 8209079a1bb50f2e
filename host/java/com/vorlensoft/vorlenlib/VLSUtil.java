package com.vorlensoft.vorlenlib;

/**
 * The host's utility class: the player calls these for native views, recording, folders and
 * images. Many are the communicator's methods under another name; a host answers both the same
 * way (see JniCommunicator for what each does). Every method runs on the thread that renders.
 */
public final class VLSUtil {
    private VLSUtil() {}

    public static void SetupVideoPlayer(int uiCode, boolean hidden, float x, float y, float width,
            float height) {}

    public static void PreloadVideoData(int uiCode, String path) {}

    public static void PlayVideo(int uiCode) {}

    public static void StopVideo(int uiCode) {}

    public static void PauseVideo(int uiCode) {}

    public static void ResumeVideo(int uiCode) {}

    public static void seekVideoToTime(int uiCode, float seconds) {}

    public static float GetCurrentVideoTime(int uiCode) {
        return 0.0f;
    }

    public static void SetupWebView(int uiCode, boolean hidden, float x, float y, float width,
            float height) {}

    public static void LoadWebURL(int uiCode, String url) {}

    public static void SetupTextEdit(int uiCode, String text, boolean visible, float x, float y,
            float width, float height) {}

    public static void RemoveView(int uiCode) {}

    public static void setViewHidden(int uiCode, boolean hidden) {}

    public static void setViewAlpha(int uiCode, float alpha) {}

    public static void DisplayWebView(String url) {}

    public static void StartRecordingVoice(String path) {}

    public static float StopRecordingVoice() {
        return 0.0f;
    }

    public static void CreateDirectory(String path) {
        new java.io.File(path).mkdirs();
    }

    public static float GetDeviceVolume() {
        return 1.0f;
    }

    public static void SetProgressIndicator(String text, int value, float fraction) {}

    public static void ShowProgressIndicator() {}

    public static void HideProgressIndicator() {}

    /** Writes sourcePath scaled to width x height pixels as a PNG at savePath. */
    public static void ResizeImage(String sourcePath, String savePath, int width, int height) {}
}
