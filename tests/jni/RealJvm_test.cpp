// The host communicator inside a real JVM: the JDK's libjvm is loaded at run time, the test host
// classes (compiled from tests/jni/java at build time) record every call, and the same table of
// expectations as without a JVM must hold. The JVM runs with -Xcheck:jni, so misuse of JNI by
// the bridge (a call with an exception pending, a bad reference, text that is not modified
// UTF-8) ends the run.

#include "engine/platform/jni/JniLookup.h"
#include "tests/player/JniCommunicatorCases.h"

#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <thread>

namespace {

using namespace jni_cases;
using vorlen::engine::JniLookup;
using vorlen::engine::JniMethodInfo;

// Starts one JVM before the tests run and drives JniCommunicator against it. The Java Recorder
// class is the shared state: tests write its static fields to choose the next answer or exception,
// call a member of the communicator, then fetch the recorded calls with takeCalls and compare them
// as HostCall values. Since the Recorder outlives a single test, the fixture resets the answers
// and throws away old calls before each one.
constexpr const char* kRecorder = "com/vorlensoft/testhost/Recorder";

// Null until JvmEnvironment has created the JVM; the fixture checks it before it touches JNI.
JavaVM* g_vm = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        void* libjvm = dlopen(VORLEN_LIBJVM_PATH, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(libjvm, nullptr) << dlerror();
        using CreateJavaVM = jint(JNICALL*)(JavaVM**, void**, void*);
        auto create = reinterpret_cast<CreateJavaVM>(dlsym(libjvm, "JNI_CreateJavaVM"));
        ASSERT_NE(create, nullptr);
        // The options keep bare pointers into this string, so it has to live until the JVM has
        // been created.
        std::string classPath = std::string("-Djava.class.path=") + VORLEN_TEST_HOST_JAR;
        JavaVMOption options[3];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // The JVM leaves the process's signals alone.
        options[2].optionString = const_cast<char*>("-Xrs");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // An option the JVM does not know makes creation fail instead of being silently dropped.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(create(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        // As when the JVM loads the library.
        ASSERT_GE(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_2);
        ASSERT_EQ(JniLookup::getJavaVM(), g_vm);
    }
};

// The initializer registers the environment before main runs, and GoogleTest takes ownership of
// the object, so it must not be deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Fails the test on a pending Java exception (and clears it). Every JNI call of this file that
// may throw is followed by one, so what -Xcheck:jni reports comes from the bridge.
void check(JNIEnv* e, const char* what) {
    if (e->ExceptionCheck()) {
        // ExceptionDescribe prints the exception and also clears it, so no separate ExceptionClear
        // is needed. The failure is not fatal and the caller carries on.
        e->ExceptionDescribe();
        ADD_FAILURE() << "Java exception after " << what;
    }
}

JNIEnv* env() {
    JNIEnv* e = JniLookup::getEnv();
    EXPECT_NE(e, nullptr);
    return e;
}

// Returns a local reference that the caller has to delete.
jclass recorder(JNIEnv* e) {
    jclass c = e->FindClass(kRecorder);
    check(e, kRecorder);
    EXPECT_NE(c, nullptr) << "the test host is not on the class path";
    return c;
}

// The answers are static fields and stay in force until the next call. A null text stores a Java
// null, which differs from an empty string.
void setAnswers(float number, const char* text) {
    JNIEnv* e = env();
    jclass c = recorder(e);
    jfieldID number_ = e->GetStaticFieldID(c, "floatAnswer", "F");
    check(e, "floatAnswer");
    e->SetStaticFloatField(c, number_, number);
    jstring s = text ? JniLookup::newString(e, text) : nullptr;
    jfieldID text_ = e->GetStaticFieldID(c, "textAnswer", "Ljava/lang/String;");
    check(e, "textAnswer");
    e->SetStaticObjectField(c, text_, s);
    if (s)
        e->DeleteLocalRef(s);
    e->DeleteLocalRef(c);
}

// Sets a flag that makes the Recorder throw; the tests set it again before each call that should
// fail.
void throwNext() {
    JNIEnv* e = env();
    jclass c = recorder(e);
    jfieldID flag = e->GetStaticFieldID(c, "throwNext", "Z");
    check(e, "throwNext");
    e->SetStaticBooleanField(c, flag, JNI_TRUE);
    e->DeleteLocalRef(c);
}

// A boxed Java value as the recorded-call format holds it.
JavaValue fromJava(JNIEnv* e, jobject o) {
    // Null has to be handled first, because IsInstanceOf answers true for a null reference with
    // every class.
    if (!o)
        return JavaValue::null();
    auto is = [&](const char* cls) {
        jclass c = e->FindClass(cls);
        check(e, cls);
        const bool yes = e->IsInstanceOf(o, c);
        e->DeleteLocalRef(c);
        return yes;
    };
    // The method ID remains usable after the local class reference is deleted, since these core
    // classes are not unloaded.
    auto method = [&](const char* cls, const char* name, const char* sig) {
        jclass c = e->FindClass(cls);
        check(e, cls);
        jmethodID m = e->GetMethodID(c, name, sig);
        check(e, name);
        e->DeleteLocalRef(c);
        return m;
    };
    // A value of a type not listed below stays a plain object.
    JavaValue v = JavaValue::object();
    if (is("java/lang/String")) {
        v = JavaValue::string(JniLookup::toUtf8(e, static_cast<jstring>(o)));
    } else if (is("java/lang/Integer")) {
        jmethodID m = method("java/lang/Integer", "intValue", "()I");
        v = JavaValue::intValue(e->CallIntMethod(o, m));
    } else if (is("java/lang/Float")) {
        jmethodID m = method("java/lang/Float", "floatValue", "()F");
        v = JavaValue::floatValue(e->CallFloatMethod(o, m));
    } else if (is("java/lang/Boolean")) {
        jmethodID m = method("java/lang/Boolean", "booleanValue", "()Z");
        v = JavaValue::boolean(e->CallBooleanMethod(o, m) == JNI_TRUE);
    }
    check(e, "unboxing");
    return v;
}

