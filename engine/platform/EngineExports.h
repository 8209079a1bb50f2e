#pragma once

// The engine's native entry points, part of the installed API (vorlen/vorlen.h): the JNI exports
// of the Java class com.vorlensoft.vorlenlib.VorlenEngine (its static native methods;
// docs/native-entry-points.md has the Java declarations). Each forwards to EngineEntry
// (engine/platform/EngineEntry.h). The exports without array arguments do not use the
// environment and may be called with a null JNIEnv; the touch exports read their arrays through
// it.

#include "engine/base/Export.h"

#include <jni.h>

extern "C" {
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeSurfaceCreated(
    JNIEnv* env, jclass cls, jint width, jint height);
VORLEN_API jboolean JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeRender(JNIEnv* env,
                                                                                    jclass cls,
                                                                                    jfloat dt);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesBegan(
    JNIEnv* env, jclass cls, jintArray ids, jfloatArray xs, jfloatArray ys);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesMoved(
    JNIEnv* env, jclass cls, jintArray ids, jfloatArray xs, jfloatArray ys);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesEnded(
    JNIEnv* env, jclass cls, jintArray ids, jfloatArray xs, jfloatArray ys);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesCancelled(
    JNIEnv* env, jclass cls, jintArray ids, jfloatArray xs, jfloatArray ys);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeAccelerometer(
    JNIEnv* env, jclass cls, jfloat x, jfloat y, jfloat z, jdouble timestamp);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativePause(JNIEnv* env,
                                                                               jclass cls);
VORLEN_API void JNICALL Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeResume(JNIEnv* env,
                                                                                jclass cls);
}
