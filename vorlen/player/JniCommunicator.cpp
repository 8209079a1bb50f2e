#include "vorlen/player/JniCommunicator.h"

#include "engine/platform/jni/JniLookup.h"

#include <jni.h>
#include <tuple>
#include <vector>

namespace vorlen {

namespace {

using engine::JniLookup;
using engine::JniMethodInfo;

// The local references one call creates; all are deleted when the call is done.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : m_env(env) {}
    // A copy would delete the same references a second time, so copying is ruled out; the toJava
    // overloads and invoke() take the object by reference.
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    // Runs on the early return after a failed text as well as after the Java call, so no path past
    // the lookup keeps a reference. JNI frees local references by itself only when a native method
    // returns to Java or the thread detaches, so leftovers could pile up in a long-running native
    // loop.
    ~LocalRefs() {
        for (jobject ref : m_refs)
            m_env->DeleteLocalRef(ref);
    }

    // Null is skipped, so a failed string or a null Java answer can be passed in without a check
    // by the caller.
    void add(jobject ref) {
        if (ref)
            m_refs.push_back(ref);
    }
    // A failure is only noted here and null is returned: the remaining arguments are still
    // converted, and call() asks failed() once before it calls the Java method.
    jstring string(const std::string& text) {
        jstring s = JniLookup::newString(m_env, text);
        if (!s)
            m_failed = true;
        add(s);
        return s;
    }
    bool failed() const { return m_failed; }

private:
    JNIEnv* m_env;
    std::vector<jobject> m_refs;
    bool m_failed = false;
};

// Arguments as Java values: text becomes a new Java string, the rest its JNI type (which the
// variadic call then promotes as the JNI rules expect: float to double, boolean to int).
jstring toJava(LocalRefs& refs, const std::string& text) {
    return refs.string(text);
}
jint toJava(LocalRefs&, int value) {
    return static_cast<jint>(value);
}
// A bool matches this overload exactly, so it is not widened to the int one; its signature letter
// is Z, not I.
jboolean toJava(LocalRefs&, bool value) {
    return value ? JNI_TRUE : JNI_FALSE;
}
jfloat toJava(LocalRefs&, float value) {
    return static_cast<jfloat>(value);
}

// The arguments come by value because they go on through C varargs, where the compiler checks
// nothing against the signature. Result must fit the part after the closing bracket: void for V,
// float for F, std::string for Ljava/lang/String;. A mismatch still compiles, but its behaviour is
// undefined.
template <typename Result, typename... Args>
Result invoke(JNIEnv* env, LocalRefs& refs, jclass cls, jmethodID method, Args... args) {
    if constexpr (std::is_void_v<Result>) {
        (void)refs;
        env->CallStaticVoidMethod(cls, method, args...);
    } else if constexpr (std::is_same_v<Result, float>) {
        (void)refs;
        return static_cast<float>(env->CallStaticFloatMethod(cls, method, args...));
    } else {
        // Another result type, such as int, stops compilation here until it gets a branch of its
        // own.
        static_assert(std::is_same_v<Result, std::string>);
        jobject answer = env->CallStaticObjectMethod(cls, method, args...);
        // Registered before the exception check so that both ways out release it.
        refs.add(answer);
        // While an exception is pending most JNI functions must not be called, so the string is
        // not read. The exception is left for call() to clear.
        if (env->ExceptionCheck())
            return {};
        // The cast relies on the signature naming java.lang.String as the answer type.
        return JniLookup::toUtf8(env, static_cast<jstring>(answer));
    }
}

// One call of a static Java method: look up, convert, call, delete the local references. On a
// failed lookup, a text argument that cannot be made, or a Java exception, nothing more happens
// and the answer is 0 (or "").
template <typename Result, typename... Args>
Result call(const char* classPath, const char* name, const char* signature, const Args&... args) {
    JniMethodInfo info;
    // On success info holds the environment, the class and the method ID used below. On failure
    // LocalRefs does not exist yet, so nothing is released here.
    if (!JniLookup::getStaticMethodInfo(&info, classPath, name, signature)) {
        if constexpr (!std::is_void_v<Result>)
            return Result{};
        else
            return;
    }
    LocalRefs refs(info.env);
    // The class reference counts as a local one owned by this call, so info.classID must not be
    // used once refs is gone.
    refs.add(info.classID);
    // Braced initialisation converts the arguments in order.
    const std::tuple converted{toJava(refs, args)...};
    // Without this check Java would receive null where the C++ side passed a text. The strings
    // that were made are still released by refs.
    if (refs.failed()) {
        if constexpr (!std::is_void_v<Result>)
            return Result{};
        else
            return;
    }
    if constexpr (std::is_void_v<Result>) {
        // Unpacks the tuple into separate arguments: setViewHidden(7, true) has become {7,
        // JNI_TRUE} and goes out as CallStaticVoidMethod(cls, method, 7, JNI_TRUE) under the
        // signature (IZ)V.
        std::apply(
            [&](auto... a) { invoke<void>(info.env, refs, info.classID, info.methodID, a...); },
            converted);
        // Has to happen before returning, since a pending exception would disturb the next JNI
        // call, even one made for an unrelated member.
        JniLookup::clearPendingException(info.env, name);
    } else {
        Result result = std::apply(
            [&](auto... a) {
                return invoke<Result>(info.env, refs, info.classID, info.methodID, a...);
            },
            converted);
        // After a Java exception the value that JNI returned has no meaning, so it is replaced by
        // the empty Result.
        if (JniLookup::clearPendingException(info.env, name))
            return Result{};
        return result;
    }
}

using namespace jni;

constexpr const char* kCom = JniCommunicator::kCommunicatorClass;
constexpr const char* kUtil = JniCommunicator::kUtilClass;

} // namespace

