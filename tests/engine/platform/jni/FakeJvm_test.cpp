// The JNI environment without a JVM: lookups, argument decoding by signature in every call
// form, answers, strings, local references, exceptions, threads, and the loud failures of
// calls a real JVM would punish.

#include "engine/platform/jni/FakeJvm.h"

#include <cstdarg>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace vorlen::engine;

// Slash-separated, the form `FindClass` takes. Registration and recorded calls use the same
// spelling.
constexpr const char* kClass = "com/example/Host";
// Covers the eight primitive types, then a string, an object and an array: eleven parameters in
// all, the length of the `jvalue` array below.
constexpr const char* kAllTypes = "(ZBCSIJFDLjava/lang/String;Ljava/lang/Object;[I)V";

class FakeJvmTest : public ::testing::Test {
protected:
    FakeJvm jvm;
    // Declared after `jvm` because members are initialised in order and this one asks it for the
    // environment.
    JNIEnv* env = jvm.getEnv();

    // Looks a registered method up through the environment.
    std::pair<jclass, jmethodID> lookup(const char* cls, const char* name, const char* sig) {
        // Uses EXPECT and not ASSERT because the function returns a value. After a failed class
        // lookup the method lookup is skipped, as it would run with an exception pending.
        jclass c = env->FindClass(cls);
        EXPECT_NE(c, nullptr);
        jmethodID m = c ? env->GetStaticMethodID(c, name, sig) : nullptr;
        EXPECT_NE(m, nullptr);
        return {c, m};
    }
};

// The values expose a wrong width or sign: -30000 needs a signed 16-bit read, and -9000000000 does
// not fit 32 bits. The object and the array are passed as null.
std::vector<JavaValue> expectedAllTypes(const std::string& text) {
    return {JavaValue::boolean(true),
            JavaValue::byteValue(-7),
            JavaValue::charValue(0x263A),
            JavaValue::shortValue(-30000),
            JavaValue::intValue(-123456),
            JavaValue::longValue(-9000000000LL),
            JavaValue::floatValue(0.1f),
            JavaValue::doubleValue(0.1),
            JavaValue::string(text),
            JavaValue::null(),
            JavaValue::null()};
}

// The V form, called through a variadic function of our own, as jni.h's C++ wrappers do.
void callVoidV(JNIEnv* env, jclass c, jmethodID m, ...) {
    va_list args;
    va_start(args, m);
    env->functions->CallStaticVoidMethodV(env, c, m, args);
    va_end(args);
}

TEST_F(FakeJvmTest, ArgumentsOfEveryTypeAreDecodedInAllThreeCallForms) {
    // Registered without a body. Calls are still decoded and recorded, which is all this test
    // needs.
    ASSERT_TRUE(jvm.registerStaticMethod(kClass, "all", kAllTypes, {}));
    auto [c, m] = lookup(kClass, "all", kAllTypes);
    jstring text = env->NewStringUTF("hi");

    // In a variadic call, byte, char, short and boolean travel as int and float travels as double.
    // The decoder has to follow the signature to read the right size and narrow it again.
    env->CallStaticVoidMethod(c, m, JNI_TRUE, jbyte(-7), jchar(0x263A), jshort(-30000),
                              jint(-123456), jlong(-9000000000LL), 0.1f, 0.1, text, nullptr,
                              nullptr);
    callVoidV(env, c, m, JNI_TRUE, jbyte(-7), jchar(0x263A), jshort(-30000), jint(-123456),
              jlong(-9000000000LL), 0.1f, 0.1, text, nullptr, nullptr);
    // The array form has no promotion: each value sits in its own union member, so the decoder
    // must pick the member by the signature letter.
    jvalue a[11];
    a[0].z = JNI_TRUE;
    a[1].b = -7;
    a[2].c = 0x263A;
    a[3].s = -30000;
    a[4].i = -123456;
    a[5].j = -9000000000LL;
    a[6].f = 0.1f;
    a[7].d = 0.1;
    a[8].l = text;
    a[9].l = nullptr;
    a[10].l = nullptr;
    env->CallStaticVoidMethodA(c, m, a);

    ASSERT_EQ(jvm.getCalls().size(), 3u);
    // All three forms are held to one expected list, so they must agree with each other as well.
    for (const HostCall& call : jvm.getCalls()) {
        EXPECT_EQ(call.classPath, kClass);
        EXPECT_EQ(call.method, "all");
        EXPECT_EQ(call.args, expectedAllTypes("hi"));
    }
}

