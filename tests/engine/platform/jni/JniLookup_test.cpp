// The engine's JNI method lookup: the kept JavaVM, thread attachment, lookup success and
// failure without leftovers, and text between UTF-8 and the JVM's modified UTF-8.

#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/system/Log.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace vorlen::engine;

// JNI names classes with slashes in place of dots.
constexpr const char* kClass = "com/example/Host";

// Gives each test its own fake JVM that knows one static method, m, taking an int and returning a
// float, and makes it the VM that JniLookup keeps.
class JniLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        jvm.registerStaticMethod(kClass, "m", "(I)F", {});
        JniLookup::setJavaVM(jvm.getJavaVM());
        // Some tests count log lines, so they must start from an empty log.
        Log::clear();
    }
    // The kept VM outlives the fixture object. It is dropped here, before jvm is destroyed, so
    // that no later lookup reaches a VM that is gone.
    void TearDown() override { JniLookup::setJavaVM(nullptr); }
    FakeJvm jvm;
};

TEST_F(JniLookupTest, JniOnLoadKeepsTheVmAndAsksForAVersionWithStaticCalls) {
    // SetUp has already stored the VM; it is taken out first so that only JNI_OnLoad can have put
    // it back.
    JniLookup::setJavaVM(nullptr);
    EXPECT_GE(JNI_OnLoad(jvm.getJavaVM(), nullptr), JNI_VERSION_1_2);
    EXPECT_EQ(JniLookup::getJavaVM(), jvm.getJavaVM());
    EXPECT_EQ(JniLookup::getEnv(), jvm.getEnv());
}

TEST_F(JniLookupTest, AFoundMethodGivesTheThreadsEnvTheClassAndTheMethod) {
    JniMethodInfo info;
    // An ASSERT, because the lines below call through info.env, which a failed lookup leaves null.
    ASSERT_TRUE(JniLookup::getStaticMethodInfo(&info, kClass, "m", "(I)F"));
    EXPECT_EQ(info.env, jvm.getEnv());
    ASSERT_NE(info.classID, nullptr);
    ASSERT_NE(info.methodID, nullptr);
    // The 7 passes through C varargs without a type; the signature (I)F is what makes it an int in
    // the recorded call.
    info.env->CallStaticFloatMethod(info.classID, info.methodID, 7);
    ASSERT_EQ(jvm.getCalls().size(), 1u);
    EXPECT_EQ(jvm.getCalls()[0].args, std::vector<JavaValue>{JavaValue::intValue(7)});
    // The class is the caller's local reference.
    EXPECT_EQ(jvm.getLiveLocalRefCount(), 1u);
    info.env->DeleteLocalRef(info.classID);
}

// The first case fails at the class. The other two fail at the method, by name and then by return
// type, when a class reference is already held and must be given back.
TEST_F(JniLookupTest, FailedLookupsLeaveNoExceptionNoReferenceAndOneLogLine) {
    struct Case {
        const char* cls;
        const char* name;
        const char* sig;
    };
    for (const Case& c : {Case{"com/example/Missing", "m", "(I)F"}, Case{kClass, "x", "(I)F"},
                          Case{kClass, "m", "(I)I"}}) {
        Log::clear();
        JniMethodInfo info;
        // The env is filled in beforehand, so finding it null afterwards shows that the lookup
        // emptied it and did not merely leave it alone.
        info.env = jvm.getEnv();
        EXPECT_FALSE(JniLookup::getStaticMethodInfo(&info, c.cls, c.name, c.sig));
        EXPECT_EQ(info.env, nullptr) << "a failed lookup leaves the info empty";
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_FALSE(jvm.isExceptionPending()) << c.cls << "." << c.name << c.sig;
        EXPECT_EQ(jvm.getLiveLocalRefCount(), 0u) << c.cls << "." << c.name << c.sig;
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find(c.cls), std::string::npos) << Log::lines()[0];
        EXPECT_NE(Log::lines()[0].find(c.name), std::string::npos) << Log::lines()[0];
    }
}

TEST_F(JniLookupTest, WithoutAVmTheLookupFails) {
    JniLookup::setJavaVM(nullptr);
    JniMethodInfo info;
    EXPECT_EQ(JniLookup::getEnv(), nullptr);
    EXPECT_FALSE(JniLookup::getStaticMethodInfo(&info, kClass, "m", "(I)F"));
    // A failed lookup empties the info it was given, so a null info must be noticed before that
    // write.
    EXPECT_FALSE(JniLookup::getStaticMethodInfo(nullptr, kClass, "m", "(I)F"));
}

TEST_F(JniLookupTest, AnExceptionLeftPendingIsClearedBeforeTheLookup) {
    jvm.throwException("java/lang/IllegalStateException");
    JniMethodInfo info;
    // FindClass with a pending exception would abort the environment.
    EXPECT_TRUE(JniLookup::getStaticMethodInfo(&info, kClass, "m", "(I)F"));
    info.env->DeleteLocalRef(info.classID);
    EXPECT_FALSE(jvm.isExceptionPending());
}

TEST_F(JniLookupTest, ClearingAPendingExceptionReportsIt) {
    // With nothing pending the answer is false. The name passed in only serves the log line, as
    // checked below.
    EXPECT_FALSE(JniLookup::clearPendingException(jvm.getEnv(), "m"));
    jvm.throwException("java/lang/RuntimeException");
    EXPECT_TRUE(JniLookup::clearPendingException(jvm.getEnv(), "someMethod"));
    EXPECT_FALSE(jvm.isExceptionPending());
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_NE(Log::lines().back().find("someMethod"), std::string::npos);
}

