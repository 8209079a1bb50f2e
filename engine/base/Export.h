#pragma once

// VORLEN_API marks what libvorlen.so exports: the library is built with hidden symbol visibility,
// so only declarations marked with it (and JNI's JNIEXPORT) are visible to the programs and the
// JVM that load it. Everything else is internal, reached by tests and tools through the static
// libraries.

#if defined(__GNUC__) || defined(__clang__)
#define VORLEN_API __attribute__((visibility("default")))
#else
#define VORLEN_API
#endif