JniCommunicator* JniCommunicator::getInstatnce() {
    static JniCommunicator instance;
    return &instance;
}

// --- com/vorlensoft/vorlenlib/JniCommunicator ---------------------------------------------------

void JniCommunicator::notify(const std::string& message) {
    call<void>(kCom, "notify", kS, message);
}

void JniCommunicator::importCamera(const std::string& savePath, const std::string& successMessage,
                                   const std::string& failureMessage) {
    call<void>(kCom, "importCamera", kSSS, savePath, successMessage, failureMessage);
}

void JniCommunicator::importPhotoLibrary(const std::string& savePath,
                                         const std::string& successMessage,
                                         const std::string& failureMessage) {
    call<void>(kCom, "importPhotoLibrary", kSSS, savePath, successMessage, failureMessage);
}

void JniCommunicator::captureScreen(const std::string& savePath, const std::string& successMessage,
                                    const std::string& failureMessage, float x, float y,
                                    float width, float height, float outputWidth,
                                    float outputHeight) {
    // Three texts, then six floats, in the order of kCapture. The compiler cannot notice two
    // swapped floats, as both are F in the signature.
    call<void>(kCom, "captureScreen", kCapture, savePath, successMessage, failureMessage, x, y,
               width, height, outputWidth, outputHeight);
}

void JniCommunicator::imageMask(const std::string& sourcePath, const std::string& maskPath,
                                const std::string& savePath, const std::string& successMessage,
                                const std::string& failureMessage) {
    call<void>(kCom, "imageMask", kMask, sourcePath, maskPath, savePath, successMessage,
               failureMessage);
}

void JniCommunicator::setupAdView(int uiCode, const std::string& adUnit, int adKind, bool hidden,
                                  float x, float y, float width, float height) {
    call<void>(kCom, "setupAdView", kAdView, uiCode, adUnit, adKind, hidden, x, y, width, height);
}

void JniCommunicator::OpenQuitDialog() {
    call<void>(kCom, "OpenQuitDialog", kNone);
}

void JniCommunicator::displayWebView(const std::string& url) {
    call<void>(kCom, "displayWebView", kS, url);
}

void JniCommunicator::startRecordingVoice(const std::string& path) {
    call<void>(kCom, "startRecordingVoice", kS, path);
}

