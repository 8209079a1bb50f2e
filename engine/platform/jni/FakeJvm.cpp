/*
 * Imitates the part of a Java VM that native code needs for static Java calls, with no JVM in the
 * process. The constructor fills a JNIEnv table and a JavaVM table whose slot functions find the
 * owning FakeJvm with from() and forward to its methods. A caller gets a class reference from
 * findClass and a method id from getStaticMethodID; callStatic then decodes the arguments and runs
 * the registered C++ callable. The live references, the pending exception and the attached threads
 * are shared state. Misuse of JNI aborts with a message, while a failed lookup leaves a Java
 * exception pending.
 */
#include "engine/platform/jni/FakeJvm.h"

#include "engine/platform/jni/JniLookup.h"
#include "engine/system/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace vorlen::engine {

namespace {

// Every function of jni.h's environment table after its four reserved entries, in table order.
// The offsets are checked at compile time below, so a different jni.h cannot shift the names.
#define VORLEN_JNI_SLOTS(X)                                                                        \
    X(GetVersion)                                                                                  \
    X(DefineClass)                                                                                 \
    X(FindClass)                                                                                   \
    X(FromReflectedMethod)                                                                         \
    X(FromReflectedField)                                                                          \
    X(ToReflectedMethod)                                                                           \
    X(GetSuperclass)                                                                               \
    X(IsAssignableFrom)                                                                            \
    X(ToReflectedField)                                                                            \
    X(Throw)                                                                                       \
    X(ThrowNew)                                                                                    \
    X(ExceptionOccurred)                                                                           \
    X(ExceptionDescribe)                                                                           \
    X(ExceptionClear)                                                                              \
    X(FatalError)                                                                                  \
    X(PushLocalFrame)                                                                              \
    X(PopLocalFrame)                                                                               \
    X(NewGlobalRef)                                                                                \
    X(DeleteGlobalRef)                                                                             \
    X(DeleteLocalRef)                                                                              \
    X(IsSameObject)                                                                                \
    X(NewLocalRef)                                                                                 \
    X(EnsureLocalCapacity)                                                                         \
    X(AllocObject)                                                                                 \
    X(NewObject)                                                                                   \
    X(NewObjectV)                                                                                  \
    X(NewObjectA)                                                                                  \
    X(GetObjectClass)                                                                              \
    X(IsInstanceOf)                                                                                \
    X(GetMethodID)                                                                                 \
    X(CallObjectMethod)                                                                            \
    X(CallObjectMethodV)                                                                           \
    X(CallObjectMethodA)                                                                           \
    X(CallBooleanMethod)                                                                           \
    X(CallBooleanMethodV)                                                                          \
    X(CallBooleanMethodA)                                                                          \
    X(CallByteMethod)                                                                              \
    X(CallByteMethodV)                                                                             \
    X(CallByteMethodA)                                                                             \
    X(CallCharMethod)                                                                              \
    X(CallCharMethodV)                                                                             \
    X(CallCharMethodA)                                                                             \
    X(CallShortMethod)                                                                             \
    X(CallShortMethodV)                                                                            \
    X(CallShortMethodA)                                                                            \
    X(CallIntMethod)                                                                               \
    X(CallIntMethodV)                                                                              \
    X(CallIntMethodA)                                                                              \
    X(CallLongMethod)                                                                              \
    X(CallLongMethodV)                                                                             \
    X(CallLongMethodA)                                                                             \
    X(CallFloatMethod)                                                                             \
    X(CallFloatMethodV)                                                                            \
    X(CallFloatMethodA)                                                                            \
    X(CallDoubleMethod)                                                                            \
    X(CallDoubleMethodV)                                                                           \
    X(CallDoubleMethodA)                                                                           \
    X(CallVoidMethod)                                                                              \
    X(CallVoidMethodV)                                                                             \
    X(CallVoidMethodA)                                                                             \
    X(CallNonvirtualObjectMethod)                                                                  \
    X(CallNonvirtualObjectMethodV)                                                                 \
    X(CallNonvirtualObjectMethodA)                                                                 \
    X(CallNonvirtualBooleanMethod)                                                                 \
    X(CallNonvirtualBooleanMethodV)                                                                \
    X(CallNonvirtualBooleanMethodA)                                                                \
    X(CallNonvirtualByteMethod)                                                                    \
    X(CallNonvirtualByteMethodV)                                                                   \
    X(CallNonvirtualByteMethodA)                                                                   \
    X(CallNonvirtualCharMethod)                                                                    \
    X(CallNonvirtualCharMethodV)                                                                   \
    X(CallNonvirtualCharMethodA)                                                                   \
    X(CallNonvirtualShortMethod)                                                                   \
    X(CallNonvirtualShortMethodV)                                                                  \
    X(CallNonvirtualShortMethodA)                                                                  \
    X(CallNonvirtualIntMethod)                                                                     \
    X(CallNonvirtualIntMethodV)                                                                    \
    X(CallNonvirtualIntMethodA)                                                                    \
    X(CallNonvirtualLongMethod)                                                                    \
    X(CallNonvirtualLongMethodV)                                                                   \
    X(CallNonvirtualLongMethodA)                                                                   \
    X(CallNonvirtualFloatMethod)                                                                   \
    X(CallNonvirtualFloatMethodV)                                                                  \
    X(CallNonvirtualFloatMethodA)                                                                  \
    X(CallNonvirtualDoubleMethod)                                                                  \
    X(CallNonvirtualDoubleMethodV)                                                                 \
    X(CallNonvirtualDoubleMethodA)                                                                 \
    X(CallNonvirtualVoidMethod)                                                                    \
    X(CallNonvirtualVoidMethodV)                                                                   \
    X(CallNonvirtualVoidMethodA)                                                                   \
    X(GetFieldID)                                                                                  \
    X(GetObjectField)                                                                              \
    X(GetBooleanField)                                                                             \
    X(GetByteField)                                                                                \
    X(GetCharField)                                                                                \
    X(GetShortField)                                                                               \
    X(GetIntField)                                                                                 \
    X(GetLongField)                                                                                \
    X(GetFloatField)                                                                               \
    X(GetDoubleField)                                                                              \
    X(SetObjectField)                                                                              \
    X(SetBooleanField)                                                                             \
    X(SetByteField)                                                                                \
    X(SetCharField)                                                                                \
    X(SetShortField)                                                                               \
    X(SetIntField)                                                                                 \
    X(SetLongField)                                                                                \
    X(SetFloatField)                                                                               \
    X(SetDoubleField)                                                                              \
    X(GetStaticMethodID)                                                                           \
    X(CallStaticObjectMethod)                                                                      \
    X(CallStaticObjectMethodV)                                                                     \
    X(CallStaticObjectMethodA)                                                                     \
    X(CallStaticBooleanMethod)                                                                     \
    X(CallStaticBooleanMethodV)                                                                    \
    X(CallStaticBooleanMethodA)                                                                    \
    X(CallStaticByteMethod)                                                                        \
    X(CallStaticByteMethodV)                                                                       \
    X(CallStaticByteMethodA)                                                                       \
    X(CallStaticCharMethod)                                                                        \
    X(CallStaticCharMethodV)                                                                       \
    X(CallStaticCharMethodA)                                                                       \
    X(CallStaticShortMethod)                                                                       \
    X(CallStaticShortMethodV)                                                                      \
    X(CallStaticShortMethodA)                                                                      \
    X(CallStaticIntMethod)                                                                         \
    X(CallStaticIntMethodV)                                                                        \
    X(CallStaticIntMethodA)                                                                        \
    X(CallStaticLongMethod)                                                                        \
    X(CallStaticLongMethodV)                                                                       \
    X(CallStaticLongMethodA)                                                                       \
    X(CallStaticFloatMethod)                                                                       \
    X(CallStaticFloatMethodV)                                                                      \
    X(CallStaticFloatMethodA)                                                                      \
    X(CallStaticDoubleMethod)                                                                      \
    X(CallStaticDoubleMethodV)                                                                     \
    X(CallStaticDoubleMethodA)                                                                     \
    X(CallStaticVoidMethod)                                                                        \
    X(CallStaticVoidMethodV)                                                                       \
    X(CallStaticVoidMethodA)                                                                       \
    X(GetStaticFieldID)                                                                            \
    X(GetStaticObjectField)                                                                        \
    X(GetStaticBooleanField)                                                                       \
    X(GetStaticByteField)                                                                          \
    X(GetStaticCharField)                                                                          \
    X(GetStaticShortField)                                                                         \
    X(GetStaticIntField)                                                                           \
    X(GetStaticLongField)                                                                          \
    X(GetStaticFloatField)                                                                         \
    X(GetStaticDoubleField)                                                                        \
    X(SetStaticObjectField)                                                                        \
    X(SetStaticBooleanField)                                                                       \
    X(SetStaticByteField)                                                                          \
    X(SetStaticCharField)                                                                          \
    X(SetStaticShortField)                                                                         \
    X(SetStaticIntField)                                                                           \
    X(SetStaticLongField)                                                                          \
    X(SetStaticFloatField)                                                                         \
    X(SetStaticDoubleField)                                                                        \
    X(NewString)                                                                                   \
    X(GetStringLength)                                                                             \
    X(GetStringChars)                                                                              \
    X(ReleaseStringChars)                                                                          \
    X(NewStringUTF)                                                                                \
    X(GetStringUTFLength)                                                                          \
    X(GetStringUTFChars)                                                                           \
    X(ReleaseStringUTFChars)                                                                       \
    X(GetArrayLength)                                                                              \
    X(NewObjectArray)                                                                              \
    X(GetObjectArrayElement)                                                                       \
    X(SetObjectArrayElement)                                                                       \
    X(NewBooleanArray)                                                                             \
    X(NewByteArray)                                                                                \
    X(NewCharArray)                                                                                \
    X(NewShortArray)                                                                               \
    X(NewIntArray)                                                                                 \
    X(NewLongArray)                                                                                \
    X(NewFloatArray)                                                                               \
    X(NewDoubleArray)                                                                              \
    X(GetBooleanArrayElements)                                                                     \
    X(GetByteArrayElements)                                                                        \
    X(GetCharArrayElements)                                                                        \
    X(GetShortArrayElements)                                                                       \
    X(GetIntArrayElements)                                                                         \
    X(GetLongArrayElements)                                                                        \
    X(GetFloatArrayElements)                                                                       \
    X(GetDoubleArrayElements)                                                                      \
    X(ReleaseBooleanArrayElements)                                                                 \
    X(ReleaseByteArrayElements)                                                                    \
    X(ReleaseCharArrayElements)                                                                    \
    X(ReleaseShortArrayElements)                                                                   \
    X(ReleaseIntArrayElements)                                                                     \
    X(ReleaseLongArrayElements)                                                                    \
    X(ReleaseFloatArrayElements)                                                                   \
    X(ReleaseDoubleArrayElements)                                                                  \
    X(GetBooleanArrayRegion)                                                                       \
    X(GetByteArrayRegion)                                                                          \
    X(GetCharArrayRegion)                                                                          \
    X(GetShortArrayRegion)                                                                         \
    X(GetIntArrayRegion)                                                                           \
    X(GetLongArrayRegion)                                                                          \
    X(GetFloatArrayRegion)                                                                         \
    X(GetDoubleArrayRegion)                                                                        \
    X(SetBooleanArrayRegion)                                                                       \
    X(SetByteArrayRegion)                                                                          \
    X(SetCharArrayRegion)                                                                          \
    X(SetShortArrayRegion)                                                                         \
    X(SetIntArrayRegion)                                                                           \
    X(SetLongArrayRegion)                                                                          \
    X(SetFloatArrayRegion)                                                                         \
    X(SetDoubleArrayRegion)                                                                        \
    X(RegisterNatives)                                                                             \
    X(UnregisterNatives)                                                                           \
    X(MonitorEnter)                                                                                \
    X(MonitorExit)                                                                                 \
    X(GetJavaVM)                                                                                   \
    X(GetStringRegion)                                                                             \
    X(GetStringUTFRegion)                                                                          \
    X(GetPrimitiveArrayCritical)                                                                   \
    X(ReleasePrimitiveArrayCritical)                                                               \
    X(GetStringCritical)                                                                           \
    X(ReleaseStringCritical)                                                                       \
    X(NewWeakGlobalRef)                                                                            \
    X(DeleteWeakGlobalRef)                                                                         \
    X(ExceptionCheck)                                                                              \
    X(NewDirectByteBuffer)                                                                         \
    X(GetDirectBufferAddress)                                                                      \
    X(GetDirectBufferCapacity)                                                                     \
    X(GetObjectRefType)                                                                            \
    X(GetModule)

// The reserved entries come first in the table, so the function at list index N sits in slot N +
// 4: GetVersion has index 0 and slot 4, FindClass has index 2 and slot 6.
constexpr std::size_t kReservedSlots = 4;

// First expansion of the list: each entry becomes its own name as text, so kSlotNames[N] names the
// function with index N in an abort message.
#define VORLEN_JNI_SLOT_NAME(name) #name,
constexpr const char* kSlotNames[] = {VORLEN_JNI_SLOTS(VORLEN_JNI_SLOT_NAME)};
#undef VORLEN_JNI_SLOT_NAME
constexpr std::size_t kNamedSlots = sizeof kSlotNames / sizeof kSlotNames[0];

#define VORLEN_JNI_SLOT_INDEX(name) name##_index,
// Second expansion: the enum numbers the same entries from 0, so FindClass_index is 2. Coming from
// one list, the names and the indices cannot drift apart.
enum SlotIndex : std::size_t { VORLEN_JNI_SLOTS(VORLEN_JNI_SLOT_INDEX) };
#undef VORLEN_JNI_SLOT_INDEX

// Third expansion: one compile-time check per entry that the member of the struct lies where its
// list index says. For FindClass with 8-byte pointers that is (4 + 2) * 8 = 48 bytes. An entry
// missing from the list or swapped with another stops the build here instead of giving slots wrong
// names.
#define VORLEN_JNI_SLOT_CHECK(name)                                                                \
    static_assert(offsetof(JNINativeInterface_, name) ==                                           \
                      (kReservedSlots + name##_index) * sizeof(void*),                             \
                  "jni.h slot order: " #name);
VORLEN_JNI_SLOTS(VORLEN_JNI_SLOT_CHECK)
#undef VORLEN_JNI_SLOT_CHECK

// Slots of a newer jni.h beyond the known ones are filled too (with numbered names).
constexpr std::size_t kTableSlots = sizeof(JNINativeInterface_) / sizeof(void*);
// The table may be longer than the list but not shorter, since otherwise some names would have no
// slot behind them.
static_assert(kTableSlots >= kReservedSlots + kNamedSlots, "jni.h table smaller than expected");
// The constructor fills the table as a plain array of pointers and copies it over the struct,
// which needs a size that is a whole number of pointers.
static_assert(sizeof(JNINativeInterface_) % sizeof(void*) == 0, "jni.h table of pointers");

// Ends the process for a use of JNI that cannot go on. Being noreturn, it lets callers go on after
// a failed check without an else branch: what follows can rely on the tested condition. The
// explicit flush gets the message out before abort(), which need not flush streams.
[[noreturn]] void abortWith(const char* slot, const char* problem) {
    std::fprintf(stderr, "FakeJvm: %s: %s\n", slot, problem);
    std::fflush(stderr);
    std::abort();
}

// Stands in for a table function that has no implementation here. A call through the table does
// not say which slot it used, so each slot gets its own instantiation with the index N built in.
template <std::size_t N>
void missingSlot() {
    if constexpr (N < kNamedSlots) {
        abortWith(kSlotNames[N], "this JNI function is not available without a JVM");
    } else {
        char name[32];
        // Reached for slots beyond the list. The list has 230 names, so the first unnamed one has
        // N = 230 and is reported as slot 234, its position in the whole table.
        std::snprintf(name, sizeof name, "slot %zu", N + kReservedSlots);
        abortWith(name, "this JNI function is not available without a JVM");
    }
}

// Expands to one assignment for each N in the sequence, storing the address of missingSlot<N>
// behind the reserved entries. The reserved entries themselves are not written and keep the null
// they were initialized with.
template <std::size_t... N>
void fillMissing(void** table, std::index_sequence<N...>) {
    ((table[kReservedSlots + N] = reinterpret_cast<void*>(&missingSlot<N>)), ...);
}

// The kinds of thing a reference can stand for. The enum is unscoped so that its values convert to
// the int that Ref::kind and newRef use.
enum RefKind : int { kClassRef, kStringRef, kThrowableRef };

// The JNI type letter of one signature element at s[i] ('L' for objects and arrays), advancing
// i past it; 0 when the element is malformed.
char parseType(const std::string& s, std::size_t& i) {
    // A signature that ends where a type is expected, such as "(" followed by nothing, is
    // malformed and not an out-of-range read.
    if (i >= s.size())
        return 0;
    const char c = s[i++];
    switch (c) {
    case 'Z':
    case 'B':
    case 'C':
    case 'S':
    case 'I':
    case 'J':
    case 'F':
    case 'D':
        return c;
    case 'L': {
        // The class name runs up to the next semicolon. A missing semicolon and an empty name, as
        // in "L;", are both refused. On success i moves past the semicolon, so the next call
        // starts at the next element.
        const std::size_t end = s.find(';', i);
        if (end == std::string::npos || end == i)
            return 0;
        i = end + 1;
        return 'L';
    }
    case '[':
        // The recursion consumes the element type, and the array as a whole counts as one object:
        // "[[I" moves i by three characters and gives 'L'. A bracket without a valid type after it
        // gives 0, and so does "[V", because void is not accepted as an element.
        return parseType(s, i) ? 'L' : 0;
    default:
        return 0;
    }
}

// The argument letters and the return letter of a method signature; false when malformed.
bool parseSignature(const std::string& s, std::vector<char>* args, char* ret) {
    // Walks the text once with i as the shared position. "(ILjava/lang/String;[F)V" leaves the
    // letters I, L, L in args and V in ret. When the answer is false, args may hold the letters
    // read so far, so a caller has to discard them.
    args->clear();
    if (s.empty() || s[0] != '(')
        return false;
    std::size_t i = 1;
    // Elements follow each other without separators, which is why parseType has to move i itself.
    // A V among the arguments is refused by parseType.
    while (i < s.size() && s[i] != ')') {
        const char t = parseType(s, i);
        if (!t)
            return false;
        args->push_back(t);
    }
    // The loop also stops at the end of the text; getting there means the closing parenthesis is
    // missing.
    if (i >= s.size())
        return false;
    ++i;
    // Void is handled here and not in parseType, since it is valid as a return type but not as an
    // argument or an array element.
    if (i < s.size() && s[i] == 'V') {
        *ret = 'V';
        ++i;
    } else {
        *ret = parseType(s, i);
        if (!*ret)
            return false;
    }
    // Anything left after the return type makes the signature malformed: "()VI" stops at i = 3 of
    // 4 and is refused.
    return i == s.size();
}

// Gives the type part of a JNI function name, so that 'I' leads to CallStaticIntMethod in
// messages. Objects and arrays share the letter 'L' and come out of the default case as Object.
const char* typeName(char letter) {
    switch (letter) {
    case 'V':
        return "Void";
    case 'Z':
        return "Boolean";
    case 'B':
        return "Byte";
    case 'C':
        return "Char";
    case 'S':
        return "Short";
    case 'I':
        return "Int";
    case 'J':
        return "Long";
    case 'F':
        return "Float";
    case 'D':
        return "Double";
    default:
        return "Object";
    }
}

// Whether bytes are modified UTF-8: one- to three-byte forms only (no raw four-byte forms),
// continuation bytes where they belong. NUL cannot occur inside a C string.
bool isModifiedUtf8(const char* bytes) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes); *p;) {
        const unsigned char c = *p;
        // The lead byte decides the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3. A
        // continuation byte in lead position (0x80 to 0xBF) and a lead byte of 0xF0 or above match
        // none of the patterns and give 0.
        std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 0;
        if (n == 0)
            return false;
        // A sequence cut short by the end of the text fails here as well: the closing NUL is not a
        // continuation byte, so the loop returns before reading past it.
        for (std::size_t k = 1; k < n; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += n;
    }
    return true;
}

} // namespace

