#pragma once

// The trace of vorlen-play: one JSON object a line, each with "t" (simulated seconds, three
// decimals) and "ev". Lines that happen before the run has a place to write to (the host calls
// of the launch) wait in memory: begin() writes the start line and then them, so the start line
// always comes first. Nothing is written before begin(), so a run that fails to load leaves no
// trace at all, and nothing after stop(). Every line is flushed as it is written, so a run that
// dies leaves what happened until then; once armed, a fatal signal adds a last line
// {"t":..,"ev":"stop","reason":"crash","signal":"SIGSEGV"} (see armCrashStop).

#include "engine/audio/SimAudio.h"
#include "engine/platform/jni/HostCall.h"

#include <ostream>
#include <string>
#include <vector>

namespace vorlen::tools {

class TraceWriter {
public:
    // Writes {"t":..,"ev":"start","project":..,"page":..} and every line kept so far to `out`,
    // which must outlive the writer; later lines go straight there.
    void begin(std::ostream* out, double t, const std::string& project, const std::string& page);
    bool hasBegun() const { return m_out != nullptr; }
    // Until the next begin(), lines wait in memory again (a second launch in the same trace).
    void hold() { m_out = nullptr; }

    // phase: "willEnter" or "didExit".
    void page(double t, const char* phase, const std::string& name);
    void host(double t, const engine::HostCall& call);
    void audio(double t, const engine::SimAudio::Call& call);
    // An answer of the host: a posted message handed to the player (method empty), or the value
    // a method answered with.
    void answer(double t, const std::string& method, const std::string& message, double value);
    void snapshot(double t, const std::string& file);
    // reason: "quit", "exit" or "end". The stop line is the last: whatever comes after it (the
    // player being taken down) is dropped.
    void stop(double t, const char* reason);
    bool hasStopped() const { return m_stopped; }
    void flush();
    // From now until stop(), a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) appends
    // the crash stop line, at the time of the last line written, to the trace file at path
    // (standard output when empty) with one write, then takes the signal's default action.
    // The handler runs on its own stack, so a stack overflow still reaches it.
    void armCrashStop(const std::string& path);

    // "t" as the trace writes it: "1.050".
    static std::string formatTime(double t);
    // The fields of an audio line after "ev" (without braces), for example
    // "op":"playMusic","path":"a.mp3","loop":true.
    static std::string audioFields(const engine::SimAudio::Call& call);

private:
    void write(double t, const char* ev, const std::string& fields);

    std::ostream* m_out = nullptr;
    std::vector<std::string> m_pending;
    bool m_stopped = false;
};

} // namespace vorlen::tools
