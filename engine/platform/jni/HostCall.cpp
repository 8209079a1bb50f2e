#include "engine/platform/jni/HostCall.h"

namespace vorlen::engine {

std::string HostCall::toJsonFields() const {
    std::string out = "\"class\":";
    appendJsonString(out, classPath);
    out += ",\"method\":";
    appendJsonString(out, method);
    out += ",\"args\":[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            out += ',';
        out += args[i].toJson();
    }
    out += ']';
    return out;
}

std::string HostCall::toJson() const {
    return "{" + toJsonFields() + "}";
}

std::ostream& operator<<(std::ostream& out, const JavaValue& value) {
    return out << value.signatureLetter() << ':' << value.toJson();
}

std::ostream& operator<<(std::ostream& out, const HostCall& call) {
    out << call.classPath << '.' << call.method << '(';
    for (std::size_t i = 0; i < call.args.size(); ++i)
        out << (i ? ", " : "") << call.args[i];
    return out << ')';
}

} // namespace vorlen::engine