// What a jclass, jstring or jthrowable handed out by this environment points to. The text depends
// on the kind: the class path, the string's bytes in modified UTF-8, or the class name of the
// exception.
struct FakeJvm::Ref {
    int kind = kClassRef;
    std::string text;
};

// One registered static method. Its address serves as the jmethodID, so an entry has to stay where
// it is once its id has been handed out. The letters are parsed once at registration; callStatic
// reads the arguments by them, and they have to agree with the signature.
struct FakeJvm::MethodEntry {
    std::string classPath;
    std::string name;
    std::string signature;
    std::vector<char> argLetters;
    char returnLetter = 'V';
    Method method;
};

// The environment pointer given to native code is the address of env. It has to remain the first
// member, because from() turns that pointer back into the block to reach the owner.
struct FakeJvm::EnvBlock {
    JNIEnv env;
    FakeJvm* owner;
};

// The same arrangement for the JavaVM pointer: vm has to come first for from() to find the owner.
struct FakeJvm::VmBlock {
    JavaVM vm;
    FakeJvm* owner;
};

namespace {

// --- Slot functions -----------------------------------------------------------------------------

jint JNICALL slotGetVersion(JNIEnv*) {
    // A fixed answer; getEnv() accepts some other versions as well, without any effect on this
    // one.
    return JNI_VERSION_1_6;
}

// Like the slot functions after it that take an environment, this one holds no state of its own:
// from() finds the FakeJvm behind the pointer, and the work and the checks happen there.
jclass JNICALL slotFindClass(JNIEnv* env, const char* name) {
    return FakeJvm::from(env).findClass(name);
}

jmethodID JNICALL slotGetStaticMethodID(JNIEnv* env, jclass cls, const char* name,
                                        const char* sig) {
    return FakeJvm::from(env).getStaticMethodID(cls, name, sig);
}

// Turns the callable's JavaValue into the C type that the table function has to return. The branch
// is chosen at compile time from T; the letter takes no part in it.
template <typename T>
T convertResult(FakeJvm& jvm, const JavaValue& v, char letter) {
    if constexpr (std::is_same_v<T, jobject>) {
        (void)letter;
        // A string is the one kind of object result that reaches native code. Any other value, a
        // null included, comes out as a null reference.
        if (v.getType() != JavaValue::Type::String)
            return nullptr;
        // The text is converted to modified UTF-8 before it becomes a reference. As newStringUtf
        // makes it, the caller has a new local reference to delete, and a failure set up through
        // m_failStrings can strike here too, giving null with an exception pending.
        return reinterpret_cast<jobject>(
            jvm.newStringUtf(utf8ToModifiedUtf8(v.asString()).c_str()));
    } else if constexpr (std::is_same_v<T, jboolean>) {
        (void)letter;
        return v.asBool() ? JNI_TRUE : JNI_FALSE;
    } else if constexpr (std::is_same_v<T, jfloat> || std::is_same_v<T, jdouble>) {
        (void)letter;
        return static_cast<T>(v.asDouble());
    } else {
        (void)letter;
        // The integer types share this cast, which narrows where needed: a result holding 300
        // comes out of a Byte call as 44.
        return static_cast<T>(v.asInteger());
    }
}

// The form of a static call with variable arguments. One template covers the return types: T is
// the C type and L the JNI letter that callStatic compares with the registered signature. The
// empty form text makes messages name the function without a suffix.
template <typename T, char L>
T JNICALL slotCallStatic(JNIEnv* env, jclass cls, jmethodID method, ...) {
    va_list args;
    va_start(args, method);
    FakeJvm& jvm = FakeJvm::from(env);
    // The list goes in by pointer because callStatic takes the arguments from it, one after
    // another, while this function keeps the duty to end it.
    const JavaValue v = jvm.callStatic("", L, cls, method, &args, nullptr);
    va_end(args);
    // For void there is nothing to convert, and the conversion is not even compiled.
    if constexpr (!std::is_void_v<T>)
        return convertResult<T>(jvm, v, L);
}

// The form that receives a va_list. Where va_list is an array type, the parameter is really a
// pointer and its address would not have the type va_list*. The local copy is a real va_list, so
// its address can be passed on.
template <typename T, char L>
T JNICALL slotCallStaticV(JNIEnv* env, jclass cls, jmethodID method, va_list args) {
    va_list copy;
    va_copy(copy, args);
    FakeJvm& jvm = FakeJvm::from(env);
    const JavaValue v = jvm.callStatic("V", L, cls, method, &copy, nullptr);
    va_end(copy);
    if constexpr (!std::is_void_v<T>)
        return convertResult<T>(jvm, v, L);
}

// The form that receives an array of jvalue. Passing no va_list and a non-null array tells
// callStatic which source to read.
template <typename T, char L>
T JNICALL slotCallStaticA(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args) {
    FakeJvm& jvm = FakeJvm::from(env);
    const JavaValue v = jvm.callStatic("A", L, cls, method, nullptr, args);
    if constexpr (!std::is_void_v<T>)
        return convertResult<T>(jvm, v, L);
}

jstring JNICALL slotNewStringUTF(JNIEnv* env, const char* bytes) {
    return FakeJvm::from(env).newStringUtf(bytes);
}

const char* JNICALL slotGetStringUTFChars(JNIEnv* env, jstring s, jboolean* isCopy) {
    return FakeJvm::from(env).getStringUtfChars(s, isCopy);
}

void JNICALL slotReleaseStringUTFChars(JNIEnv* env, jstring s, const char* chars) {
    FakeJvm::from(env).releaseStringUtfChars(s, chars);
}

jsize JNICALL slotGetStringUTFLength(JNIEnv* env, jstring s) {
    return FakeJvm::from(env).getStringUtfLength(s);
}

jsize JNICALL slotGetStringLength(JNIEnv* env, jstring s) {
    return FakeJvm::from(env).getStringLength(s);
}

jobject JNICALL slotNewLocalRef(JNIEnv* env, jobject ref) {
    return FakeJvm::from(env).newLocalRef(ref);
}

void JNICALL slotDeleteLocalRef(JNIEnv* env, jobject ref) {
    FakeJvm::from(env).deleteLocalRef(ref);
}

jboolean JNICALL slotExceptionCheck(JNIEnv* env) {
    return FakeJvm::from(env).isExceptionPending() ? JNI_TRUE : JNI_FALSE;
}

jthrowable JNICALL slotExceptionOccurred(JNIEnv* env) {
    return FakeJvm::from(env).exceptionOccurred();
}

void JNICALL slotExceptionDescribe(JNIEnv* env) {
    FakeJvm::from(env).exceptionDescribe();
}

void JNICALL slotExceptionClear(JNIEnv* env) {
    FakeJvm::from(env).exceptionClear();
}

jint JNICALL slotDestroyJavaVM(JavaVM*) {
    // The environment belongs to its FakeJvm object, which ends it.
    return JNI_ERR;
}

// The third parameter, the attach arguments, is ignored. The constructor puts this function in the
// slot for daemon threads as well, so both kinds of attaching count the same.
jint JNICALL slotAttachCurrentThread(JavaVM* vm, void** env, void*) {
    return FakeJvm::from(vm).attachCurrentThread(env);
}

jint JNICALL slotDetachCurrentThread(JavaVM* vm) {
    return FakeJvm::from(vm).detachCurrentThread();
}

jint JNICALL slotGetEnv(JavaVM* vm, void** env, jint version) {
    return FakeJvm::from(vm).getEnv(env, version);
}

} // namespace

