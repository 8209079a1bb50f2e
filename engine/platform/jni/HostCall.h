#pragma once

// The record of one call of a Java static method, the same whether a real JVM or the JNI
// environment without a JVM answered it: the class path (with slashes), the method name and the
// arguments in order, decoded by the method's signature.

#include "engine/platform/jni/JavaValue.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlen::engine {

struct HostCall {
    std::string classPath;
    std::string method;
    std::vector<JavaValue> args;

    // The fields of the trace's "host" line: "class":"...","method":"...","args":[...] (no
    // braces, so a caller can put its own fields before them).
    std::string toJsonFields() const;
    // The record as one JSON object: {"class":"...","method":"...","args":[...]}.
    std::string toJson() const;

    bool operator==(const HostCall& other) const = default;
};

// Called with every recorded call, in the order of the calls.
using HostCallListener = std::function<void(const HostCall&)>;

// Readable form for test failures.
std::ostream& operator<<(std::ostream& out, const HostCall& call);
std::ostream& operator<<(std::ostream& out, const JavaValue& value);

} // namespace vorlen::engine
