package com.vorlensoft.vorlenlib;

/**
 * The engine's native entry points for the host's frame loop and input, all called on the thread
 * that renders. Touch points are surface pixels with the origin at the top left; the three arrays
 * of one call form one touch set and have the same length.
 */
public final class VorlenEngine {
    private VorlenEngine() {}

    /** The GL surface exists with this size in pixels; the first call launches the application. */
    public static native void nativeSurfaceCreated(int width, int height);
    /** Runs one frame of dt seconds; false once the engine has ended (the host then closes). */
    public static native boolean nativeRender(float dt);
    public static native void nativeTouchesBegan(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnded(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);
    /** One accelerometer sample in units of g, its time in seconds. */
    public static native void nativeAccelerometer(float x, float y, float z, double timestamp);
    /** The activity went to the background. */
    public static native void nativePause();
    /** The activity came back to the foreground. */
    public static native void nativeResume();
}
