// The host communicator against the JNI environment without a JVM: every member reaches its
// Java method with the right signature and arguments, deletes what it created, and does nothing
// when the method cannot be looked up.

#include "engine/platform/jni/FakeJvm.h"
#include "engine/platform/jni/JniLookup.h"
#include "engine/system/Log.h"
#include "tests/player/JniCommunicatorCases.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace jni_cases;
using vorlen::engine::FakeJvm;
using vorlen::engine::JniLookup;
using vorlen::engine::Log;

// A FakeJvm with one recording method per case, answering kFloatAnswer / kTextAnswer.
class CommunicatorTest : public ::testing::Test {
protected:
    // Registers an answering method for each table row before the VM is published, so a test
    // starts with every method in the table resolvable. A row that cannot be registered ends the
    // set-up there and names its member.
    void SetUp() override {
        for (const CommunicatorCase& c : communicatorCases()) {
            // The lambda takes this letter by value because it runs during the tests, when the
            // loop variable is long gone.
            const char ret = c.returnLetter();
            ASSERT_TRUE(jvm.registerStaticMethod(c.classPath, c.method, c.signature,
                                                 [ret](const std::vector<JavaValue>&) {
                                                     if (ret == 'F')
                                                         return JavaValue::floatValue(kFloatAnswer);
                                                     if (ret == 'L')
                                                         return JavaValue::string(kTextAnswer);
                                                     // Letters other than F and L fall through to a
                                                     // default JavaValue.
                                                     return JavaValue();
                                                 }))
                << c.member;
        }
        JniLookup::setJavaVM(jvm.getJavaVM());
        // The log is shared by the whole test program, so lines from an earlier test would still
        // be in it.
        Log::clear();
    }
    // JniLookup keeps the VM pointer statically while jvm dies with the fixture. Without this the
    // next lookup in the program would go through a destroyed FakeJvm.
    void TearDown() override { JniLookup::setJavaVM(nullptr); }

    // Checks the three things a JNI call must not leave behind. The counts are of what is still
    // held in jvm, so in a loop a leak by one member is reported again for the members after it:
    // the first name reported is the culprit. The checks do not stop the test, so the remaining
    // rows still run.
    void expectClean(const std::string& member) {
        EXPECT_EQ(jvm.getLiveLocalRefCount(), 0u) << member << " left local references";
        EXPECT_EQ(jvm.getHeldUtfCharsCount(), 0u) << member << " kept UTF chars";
        EXPECT_FALSE(jvm.isExceptionPending()) << member << " left an exception pending";
    }

    FakeJvm jvm;
    // This object outlives the fixture, while jvm is new for each test. A class or method id
    // remembered from an earlier test would belong to a FakeJvm that no longer exists.
    JniCommunicator& communicator = *JniCommunicator::getInstatnce();
};

TEST_F(CommunicatorTest, TheSharedInstanceIsOneObject) {
    EXPECT_EQ(JniCommunicator::getInstatnce(), JniCommunicator::getInstatnce());
}

TEST_F(CommunicatorTest, EveryMemberReachesItsMethodWithItsArgumentsInOrder) {
    for (const CommunicatorCase& c : communicatorCases()) {
        // Emptied for each row so that the size check counts the calls of this member alone.
        jvm.clearCalls();
        const JavaValue answer = c.invoke(communicator);
        // An assertion and not an expectation, because the next line reads element 0.
        ASSERT_EQ(jvm.getCalls().size(), 1u) << c.member << " made no call or more than one";
        EXPECT_EQ(jvm.getCalls()[0], c.expectedCall()) << c.member;
        EXPECT_EQ(answer, c.expectedAnswer()) << c.member << " did not pass the answer on";
        expectClean(c.member);
    }
}

// insert().second is false for a repeat, so a member listed twice, or two members with the same
// class, method and signature, is reported by name. Overloads differ in signature and count
// separately. The total is 29 + 23 + 1 = 53 and has to change together with the table.
TEST_F(CommunicatorTest, TheTableCoversEveryMethodOnce) {
    std::set<std::string> members;
    std::set<std::tuple<std::string, std::string, std::string>> methods;
    for (const CommunicatorCase& c : communicatorCases()) {
        EXPECT_TRUE(members.insert(c.member).second) << c.member;
        EXPECT_TRUE(methods.insert({c.classPath, c.method, c.signature}).second) << c.member;
    }
    // 29 communicator methods, 23 utility methods and the temporary directory.
    EXPECT_EQ(methods.size(), 53u);
}

TEST_F(CommunicatorTest, AFailedLookupCallsNothingAndAnswersZero) {
    for (const CommunicatorCase& c : communicatorCases()) {
        // Lifts the refusal of the previous row, so exactly one method is missing in each pass.
        jvm.clearRefusals();
        jvm.refuseMethod(c.classPath, c.method, c.signature);
        jvm.clearCalls();
        Log::clear();
        const JavaValue answer = c.invoke(communicator);
        EXPECT_TRUE(jvm.getCalls().empty()) << c.member << " called a refused method";
        EXPECT_EQ(answer, c.failedAnswer()) << c.member;
        // One line names what could not be found.
        ASSERT_EQ(Log::lines().size(), 1u) << c.member;
        EXPECT_NE(Log::lines().back().find(c.method), std::string::npos) << Log::lines().back();
        expectClean(c.member);
    }
}

