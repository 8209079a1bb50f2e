package com.vorlensoft.vorlenlib;

import java.util.ArrayDeque;

/**
 * Messages a host answers with (capture, mask and import results), kept until the render thread
 * delivers them through JniCommunicator.notifyMessage before its next frame.
 */
final class PendingMessages {
    private static final ArrayDeque<String> QUEUE = new ArrayDeque<>();

    private PendingMessages() {}

    static synchronized void add(String message) {
        QUEUE.add(message);
    }

    /** Called on the render thread before each VorlenEngine.nativeRender. */
    static void deliver() {
        for (;;) {
            String message;
            synchronized (PendingMessages.class) {
                message = QUEUE.poll();
            }
            if (message == null)
                return;
            JniCommunicator.notifyMessage(message);
        }
    }
}