TEST_F(JniLookupTest, AThreadIsAttachedOnItsFirstLookupAndDetachedWhenItEnds) {
    bool found = false;
    bool attachedInside = false;
    // The lambda writes found and attachedInside by reference; the test reads them only after
    // join, so the two threads do not race.
    std::thread t([&] {
        JniMethodInfo info;
        found = JniLookup::getStaticMethodInfo(&info, kClass, "m", "(I)F");
        // Asked inside the thread, because attachment belongs to the calling thread and ends with
        // it.
        attachedInside = jvm.isCurrentThreadAttached();
        if (found)
            info.env->DeleteLocalRef(info.classID);
        // A second lookup on the same thread does not attach again.
        found = found && JniLookup::getStaticMethodInfo(&info, kClass, "m", "(I)F");
        if (found)
            info.env->DeleteLocalRef(info.classID);
    });
    // Taken before join: a joined std::thread reports an empty id.
    const std::thread::id id = t.get_id();
    t.join();
    EXPECT_TRUE(found);
    EXPECT_TRUE(attachedInside);
    // Two lookups ran on the thread but only one attach is counted, and the test's own thread adds
    // none.
    EXPECT_EQ(jvm.getAttachCount(), 1u);
    EXPECT_FALSE(jvm.isThreadAttached(id)) << "the thread was not detached at its end";
}

TEST_F(JniLookupTest, StringsCrossInBothDirections) {
    JNIEnv* env = jvm.getEnv();
    // The length 3 keeps the zero byte, at which a plain literal would stop. The text then goes on
    // with a three-byte and a four-byte character, so both special forms of modified UTF-8 are
    // crossed.
    const std::string text = std::string("x\0y", 3) + "\xE2\x82\xAC\xF0\x9F\x98\x80";
    jstring s = JniLookup::newString(env, text);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(JniLookup::toUtf8(env, s), text);
    env->DeleteLocalRef(s);
    EXPECT_EQ(JniLookup::toUtf8(env, nullptr), "");
    EXPECT_EQ(jvm.getLiveLocalRefCount(), 0u);
    // Characters borrowed from a Java string must be handed back to the JVM, so none may still be
    // held here.
    EXPECT_EQ(jvm.getHeldUtfCharsCount(), 0u);

    // When the JVM cannot create the string, the caller gets null and the exception is already
    // cleared, so further JNI calls are allowed.
    jvm.failNextStringCreations(1);
    EXPECT_EQ(JniLookup::newString(env, "oom"), nullptr);
    EXPECT_FALSE(jvm.isExceptionPending());
}

struct Conversion {
    const char* name;
    std::string utf8;
    std::string modified;
};

// A zero byte becomes C0 80, so it cannot end a C string early. Characters above U+FFFF become two
// surrogates of three bytes each: U+1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D
// (ED A0 BD) and lower ten DE00 (ED B8 80).
TEST(ModifiedUtf8, EncodesNulAndCharactersBeyondTheBasicPlaneAsTheJvmExpects) {
    const Conversion cases[] = {
        {"ascii", "abc", "abc"},
        {"nul", std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},
        {"two bytes", "\xC3\xA9", "\xC3\xA9"},
        {"three bytes", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"U+FFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
        {"U+10000", "\xF0\x90\x80\x80", "\xED\xA0\x80\xED\xB0\x80"},
        {"U+1F600", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
        {"empty", "", ""},
    };
    // Each row is checked in both directions, so these conversions lose nothing.
    for (const Conversion& c : cases) {
        EXPECT_EQ(utf8ToModifiedUtf8(c.utf8), c.modified) << c.name;
        EXPECT_EQ(modifiedUtf8ToUtf8(c.modified), c.utf8) << c.name;
    }
}

TEST(ModifiedUtf8, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    const Conversion cases[] = {
        {"lone continuation",
         "a\x80"
         "b",
         "a" + r + "b"},
        {"truncated", "\xE2\x82", r + r},
        {"overlong slash", "\xC0\xAF", r + r},
        {"encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"invalid lead", "\xFF", r},
    };
    // Checked in one direction only: once replaced, the original bytes cannot be recovered.
    for (const Conversion& c : cases)
        EXPECT_EQ(utf8ToModifiedUtf8(c.utf8), c.modified) << c.name;
}

// Here a surrogate is one well-formed unit of the JVM's encoding, so its three bytes give a single
// replacement, unlike the same kind of bytes read as UTF-8, which give three.
TEST(ModifiedUtf8, LoneSurrogatesFromTheJvmReadAsReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(modifiedUtf8ToUtf8("\xED\xA0\xBD"), r) << "high surrogate at the end";
    EXPECT_EQ(modifiedUtf8ToUtf8("\xED\xA0\xBDx"), r + "x") << "high surrogate before text";
    EXPECT_EQ(modifiedUtf8ToUtf8("\xED\xB8\x80"), r) << "low surrogate alone";
    // A high surrogate without a partner must not swallow the one after it: the second high is
    // looked at afresh and pairs with the low.
    EXPECT_EQ(modifiedUtf8ToUtf8("\xED\xA0\xBD\xED\xA0\xBD\xED\xB8\x80"), r + "\xF0\x9F\x98\x80")
        << "two highs, then a pair";
}

} // namespace
