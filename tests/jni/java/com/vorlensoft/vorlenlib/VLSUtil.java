package com.vorlensoft.vorlenlib;

import com.vorlensoft.testhost.Recorder;

/** The test host's utility class: records every call and answers what the recorder holds. */
public final class VLSUtil {
    private static final String CLASS = "com/vorlensoft/vorlenlib/VLSUtil";

    private VLSUtil() {}

    public static void SetupVideoPlayer(int uiCode, boolean hidden, float x, float y, float width, float height) {
        Recorder.record(CLASS, "SetupVideoPlayer", uiCode, hidden, x, y, width, height);
    }

    public static void PreloadVideoData(int uiCode, String path) {
        Recorder.record(CLASS, "PreloadVideoData", uiCode, path);
    }

    public static void PlayVideo(int uiCode) {
        Recorder.record(CLASS, "PlayVideo", uiCode);
    }

    public static void StopVideo(int uiCode) {
        Recorder.record(CLASS, "StopVideo", uiCode);
    }

    public static void PauseVideo(int uiCode) {
        Recorder.record(CLASS, "PauseVideo", uiCode);
    }

    public static void ResumeVideo(int uiCode) {
        Recorder.record(CLASS, "ResumeVideo", uiCode);
    }

    public static void seekVideoToTime(int uiCode, float seconds) {
        Recorder.record(CLASS, "seekVideoToTime", uiCode, seconds);
    }

    public static float GetCurrentVideoTime(int uiCode) {
        Recorder.record(CLASS, "GetCurrentVideoTime", uiCode);
        return Recorder.floatAnswer;
    }

    public static void SetupWebView(int uiCode, boolean hidden, float x, float y, float width, float height) {
        Recorder.record(CLASS, "SetupWebView", uiCode, hidden, x, y, width, height);
    }

    public static void LoadWebURL(int uiCode, String url) {
        Recorder.record(CLASS, "LoadWebURL", uiCode, url);
    }

    public static void SetupTextEdit(int uiCode, String text, boolean visible, float x, float y, float width, float height) {
        Recorder.record(CLASS, "SetupTextEdit", uiCode, text, visible, x, y, width, height);
    }

    public static void RemoveView(int uiCode) {
        Recorder.record(CLASS, "RemoveView", uiCode);
    }

    public static void setViewHidden(int uiCode, boolean hidden) {
        Recorder.record(CLASS, "setViewHidden", uiCode, hidden);
    }

    public static void setViewAlpha(int uiCode, float alpha) {
        Recorder.record(CLASS, "setViewAlpha", uiCode, alpha);
    }

    public static void DisplayWebView(String url) {
        Recorder.record(CLASS, "DisplayWebView", url);
    }

    public static void CreateDirectory(String path) {
        Recorder.record(CLASS, "CreateDirectory", path);
        if (Recorder.createDirectories && path != null)
            new java.io.File(path).mkdirs();
    }

    public static void StartRecordingVoice(String path) {
        Recorder.record(CLASS, "StartRecordingVoice", path);
    }

    public static float StopRecordingVoice() {
        Recorder.record(CLASS, "StopRecordingVoice");
        return Recorder.floatAnswer;
    }

    public static float GetDeviceVolume() {
        Recorder.record(CLASS, "GetDeviceVolume");
        return Recorder.floatAnswer;
    }

    public static void SetProgressIndicator(String text, int value, float fraction) {
        Recorder.record(CLASS, "SetProgressIndicator", text, value, fraction);
    }

    public static void ShowProgressIndicator() {
        Recorder.record(CLASS, "ShowProgressIndicator");
    }

    public static void HideProgressIndicator() {
        Recorder.record(CLASS, "HideProgressIndicator");
    }

    public static void ResizeImage(String sourcePath, String targetPath, int width, int height) {
        Recorder.record(CLASS, "ResizeImage", sourcePath, targetPath, width, height);
    }
}
