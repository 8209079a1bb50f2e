package com.vorlensoft.testhost;

import java.util.ArrayList;
import java.util.List;

/**
 * What the test host's static methods were called with, in order, and what they answer. Each
 * record is an array: class path, method name, then the arguments (boxed primitives, strings,
 * nulls).
 */
public final class Recorder {
    /** What methods returning a float answer. */
    public static float floatAnswer = 0.0f;
    /** What methods returning a string answer (null allowed). */
    public static String textAnswer = null;
    /**
     * When set, CreateDirectory makes the directory (with its parents) as a device's host does;
     * off by default, so that recording-only tests touch no file system.
     */
    public static boolean createDirectories = false;
    /** When set, the next recorded call throws after recording (then the flag clears). */
    public static boolean throwNext = false;

    private static final List<Object[]> calls = new ArrayList<>();

    private Recorder() {}

    public static synchronized void record(String classPath, String method, Object... args) {
        Object[] row = new Object[args.length + 2];
        row[0] = classPath;
        row[1] = method;
        System.arraycopy(args, 0, row, 2, args.length);
        calls.add(row);
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("scripted failure in " + method);
        }
    }

    /** Every record since the last take, oldest first; the list is emptied. */
    public static synchronized Object[] take() {
        Object[] out = calls.toArray();
        calls.clear();
        return out;
    }
}
