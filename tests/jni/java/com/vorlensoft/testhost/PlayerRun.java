package com.vorlensoft.testhost;

import com.vorlensoft.vorlenlib.JniCommunicator;
import com.vorlensoft.vorlenlib.VorlenEngine;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Plays a project the way the application's activity does: the player library is loaded, the
 * project is handed over, the surface is created, frames are rendered, notifications are posted,
 * touches and a pause arrive, and the host quits. Checks on the Java side that the first page was
 * entered (a page observer hears it, and the notification its prologue posts arrives) and that
 * every notification, the host's and the project's, reached notify exactly once.
 *
 * Arguments: library, probe library, project directory, project id, start page (may be empty),
 * the page expected first, writable directory. Prints one "FAIL" line per failed check and
 * "player run: ok" at the end when all passed; the exit status is 0 only then.
 */
public final class PlayerRun {
    private static final float FRAME = 1.0f / 60.0f;
    private static final String COMMUNICATOR = "com/vorlensoft/vorlenlib/JniCommunicator";
    // The empty message, which observers of every message are registered under, and text outside
    // the basic plane, which crosses JNI as surrogate pairs.
    private static final String[] MESSAGES = {"ping", "", "Gr\u00fc\u00dfe \ud83d\ude00", "ping2"};

    private static final List<String> failures = new ArrayList<>();

    private PlayerRun() {}

    private static void check(boolean condition, String what) {
        if (!condition) {
            failures.add(what);
            System.out.println("FAIL: " + what);
        }
    }

    private static int frames(int count) {
        int rendered = 0;
        for (int i = 0; i < count; ++i) {
            if (!VorlenEngine.nativeRender(FRAME))
                break;
            ++rendered;
        }
        return rendered;
    }

    // The page is the first and only page entered so far.
    private static boolean entered(String page) {
        return Arrays.asList(PageProbe.events()).equals(Arrays.asList("willEnter " + page));
    }

    public static void main(String[] args) {
        if (args.length != 7) {
            System.out.println("FAIL: usage: PlayerRun LIB PROBE DIR ID START EXPECTED WRITABLE");
            System.exit(2);
        }
        String dir = args[2], id = args[3], start = args[4], expected = args[5], writable = args[6];
        System.load(args[0]);
        System.load(args[1]);
        Recorder.createDirectories = true;

        JniCommunicator.setProjectPath(dir, id);
        // The page controller exists once it knows a project path; the first page is entered
        // during the launch, so the probe listens from here on.
        check(PageProbe.install(), "no page controller after setProjectPath");
        int status = JniCommunicator.SetVorlenPlayerStatus(dir, id, start, 1024, 768, false, "",
                writable);
        check(status == 1, "SetVorlenPlayerStatus answered " + status);

        VorlenEngine.nativeSurfaceCreated(1024, 768);
        check(frames(30) == 30, "the engine ended while the first page came on");
        check(entered(expected), "the first page " + expected + " was not entered; observer heard "
                + Arrays.toString(PageProbe.events()));

        // A tap (its touch set read from Java arrays) and an accelerometer sample cross JNI under
        // -Xcheck:jni; what they do in the engine is covered by the engine's own tests.
        VorlenEngine.nativeTouchesBegan(new int[] {0}, new float[] {512f}, new float[] {384f});
        frames(1);
        VorlenEngine.nativeTouchesEnded(new int[] {0}, new float[] {512f}, new float[] {384f});
        VorlenEngine.nativeAccelerometer(0.0f, -1.0f, 0.0f, 0.5);
        frames(1);

        VorlenEngine.nativePause();
        frames(2);
        VorlenEngine.nativeResume();
        frames(2);

        for (String message : MESSAGES) {
            JniCommunicator.notifyMessage(message);
            frames(2);
        }
        JniCommunicator.QuitProcess();
        check(!VorlenEngine.nativeRender(FRAME), "the engine still renders after QuitProcess");

        List<String> notified = new ArrayList<>();
        for (Object row : Recorder.take()) {
            Object[] call = (Object[]) row;
            if (COMMUNICATOR.equals(call[0]) && "notify".equals(call[1]))
                notified.add((String) call[2]);
        }
        // The project's own notification too: each page's prologue posts "<page> prologue".
        List<String> expectedMessages = new ArrayList<>(Arrays.asList(MESSAGES));
        expectedMessages.add(expected + " prologue");
        for (String message : expectedMessages) {
            int count = 0;
            for (String m : notified)
                if (message.equals(m))
                    ++count;
            check(count == 1, "notify(\"" + message + "\") arrived " + count + " times; all: "
                    + notified);
        }

        // Nothing else: no other page's prologue ran.
        for (String m : notified)
            check(expectedMessages.contains(m), "unexpected notify(\"" + m + "\")");

        if (failures.isEmpty()) {
            System.out.println("player run: ok");
            System.exit(0);
        }
        System.exit(1);
    }
}