float JniCommunicator::stopRecordingVoice() {
    // An answer of 0 can be a real one or mean a failed call; the caller cannot tell them apart.
    return call<float>(kCom, "stopRecordingVoice", kFloatAnswer);
}

void JniCommunicator::createDirectory(const std::string& path) {
    call<void>(kCom, "createDirectory", kS, path);
}

float JniCommunicator::getDeviceVolume() {
    return call<float>(kCom, "getDeviceVolume", kFloatAnswer);
}

void JniCommunicator::setProgressIndicator(const std::string& text, int value, float fraction) {
    call<void>(kCom, "setProgressIndicator", kProgress, text, value, fraction);
}

void JniCommunicator::showProgressIndicator() {
    call<void>(kCom, "showProgressIndicator", kNone);
}

void JniCommunicator::hideProgressIndicator() {
    call<void>(kCom, "hideProgressIndicator", kNone);
}

void JniCommunicator::removeView(int uiCode) {
    call<void>(kCom, "removeView", kCode, uiCode);
}

void JniCommunicator::setViewHidden(int uiCode, bool hidden) {
    call<void>(kCom, "setViewHidden", kCodeBool, uiCode, hidden);
}

void JniCommunicator::setViewAlpha(int uiCode, float alpha) {
    call<void>(kCom, "setViewAlpha", kCodeFloat, uiCode, alpha);
}

void JniCommunicator::preloadVideoData(int uiCode, const std::string& path) {
    call<void>(kCom, "preloadVideoData", kCodeText, uiCode, path);
}

void JniCommunicator::setupVideoPlayer(int uiCode, bool hidden, float x, float y, float width,
                                       float height) {
    call<void>(kCom, "setupVideoPlayer", kViewFrame, uiCode, hidden, x, y, width, height);
}

void JniCommunicator::setupWebView(int uiCode, bool hidden, float x, float y, float width,
                                   float height) {
    call<void>(kCom, "setupWebView", kViewFrame, uiCode, hidden, x, y, width, height);
}

void JniCommunicator::playVideo(int uiCode) {
    call<void>(kCom, "playVideo", kCode, uiCode);
}

void JniCommunicator::stopVideo(int uiCode) {
    call<void>(kCom, "stopVideo", kCode, uiCode);
}

void JniCommunicator::pauseVideo(int uiCode) {
    call<void>(kCom, "pauseVideo", kCode, uiCode);
}

void JniCommunicator::resumeVideo(int uiCode) {
    call<void>(kCom, "resumeVideo", kCode, uiCode);
}

void JniCommunicator::seekVideoToTime(int uiCode, float seconds) {
    call<void>(kCom, "seekVideoToTime", kCodeFloat, uiCode, seconds);
}

float JniCommunicator::getCurrentVideoTime(int uiCode) {
    return call<float>(kCom, "getCurrentVideoTime", kCodeFloatAnswer, uiCode);
}

void JniCommunicator::loadWebURL(int uiCode, const std::string& url) {
    call<void>(kCom, "loadWebURL", kCodeText, uiCode, url);
}

void JniCommunicator::setupTextEdit(int uiCode, const std::string& text, bool visible, float x,
                                    float y, float width, float height) {
    // The flag means visible here, while the video and web views take hidden, so true has the
    // opposite sense.
    call<void>(kCom, "setupTextEdit", kTextEdit, uiCode, text, visible, x, y, width, height);
}

// --- com/vorlensoft/vorlenlib/VLSUtil
// -------------------------------------------------------------

void JniCommunicator::utilSetupVideoPlayer(int uiCode, bool hidden, float x, float y, float width,
                                           float height) {
    call<void>(kUtil, "SetupVideoPlayer", kViewFrame, uiCode, hidden, x, y, width, height);
}

void JniCommunicator::utilPreloadVideoData(int uiCode, const std::string& path) {
    call<void>(kUtil, "PreloadVideoData", kCodeText, uiCode, path);
}

