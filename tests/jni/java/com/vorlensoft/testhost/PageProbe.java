package com.vorlensoft.testhost;

/** A test-only native library that watches the player's page changes. */
public final class PageProbe {
    private PageProbe() {}

    /** Adds the probe's page observer to the running page controller; false when there is none. */
    public static native boolean install();

    /** What the observer heard so far, oldest first: "willEnter NAME" or "didExit NAME". */
    public static native String[] events();
}
