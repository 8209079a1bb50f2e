package com.vorlensoft.vorlenlib;

import com.vorlensoft.testhost.Recorder;

/** The test host's communicator: records every call and answers what the recorder holds. */
public final class JniCommunicator {
    private static final String CLASS = "com/vorlensoft/vorlenlib/JniCommunicator";

    private JniCommunicator() {}

    // Entry points of the native library (bound when the library is loaded into a host).
    public static native int SetVorlenPlayerStatus(String path, String projectId, String startPage,
            int width, int height, boolean unused, String unusedText, String writablePath);
    public static native void setProjectPath(String path, String projectId);
    public static native void notifyMessage(String message);
    public static native void jniTouchBeganForUICode(int uiCode, String unused);
    public static native void jniTouchEndedForUICode(int uiCode, String unused);
    public static native void didCompleteEditText(int uiCode, String text);
    public static native void QuitProcess();

    public static void notify(String message) {
        Recorder.record(CLASS, "notify", message);
    }

    public static void importCamera(String savePath, String successMessage, String failureMessage) {
        Recorder.record(CLASS, "importCamera", savePath, successMessage, failureMessage);
    }

    public static void importPhotoLibrary(String savePath, String successMessage, String failureMessage) {
        Recorder.record(CLASS, "importPhotoLibrary", savePath, successMessage, failureMessage);
    }

    public static void captureScreen(String savePath, String successMessage, String failureMessage, float x, float y, float width, float height, float outputWidth, float outputHeight) {
        Recorder.record(CLASS, "captureScreen", savePath, successMessage, failureMessage, x, y, width, height, outputWidth, outputHeight);
    }

    public static void imageMask(String sourcePath, String maskPath, String savePath, String successMessage, String failureMessage) {
        Recorder.record(CLASS, "imageMask", sourcePath, maskPath, savePath, successMessage, failureMessage);
    }

    public static void setupAdView(int uiCode, String adUnit, int adKind, boolean hidden, float x, float y, float width, float height) {
        Recorder.record(CLASS, "setupAdView", uiCode, adUnit, adKind, hidden, x, y, width, height);
    }

    public static void OpenQuitDialog() {
        Recorder.record(CLASS, "OpenQuitDialog");
    }

    public static void displayWebView(String url) {
        Recorder.record(CLASS, "displayWebView", url);
    }

    public static void startRecordingVoice(String path) {
        Recorder.record(CLASS, "startRecordingVoice", path);
    }

    public static float stopRecordingVoice() {
        Recorder.record(CLASS, "stopRecordingVoice");
        return Recorder.floatAnswer;
    }

    public static void createDirectory(String path) {
        Recorder.record(CLASS, "createDirectory", path);
    }

    public static float getDeviceVolume() {
        Recorder.record(CLASS, "getDeviceVolume");
        return Recorder.floatAnswer;
    }

    public static void setProgressIndicator(String text, int value, float fraction) {
        Recorder.record(CLASS, "setProgressIndicator", text, value, fraction);
    }

    public static void showProgressIndicator() {
        Recorder.record(CLASS, "showProgressIndicator");
    }

    public static void hideProgressIndicator() {
        Recorder.record(CLASS, "hideProgressIndicator");
    }

    public static void removeView(int uiCode) {
        Recorder.record(CLASS, "removeView", uiCode);
    }

    public static void setViewHidden(int uiCode, boolean hidden) {
        Recorder.record(CLASS, "setViewHidden", uiCode, hidden);
    }

    public static void setViewAlpha(int uiCode, float alpha) {
        Recorder.record(CLASS, "setViewAlpha", uiCode, alpha);
    }

    public static void preloadVideoData(int uiCode, String path) {
        Recorder.record(CLASS, "preloadVideoData", uiCode, path);
    }

    public static void setupVideoPlayer(int uiCode, boolean hidden, float x, float y, float width, float height) {
        Recorder.record(CLASS, "setupVideoPlayer", uiCode, hidden, x, y, width, height);
    }

    public static void setupWebView(int uiCode, boolean hidden, float x, float y, float width, float height) {
        Recorder.record(CLASS, "setupWebView", uiCode, hidden, x, y, width, height);
    }

    public static void playVideo(int uiCode) {
        Recorder.record(CLASS, "playVideo", uiCode);
    }

    public static void stopVideo(int uiCode) {
        Recorder.record(CLASS, "stopVideo", uiCode);
    }

    public static void pauseVideo(int uiCode) {
        Recorder.record(CLASS, "pauseVideo", uiCode);
    }

    public static void resumeVideo(int uiCode) {
        Recorder.record(CLASS, "resumeVideo", uiCode);
    }

    public static void seekVideoToTime(int uiCode, float seconds) {
        Recorder.record(CLASS, "seekVideoToTime", uiCode, seconds);
    }

    public static float getCurrentVideoTime(int uiCode) {
        Recorder.record(CLASS, "getCurrentVideoTime", uiCode);
        return Recorder.floatAnswer;
    }

    public static void loadWebURL(int uiCode, String url) {
        Recorder.record(CLASS, "loadWebURL", uiCode, url);
    }

    public static void setupTextEdit(int uiCode, String text, boolean visible, float x, float y, float width, float height) {
        Recorder.record(CLASS, "setupTextEdit", uiCode, text, visible, x, y, width, height);
    }
}
