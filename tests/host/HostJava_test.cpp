// The Java host sources of host/java: every static method the player calls is declared there
// with the signature the player looks up, and nothing else; every native entry point is declared
// with its signature. The sources are compiled by the build (javac); their classes are read back
// with javap.

#include "engine/platform/jni/FakeJvm.h"
#include "host/DesktopHost.h"
#include "vorlen/player/JniSignatures.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace vorlen::host {
namespace {

// Runs javap on the compiled host classes, turns its text into Method records and compares them
// with two references. staticMethods returns native and ordinary methods together, and each test
// keeps the kind it needs. The first test matches the ordinary ones against what a FakeJvm answers
// once a DesktopHost has been built on it; the second matches the native ones against a table
// written out here.
struct Method {
    std::string classPath;
    std::string name;
    std::string signature;
    bool native = false;
    // The native flag takes no part in the order, so a std::set treats two records that differ
    // only in that flag as one.
    bool operator<(const Method& o) const {
        return std::tie(classPath, name, signature) < std::tie(o.classPath, o.name, o.signature);
    }
};

// The public static methods of one compiled class, from "javap -s".
std::vector<Method> staticMethods(const std::string& classPath) {
    std::string className = classPath;
    for (char& c : className)
        if (c == '/')
            c = '.';
    // Standard error is merged into the pipe so that javap's own message appears in the failure
    // text when it exits with an error.
    const std::string command = std::string("'") + VORLEN_JAVAP + "' -s -cp '" +
                                VORLEN_HOST_JAVA_CLASSES + "' " + className + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    // A pipe that could not be opened counts as -1 and fails here too; the text is then empty and
    // the parsing below yields no methods.
    EXPECT_EQ(pipe ? ::pclose(pipe) : -1, 0) << text;
    std::vector<Method> methods;
    std::istringstream in(text);
    std::string line, previous;
    while (std::getline(in, line)) {
        const std::size_t at = line.find("descriptor: ");
        // javap -s prints a member's descriptor after its declaration, so the name comes from the
        // previous line. Fields have descriptors as well; requiring a parenthesis leaves them out.
        if (at != std::string::npos && previous.find(" static ") != std::string::npos &&
            previous.find('(') != std::string::npos) {
            const std::size_t open = previous.find('(');
            // For "public static native void QuitProcess();" the last space before the parenthesis
            // precedes the Q, so the name is QuitProcess; the 12 below is the length of
            // "descriptor: ", which leaves "()V".
            const std::size_t start = previous.rfind(' ', open) + 1;
            methods.push_back({classPath, previous.substr(start, open - start),
                               line.substr(at + 12),
                               previous.find(" native ") != std::string::npos});
        }
        previous = line;
    }
    return methods;
}

TEST(HostJava, DeclaresEveryMethodThePlayerCallsAndNoOther) {
    engine::FakeJvm jvm;
    DesktopHost host(jvm);
    std::set<Method> declared;
    for (const char* classPath :
         {jni::kCommunicatorClass, jni::kUtilClass, jni::kTempDirectoryClass}) {
        for (const Method& m : staticMethods(classPath)) {
            if (m.native)
                continue;
            // Each one the player may call: the desktop host answers exactly these.
            EXPECT_TRUE(jvm.hasStaticMethod(m.classPath, m.name, m.signature))
                << m.classPath << "." << m.name << m.signature;
            EXPECT_TRUE(declared.insert(m).second) << m.name;
        }
    }
    // And every one the desktop host answers is declared.
    EXPECT_EQ(declared.size(), jvm.getMethodCount());
}

TEST(HostJava, DeclaresEveryNativeEntryPointWithItsSignature) {
    const std::string s = "Ljava/lang/String;";
    // A descriptor lists the parameters in parentheses and then the return type: "([I[F[F)V" takes
    // an int array and two float arrays and returns nothing.
    const std::set<std::tuple<std::string, std::string, std::string>> expected = {
        {jni::kCommunicatorClass, "SetVorlenPlayerStatus", "(" + s + s + s + "IIZ" + s + s + ")I"},
        {jni::kCommunicatorClass, "setProjectPath", "(" + s + s + ")V"},
        {jni::kCommunicatorClass, "notifyMessage", "(" + s + ")V"},
        {jni::kCommunicatorClass, "jniTouchBeganForUICode", "(I" + s + ")V"},
        {jni::kCommunicatorClass, "jniTouchEndedForUICode", "(I" + s + ")V"},
        {jni::kCommunicatorClass, "didCompleteEditText", "(I" + s + ")V"},
        {jni::kCommunicatorClass, "QuitProcess", "()V"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativeSurfaceCreated", "(II)V"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativeRender", "(F)Z"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativeTouchesBegan", "([I[F[F)V"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativeTouchesMoved", "([I[F[F)V"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativeTouchesEnded", "([I[F[F)V"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativeTouchesCancelled", "([I[F[F)V"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativeAccelerometer", "(FFFD)V"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativePause", "()V"},
        {"com/vorlensoft/vorlenlib/VorlenEngine", "nativeResume", "()V"},
    };
    std::set<std::tuple<std::string, std::string, std::string>> natives;
    for (const char* classPath : {jni::kCommunicatorClass, "com/vorlensoft/vorlenlib/VorlenEngine"})
        for (const Method& m : staticMethods(classPath))
            if (m.native)
                natives.insert({m.classPath, m.name, m.signature});
    // Comparing whole sets catches a missing entry, an extra one and a changed signature alike.
    EXPECT_EQ(natives, expected);
}

} // namespace
} // namespace vorlen::host
