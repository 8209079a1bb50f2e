package com.vorlensoft.tarven;

import com.vorlensoft.testhost.Recorder;

/** The test host's class that provides a shared temporary directory. */
public final class TarvenJNI {
    private static final String CLASS = "com/vorlensoft/tarven/TarvenJNI";

    private TarvenJNI() {}

    public static String getSharedTempDirectory() {
        Recorder.record(CLASS, "getSharedTempDirectory");
        return Recorder.textAnswer;
    }
}