TEST_F(FakeJvmTest, AnswersAreConvertedToTheSignaturesReturnType) {
    jvm.registerStaticMethod(kClass, "i", "()I", [](auto&) { return JavaValue::intValue(-5); });
    jvm.registerStaticMethod(kClass, "f", "()F", [](auto&) { return JavaValue::floatValue(2.5f); });
    jvm.registerStaticMethod(kClass, "z", "()Z", [](auto&) { return JavaValue::boolean(true); });
    // 1 << 40 would be lost if the answer passed through a 32-bit integer.
    jvm.registerStaticMethod(kClass, "j", "()J",
                             [](auto&) { return JavaValue::longValue(1LL << 40); });
    jvm.registerStaticMethod(kClass, "d", "()D", [](auto&) { return JavaValue::doubleValue(0.1); });
    jvm.registerStaticMethod(kClass, "s", "()Ljava/lang/String;",
                             [](auto&) { return JavaValue::string("answer"); });
    jvm.registerStaticMethod(kClass, "n", "()Ljava/lang/String;",
                             [](auto&) { return JavaValue::null(); });

    EXPECT_EQ(env->CallStaticIntMethod(lookup(kClass, "i", "()I").first,
                                       lookup(kClass, "i", "()I").second),
              -5);
    auto f = lookup(kClass, "f", "()F");
    EXPECT_EQ(env->CallStaticFloatMethod(f.first, f.second), 2.5f);
    auto z = lookup(kClass, "z", "()Z");
    EXPECT_EQ(env->CallStaticBooleanMethod(z.first, z.second), JNI_TRUE);
    auto j = lookup(kClass, "j", "()J");
    EXPECT_EQ(env->CallStaticLongMethod(j.first, j.second), 1LL << 40);
    auto d = lookup(kClass, "d", "()D");
    EXPECT_EQ(env->CallStaticDoubleMethod(d.first, d.second), 0.1);
    auto s = lookup(kClass, "s", "()Ljava/lang/String;");
    // A string answer comes back as a JNI reference, so its text is read through the environment
    // and the characters are released again.
    jstring answer = static_cast<jstring>(env->CallStaticObjectMethod(s.first, s.second));
    ASSERT_NE(answer, nullptr);
    const char* chars = env->GetStringUTFChars(answer, nullptr);
    EXPECT_STREQ(chars, "answer");
    env->ReleaseStringUTFChars(answer, chars);
    auto n = lookup(kClass, "n", "()Ljava/lang/String;");
    // A null answer must stay a null reference and not turn into an empty string.
    EXPECT_EQ(env->CallStaticObjectMethod(n.first, n.second), nullptr);
}

TEST_F(FakeJvmTest, TheListenerHearsACallBeforeTheMethodRuns) {
    std::vector<std::string> order;
    jvm.registerStaticMethod(kClass, "m", "(I)V", [&order](const std::vector<JavaValue>& a) {
        order.push_back("method " + std::to_string(a[0].asInteger()));
        return JavaValue();
    });
    // Method and listener write to one list, so their order is visible. The listener already gets
    // decoded arguments: the 3 reads back as "3".
    jvm.setCallListener([&order](const HostCall& call) {
        order.push_back("heard " + call.method + " " + call.args[0].toJson());
    });
    auto [c, m] = lookup(kClass, "m", "(I)V");
    env->CallStaticVoidMethod(c, m, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"heard m 3", "method 3"}));
}

// Each failed lookup leaves an exception pending, and it has to be cleared before the next lookup,
// which would abort otherwise.
TEST_F(FakeJvmTest, UnknownOrRefusedLookupsFailWithThePendingExceptionAJvmRaises) {
    jvm.registerStaticMethod(kClass, "m", "()V", {});
    EXPECT_EQ(env->FindClass("com/example/Nothing"), nullptr);
    EXPECT_EQ(jvm.getPendingException(), "java/lang/NoClassDefFoundError");
    env->ExceptionClear();

    jclass c = env->FindClass(kClass);
    ASSERT_NE(c, nullptr);
    // The signature is part of a method's identity: "m" exists as "()V" but not as "(I)V".
    EXPECT_EQ(env->GetStaticMethodID(c, "m", "(I)V"), nullptr) << "another signature";
    EXPECT_EQ(jvm.getPendingException(), "java/lang/NoSuchMethodError");
    env->ExceptionClear();

    // A refusal makes a registered method fail as if it were missing, so callers can be tested
    // against a host that lacks it.
    jvm.refuseMethod(kClass, "m", "()V");
    EXPECT_EQ(env->GetStaticMethodID(c, "m", "()V"), nullptr);
    EXPECT_TRUE(env->ExceptionCheck());
    env->ExceptionClear();

    jvm.clearRefusals();
    EXPECT_NE(env->GetStaticMethodID(c, "m", "()V"), nullptr);
    jvm.refuseClass(kClass);
    EXPECT_EQ(env->FindClass(kClass), nullptr);
    env->ExceptionClear();
    // Counts the unknown class, the wrong signature, the refused method and the refused class. The
    // lookups that succeeded in between add nothing.
    EXPECT_EQ(jvm.getLookupFailureCount(), 4u);
}

