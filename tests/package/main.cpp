// A program outside the project that uses the installed library through its installed API only:
// the native entry points. It calls the two that need no JVM and no project.
#include "vorlen/vorlen.h"

int main() {
    // The library's JNI version, whatever JavaVM it is handed (none here).
    if (JNI_OnLoad(nullptr, nullptr) < JNI_VERSION_1_2)
        return 1;
    // No application is running: a frame does nothing and reports that the host may go on.
    if (Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeRender(nullptr, nullptr, 0.0f) != JNI_TRUE)
        return 2;
    // Every other entry point is there to link against.
    const void* entries[] = {
        reinterpret_cast<const void*>(
            &Java_com_vorlensoft_vorlenlib_JniCommunicator_SetVorlenPlayerStatus),
        reinterpret_cast<const void*>(&Java_com_vorlensoft_vorlenlib_JniCommunicator_QuitProcess),
        reinterpret_cast<const void*>(
            &Java_com_vorlensoft_vorlenlib_VorlenEngine_nativeTouchesBegan),
    };
    for (const void* entry : entries)
        if (!entry)
            return 3;
    return 0;
}
