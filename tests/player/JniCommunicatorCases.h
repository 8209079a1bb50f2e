#pragma once

// Every member of the host communicator with the static Java method it must reach: class path,
// method name, signature, and the arguments the method must receive, in order. The same table
// runs against the JNI environment without a JVM and against a real JVM.
//
// Argument values differ from each other in every case, so a swapped, dropped or mistyped
// argument shows up as a different record.

#include "engine/platform/jni/HostCall.h"
#include "engine/platform/jni/JavaValue.h"
#include "vorlen/player/JniCommunicator.h"

#include <functional>
#include <string>
#include <vector>

namespace jni_cases {

using vorlen::JniCommunicator;
using vorlen::engine::HostCall;
using vorlen::engine::JavaValue;

// What the host answers to the methods that return a value.
inline const float kFloatAnswer = 4.75f;
// Holds two-byte UTF-8 characters, so the answer also exercises text conversion on the way back
// from Java. A hex escape runs on for as long as hex digits follow: the t after the first \xA9
// ends it, whereas an "e" or a digit there would be swallowed.
inline const std::string kTextAnswer = "/tmp/shared-\xC3\xA9t\xC3\xA9";

// The rows fill this aggregate by position: member, class path, method, signature, invoke, args.
// The first four are all strings, so swapping two of them in a row, or reordering the fields,
// still compiles and only shows up as a failing test.
struct CommunicatorCase {
    // The C++ name, used to label failures. It can differ from the Java method: utilPlayVideo
    // reaches PlayVideo.
    std::string member;
    std::string classPath;
    std::string method;
    // The JNI descriptor of the Java method. It must not be empty, because returnLetter() reads
    // its last character, and both answer functions depend on that letter.
    std::string signature;
    // Calls the member; answers what it answered (void for members without an answer).
    std::function<JavaValue(JniCommunicator&)> invoke;
    // What the Java side must receive, written out separately from the literals inside invoke.
    // Changing an argument means changing both places.
    std::vector<JavaValue> args;