TEST_F(FakeJvmTest, AMethodThatThrowsLeavesItsExceptionPendingAndAnswersZero) {
    // The body throws and still returns 42. The caller must see 0, so the pending exception wins
    // over the answer.
    jvm.registerStaticMethod(kClass, "t", "()I", [this](auto&) {
        jvm.throwException("java/lang/ArithmeticException");
        return JavaValue::intValue(42);
    });
    auto [c, m] = lookup(kClass, "t", "()I");
    EXPECT_EQ(env->CallStaticIntMethod(c, m), 0);
    EXPECT_TRUE(env->ExceptionCheck());
    // Only hands out a reference to the exception, which stays pending until `ExceptionDescribe`.
    // The reference is a local one and is deleted like others.
    jthrowable t = env->ExceptionOccurred();
    EXPECT_NE(t, nullptr);
    env->DeleteLocalRef(t);
    env->ExceptionDescribe();
    EXPECT_FALSE(env->ExceptionCheck()) << "describing clears, as a JVM does";
}

TEST_F(FakeJvmTest, LocalReferencesAreCountedUntilDeleted) {
    jvm.registerStaticMethod(kClass, "m", "()V", {});
    jclass c = env->FindClass(kClass);
    jstring s = env->NewStringUTF("x");
    jobject copy = env->NewLocalRef(s);
    // The class, the string and the copy each count, including the reference that `FindClass`
    // returned.
    EXPECT_EQ(jvm.getLiveLocalRefCount(), 3u);
    env->DeleteLocalRef(c);
    env->DeleteLocalRef(s);
    EXPECT_EQ(jvm.getLiveLocalRefCount(), 1u);
    // The copy is a reference of its own: it still reads.
    EXPECT_EQ(env->GetStringUTFLength(static_cast<jstring>(copy)), 1);
    env->DeleteLocalRef(copy);
    // Deleting null is allowed and must not lower the count.
    env->DeleteLocalRef(nullptr);
    EXPECT_EQ(jvm.getLiveLocalRefCount(), 0u);
}

TEST_F(FakeJvmTest, StringLengthsCountBytesAndUtf16Units) {
    // U+00E9 (2 bytes), U+1F600 as a surrogate pair (2 x 3 bytes), "a".
    jstring s = env->NewStringUTF("\xC3\xA9\xED\xA0\xBD\xED\xB8\x80"
                                  "a");
    // Bytes: 2 + 6 + 1 = 9. UTF-16 units: 1 + 2 + 1 = 4, as the surrogate pair is two units.
    EXPECT_EQ(env->GetStringUTFLength(s), 9);
    EXPECT_EQ(env->GetStringLength(s), 4);
    jboolean isCopy = JNI_FALSE;
    const char* chars = env->GetStringUTFChars(s, &isCopy);
    // Characters handed out stay on the books until released, so a forgotten release can be found
    // by this count.
    EXPECT_EQ(jvm.getHeldUtfCharsCount(), 1u);
    env->ReleaseStringUTFChars(s, chars);
    EXPECT_EQ(jvm.getHeldUtfCharsCount(), 0u);
    env->DeleteLocalRef(s);
}

TEST_F(FakeJvmTest, StringArgumentsReachTheMethodAsUtf8) {
    jvm.registerStaticMethod(kClass, "s", "(Ljava/lang/String;)V", {});
    auto [c, m] = lookup(kClass, "s", "(Ljava/lang/String;)V");
    // Modified UTF-8 of "\0" and U+1F600.
    jstring s = env->NewStringUTF("\xC0\x80\xED\xA0\xBD\xED\xB8\x80");
    env->CallStaticVoidMethod(c, m, s);
    ASSERT_EQ(jvm.getCalls().size(), 1u);
    // Modified UTF-8 writes the zero as C0 80 and the emoji as two 3-byte surrogates. In UTF-8
    // they become 1 + 4 = 5 bytes. The length is given because the text starts with a zero byte,
    // where a C string would end.
    EXPECT_EQ(jvm.getCalls()[0].args[0].asString(), std::string("\0\xF0\x9F\x98\x80", 5));
}

