#pragma once

// The player's native entry points, part of the installed API (vorlen/vorlen.h), exported under
// the names of the native methods of the Java class com.vorlensoft.vorlenlib.JniCommunicator (all
// static). The host calls them on the engine's thread. Strings are read as UTF-8; a null Java
// string counts as empty.
//
//   SetVorlenPlayerStatus(String path, String projectId, String startPage, int width,
//                         int height, boolean unused, String unused, String writablePath) -> int
//       stores the values into VorlenPlayer's fields, makes sure the application delegate
//       exists (so that the engine's launch reaches VorlenPlayer::play()), answers 1
//   setProjectPath(String directory, String projectId)
//   notifyMessage(String message)
//   jniTouchBeganForUICode(int code, String unused)
//   jniTouchEndedForUICode(int code, String unused)
//   didCompleteEditText(int code, String text)
//   QuitProcess()

#include "engine/base/Export.h"

#include <jni.h>

extern "C" {
VORLEN_API jint JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_SetVorlenPlayerStatus(
    JNIEnv* env, jclass cls, jstring path, jstring projectId, jstring startPage, jint width,
    jint height, jboolean unusedFlag, jstring unusedText, jstring writablePath);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_setProjectPath(
    JNIEnv* env, jclass cls, jstring directory, jstring projectId);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_notifyMessage(
    JNIEnv* env, jclass cls, jstring message);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchBeganForUICode(
    JNIEnv* env, jclass cls, jint code, jstring unused);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_jniTouchEndedForUICode(
    JNIEnv* env, jclass cls, jint code, jstring unused);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_didCompleteEditText(
    JNIEnv* env, jclass cls, jint code, jstring text);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_JniCommunicator_QuitProcess(JNIEnv* env,
                                                                                  jclass cls);
}