    // The return letter of the signature: 'V', 'F' or 'L'.
    char returnLetter() const { return signature.back() == ';' ? 'L' : signature.back(); }
    // What the member answers when the host answers kFloatAnswer / kTextAnswer.
    JavaValue expectedAnswer() const {
        // "(I)F" ends in F and gives 4.75. "()Ljava/lang/String;" ends in a semicolon, so it
        // counts as L and gives the text. "(I)V" falls to the default, an empty JavaValue, which
        // is also what none() returns. A new return type, say "()I", would fall to the default as
        // well and be compared as if it were void, so it needs its own case here and in
        // failedAnswer().
        switch (returnLetter()) {
        case 'F':
            return JavaValue::floatValue(kFloatAnswer);
        case 'L':
            return JavaValue::string(kTextAnswer);
        default:
            return JavaValue();
        }
    }
    // What the member answers when it cannot reach the host.
    JavaValue failedAnswer() const {
        // Zero and the empty text differ from kFloatAnswer and kTextAnswer, so a member that
        // failed cannot pass for one that got its answer.
        switch (returnLetter()) {
        case 'F':
            return JavaValue::floatValue(0.0f);
        case 'L':
            return JavaValue::string("");
        default:
            return JavaValue();
        }
    }
    // The signature is left out, since a HostCall is built from class path, method and arguments
    // alone. In the real JVM a wrong signature shows up because the method is not found and no
    // call is recorded.
    HostCall expectedCall() const { return HostCall{classPath, method, args}; }
};

// The one-letter builders keep the rows below short. I, F and Z are the JNI letters for int, float
// and boolean, but S is not: in a JNI signature it means short, while the strings built here
// appear there as Ljava/lang/String;.
inline JavaValue S(const std::string& s) {
    return JavaValue::string(s);
}
inline JavaValue I(int v) {
    return JavaValue::intValue(v);
}
// The floats in the table are fractions that binary holds exactly, such as 0.625 or 100.125, so
// comparing them for equality involves no rounding.
inline JavaValue F(float v) {
    return JavaValue::floatValue(v);
}
// Takes a C++ bool; where it is used, the signature has a Z in the same position.
inline JavaValue Z(bool v) {
    return JavaValue::boolean(v);
}

// The rows come in three groups, one for each Java class: the communicator, the utility class and
// the temporary directory class. A new member of JniCommunicator is tested only once it has a row
// here.
inline std::vector<CommunicatorCase> communicatorCases() {
    const std::string com = JniCommunicator::kCommunicatorClass;
    const std::string util = JniCommunicator::kUtilClass;
    const std::string temp = JniCommunicator::kTempDirectoryClass;
    // Shared by the two import members: a path and two further texts. The signature cannot tell
    // the three strings apart, so their order is checked through the values alone.
    const std::string sss = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    // An int, a flag and four floats, shared by the video player and web view setup rows of both
    // classes.
    const std::string frame = "(IZFFFF)V";
    // The same as frame, with a string between the int and the flag.
    const std::string edit = "(ILjava/lang/String;ZFFFF)V";
    // Adapts a member without a result to invoke, which must return a JavaValue: it runs f and
    // answers an empty one, matching the default case of expectedAnswer(). f is captured by value
    // because the wrapper outlives the argument it was made from.
    auto none = [](auto f) {
        return [f](JniCommunicator& c) {
            f(c);
            return JavaValue();
        };
    };
    // The counterpart for members that answer a float: the result is wrapped with F so it can be
    // compared with expectedAnswer(). No such helper exists for text, since only the last row
    // returns a string and wraps it with S itself.
    auto real = [](auto f) { return [f](JniCommunicator& c) { return F(f(c)); }; };

    // The vector copies its elements out of the initializer list, so whatever invoke holds must be
    // copyable; a lambda that captures a move-only object would not compile.
    std::vector<CommunicatorCase> cases = {
        {"notify",
         com,
         "notify",
         "(Ljava/lang/String;)V",
         none([](JniCommunicator& c) { c.notify("page \xE2\x86\x92 done \xF0\x9F\x8E\xAC"); }),
         {S("page \xE2\x86\x92 done \xF0\x9F\x8E\xAC")}},
        {"importCamera",
         com,
         "importCamera",
         sss,
         none([](JniCommunicator& c) { c.importCamera("/save/cam.png", "camOk", "camFail"); }),
         {S("/save/cam.png"), S("camOk"), S("camFail")}},
        {"importPhotoLibrary",
         com,
         "importPhotoLibrary",
         sss,
         none(
             [](JniCommunicator& c) { c.importPhotoLibrary("/save/lib.png", "libOk", "libFail"); }),
         {S("/save/lib.png"), S("libOk"), S("libFail")}},
        {"captureScreen",
         com,
         "captureScreen",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;FFFFFF)V",
         none([](JniCommunicator& c) {
             // Three strings and then six floats, nine values in all, matching the six F letters
             // of the signature. Two swapped floats would still fit that signature, so only the
             // differing numbers reveal the mistake.
             c.captureScreen("/save/shot.png", "shotOk", "shotFail", 1.5f, 2.25f, 300.5f, 200.75f,
                             150.0f, 100.125f);
         }),
         {S("/save/shot.png"), S("shotOk"), S("shotFail"), F(1.5f), F(2.25f), F(300.5f), F(200.75f),
          F(150.0f), F(100.125f)}},
        {"imageMask",
         com,
         "imageMask",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
         "String;)V",
         none([](JniCommunicator& c) {
             // All five parameters are strings, so any order of them fits the signature; the
             // distinct texts are what pins the order down.
             c.imageMask("/a/src.png", "/a/mask.png", "/a/out.png", "maskOk", "maskFail");
         }),
         {S("/a/src.png"), S("/a/mask.png"), S("/a/out.png"), S("maskOk"), S("maskFail")}},
        {"setupAdView",
         com,
         "setupAdView",
         "(ILjava/lang/String;IZFFFF)V",
         none([](JniCommunicator& c) {
             // The two ints, 7 and 3, stand on either side of the string. Exchanging them would
             // keep the signature valid, so they must not be equal.
             c.setupAdView(7, "unit-42", 3, true, 10.5f, 20.25f, 320.0f, 50.5f);
         }),
         {I(7), S("unit-42"), I(3), Z(true), F(10.5f), F(20.25f), F(320.0f), F(50.5f)}},
        {"OpenQuitDialog",
         com,
         "OpenQuitDialog",
         "()V",
         none([](JniCommunicator& c) { c.OpenQuitDialog(); }),
         {}},
        {"displayWebView",
         com,
         "displayWebView",
         "(Ljava/lang/String;)V",
         none([](JniCommunicator& c) { c.displayWebView("https://example.org/a?b=c"); }),
         {S("https://example.org/a?b=c")}},
        {"startRecordingVoice",
         com,
         "startRecordingVoice",
         "(Ljava/lang/String;)V",
         none([](JniCommunicator& c) { c.startRecordingVoice("/save/voice.wav"); }),
         {S("/save/voice.wav")}},
        {"stopRecordingVoice",
         com,
         "stopRecordingVoice",
         "()F",
         real([](JniCommunicator& c) { return c.stopRecordingVoice(); }),
         {}},
        {"createDirectory",
         com,
         "createDirectory",
         "(Ljava/lang/String;)V",
         none([](JniCommunicator& c) { c.createDirectory("/save/dir/sub"); }),
         {S("/save/dir/sub")}},
        {"getDeviceVolume",
         com,
         "getDeviceVolume",
         "()F",
         real([](JniCommunicator& c) { return c.getDeviceVolume(); }),
         {}},
        {"setProgressIndicator",
         com,
         "setProgressIndicator",
         "(Ljava/lang/String;IF)V",
         none([](JniCommunicator& c) { c.setProgressIndicator("Loading", 5, 0.625f); }),
         {S("Loading"), I(5), F(0.625f)}},
        {"showProgressIndicator",
         com,
         "showProgressIndicator",
         "()V",
         none([](JniCommunicator& c) { c.showProgressIndicator(); }),
         {}},
        {"hideProgressIndicator",
         com,
         "hideProgressIndicator",
         "()V",
         none([](JniCommunicator& c) { c.hideProgressIndicator(); }),
         {}},
        {"removeView",
         com,
         "removeView",
         "(I)V",
         none([](JniCommunicator& c) { c.removeView(11); }),
         {I(11)}},
        {"setViewHidden",
         com,
         "setViewHidden",
         "(IZ)V",
         none([](JniCommunicator& c) { c.setViewHidden(12, true); }),
         {I(12), Z(true)}},
        {"setViewAlpha",
         com,
         "setViewAlpha",
         "(IF)V",
         none([](JniCommunicator& c) { c.setViewAlpha(13, 0.25f); }),
         {I(13), F(0.25f)}},
        {"preloadVideoData",
         com,
         "preloadVideoData",
         "(ILjava/lang/String;)V",
         none([](JniCommunicator& c) { c.preloadVideoData(14, "/p/movie.mp4"); }),
         {I(14), S("/p/movie.mp4")}},
        {"setupVideoPlayer",
         com,
         "setupVideoPlayer",
         frame,
         none([](JniCommunicator& c) { c.setupVideoPlayer(15, false, 1.0f, 2.0f, 3.5f, 4.5f); }),
         {I(15), Z(false), F(1.0f), F(2.0f), F(3.5f), F(4.5f)}},
        {"setupWebView",
         com,
         "setupWebView",
         frame,
         none([](JniCommunicator& c) { c.setupWebView(16, true, 5.0f, 6.0f, 7.5f, 8.5f); }),
         {I(16), Z(true), F(5.0f), F(6.0f), F(7.5f), F(8.5f)}},
        {"playVideo",
         com,
         "playVideo",
         "(I)V",
         none([](JniCommunicator& c) { c.playVideo(17); }),
         {I(17)}},
        {"stopVideo",
         com,
         "stopVideo",
         "(I)V",
         none([](JniCommunicator& c) { c.stopVideo(18); }),
         {I(18)}},
        {"pauseVideo",
         com,
         "pauseVideo",
         "(I)V",
         none([](JniCommunicator& c) { c.pauseVideo(19); }),
         {I(19)}},
        {"resumeVideo",
         com,
         "resumeVideo",
         "(I)V",
         none([](JniCommunicator& c) { c.resumeVideo(20); }),
         {I(20)}},
        {"seekVideoToTime",
         com,
         "seekVideoToTime",
         "(IF)V",
         none([](JniCommunicator& c) { c.seekVideoToTime(21, 12.5f); }),
         {I(21), F(12.5f)}},
        {"getCurrentVideoTime",
         com,
         "getCurrentVideoTime",
         "(I)F",
         real([](JniCommunicator& c) { return c.getCurrentVideoTime(22); }),
         {I(22)}},
        {"loadWebURL",
         com,
         "loadWebURL",
         "(ILjava/lang/String;)V",
         none([](JniCommunicator& c) { c.loadWebURL(23, "https://example.org/page"); }),
         {I(23), S("https://example.org/page")}},
        {"setupTextEdit",
         com,
         "setupTextEdit",
         edit,
         none([](JniCommunicator& c) {
             // The accented letter is two bytes in UTF-8 but a single char in a Java string. It
             // must come back as the same two bytes to equal the expected text.
             c.setupTextEdit(24, "caf\xC3\xA9", true, 9.0f, 10.0f, 11.5f, 12.5f);
         }),
         {I(24), S("caf\xC3\xA9"), Z(true), F(9.0f), F(10.0f), F(11.5f), F(12.5f)}},

        {"utilSetupVideoPlayer",
         util,
         "SetupVideoPlayer",
         frame,
         none([](JniCommunicator& c) {
             // Java method names are case-sensitive, and this class is not uniform: most of its
             // methods start with a capital, but seekVideoToTime, setViewHidden and setViewAlpha
             // do not. The flag is true here and false in the setupVideoPlayer row, so the two
             // rows together cover both values.
             c.utilSetupVideoPlayer(31, true, 13.0f, 14.0f, 15.5f, 16.5f);
         }),
         {I(31), Z(true), F(13.0f), F(14.0f), F(15.5f), F(16.5f)}},
        {"utilPreloadVideoData",
         util,
         "PreloadVideoData",
         "(ILjava/lang/String;)V",
         none([](JniCommunicator& c) { c.utilPreloadVideoData(32, "/p/clip.mp4"); }),
         {I(32), S("/p/clip.mp4")}},
        {"utilPlayVideo",
         util,
         "PlayVideo",
         "(I)V",
         none([](JniCommunicator& c) { c.utilPlayVideo(33); }),
         {I(33)}},
        {"utilStopVideo",
         util,
         "StopVideo",
         "(I)V",
         none([](JniCommunicator& c) { c.utilStopVideo(34); }),
         {I(34)}},
        {"utilPauseVideo",
         util,
         "PauseVideo",
         "(I)V",
         none([](JniCommunicator& c) { c.utilPauseVideo(35); }),
         {I(35)}},
        {"utilResumeVideo",
         util,
         "ResumeVideo",
         "(I)V",
         none([](JniCommunicator& c) { c.utilResumeVideo(36); }),
         {I(36)}},
        {"utilSeekVideoToTime",
         util,
         "seekVideoToTime",
         "(IF)V",
         none([](JniCommunicator& c) { c.utilSeekVideoToTime(37, 3.25f); }),
         {I(37), F(3.25f)}},
        {"utilGetCurrentVideoTime",
         util,
         "GetCurrentVideoTime",
         "(I)F",
         real([](JniCommunicator& c) { return c.utilGetCurrentVideoTime(38); }),
         {I(38)}},
        {"utilSetupWebView",
         util,
         "SetupWebView",
         frame,
         none(
             [](JniCommunicator& c) { c.utilSetupWebView(39, false, 17.0f, 18.0f, 19.5f, 20.5f); }),
         {I(39), Z(false), F(17.0f), F(18.0f), F(19.5f), F(20.5f)}},
        {"utilLoadWebURL",
         util,
         "LoadWebURL",
         "(ILjava/lang/String;)V",
         none([](JniCommunicator& c) { c.utilLoadWebURL(40, "https://example.org/w"); }),
         {I(40), S("https://example.org/w")}},
        {"utilSetupTextEdit",
         util,
         "SetupTextEdit",
         edit,
         none([](JniCommunicator& c) {
             // Ends in a three-byte UTF-8 character, next to the two-byte one in the setupTextEdit
             // row and the four-byte one in the notify row. The flag is false here and true in
             // setupTextEdit.
             c.utilSetupTextEdit(41, "text \xE6\x97\xA5", false, 21.0f, 22.0f, 23.5f, 24.5f);
         }),
         {I(41), S("text \xE6\x97\xA5"), Z(false), F(21.0f), F(22.0f), F(23.5f), F(24.5f)}},
        {"utilRemoveView",
         util,
         "RemoveView",
         "(I)V",
         none([](JniCommunicator& c) { c.utilRemoveView(42); }),
         {I(42)}},
        {"utilSetViewHidden",
         util,
         "setViewHidden",
         "(IZ)V",
         none([](JniCommunicator& c) { c.utilSetViewHidden(43, false); }),
         {I(43), Z(false)}},
        {"utilSetViewAlpha",
         util,
         "setViewAlpha",
         "(IF)V",
         none([](JniCommunicator& c) { c.utilSetViewAlpha(44, 0.5f); }),
         {I(44), F(0.5f)}},
        {"utilDisplayWebView",
         util,
         "DisplayWebView",
         "(Ljava/lang/String;)V",
         none([](JniCommunicator& c) { c.utilDisplayWebView("https://example.org/open"); }),
         {S("https://example.org/open")}},
        {"utilCreateDirectory",
         util,
         "CreateDirectory",
         "(Ljava/lang/String;)V",
         none([](JniCommunicator& c) { c.utilCreateDirectory("/save/made"); }),
         {S("/save/made")}},
        {"utilStartRecordingVoice",
         util,
         "StartRecordingVoice",
         "(Ljava/lang/String;)V",
         none([](JniCommunicator& c) { c.utilStartRecordingVoice("/save/rec.wav"); }),
         {S("/save/rec.wav")}},
        {"utilStopRecordingVoice",
         util,
         "StopRecordingVoice",
         "()F",
         real([](JniCommunicator& c) { return c.utilStopRecordingVoice(); }),
         {}},
        {"utilGetDeviceVolume",
         util,
         "GetDeviceVolume",
         "()F",
         real([](JniCommunicator& c) { return c.utilGetDeviceVolume(); }),
         {}},
        {"utilSetProgressIndicator",
         util,
         "SetProgressIndicator",
         "(Ljava/lang/String;IF)V",
         none([](JniCommunicator& c) { c.utilSetProgressIndicator("Saving", -3, 0.125f); }),
         {S("Saving"), I(-3), F(0.125f)}},
        {"utilShowProgressIndicator",
         util,
         "ShowProgressIndicator",
         "()V",
         none([](JniCommunicator& c) { c.utilShowProgressIndicator(); }),
         {}},
        {"utilHideProgressIndicator",
         util,
         "HideProgressIndicator",
         "()V",
         none([](JniCommunicator& c) { c.utilHideProgressIndicator(); }),
         {}},
        {"utilResizeImage",
         util,
         "ResizeImage",
         "(Ljava/lang/String;Ljava/lang/String;II)V",
         none([](JniCommunicator& c) { c.utilResizeImage("/r/in.png", "/r/out.png", 64, 48); }),
         {S("/r/in.png"), S("/r/out.png"), I(64), I(48)}},

        {"getSharedTempDirectory",
         temp,
         "getSharedTempDirectory",
         "()Ljava/lang/String;",
         [](JniCommunicator& c) { return S(c.getSharedTempDirectory()); },
         {}},
    };
    // Returned by value, so a caller can loop over the result directly: in a range-based for the
    // temporary list lives until the loop ends. A reference to one of its elements must not be
    // kept beyond that.
    return cases;
}

} // namespace jni_cases
