#pragma once

// The installed API of libvorlen.so, and exactly the headers installed with it: the native entry
// points that a host calls (the JVM through JNI, or a native program directly). JNI_OnLoad, the
// library's other export, is declared by <jni.h>. Everything else in the library is internal:
// the tools and tests of this repository link the static libraries instead.

#include "engine/base/Export.h"
#include "engine/platform/EngineExports.h"
#include "vorlen/player/JniExports.h"
