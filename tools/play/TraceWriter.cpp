/*
 * Turns the events of a run into JSON lines. The event methods build their fields as ready-made
 * JSON text and hand them to write(), which adds the time and event name and sends the line to the
 * stream, or to m_pending while there is none. begin() sets the stream and empties m_pending;
 * stop() writes its line and then closes the writer for good. Beside this runs a crash path that
 * shares two process-wide globals with the writer: write() keeps g_crashTime current,
 * armCrashStop() fills g_crashFd, and whichever of stop() and the signal handler takes the
 * descriptor first leaves none for the other.
 */
#include "tools/play/TraceWriter.h"

#include "engine/platform/jni/JavaValue.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
    // 32 characters hold the shortest form of a double, which needs at most 24, so the result's
    // error code is not looked at. to_chars ignores the locale, so the decimal sign stays a point,
    // as JSON requires.
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// What the fatal-signal handler needs, prepared ahead: the descriptor it writes to (-1 when not
// armed) and the time of the last line, as text.
std::atomic<int> g_crashFd{-1};
// Plain characters rather than a std::string, because the handler may not allocate or take locks.
char g_crashTime[48] = "0.000";

// Room for the handler to run when the stack has overflowed.
constexpr std::size_t kCrashStackBytes = 64 * 1024;
alignas(16) unsigned char g_crashStack[kCrashStackBytes];

// Returns literals, so the handler can call it without allocating.
const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Only async-signal-safe calls: the line is put together in a local buffer and written once.
void onFatalSignal(int signal) {
    // Taking the descriptor and leaving -1 in one atomic step means that a second fatal signal, on
    // another thread or inside this handler, finds nothing to write to, so there is one crash line
    // at most.
    const int fd = g_crashFd.exchange(-1);
    if (fd >= 0) {
        char line[160];
        std::size_t n = 0;
        // Stops one byte short of the buffer, so an overlong text is cut instead of running past
        // the end.
        auto append = [&](const char* text) {
            for (; *text && n + 1 < sizeof line; ++text)
                line[n++] = *text;
        };
        append("{\"t\":");
        append(g_crashTime);
        append(",\"ev\":\"stop\",\"reason\":\"crash\",\"signal\":\"");
        append(signalName(signal));
        append("\"}\n");
        ssize_t ignored = ::write(fd, line, n);
        (void)ignored;
    }
    // The signal is blocked while its handler runs, so the raised one waits until the handler
    // returns and then ends the process by the default action, with the exit status a crash
    // normally has.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void TraceWriter::armCrashStop(const std::string& path) {
    // There is no O_CREAT, so the trace file must exist already; if it cannot be opened, the crash
    // line stays unarmed without an error. O_APPEND puts the line at the file's end, wherever the
    // stream's own descriptor has got to.
    const int fd = path.empty() ? STDOUT_FILENO : ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0)
        return;
    // An alternate stack belongs to the thread that sets it, so this must run on the thread whose
    // stack overflow is to be reported.
    stack_t stack{};
    stack.ss_sp = g_crashStack;
    stack.ss_size = sizeof g_crashStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = &onFatalSignal;
    // SA_ONSTACK moves the handler to the stack set above; SA_RESETHAND restores the default
    // action on entry, so a fault inside the handler ends the process instead of looping.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal, &action, nullptr);
    // Set last: a signal that arrives before this finds -1 and only takes its default action.
    g_crashFd = fd;
}

// Values that would round to zero are replaced by 0.0 first: -0.0003 gives "0.000".
std::string TraceWriter::formatTime(double t) {
    char buf[48];
    // Rounding a negative zero or a tiny negative drift would print "-0.000".
    std::snprintf(buf, sizeof buf, "%.3f", t < 0.0005 && t > -0.0005 ? 0.0 : t);
    return buf;
}

std::string TraceWriter::audioFields(const engine::SimAudio::Call& call) {
    using Op = engine::SimAudio::Op;
    std::string out = "\"op\":" + jsonString(engine::SimAudio::opName(call.op));
    // Each operation writes only the fields that mean something for it; the three music operations
    // at the end have none beyond "op".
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
        // A call for all effects writes "all":true in place of an id.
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

// ev goes in unescaped, so it must be a plain literal; fields must be valid JSON members without a
// leading comma, and may be empty.
void TraceWriter::write(double t, const char* ev, const std::string& fields) {
    if (m_stopped)
        return;
    std::string line = "{\"t\":" + formatTime(t) + ",\"ev\":\"" + ev + "\"";
    if (!fields.empty())
        line += "," + fields;
    line += "}\n";
    if (m_out) {
        *m_out << line << std::flush;
        const std::string time = formatTime(t);
        // Copies at most 47 of the 48 bytes, so the last one stays zero and the handler always
        // finds an ended string. Lines that only wait in m_pending do not move the crash time.
        std::memcpy(g_crashTime, time.c_str(), std::min(time.size() + 1, sizeof g_crashTime - 1));
    } else {
        m_pending.push_back(std::move(line));
    }
}

void TraceWriter::begin(std::ostream* out, double t, const std::string& project,
                        const std::string& page) {
    // Set before write(), or the start line would itself land in m_pending, behind the lines that
    // waited.
    m_out = out;
    write(t, "start", "\"project\":" + jsonString(project) + ",\"page\":" + jsonString(page));
    for (const std::string& line : m_pending)
        *m_out << line;
    *m_out << std::flush;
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

void TraceWriter::answer(double t, const std::string& method, const std::string& message,
                         double value) {
    // An empty method marks a posted message, which has no value to write.
    if (method.empty())
        write(t, "answer", "\"message\":" + jsonString(message));
    else
        write(t, "answer", "\"method\":" + jsonString(method) + ",\"value\":" + jsonNumber(value));
}

void TraceWriter::snapshot(double t, const std::string& file) {
    write(t, "snapshot", "\"file\":" + jsonString(file));
}

void TraceWriter::stop(double t, const char* reason) {
    write(t, "stop", "\"reason\":" + jsonString(reason));
    // Set after the stop line, since write() drops everything once this is true.
    m_stopped = true;
    // After the stop line, nothing more: a crash while the player is taken down writes nothing.
    const int fd = g_crashFd.exchange(-1);
    // Closes the descriptor armCrashStop() opened, but leaves standard output open, as it was only
    // borrowed; -1 for an unarmed writer fails the test too.
    if (fd > STDOUT_FILENO)
        ::close(fd);
}

void TraceWriter::flush() {
    if (m_out)
        m_out->flush();
}

} // namespace vorlen::tools