// --- FakeJvm
// --------------------------------------------------------------------------------------

FakeJvm::FakeJvm()
    : m_env(std::make_unique<EnvBlock>()), m_vm(std::make_unique<VmBlock>()),
      m_envTable(std::make_unique<JNINativeInterface_>()),
      m_vmTable(std::make_unique<JNIInvokeInterface_>()) {
    // Starts with nulls, so the reserved entries stay null after fillMissing has set the rest.
    void* table[kTableSlots] = {};
    fillMissing(table, std::make_index_sequence<kTableSlots - kReservedSlots>{});
    std::memcpy(m_envTable.get(), table, sizeof table);

    JNINativeInterface_& t = *m_envTable;
    t.GetVersion = slotGetVersion;
    t.FindClass = slotFindClass;
    t.GetStaticMethodID = slotGetStaticMethodID;
// Sets the three forms of one return type together. The letter has to match the C type beside it,
// since callStatic refuses a method whose registered return letter is a different one.
#define VORLEN_FILL_CALLS(Type, jtype, letter)                                                     \
    t.CallStatic##Type##Method = slotCallStatic<jtype, letter>;                                    \
    t.CallStatic##Type##MethodV = slotCallStaticV<jtype, letter>;                                  \
    t.CallStatic##Type##MethodA = slotCallStaticA<jtype, letter>;
    VORLEN_FILL_CALLS(Object, jobject, 'L')
    VORLEN_FILL_CALLS(Boolean, jboolean, 'Z')
    VORLEN_FILL_CALLS(Byte, jbyte, 'B')
    VORLEN_FILL_CALLS(Char, jchar, 'C')
    VORLEN_FILL_CALLS(Short, jshort, 'S')
    VORLEN_FILL_CALLS(Int, jint, 'I')
    VORLEN_FILL_CALLS(Long, jlong, 'J')
    VORLEN_FILL_CALLS(Float, jfloat, 'F')
    VORLEN_FILL_CALLS(Double, jdouble, 'D')
    VORLEN_FILL_CALLS(Void, void, 'V')
#undef VORLEN_FILL_CALLS
    t.NewStringUTF = slotNewStringUTF;
    t.GetStringUTFChars = slotGetStringUTFChars;
    t.ReleaseStringUTFChars = slotReleaseStringUTFChars;
    t.GetStringUTFLength = slotGetStringUTFLength;
    t.GetStringLength = slotGetStringLength;
    t.NewLocalRef = slotNewLocalRef;
    t.DeleteLocalRef = slotDeleteLocalRef;
    t.ExceptionCheck = slotExceptionCheck;
    t.ExceptionOccurred = slotExceptionOccurred;
    t.ExceptionDescribe = slotExceptionDescribe;
    t.ExceptionClear = slotExceptionClear;

    JNIInvokeInterface_& v = *m_vmTable;
    v.reserved0 = v.reserved1 = v.reserved2 = nullptr;
    v.DestroyJavaVM = slotDestroyJavaVM;
    v.AttachCurrentThread = slotAttachCurrentThread;
    v.DetachCurrentThread = slotDetachCurrentThread;
    v.GetEnv = slotGetEnv;
    v.AttachCurrentThreadAsDaemon = slotAttachCurrentThread;

    // In C++ a call such as env->FindClass(...) goes through this pointer, so from here on it ends
    // in the slot functions. The blocks and tables are held by this object, and the pointers
    // handed out are valid no longer than it is.
    m_env->env.functions = m_envTable.get();
    m_env->owner = this;
    m_vm->vm.functions = m_vmTable.get();
    m_vm->owner = this;
    // The creating thread counts as attached from the start, as the thread that creates a real JVM
    // does. This does not raise m_attachCount.
    m_attachedThreads.insert(std::this_thread::get_id());
}