// The calls the test host recorded since the last take.
std::vector<HostCall> takeCalls() {
    // Each row holds the class path, the method name and then the boxed arguments: a setViewAlpha
    // call with 9 and 0.5 gives a row of four items and a HostCall with two args.
    JNIEnv* e = env();
    std::vector<HostCall> calls;
    jclass c = recorder(e);
    jmethodID take = e->GetStaticMethodID(c, "take", "()[Ljava/lang/Object;");
    check(e, "GetStaticMethodID take");
    auto rows = static_cast<jobjectArray>(e->CallStaticObjectMethod(c, take));
    check(e, "take");
    for (jsize i = 0; i < e->GetArrayLength(rows); ++i) {
        auto row = static_cast<jobjectArray>(e->GetObjectArrayElement(rows, i));
        check(e, "GetObjectArrayElement");
        HostCall call;
        for (jsize k = 0; k < e->GetArrayLength(row); ++k) {
            jobject item = e->GetObjectArrayElement(row, k);
            check(e, "GetObjectArrayElement");
            const JavaValue v = fromJava(e, item);
            if (k == 0)
                call.classPath = v.asString();
            else if (k == 1)
                call.method = v.asString();
            else
                call.args.push_back(v);
            // Local references are released on every pass, so their number does not grow with the
            // number of calls.
            e->DeleteLocalRef(item);
        }
        calls.push_back(call);
        e->DeleteLocalRef(row);
    }
    e->DeleteLocalRef(rows);
    e->DeleteLocalRef(c);
    return calls;
}

class RealJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        setAnswers(kFloatAnswer, kTextAnswer.c_str());
        // Drops whatever an earlier test left recorded, so that the counts below start from zero.
        takeCalls();
    }
    void TearDown() override { EXPECT_FALSE(env()->ExceptionCheck()); }
    JniCommunicator& jc = *JniCommunicator::getInstatnce();
};

TEST_F(RealJvmTest, EveryMemberReachesItsJavaMethodWithItsArgumentsInOrder) {
    for (const CommunicatorCase& c : communicatorCases()) {
        const JavaValue answer = c.invoke(jc);
        // Taking the calls empties the record, so exactly one call is expected per member and not
        // a running total.
        const std::vector<HostCall> calls = takeCalls();
        ASSERT_EQ(calls.size(), 1u) << c.member << " did not reach the Java host";
        EXPECT_EQ(calls[0], c.expectedCall()) << c.member;
        EXPECT_EQ(answer, c.expectedAnswer()) << c.member;
        EXPECT_FALSE(env()->ExceptionCheck()) << c.member;
    }
}

TEST_F(RealJvmTest, ALookupThatFailsInTheJvmLeavesNoExceptionPending) {
    JniMethodInfo info;
    // The class exists but has no notify taking an int, so the JVM raises an error that the lookup
    // must clear; the second lookup fails earlier, at the class.
    EXPECT_FALSE(JniLookup::getStaticMethodInfo(&info, JniCommunicator::kCommunicatorClass,
                                                "notify", "(I)V"));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_FALSE(JniLookup::getStaticMethodInfo(&info, "com/vorlensoft/NoSuchClass", "notify",
                                                "(Ljava/lang/String;)V"));
    EXPECT_FALSE(env()->ExceptionCheck());
    jc.notify("still works");
    EXPECT_EQ(takeCalls().size(), 1u);
}

TEST_F(RealJvmTest, AJavaExceptionIsClearedAndTheMemberAnswersZero) {
    throwNext();
    // The Recorder's normal answer is kFloatAnswer, so zero shows that the exception path was
    // taken.
    EXPECT_EQ(jc.utilGetCurrentVideoTime(3), 0.0f);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(takeCalls().size(), 1u) << "the method was reached before it threw";
    throwNext();
    EXPECT_EQ(jc.getSharedTempDirectory(), "");
    EXPECT_EQ(jc.getDeviceVolume(), kFloatAnswer) << "later calls work";
}

TEST_F(RealJvmTest, ANullStringAnswerReadsAsEmpty) {
    setAnswers(0.0f, nullptr);
    EXPECT_EQ(jc.getSharedTempDirectory(), "");
}

TEST_F(RealJvmTest, TextBeyondTheBasicPlaneAndNulSurviveTheJvm) {
    // The explicit length 6 counts n, u, l, the NUL, i and n; without it the string would end at
    // the NUL.
    const std::string text = std::string("nul\0in", 6) + " \xF0\x9F\x8E\xAC \xE2\x82\xAC";
    jc.notify(text);
    const std::vector<HostCall> calls = takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].asString(), text);
    // Java sees the emoji as one code point made of two UTF-16 units.
    JNIEnv* e = env();
    jstring s = JniLookup::newString(e, "\xF0\x9F\x8E\xAC");
    EXPECT_EQ(e->GetStringLength(s), 2);
    e->DeleteLocalRef(s);
}

TEST_F(RealJvmTest, AThreadThatWasNotAttachedIsAttachedByTheLookup) {
    std::thread t([this] { jc.utilSetViewAlpha(9, 0.5f); });
    // The join comes before takeCalls, so the other thread's call is already recorded when it is
    // read.
    t.join();
    const std::vector<HostCall> calls = takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (HostCall{JniCommunicator::kUtilClass, "setViewAlpha", {I(9), F(0.5f)}}));
}

} // namespace