TEST_F(FakeJvmTest, MalformedSignaturesAreRefusedAtRegistration) {
    // Among the cases are a missing return type, an unknown letter, an empty class name, a class
    // name without its semicolon, text after the return type, and arrays of nothing or of void.
    for (const char* sig : {"", "V", "(", "()", "(I", "(Q)V", "(L;)V", "(Ljava/lang/String)V",
                            "()VV", "(I)[", "([)V"}) {
        EXPECT_FALSE(jvm.registerStaticMethod(kClass, "m", sig, {})) << sig;
    }
    // A refused signature must leave no half-registered method behind.
    EXPECT_EQ(jvm.getMethodCount(), 0u);
    EXPECT_TRUE(jvm.registerStaticMethod(kClass, "m", "([[Ljava/lang/String;[J)[I", {}));
}

TEST_F(FakeJvmTest, OtherThreadsAreDetachedUntilTheyAttach) {
    EXPECT_TRUE(jvm.isCurrentThreadAttached());
    JavaVM* vm = jvm.getJavaVM();
    jint before = 0;
    jint after = 0;
    void* attachedEnv = nullptr;
    // The thread only stores its results, and the checks follow after `join`, when reading them is
    // free of races.
    std::thread t([&] {
        void* e = nullptr;
        before = vm->GetEnv(&e, JNI_VERSION_1_6);
        vm->AttachCurrentThread(&attachedEnv, nullptr);
        after = vm->GetEnv(&e, JNI_VERSION_1_6);
        vm->DetachCurrentThread();
    });
    t.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_OK);
    // Attaching gives the same environment that the test's own thread uses.
    EXPECT_EQ(attachedEnv, static_cast<void*>(env));
    // Only the explicit attach counts: the first thread was attached from the start, and detaching
    // does not lower the number.
    EXPECT_EQ(jvm.getAttachCount(), 1u);
    void* e = nullptr;
    EXPECT_EQ(vm->GetEnv(&e, 0x7FFF0000), JNI_EVERSION);
}

using FakeJvmDeathTest = FakeJvmTest;

// Each death statement runs in a child process, so the abort does not end the test. The text is
// matched against the child's error output, which must name the slot.
TEST_F(FakeJvmDeathTest, ASlotThatIsNotFilledAbortsWithItsName) {
    EXPECT_DEATH(env->GetArrayLength(nullptr), "GetArrayLength");
    EXPECT_DEATH(env->NewObjectArray(1, nullptr, nullptr), "NewObjectArray");
    EXPECT_DEATH(env->GetMethodID(nullptr, "m", "()V"), "GetMethodID");
}

TEST_F(FakeJvmDeathTest, CallsThatAJvmPunishesAbortLoudly) {
    jvm.registerStaticMethod(kClass, "f", "()F", {});
    jvm.registerStaticMethod("com/example/Other", "g", "()V", {});
    auto [c, m] = lookup(kClass, "f", "()F");
    EXPECT_DEATH(env->CallStaticIntMethod(c, m), "does not return Int");
    auto [oc, om] = lookup("com/example/Other", "g", "()V");
    // The method id is valid, but it is used with a class it was not looked up on.
    EXPECT_DEATH(env->CallStaticVoidMethod(c, om), "belongs to com/example/Other");
    // This is the emoji in ordinary 4-byte UTF-8, a form that modified UTF-8 does not have.
    EXPECT_DEATH(env->NewStringUTF("\xF0\x9F\x98\x80"), "not modified UTF-8");
    jstring s = env->NewStringUTF("x");
    env->DeleteLocalRef(s);
    EXPECT_DEATH(env->DeleteLocalRef(s), "DeleteLocalRef.*not live");
    // The text matches, but the pointer is a literal and did not come from `GetStringUTFChars`.
    // Releases go by pointer, not by content.
    EXPECT_DEATH(env->ReleaseStringUTFChars(env->NewStringUTF("y"), "y"), "not handed out");
    // From here on both the lookup and the call are correct in themselves, so the pending
    // exception is the only reason to abort.
    jvm.throwException("java/lang/Error");
    EXPECT_DEATH(env->FindClass(kClass), "FindClass.*pending");
    EXPECT_DEATH(env->CallStaticFloatMethod(c, m), "pending");
    env->ExceptionClear();
    (void)oc;
}

} // namespace