TEST_F(CommunicatorTest, AMissingClassCallsNothing) {
    jvm.refuseClass(JniCommunicator::kUtilClass);
    EXPECT_EQ(communicator.utilGetDeviceVolume(), 0.0f);
    // Takes a text argument, so this also covers a string that might be made before the class
    // turns out to be missing; expectClean would find it as a live local reference.
    communicator.utilCreateDirectory("/x");
    EXPECT_TRUE(jvm.getCalls().empty());
    expectClean("utility class");
    // The other class is still reached.
    EXPECT_EQ(communicator.getDeviceVolume(), kFloatAnswer);
}

TEST_F(CommunicatorTest, WithoutAJavaVmEveryMemberDoesNothing) {
    // Undoes what SetUp installed. The methods stay registered in jvm, so an empty call list shows
    // that nothing reached it some other way.
    JniLookup::setJavaVM(nullptr);
    for (const CommunicatorCase& c : communicatorCases())
        EXPECT_EQ(c.invoke(communicator), c.failedAnswer()) << c.member;
    EXPECT_TRUE(jvm.getCalls().empty());
}

TEST_F(CommunicatorTest, AJavaExceptionIsClearedAndLaterCallsWork) {
    jvm.registerStaticMethod(JniCommunicator::kCommunicatorClass, "getDeviceVolume", "()F",
                             [this](const std::vector<JavaValue>&) {
                                 jvm.throwException("java/lang/IllegalStateException");
                                 // A value returned along with a pending exception must be
                                 // dropped: the caller gets 0, not 9.
                                 return JavaValue::floatValue(9.0f);
                             });
    EXPECT_EQ(communicator.getDeviceVolume(), 0.0f);
    expectClean("getDeviceVolume");
    communicator.notify("after");
    // The throwing call is recorded as well, which puts notify at index 1.
    ASSERT_EQ(jvm.getCalls().size(), 2u);
    EXPECT_EQ(jvm.getCalls()[1].method, "notify");
}

TEST_F(CommunicatorTest, AThrowingTextMethodAnswersEmptyText) {
    jvm.registerStaticMethod(JniCommunicator::kTempDirectoryClass, "getSharedTempDirectory",
                             "()Ljava/lang/String;", [this](const std::vector<JavaValue>&) {
                                 jvm.throwException("java/lang/SecurityException");
                                 // This string must neither reach the caller nor stay behind as a
                                 // local reference.
                                 return JavaValue::string("/leaked");
                             });
    EXPECT_EQ(communicator.getSharedTempDirectory(), "");
    expectClean("getSharedTempDirectory");
}

TEST_F(CommunicatorTest, ANullTextAnswerReadsAsEmpty) {
    // A null string comes back without an exception, so an exception check alone does not catch
    // it. It has to be recognised before its characters are read.
    jvm.registerStaticMethod(JniCommunicator::kTempDirectoryClass, "getSharedTempDirectory",
                             "()Ljava/lang/String;",
                             [](const std::vector<JavaValue>&) { return JavaValue::null(); });
    EXPECT_EQ(communicator.getSharedTempDirectory(), "");
    expectClean("getSharedTempDirectory");
}

TEST_F(CommunicatorTest, ATextArgumentThatCannotBeMadeSkipsTheCall) {
    // The first of three strings cannot be made: the call is not made and the two strings that
    // were made are deleted.
    int made = 0;
    jvm.registerStaticMethod(JniCommunicator::kCommunicatorClass, "importCamera",
                             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                             [&made](const std::vector<JavaValue>&) {
                                 ++made;
                                 return JavaValue();
                             });
    jvm.failNextStringCreations(1);
    communicator.importCamera("a", "b", "c");
    EXPECT_EQ(made, 0);
    expectClean("importCamera");
    // The single failure is used up, so the same call now goes through: the failed attempt left
    // nothing that blocks later ones.
    communicator.importCamera("a", "b", "c");
    EXPECT_EQ(made, 1);
}

TEST_F(CommunicatorTest, TextWithNulAndCharactersBeyondTheBasicPlaneArrivesUnchanged) {
    // The explicit length 3 keeps the NUL, where a plain C string would end after "a". JNI's own
    // modified UTF-8 writes NUL as two bytes and characters above U+FFFF as surrogate pairs, so
    // handing these standard UTF-8 bytes to NewStringUTF unchanged would not give this text.
    const std::string text = std::string("a\0b", 3) + "\xF0\x9F\x98\x80 \xE2\x82\xAC";
    communicator.notify(text);
    ASSERT_EQ(jvm.getCalls().size(), 1u);
    EXPECT_EQ(jvm.getCalls()[0].args[0].asString(), text);
}

TEST_F(CommunicatorTest, CallsArriveInTheOrderTheyAreMade) {
    communicator.utilShowProgressIndicator();
    communicator.utilSetProgressIndicator("x", 1, 0.5f);
    communicator.utilHideProgressIndicator();
    // Nothing is pumped between the calls and this check, so each call must arrive before its
    // member returns.
    ASSERT_EQ(jvm.getCalls().size(), 3u);
    EXPECT_EQ(jvm.getCalls()[0].method, "ShowProgressIndicator");
    EXPECT_EQ(jvm.getCalls()[1].method, "SetProgressIndicator");
    EXPECT_EQ(jvm.getCalls()[2].method, "HideProgressIndicator");
}

} // namespace
