#pragma once

// The trace of vorlen-play: one JSON object a line, each with "t" (simulated seconds, three
// decimals) and "ev". Lines that happen before the run has a place to write to (the host calls
// of the launch) wait in memory: begin() writes the start line and then them, so the start line
// always comes first. Nothing is written before begin(), so a run that fails to load leaves no
// trace at all, and nothing after stop().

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

    // phase: "willEnter" or "didExit".
    void page(double t, const char* phase, const std::string& name);
    void host(double t, const engine::HostCall& call);
    void audio(double t, const engine::SimAudio::Call& call);
    void snapshot(double t, const std::string& file);
    // reason: "quit", "exit" or "end". The stop line is the last: whatever comes after it (the
    // player being taken down) is dropped.
    void stop(double t, const char* reason);
    bool hasStopped() const { return m_stopped; }
    void flush();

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
