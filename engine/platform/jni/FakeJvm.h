#pragma once

// A JNI environment without a JVM: a real JavaVM and JNIEnv built from jni.h's function tables,
// so that code written against jni.h runs unchanged. Only the slots the host bridge uses are
// filled (class and static-method lookup, every static call form, UTF-8 strings, local
// references, exceptions, thread attachment); every other slot aborts with its name.
//
// Classes and method ids are handles into a registry keyed by (class path, method name,
// signature) that maps to a C++ callable. A static call decodes its arguments (variadic, va_list
// or jvalue array) by walking the method's signature: F arrives through "..." as double, Z, B, C,
// S and I as int, L and [ as an object handle; strings become UTF-8 text. Each call is reported
// to the call listener (before the callable runs) as a HostCall, the same record a real JVM host
// keeps.
//
// Checks, each of which aborts loudly with the name of the slot, because each is a fault of the
// calling code that a real JVM punishes with a crash or undefined behaviour:
//  - a call of a slot that is not filled;
//  - a lookup, call or string creation while a Java exception is pending;
//  - a class or method handle that this environment did not hand out, or a static call whose
//    return type does not match the method's signature (CallStaticIntMethod on "()F");
//  - deleting a local reference that is not live, releasing UTF chars that were not handed out;
//  - NewStringUTF with text that is not modified UTF-8.
// Local references and UTF buffers are counted, so tests can check that callers delete what they
// created.
//
// Threads: the thread that creates the environment is attached; other threads are detached
// until they call AttachCurrentThread (GetEnv answers JNI_EDETACHED meanwhile). The environment
// itself is single-threaded, as the engine is.

#include "engine/platform/jni/HostCall.h"
#include "engine/platform/jni/JavaValue.h"

#include <cstddef>
#include <functional>
#include <jni.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace vorlen::engine {

class FakeJvm {
public:
    // The callable of a static method: the decoded arguments in order; its answer is converted
    // to the signature's return type (ignored for void; for an object return a String value
    // becomes a new Java string and anything else null).
    using Method = std::function<JavaValue(const std::vector<JavaValue>& args)>;

    FakeJvm();
    FakeJvm(const FakeJvm&) = delete;
    FakeJvm& operator=(const FakeJvm&) = delete;
    ~FakeJvm();

    JavaVM* getJavaVM();
    // The environment (the same for every attached thread).
    JNIEnv* getEnv();

    // Registers (or replaces) a static method. False, with a log line, when the signature is
    // not a valid method signature.
    bool registerStaticMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature, Method method);
    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& signature) const;
    std::size_t getMethodCount() const { return m_methods.size(); }

    // Lookups that fail on purpose, as if the class or method did not exist (FindClass raises
    // NoClassDefFoundError, GetStaticMethodID NoSuchMethodError).
    void refuseClass(const std::string& classPath);
    void refuseMethod(const std::string& classPath, const std::string& name,
                      const std::string& signature);
    void clearRefusals();

    // Raises a Java exception of that class (for example from inside a callable): it stays
    // pending until ExceptionClear.
    void throwException(const std::string& className);
    bool isExceptionPending() const { return !m_pendingException.empty(); }
    const std::string& getPendingException() const { return m_pendingException; }

    // Receives every static call, in order.
    void setCallListener(HostCallListener listener) { m_listener = std::move(listener); }
    // Every static call so far (kept unless turned off, for long runs that only listen).
    const std::vector<HostCall>& getCalls() const { return m_calls; }
    void setKeepingCalls(bool keep) { m_keepCalls = keep; }
    void clearCalls() { m_calls.clear(); }

    // Bookkeeping for tests.
    std::size_t getLiveLocalRefCount() const { return m_refs.size(); }
    std::size_t getHeldUtfCharsCount() const { return m_utfChars.size(); }
    std::size_t getAttachCount() const { return m_attachCount; }
    std::size_t getLookupFailureCount() const { return m_lookupFailures; }
    bool isCurrentThreadAttached() const;
    bool isThreadAttached(std::thread::id thread) const;
    // The next n string creations fail with OutOfMemoryError (null result).
    void failNextStringCreations(std::size_t n) { m_failStrings = n; }

    // --- Used by the JNI slots ------------------------------------------------------------------
    struct Ref;
    struct MethodEntry;
    static FakeJvm& from(JNIEnv* env);
    static FakeJvm& from(JavaVM* vm);

    jclass findClass(const char* name);
    jmethodID getStaticMethodID(jclass cls, const char* name, const char* signature);
    // Decodes, records and runs a static call; `returnLetter` is the JNI type the call slot
    // returns. Arguments come either from a va_list or from a jvalue array.
    JavaValue callStatic(const char* slot, char returnLetter, jclass cls, jmethodID method,
                         va_list* args, const jvalue* array);
    jstring newStringUtf(const char* bytes);
    const char* getStringUtfChars(jstring string, jboolean* isCopy);
    void releaseStringUtfChars(jstring string, const char* chars);
    jsize getStringUtfLength(jstring string);
    jsize getStringLength(jstring string);
    jobject newLocalRef(jobject ref);
    void deleteLocalRef(jobject ref);
    jthrowable exceptionOccurred();
    void exceptionDescribe();
    void exceptionClear() { m_pendingException.clear(); }
    jint getEnv(void** env, jint version);
    jint attachCurrentThread(void** env);
    jint detachCurrentThread();
    // Aborts with the slot's name unless no exception is pending.
    void requireNoPendingException(const char* slot) const;

private:
    struct EnvBlock;
    struct VmBlock;

    Ref* newRef(int kind, std::string text);
    Ref* liveRef(jobject object) const;
    Ref* requireRef(jobject object, const char* slot) const;
    void lookupFailed(const std::string& exception);

    std::unique_ptr<EnvBlock> m_env;
    std::unique_ptr<VmBlock> m_vm;
    std::unique_ptr<JNINativeInterface_> m_envTable;
    std::unique_ptr<JNIInvokeInterface_> m_vmTable;
    std::map<std::tuple<std::string, std::string, std::string>, std::unique_ptr<MethodEntry>>
        m_methods;
    std::set<std::string> m_classes;
    std::set<std::string> m_refusedClasses;
    std::set<std::tuple<std::string, std::string, std::string>> m_refusedMethods;
    std::unordered_map<const Ref*, std::unique_ptr<Ref>> m_refs;
    std::unordered_map<const char*, std::unique_ptr<char[]>> m_utfChars;
    std::set<std::thread::id> m_attachedThreads;
    std::string m_pendingException;
    std::vector<HostCall> m_calls;
    HostCallListener m_listener;
    std::size_t m_attachCount = 0;
    std::size_t m_lookupFailures = 0;
    std::size_t m_failStrings = 0;
    bool m_keepCalls = true;
};

} // namespace vorlen::engine
