package com.vorlensoft.tarven;

/** The folder projects share for temporary files. */
public final class TarvenJNI {
    private TarvenJNI() {}

    /** The shared temporary folder, or null when there is none (the player then uses none). */
    public static String getSharedTempDirectory() {
        return System.getProperty("java.io.tmpdir");
    }
}
