#pragma once

// The Java host's class paths and the JNI signatures of its static methods, shared by the
// player's communicator (which calls them) and the desktop host (which answers them), so that
// both sides always name the same methods.

namespace vorlen::jni {

constexpr const char* kCommunicatorClass = "com/vorlensoft/vorlenlib/JniCommunicator";
constexpr const char* kUtilClass = "com/vorlensoft/vorlenlib/VLSUtil";
constexpr const char* kTempDirectoryClass = "com/vorlensoft/tarven/TarvenJNI";

constexpr const char* kS = "(Ljava/lang/String;)V";
constexpr const char* kSSS = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kCapture = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;FFFFFF)V";
constexpr const char* kMask = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                              "String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kAdView = "(ILjava/lang/String;IZFFFF)V";
constexpr const char* kNone = "()V";
constexpr const char* kFloatAnswer = "()F";
constexpr const char* kProgress = "(Ljava/lang/String;IF)V";
constexpr const char* kCode = "(I)V";
constexpr const char* kCodeBool = "(IZ)V";
constexpr const char* kCodeFloat = "(IF)V";
constexpr const char* kCodeText = "(ILjava/lang/String;)V";
constexpr const char* kViewFrame = "(IZFFFF)V";
constexpr const char* kCodeFloatAnswer = "(I)F";
constexpr const char* kTextEdit = "(ILjava/lang/String;ZFFFF)V";
constexpr const char* kResize = "(Ljava/lang/String;Ljava/lang/String;II)V";
constexpr const char* kTextAnswer = "()Ljava/lang/String;";
} // namespace vorlen::jni
