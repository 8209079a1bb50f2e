/*
 * Keeps the process-wide JavaVM and gives JNI access through it, converting text between UTF-8 and
 * modified UTF-8 on the way. JNI_OnLoad stores the VM, getEnv turns it into an environment for the
 * calling thread, and getStaticMethodInfo builds on getEnv to resolve a class and method. Until a
 * VM is stored, getEnv answers null and lookups fail. A thread attached here is remembered in a
 * thread-local guard that detaches it at its end. newString and toUtf8 pass their text through the
 * two converters, which share decodeSequence.
 */
#include "engine/platform/jni/JniLookup.h"

#include "engine/system/Log.h"

#include <atomic>
#include <cstdint>

namespace vorlen::engine {

namespace {

// JNI version the library asks for: static calls and UTF strings are as old as JNI itself, and
// 1.6 is what every JVM of the last decades supports.
constexpr jint kJniVersion = JNI_VERSION_1_6;

// Atomic because any thread may look it up while another one sets or clears it.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches the thread at its end when the lookup attached it.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        // A VM that was replaced or forgotten through setJavaVM after the attach is not called,
        // since its pointer may no longer be valid.
        if (vm && vm == g_vm.load())
            vm->DetachCurrentThread();
    }
};
// One per thread, so that its destructor runs on the very thread that has to be detached.
thread_local AttachedThread t_attached;

constexpr char32_t kReplacement = 0xFFFD;

// For example U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. Characters above U+FFFF must
// be split into surrogates by the caller first.
void appendModified(std::string& out, char32_t unit) {
    // One UTF-16 unit (or NUL) in modified UTF-8: NUL as two bytes, never a four-byte form.
    if (unit != 0 && unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

// NUL stays a single zero byte here, unlike in appendModified. For example U+1F600 gives F0 9F 98
// 80.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one sequence of 2 to `maxLength` bytes at s[i]; answers the code point and its
// length, or U+FFFD with length 1 when the bytes are not a valid, shortest form. Surrogates
// are returned as they are (the callers decide about them).
char32_t decodeSequence(std::string_view s, std::size_t i, std::size_t maxLength,
                        std::size_t* length) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Stays 0 for a byte that cannot start a sequence, such as a stray continuation byte.
    std::size_t n = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. C1 81 decodes to 0x41, which is below
    // 0x80, so it is refused as overlong.
    char32_t minimum = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
        minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
        minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
        minimum = 0x10000;
    }
    *length = 1;
    // Checked before the loop, which then reads up to s[i + n - 1] without looking at the end
    // again. A failure leaves the length at 1, so callers step over one byte and try again at the
    // next.
    if (n == 0 || n > maxLength || i + n > s.size())
        return kReplacement;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if (!isContinuation(d))
            return kReplacement;
        cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF)
        return kReplacement;
    *length = n;
    return cp;
}

} // namespace

std::string utf8ToModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // ASCII goes through appendModified too, because a zero byte has to become C0 80.
            appendModified(out, c);
            ++i;
            continue;
        }
        std::size_t length = 1;
        char32_t cp = decodeSequence(utf8, i, 4, &length);
        // Encoded surrogates are not valid UTF-8.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Only the first byte is skipped, and the two continuation bytes after it are then
            // invalid on their own: ED A0 80 gives three replacement characters.
            cp = kReplacement;
            length = 1;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits are 0x3D and the lower ten 0x200, which
            // makes the pair D83D DE00.
            const char32_t v = cp - 0x10000;
            appendModified(out, 0xD800 + (v >> 10));
            appendModified(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendModified(out, cp);
        }
        i += length;
    }
    return out;
}