void JniCommunicator::utilPlayVideo(int uiCode) {
    call<void>(kUtil, "PlayVideo", kCode, uiCode);
}

void JniCommunicator::utilStopVideo(int uiCode) {
    call<void>(kUtil, "StopVideo", kCode, uiCode);
}

void JniCommunicator::utilPauseVideo(int uiCode) {
    call<void>(kUtil, "PauseVideo", kCode, uiCode);
}

void JniCommunicator::utilResumeVideo(int uiCode) {
    call<void>(kUtil, "ResumeVideo", kCode, uiCode);
}

void JniCommunicator::utilSeekVideoToTime(int uiCode, float seconds) {
    // JNI names are case-sensitive: this method, setViewHidden and setViewAlpha are looked up with
    // a lower-case first letter in the utility class, unlike PlayVideo or RemoveView.
    call<void>(kUtil, "seekVideoToTime", kCodeFloat, uiCode, seconds);
}

float JniCommunicator::utilGetCurrentVideoTime(int uiCode) {
    return call<float>(kUtil, "GetCurrentVideoTime", kCodeFloatAnswer, uiCode);
}

void JniCommunicator::utilSetupWebView(int uiCode, bool hidden, float x, float y, float width,
                                       float height) {
    call<void>(kUtil, "SetupWebView", kViewFrame, uiCode, hidden, x, y, width, height);
}

void JniCommunicator::utilLoadWebURL(int uiCode, const std::string& url) {
    call<void>(kUtil, "LoadWebURL", kCodeText, uiCode, url);
}

void JniCommunicator::utilSetupTextEdit(int uiCode, const std::string& text, bool visible, float x,
                                        float y, float width, float height) {
    call<void>(kUtil, "SetupTextEdit", kTextEdit, uiCode, text, visible, x, y, width, height);
}

void JniCommunicator::utilRemoveView(int uiCode) {
    call<void>(kUtil, "RemoveView", kCode, uiCode);
}

void JniCommunicator::utilSetViewHidden(int uiCode, bool hidden) {
    call<void>(kUtil, "setViewHidden", kCodeBool, uiCode, hidden);
}

void JniCommunicator::utilSetViewAlpha(int uiCode, float alpha) {
    call<void>(kUtil, "setViewAlpha", kCodeFloat, uiCode, alpha);
}

void JniCommunicator::utilDisplayWebView(const std::string& url) {
    call<void>(kUtil, "DisplayWebView", kS, url);
}

void JniCommunicator::utilCreateDirectory(const std::string& path) {
    call<void>(kUtil, "CreateDirectory", kS, path);
}

void JniCommunicator::utilStartRecordingVoice(const std::string& path) {
    call<void>(kUtil, "StartRecordingVoice", kS, path);
}

float JniCommunicator::utilStopRecordingVoice() {
    return call<float>(kUtil, "StopRecordingVoice", kFloatAnswer);
}

float JniCommunicator::utilGetDeviceVolume() {
    return call<float>(kUtil, "GetDeviceVolume", kFloatAnswer);
}

void JniCommunicator::utilSetProgressIndicator(const std::string& text, int value, float fraction) {
    call<void>(kUtil, "SetProgressIndicator", kProgress, text, value, fraction);
}

void JniCommunicator::utilShowProgressIndicator() {
    call<void>(kUtil, "ShowProgressIndicator", kNone);
}

void JniCommunicator::utilHideProgressIndicator() {
    call<void>(kUtil, "HideProgressIndicator", kNone);
}

void JniCommunicator::utilResizeImage(const std::string& sourcePath, const std::string& targetPath,
                                      int width, int height) {
    call<void>(kUtil, "ResizeImage", kResize, sourcePath, targetPath, width, height);
}

// --- com/vorlensoft/tarven/TarvenJNI
// --------------------------------------------------------------

std::string JniCommunicator::getSharedTempDirectory() {
    // The one member that takes the string branch of invoke(), and the one that uses this third
    // class.
    return call<std::string>(kTempDirectoryClass, "getSharedTempDirectory", kTextAnswer);
}

} // namespace vorlen
