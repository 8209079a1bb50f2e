#include "tools/play/TraceWriter.h"

#include "engine/platform/jni/JavaValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vorlen::tools {
namespace {

std::string jsonString(const std::string& text) {
    std::string out;
    engine::appendJsonString(out, text);
    return out;
}

// Shortest text that reads back as the same double; JSON has no NaN or infinity, so those are
// written as null.
std::string jsonNumber(double value) {
    if (!std::isfinite(value))
        return "null";
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

} // namespace

std::string TraceWriter::formatTime(double t) {
    char buf[48];
    // Rounding a negative zero or a tiny negative drift would print "-0.000".
    std::snprintf(buf, sizeof buf, "%.3f", t < 0.0005 && t > -0.0005 ? 0.0 : t);
    return buf;
}

std::string TraceWriter::audioFields(const engine::SimAudio::Call& call) {
    using Op = engine::SimAudio::Op;
    std::string out = "\"op\":" + jsonString(engine::SimAudio::opName(call.op));
    switch (call.op) {
    case Op::PlayMusic:
        out += ",\"path\":" + jsonString(call.path) + ",\"loop\":" + (call.loop ? "true" : "false");
        break;
    case Op::PlayEffect:
        out += ",\"path\":" + jsonString(call.path) +
               ",\"loop\":" + (call.loop ? "true" : "false") + ",\"id\":" + std::to_string(call.id);
        break;
    case Op::SeekMusic:
        out += ",\"seconds\":" + jsonNumber(call.value);
        break;
    case Op::MusicVolume:
    case Op::EffectsVolume:
        out += ",\"volume\":" + jsonNumber(call.value);
        break;
    case Op::StopEffect:
    case Op::PauseEffect:
    case Op::ResumeEffect:
        out += call.all ? std::string(",\"all\":true") : ",\"id\":" + std::to_string(call.id);
        break;
    case Op::PreloadEffect:
    case Op::UnloadEffect:
        out += ",\"path\":" + jsonString(call.path);
        break;
    case Op::StopMusic:
    case Op::PauseMusic:
    case Op::ResumeMusic:
        break;
    }
    return out;
}

void TraceWriter::write(double t, const char* ev, const std::string& fields) {
    if (m_stopped)
        return;
    std::string line = "{\"t\":" + formatTime(t) + ",\"ev\":\"" + ev + "\"";
    if (!fields.empty())
        line += "," + fields;
    line += "}\n";
    if (m_out)
        *m_out << line;
    else
        m_pending.push_back(std::move(line));
}

void TraceWriter::begin(std::ostream* out, double t, const std::string& project,
                        const std::string& page) {
    m_out = out;
    write(t, "start", "\"project\":" + jsonString(project) + ",\"page\":" + jsonString(page));
    for (const std::string& line : m_pending)
        *m_out << line;
    m_pending.clear();
}

void TraceWriter::page(double t, const char* phase, const std::string& name) {
    write(t, "page", "\"phase\":" + jsonString(phase) + ",\"name\":" + jsonString(name));
}

void TraceWriter::host(double t, const engine::HostCall& call) {
    write(t, "host", call.toJsonFields());
}

void TraceWriter::audio(double t, const engine::SimAudio::Call& call) {
    write(t, "audio", audioFields(call));
}

void TraceWriter::snapshot(double t, const std::string& file) {
    write(t, "snapshot", "\"file\":" + jsonString(file));
}

void TraceWriter::stop(double t, const char* reason) {
    write(t, "stop", "\"reason\":" + jsonString(reason));
    m_stopped = true;
}

void TraceWriter::flush() {
    if (m_out)
        m_out->flush();
}

} // namespace vorlen::tools