std::string modifiedUtf8ToUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (std::size_t i = 0; i < modified.size();) {
        const unsigned char c = static_cast<unsigned char>(modified[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t length = 1;
        char32_t cp;
        // Tested before decodeSequence, which would refuse C0 80 as an overlong form.
        if (c == 0xC0 && i + 1 < modified.size() &&
            static_cast<unsigned char>(modified[i + 1]) == 0x80) {
            // The two-byte NUL of modified UTF-8.
            cp = 0;
            length = 2;
        } else {
            cp = decodeSequence(modified, i, 3, &length);
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate: valid only when a low one follows.
            std::size_t nextLength = 1;
            // Only looks ahead. When the next sequence is not a low surrogate, it is left for the
            // next round of the loop and decoded by itself.
            const char32_t low = i + length < modified.size()
                                     ? decodeSequence(modified, i + length, 3, &nextLength)
                                     : kReplacement;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Undoes the split above: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. Both halves are then skipped together.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                length += nextLength;
            } else {
                cp = kReplacement;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
        i += length;
    }
    return out;
}

void JniLookup::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JniLookup::getJavaVM() {
    return g_vm.load();
}

JNIEnv* JniLookup::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK)
        return env;
    // Only a detached thread is worth attaching; other codes, such as an unsupported version,
    // would not be cured by it.
    if (rc != JNI_EDETACHED) {
        log("JNI: GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
        log("JNI: cannot attach the thread to the Java VM");
        return nullptr;
    }
    // Recorded only after an attach made here. A thread that was attached already returned above
    // and is left to whoever attached it.
    t_attached.vm = vm;
    return env;
}

bool JniLookup::getStaticMethodInfo(JniMethodInfo* info, const char* classPath,
                                    const char* methodName, const char* signature) {
    // Emptied before the arguments are checked, so that each failure below leaves no stale
    // environment or ids behind.
    if (info)
        *info = JniMethodInfo{};
    if (!info || !classPath || !methodName || !signature)
        return false;
    JNIEnv* env = getEnv();
    if (!env) {
        log("JNI: no Java VM for %s.%s%s", classPath, methodName, signature);
        return false;
    }
    // A lookup with an exception pending is not allowed; one left by an earlier call is
    // reported and cleared first.
    clearPendingException(env, "an earlier call");
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        // FindClass left an exception pending, and most JNI functions must not be called while one
        // is.
        env->ExceptionClear();
        log("JNI: class %s not found (for %s%s)", classPath, methodName, signature);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        // On failure the caller receives no class, so the local reference has to be dropped here.
        env->DeleteLocalRef(cls);
        log("JNI: static method %s.%s%s not found", classPath, methodName, signature);
        return false;
    }
    info->env = env;
    // From here the local reference belongs to the caller.
    info->classID = cls;
    info->methodID = method;
    return true;
}

bool JniLookup::clearPendingException(JNIEnv* env, const char* what) {
    if (!env || !env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    log("JNI: %s threw a Java exception; cleared", what ? what : "a call");
    return true;
}

jstring JniLookup::newString(JNIEnv* env, const std::string& utf8) {
    if (!env)
        return nullptr;
    const std::string modified = utf8ToModifiedUtf8(utf8);
    // NewStringUTF reads up to the first zero byte. The modified form contains none, so text with
    // an embedded NUL is not cut short.
    jstring s = env->NewStringUTF(modified.c_str());
    if (!s) {
        env->ExceptionClear();
        log("JNI: cannot create a Java string of %zu bytes", utf8.size());
    }
    return s;
}

std::string JniLookup::toUtf8(JNIEnv* env, jstring string) {
    if (!env || !string)
        return {};
    const char* chars = env->GetStringUTFChars(string, nullptr);
    if (!chars) {
        env->ExceptionClear();
        log("JNI: cannot read a Java string");
        return {};
    }
    // Counts the bytes of the modified form, not the characters, which is what the string view
    // needs.
    const jsize length = env->GetStringUTFLength(string);
    std::string out = modifiedUtf8ToUtf8(std::string_view(chars, length > 0 ? length : 0));
    // The conversion made its own copy, so the JVM's buffer can go back before returning.
    env->ReleaseStringUTFChars(string, chars);
    return out;
}

} // namespace vorlen::engine

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    vorlen::engine::JniLookup::setJavaVM(vm);
    return vorlen::engine::kJniVersion;
}