FakeJvm::~FakeJvm() {
    // Takes its own VM out of the lookup, so that no pointer to a destroyed object stays there. If
    // another VM has been set in the meantime, that one is left in place.
    if (JniLookup::getJavaVM() == getJavaVM())
        JniLookup::setJavaVM(nullptr);
}

JavaVM* FakeJvm::getJavaVM() {
    return &m_vm->vm;
}

JNIEnv* FakeJvm::getEnv() {
    return &m_env->env;
}

// Works for pointers that came from an EnvBlock, that is from getEnv(). The cast relies on env
// being the block's first member.
FakeJvm& FakeJvm::from(JNIEnv* env) {
    return *reinterpret_cast<EnvBlock*>(env)->owner;
}

FakeJvm& FakeJvm::from(JavaVM* vm) {
    return *reinterpret_cast<VmBlock*>(vm)->owner;
}

bool FakeJvm::registerStaticMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature, Method method) {
    // The signature is parsed into a fresh entry before the tables are touched, so a refused
    // registration leaves them as they were.
    auto entry = std::make_unique<MethodEntry>();
    if (classPath.empty() || name.empty() ||
        !parseSignature(signature, &entry->argLetters, &entry->returnLetter)) {
        log("FakeJvm: cannot register %s.%s with the signature \"%s\"", classPath.c_str(),
            name.c_str(), signature.c_str());
        return false;
    }
    entry->classPath = classPath;
    entry->name = name;
    entry->signature = signature;
    // The callable may be empty; a call of such a method is still checked and recorded, and then
    // answers a default JavaValue.
    entry->method = std::move(method);
    // The whole triple is the key, so two methods of the same name with different signatures are
    // separate entries. For a new key the map creates an empty pointer here, which the test below
    // tells apart from an existing entry.
    auto& slot = m_methods[{classPath, name, signature}];
    if (slot) {
        // Keep the entry (its address is the method id handed out): only the callable changes.
        slot->method = std::move(entry->method);
    } else {
        slot = std::move(entry);
    }
    // Registering a method also makes its class known to findClass; no separate step is needed.
    m_classes.insert(classPath);
    return true;
}

