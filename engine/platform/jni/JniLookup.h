#pragma once

// The engine's JNI method lookup. A JVM that loads the library hands its JavaVM to JNI_OnLoad,
// which keeps it here (a test or the desktop host may set another one, for example the JNI
// environment without a JVM). A lookup gives the calling thread's environment (attaching the
// thread when it is not attached yet), the class and the static method id found by class path
// (with slashes), method name and JNI signature, or failure.
//
// Decisions:
//  - A failed lookup leaves no Java exception pending (NoClassDefFoundError and
//    NoSuchMethodError are cleared) and logs one line naming the class, method and signature.
//  - A thread that the lookup attached is detached when it ends.
//  - Text crosses as UTF-8 on our side and as the JVM's modified UTF-8 on the Java side:
//    characters outside the basic plane travel as surrogate pairs, NUL as two bytes. Bytes that
//    are not valid UTF-8 become U+FFFD, since a Java string cannot hold them.

#include <jni.h>
#include <string>
#include <string_view>

namespace vorlen::engine {

// What a successful lookup gives. The class is a local reference that the caller deletes
// (DeleteLocalRef) when the call is done.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniLookup {
public:
    // The JVM whose environments lookups use; null forgets it (every lookup then fails).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread when needed; null without a JVM or
    // when attaching fails.
    static JNIEnv* getEnv();

    // Finds a static method. On success fills *info and answers true; on failure answers false,
    // leaves *info empty, clears the Java exception the failure raised and logs a line.
    static bool getStaticMethodInfo(JniMethodInfo* info, const char* classPath,
                                    const char* methodName, const char* signature);

    // After a call: when a Java exception is pending, logs it with `what` (the method's name),
    // clears it and answers true, so that later calls work.
    static bool clearPendingException(JNIEnv* env, const char* what);

    // A new Java string (local reference) holding the UTF-8 text; null when env is null or the
    // JVM is out of memory (the pending exception is then cleared).
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // The UTF-8 text of a Java string; a null string reads as "".
    static std::string toUtf8(JNIEnv* env, jstring string);
};

// Standard UTF-8 to the JVM's modified UTF-8 and back (see the header comment). The decoder
// takes a lone surrogate, an overlong or otherwise invalid sequence as U+FFFD.
std::string utf8ToModifiedUtf8(std::string_view utf8);
std::string modifiedUtf8ToUtf8(std::string_view modified);

} // namespace vorlen::engine

// Called by the JVM when it loads the library: keeps the JavaVM for the lookup and answers the
// JNI version the library needs.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
