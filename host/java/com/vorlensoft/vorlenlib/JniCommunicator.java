package com.vorlensoft.vorlenlib;

/**
 * The player's side of the host: its native entry points, and the static methods the player
 * calls back. A host keeps this class path and these names and signatures exactly (the library
 * finds them by name); the bodies here do the least a host must do and say what a real one
 * does. Every method runs on the thread that renders (see docs/host-integration.md).
 */
public final class JniCommunicator {
    private JniCommunicator() {}

    // --- Native entry points: the host calls these -------------------------------------------

    /**
     * The project to show: its folder, id, start page (empty: the project's own), the surface
     * size in pixels, and the writable folder for save files and databases. Answers 1. Call
     * it after setProjectPath and before VorlenEngine.nativeSurfaceCreated.
     */
    public static native int SetVorlenPlayerStatus(String path, String projectId,
            String startPage, int width, int height, boolean unused, String unusedText,
            String writablePath);

    /** Makes a project known by id (sub-projects, project changes); once per project. */
    public static native void setProjectPath(String path, String projectId);

    /**
     * Posts a notification into the project (also the answer of capture, mask and import
     * requests). The player hands every notification back to notify() below, inside this call.
     */
    public static native void notifyMessage(String message);

    /** A touch began on the native view with this UI code; the text is not used. */
    public static native void jniTouchBeganForUICode(int uiCode, String unused);

    /** A touch ended on the native view with this UI code; the text is not used. */
    public static native void jniTouchEndedForUICode(int uiCode, String unused);

    /** The text edit with this UI code finished with this text. */
    public static native void didCompleteEditText(int uiCode, String text);

    /**
     * Stops the player: the director ends, nativeRender answers false from the next frame, and
     * the page controller stops. The host then closes its activity.
     */
    public static native void QuitProcess();

    // --- Called by the player ------------------------------------------------------------------

    /** Every notification of the project; a host forwards the ones it cares about. */
    public static void notify(String message) {}

    /**
     * Takes a picture with the camera and saves it as PNG at savePath; then posts
     * successMessage (or failureMessage) through notifyMessage, on a later frame.
     */
    public static void importCamera(String savePath, String successMessage,
            String failureMessage) {
        post(failureMessage);
    }

    /** As importCamera, with a picture the user picks from the photo library. */
    public static void importPhotoLibrary(String savePath, String successMessage,
            String failureMessage) {
        post(failureMessage);
    }

    /**
     * Saves the rectangle (x, y, width, height; surface pixels from the top left) of the next
     * frame as a PNG of outputWidth x outputHeight at savePath, then posts one of the messages.
     */
    public static void captureScreen(String savePath, String successMessage,
            String failureMessage, float x, float y, float width, float height, float outputWidth,
            float outputHeight) {
        post(failureMessage);
    }

    /** Writes sourcePath masked by the alpha of maskPath to savePath, then posts a message. */
    public static void imageMask(String sourcePath, String maskPath, String savePath,
            String successMessage, String failureMessage) {
        post(failureMessage);
    }

    /** Shows (or hides) an advertisement view with this UI code in this frame. */
    public static void setupAdView(int uiCode, String adUnit, int adKind, boolean hidden,
            float x, float y, float width, float height) {}

    /** Asks the user whether to quit; a host that quits calls QuitProcess. */
    public static void OpenQuitDialog() {}

    /** Opens the address in a browser. */
    public static void displayWebView(String url) {}

    /** Starts recording the microphone into this file (WAV). */
    public static void startRecordingVoice(String path) {}

    /** Stops the recording; answers its length in seconds. */
    public static float stopRecordingVoice() {
        return 0.0f;
    }

    /** Creates the folder with its parents (save directories end with "/"). */
    public static void createDirectory(String path) {
        new java.io.File(path).mkdirs();
    }

    /** The device's media volume, 0 to 1. */
    public static float getDeviceVolume() {
        return 1.0f;
    }

    /** The progress indicator's text, value and fraction done (0 to 1). */
    public static void setProgressIndicator(String text, int value, float fraction) {}

    public static void showProgressIndicator() {}

    public static void hideProgressIndicator() {}

    /** Removes the native view with this UI code (video, web view, text edit, ad). */
    public static void removeView(int uiCode) {}

    public static void setViewHidden(int uiCode, boolean hidden) {}

    /** Opacity 0 to 1. */
    public static void setViewAlpha(int uiCode, float alpha) {}

    /** Loads the video file of the view with this UI code, stopped at 0. */
    public static void preloadVideoData(int uiCode, String path) {}

    /** Creates (or moves) the video view; frames are surface pixels from the top left. */
    public static void setupVideoPlayer(int uiCode, boolean hidden, float x, float y,
            float width, float height) {}

    public static void setupWebView(int uiCode, boolean hidden, float x, float y, float width,
            float height) {}

    public static void playVideo(int uiCode) {}

    public static void stopVideo(int uiCode) {}

    public static void pauseVideo(int uiCode) {}

    public static void resumeVideo(int uiCode) {}

    public static void seekVideoToTime(int uiCode, float seconds) {}

    /** The playing position of the video in seconds. */
    public static float getCurrentVideoTime(int uiCode) {
        return 0.0f;
    }

    public static void loadWebURL(int uiCode, String url) {}

    /** Creates (or moves) a text edit with this text; didCompleteEditText reports the result. */
    public static void setupTextEdit(int uiCode, String text, boolean visible, float x, float y,
            float width, float height) {}

    // A message posted back into the player. A real host posts it to the render thread and
    // calls notifyMessage there, on a later frame, never inside the call that asked for it.
    private static void post(String message) {
        PendingMessages.add(message);
    }
}