bool FakeJvm::hasStaticMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature) const {
    return m_methods.count({classPath, name, signature}) != 0;
}

// Makes later lookups of the class, and of methods in it, fail as if it did not exist. The
// registration stays, and callStatic does not look at refusals, so ids and class references
// obtained earlier go on working in calls.
void FakeJvm::refuseClass(const std::string& classPath) {
    m_refusedClasses.insert(classPath);
}

// The triple has to match a lookup exactly; other signatures of the same name are still found.
void FakeJvm::refuseMethod(const std::string& classPath, const std::string& name,
                           const std::string& signature) {
    m_refusedMethods.insert({classPath, name, signature});
}

void FakeJvm::clearRefusals() {
    m_refusedClasses.clear();
    m_refusedMethods.clear();
}

// An empty m_pendingException means that nothing is pending, so an empty class name has to be
// replaced or the throw would have no effect. A callable can use this to end its call with an
// exception. One that was already pending is overwritten.
void FakeJvm::throwException(const std::string& className) {
    m_pendingException = className.empty() ? "java/lang/RuntimeException" : className;
}

bool FakeJvm::isCurrentThreadAttached() const {
    return isThreadAttached(std::this_thread::get_id());
}

bool FakeJvm::isThreadAttached(std::thread::id thread) const {
    return m_attachedThreads.count(thread) != 0;
}

