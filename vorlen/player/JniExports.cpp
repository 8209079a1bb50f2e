#include "vorlen/player/JniExports.h"

#include "engine/platform/jni/JniLookup.h"
#include "engine/system/Log.h"
#include "vorlen/player/VLSAppDelegate.h"
#include "vorlen/player/VLSPageController.h"
#include "vorlen/player/VLSUIEventManager.h"
#include "vorlen/player/VorlenPlayer.h"

#include <cstdint>
#include <string>

using vorlen::VLSPageController;
using vorlen::VLSUIEventManager;
using vorlen::VorlenPlayer;
using vorlen::engine::JniLookup;

extern "C" {

JNIEXPORT jint JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_SetVorlenPlayerStatus(
    JNIEnv* env, jclass, jstring path, jstring projectId, jstring startPage, jint width,
    jint height, jboolean, jstring, jstring writablePath) {
    // The fields are filled before the delegate is requested, because the launch it handles runs
    // VorlenPlayer::play(). The unnamed boolean and text are ignored.
    VorlenPlayer::msPath = JniLookup::toUtf8(env, path);
    VorlenPlayer::msProjectID = JniLookup::toUtf8(env, projectId);
    VorlenPlayer::msStartPage = JniLookup::toUtf8(env, startPage);
    VorlenPlayer::msiWidth = width;
    VorlenPlayer::msiHeight = height;
    VorlenPlayer::msWpath = JniLookup::toUtf8(env, writablePath);
    // The engine launches the process's application; the player's must exist by then.
    vorlen::VLSAppDelegate::sharedAppDelegate();
    return 1;
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_setProjectPath(
    JNIEnv* env, jclass, jstring directory, jstring projectId) {
    VLSPageController::sharedPageController()->setProjectPath(JniLookup::toUtf8(env, directory),
                                                              JniLookup::toUtf8(env, projectId));
}

JNIEXPORT void JNICALL
Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(JNIEnv* env, jclass, jstring message) {
    // Converted once and kept in a local, since the log needs a C string that stays valid during
    // its call and the controller gets the same text.
    const std::string text = JniLookup::toUtf8(env, message);
    vorlen::engine::log("notifyMessage2 : %s", text.c_str());
    VLSPageController::sharedPageController()->notifyMessage(text);
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchBeganForUICode(
    JNIEnv*, jclass, jint code, jstring) {
    vorlen::engine::log("jniTouchBeganForUICode videoid : %d", static_cast<int>(code));
    // The cast wraps negative numbers, so a Java code of -1 arrives as 4294967295; codes from 0 up
    // are unchanged.
    VLSUIEventManager::forwardTouchBeganForUICode(static_cast<std::uint32_t>(code));
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchEndedForUICode(
    JNIEnv*, jclass, jint code, jstring) {
    vorlen::engine::log("jniTouchEndedForUICode videoid : %d", static_cast<int>(code));
    VLSUIEventManager::forwardTouchEndedForUICode(static_cast<std::uint32_t>(code));
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_didCompleteEditText(
    JNIEnv* env, jclass, jint code, jstring text) {
    VLSUIEventManager::sharedUIEventManager()->sendCompleteEditTextMessage(
        static_cast<std::uint32_t>(code), JniLookup::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_QuitProcess(JNIEnv*, jclass) {
    VorlenPlayer::stop();
}

} // extern "C"