// JNI permits few functions while an exception is pending. The methods that look up, call or read
// strings begin with this check, so forgotten exception handling shows at the next call. Releasing
// chars, deleting a reference and the exception functions do without it, because native code needs
// them for cleaning up.
void FakeJvm::requireNoPendingException(const char* slot) const {
    if (!m_pendingException.empty())
        abortWith(
            slot,
            ("called while the Java exception " + m_pendingException + " is pending").c_str());
}

// Makes a reference of its own for each call, even for the same class or text, so each has to be
// deleted separately. The raw pointer is both the key of the map and the value handed out; it is
// taken first because the map becomes the owner.
FakeJvm::Ref* FakeJvm::newRef(int kind, std::string text) {
    auto ref = std::make_unique<Ref>();
    ref->kind = kind;
    ref->text = std::move(text);
    Ref* raw = ref.get();
    m_refs.emplace(raw, std::move(ref));
    return raw;
}

// Compares the address with the keys and does not read through it, so a deleted or made-up
// reference can be tested without touching its memory. Null is not a key either and gives null.
FakeJvm::Ref* FakeJvm::liveRef(jobject object) const {
    const auto it = m_refs.find(reinterpret_cast<const Ref*>(object));
    return it == m_refs.end() ? nullptr : it->second.get();
}

// For callers that cannot go on without the reference: it returns a live one or does not return at
// all. The message tells a null reference from one that is no longer live.
FakeJvm::Ref* FakeJvm::requireRef(jobject object, const char* slot) const {
    Ref* ref = liveRef(object);
    if (!ref)
        abortWith(slot, object ? "the reference is not live (deleted, or never handed out)"
                               : "a null reference");
    return ref;
}

// A failed lookup is an ordinary outcome, not misuse: it is counted and leaves an exception
// pending. Native code has to clear that exception before its next lookup or call, or
// requireNoPendingException aborts.
void FakeJvm::lookupFailed(const std::string& exception) {
    ++m_lookupFailures;
    m_pendingException = exception;
}

jclass FakeJvm::findClass(const char* name) {
    requireNoPendingException("FindClass");
    if (!name)
        abortWith("FindClass", "a null class name");
    // The name has to equal a registered class path character for character. An unknown class and
    // a refused one fail in the same way.
    if (!m_classes.count(name) || m_refusedClasses.count(name)) {
        lookupFailed("java/lang/NoClassDefFoundError");
        return nullptr;
    }
    return reinterpret_cast<jclass>(newRef(kClassRef, name));
}

jmethodID FakeJvm::getStaticMethodID(jclass cls, const char* name, const char* signature) {
    requireNoPendingException("GetStaticMethodID");
    Ref* ref = requireRef(cls, "GetStaticMethodID");
    if (ref->kind != kClassRef)
        abortWith("GetStaticMethodID", "the reference is not a class");
    if (!name || !signature)
        abortWith("GetStaticMethodID", "a null name or signature");
    // The class part of the key comes from the reference, so the lookup covers the methods
    // registered under that very path.
    const std::tuple<std::string, std::string, std::string> key{ref->text, name, signature};
    const auto it = m_methods.find(key);
    // The class refusal is tested again here, because the class may have been refused after its
    // reference was handed out.
    if (it == m_methods.end() || m_refusedMethods.count(key) || m_refusedClasses.count(ref->text)) {
        lookupFailed("java/lang/NoSuchMethodError");
        return nullptr;
    }
    // The entry's address is the id. The map holds the entry by pointer, so the id remains valid
    // when other methods are added and when this one gets a new callable.
    return reinterpret_cast<jmethodID>(it->second.get());
}

// The one place where the three call forms meet. It first checks the state, the class, the method
// id and the return type, then decodes the arguments by the registered letters, records the call,
// tells the listener and runs the callable. Either args or array supplies the arguments; when both
// are given, the array is used.
JavaValue FakeJvm::callStatic(const char* form, char returnLetter, jclass cls, jmethodID method,
                              va_list* args, const jvalue* array) {
    // Rebuilds the name of the function that was called: the letter 'I' with the form "V" gives
    // CallStaticIntMethodV.
    const std::string slot =
        std::string("CallStatic") + typeName(returnLetter) + "Method" + (form ? form : "");
    requireNoPendingException(slot.c_str());
    Ref* classRef = requireRef(cls, slot.c_str());
    if (classRef->kind != kClassRef)
        abortWith(slot.c_str(), "the reference is not a class");
    const MethodEntry* entry = nullptr;
    // Searches the entries by address and does not follow the given id, so a wrong id leads to a
    // message and not to a read through it.
    for (const auto& [key, e] : m_methods) {
        if (reinterpret_cast<jmethodID>(e.get()) == method) {
            entry = e.get();
            break;
        }
    }
    if (!entry)
        abortWith(slot.c_str(), "the method id was not handed out by GetStaticMethodID");
    // The id alone would identify the method, but JNI also wants the class it was looked up in, so
    // a mismatch of the two is treated as misuse.
    if (entry->classPath != classRef->text)
        abortWith(slot.c_str(), ("the method " + entry->name + " belongs to " + entry->classPath +
                                 ", not to " + classRef->text)
                                    .c_str());
    // Calling CallStaticIntMethod for a method registered as "()V" ends here. The result would
    // otherwise be converted to a type the method does not have.
    if (entry->returnLetter != returnLetter)
        abortWith(slot.c_str(), ("the method " + entry->name + entry->signature +
                                 " does not return " + typeName(returnLetter))
                                    .c_str());
    // Applies to methods without parameters too: the slot functions for the first two forms supply
    // a list, whereas the array form hands on whatever pointer the caller gave.
    if (!array && !args)
        abortWith(slot.c_str(), "no arguments");

    HostCall call;
    call.classPath = entry->classPath;
    call.method = entry->name;
    // Reads exactly as many arguments as the signature names, in order. A variable argument list
    // carries neither types nor a count, so each step has to take the type the letter stands for;
    // one wrong type would spoil that argument and the ones after it.
    for (std::size_t i = 0; i < entry->argLetters.size(); ++i) {
        const char letter = entry->argLetters[i];
        switch (letter) {
        // Boolean, byte, char and short travel through "..." as int and have to be taken out as
        // int, then cut back to their own width. In a jvalue array they sit in their own member.
        case 'Z':
            call.args.push_back(
                JavaValue::boolean(array ? array[i].z != 0 : va_arg(*args, int) != 0));
            break;
        case 'B':
            call.args.push_back(
                JavaValue::byteValue(array ? array[i].b : static_cast<jbyte>(va_arg(*args, int))));
            break;
        case 'C':
            call.args.push_back(
                JavaValue::charValue(array ? array[i].c : static_cast<jchar>(va_arg(*args, int))));
            break;
        case 'S':
            call.args.push_back(JavaValue::shortValue(
                array ? array[i].s : static_cast<jshort>(va_arg(*args, int))));
            break;
        case 'I':
            call.args.push_back(
                JavaValue::intValue(array ? array[i].i : static_cast<jint>(va_arg(*args, int))));
            break;
        case 'J':
            // A long is not shortened on its way through "...", so it is read as jlong directly.
            call.args.push_back(JavaValue::longValue(array ? array[i].j : va_arg(*args, jlong)));
            break;
        case 'F':
            // Through "..." a float travels as a double; the method sees a Java float.
            call.args.push_back(JavaValue::floatValue(
                array ? array[i].f : static_cast<jfloat>(va_arg(*args, double))));
            break;
        case 'D':
            call.args.push_back(JavaValue::doubleValue(array ? array[i].d : va_arg(*args, double)));
            break;
        // The letter 'L', objects and arrays alike. A null becomes a null value, a string is
        // decoded to plain UTF-8 for the callable, and a class or exception reference arrives as
        // an object without its content.
        default: {
            const jobject object = array ? array[i].l : va_arg(*args, jobject);
            if (!object) {
                call.args.push_back(JavaValue::null());
                break;
            }
            // A null argument is valid Java and was handled above; a reference that is not live is
            // misuse. The message counts from 1, so i = 0 is reported as argument 1.
            const Ref* ref = liveRef(object);
            if (!ref)
                abortWith(
                    slot.c_str(),
                    ("argument " + std::to_string(i + 1) + " is not a live reference").c_str());
            call.args.push_back(ref->kind == kStringRef
                                    ? JavaValue::string(modifiedUtf8ToUtf8(ref->text))
                                    : JavaValue::object());
        }
        }
    }

    // Recorded before the callable runs, so a call that ends in an exception is in the list too.
    // The listener comes next and also sees the call before its effects.
    if (m_keepCalls)
        m_calls.push_back(call);
    if (m_listener)
        m_listener(call);
    // A method registered with an empty callable answers a default value; invoking an empty
    // std::function would throw.
    JavaValue result = entry->method ? entry->method(call.args) : JavaValue();
    // A method that threw answers nothing.
    if (isExceptionPending())
        return JavaValue();
    return result;
}

jstring FakeJvm::newStringUtf(const char* bytes) {
    requireNoPendingException("NewStringUTF");
    if (!bytes)
        abortWith("NewStringUTF", "a null text");
    // Checked before the simulated failure below, so wrong text aborts in any case and does not
    // use up one of the failures.
    if (!isModifiedUtf8(bytes))
        abortWith("NewStringUTF", "the text is not modified UTF-8");
    // Simulates running out of memory for the next strings: with the counter at 2, two calls
    // return null with the exception pending and the third succeeds, provided the exception is
    // cleared in between.
    if (m_failStrings > 0) {
        --m_failStrings;
        m_pendingException = "java/lang/OutOfMemoryError";
        return nullptr;
    }
    return reinterpret_cast<jstring>(newRef(kStringRef, bytes));
}

const char* FakeJvm::getStringUtfChars(jstring string, jboolean* isCopy) {
    requireNoPendingException("GetStringUTFChars");
    const Ref* ref = requireRef(string, "GetStringUTFChars");
    if (ref->kind != kStringRef)
        abortWith("GetStringUTFChars", "the reference is not a string");
    // The extra byte holds the closing NUL, which c_str() supplies for the copy. Each call makes a
    // separate copy, so two calls for one string need two releases.
    auto copy = std::make_unique<char[]>(ref->text.size() + 1);
    std::memcpy(copy.get(), ref->text.c_str(), ref->text.size() + 1);
    const char* raw = copy.get();
    // Moving the pointer into the map does not move the characters, so raw stays valid. The copy
    // lives until it is released or this object goes away, even if the string reference is deleted
    // first.
    m_utfChars.emplace(raw, std::move(copy));
    if (isCopy)
        *isCopy = JNI_TRUE;
    return raw;
}

// Permitted while an exception is pending, so that native code can clean up first. The string
// reference itself has to be live still, which means releasing the chars before deleting the
// reference.
void FakeJvm::releaseStringUtfChars(jstring string, const char* chars) {
    requireRef(string, "ReleaseStringUTFChars");
    // erase() answers 0 for an unknown pointer. A second release of the same chars therefore
    // aborts, as the first one removed them.
    if (!m_utfChars.erase(chars))
        abortWith("ReleaseStringUTFChars", "the chars were not handed out by GetStringUTFChars");
}

jsize FakeJvm::getStringUtfLength(jstring string) {
    requireNoPendingException("GetStringUTFLength");
    const Ref* ref = requireRef(string, "GetStringUTFLength");
    if (ref->kind != kStringRef)
        abortWith("GetStringUTFLength", "the reference is not a string");
    // Counts bytes without the closing NUL: a text of one two-byte character has length 2 here and
    // 1 in getStringLength.
    return static_cast<jsize>(ref->text.size());
}

jsize FakeJvm::getStringLength(jstring string) {
    requireNoPendingException("GetStringLength");
    const Ref* ref = requireRef(string, "GetStringLength");
    if (ref->kind != kStringRef)
        abortWith("GetStringLength", "the reference is not a string");
    // One UTF-16 unit per modified UTF-8 sequence (continuation bytes are not counted).
    jsize units = 0;
    // A character outside the basic plane is written in modified UTF-8 as two three-byte
    // sequences, one per surrogate, and so counts as 2, the same as in Java. The two-byte form of
    // NUL, 0xC0 0x80, counts as 1.
    for (unsigned char c : ref->text)
        if ((c & 0xC0) != 0x80)
            ++units;
    return units;
}

jobject FakeJvm::newLocalRef(jobject object) {
    if (!object)
        return nullptr;
    const Ref* ref = requireRef(object, "NewLocalRef");
    // The kind and text are copied into a reference of its own, so deleting either of the two
    // leaves the other one live.
    return reinterpret_cast<jobject>(newRef(ref->kind, ref->text));
}

// Null is accepted and ignored. Any other reference has to be live, so deleting the same one twice
// in a row aborts.
void FakeJvm::deleteLocalRef(jobject object) {
    if (!object)
        return;
    requireRef(object, "DeleteLocalRef");
    m_refs.erase(reinterpret_cast<const Ref*>(object));
}

// Makes a reference that names the exception and leaves the exception pending: the caller still
// has to clear it and to delete the reference.
jthrowable FakeJvm::exceptionOccurred() {
    if (m_pendingException.empty())
        return nullptr;
    return reinterpret_cast<jthrowable>(newRef(kThrowableRef, m_pendingException));
}

void FakeJvm::exceptionDescribe() {
    if (m_pendingException.empty())
        return;
    // Logged before the clear below, which empties the text being printed.
    log("FakeJvm: Java exception %s", m_pendingException.c_str());
    // As a JVM does, describing clears the exception.
    m_pendingException.clear();
}

jint FakeJvm::getEnv(void** env, jint version) {
    if (!env)
        return JNI_ERR;
    *env = nullptr;
    // The version is tested before the attachment, so an unknown version from a detached thread
    // gives JNI_EVERSION. The accepted versions all lead to the same table. The output was set to
    // null first, so it stays null on both of these errors.
    switch (version) {
    case JNI_VERSION_1_1:
    case JNI_VERSION_1_2:
    case JNI_VERSION_1_4:
    case JNI_VERSION_1_6:
    case JNI_VERSION_1_8:
        break;
    default:
        return JNI_EVERSION;
    }
    // This answer tells the caller to attach the thread; getEnv() does not attach it by itself.
    if (!isCurrentThreadAttached())
        return JNI_EDETACHED;
    *env = getEnv();
    return JNI_OK;
}

jint FakeJvm::attachCurrentThread(void** env) {
    if (!env)
        return JNI_ERR;
    // insert() reports true in second for a thread that was not yet in the set, so attaching a
    // thread twice counts once. Unlike in a real JVM, all threads receive the same JNIEnv.
    if (m_attachedThreads.insert(std::this_thread::get_id()).second)
        ++m_attachCount;
    *env = getEnv();
    return JNI_OK;
}

jint FakeJvm::detachCurrentThread() {
    // erase() gives 1 for an attached thread and 0 otherwise, so a second detach answers
    // JNI_EDETACHED. Attachments are not nested: one detach undoes any number of attach calls, and
    // the creating thread can be detached as well.
    return m_attachedThreads.erase(std::this_thread::get_id()) ? JNI_OK : JNI_EDETACHED;
}

} // namespace vorlen::engine
