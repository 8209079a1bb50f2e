/*
 * Formats a message, strips its trailing newlines and passes it to the sink, then the listener,
 * then a bounded queue of recent lines. Sink, listener and queue live in one LogState that is
 * built on first use, and log() and Log::write share this path.
 */
#include "engine/system/Log.h"

#include "engine/base/Limits.h"

#include <algorithm>
#include <cstdarg>

namespace vorlen::engine {

namespace {

struct LogState {
    std::FILE* sink = stderr;
    std::function<void(const std::string&)> listener;
    std::deque<std::string> lines;
};

LogState& state() {
    static LogState instance;
    return instance;
}

} // namespace

void log(const char* format, ...) {
    char buffer[kLogLineMax];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0)
        return;
    // vsnprintf returns the length the full text would have had, so a longer message is cut to
    // what the buffer holds without its terminator.
    std::string line(buffer,
                     std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
    Log::write(std::move(line));
}

void Log::setSink(std::FILE* sink) {
    state().sink = sink;
}

void Log::setListener(std::function<void(const std::string&)> listener) {
    state().listener = std::move(listener);
}

const std::deque<std::string>& Log::lines() {
    return state().lines;
}

void Log::clear() {
    state().lines.clear();
}

void Log::write(std::string line) {
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    LogState& s = state();
    if (s.sink) {
        std::fwrite(line.data(), 1, line.size(), s.sink);
        std::fputc('\n', s.sink);
    }
    // The listener runs before the line is queued, so lines() does not contain it yet during the
    // call.
    if (s.listener)
        s.listener(line);
    s.lines.push_back(std::move(line));
    if (s.lines.size() > kLogKeptLines)
        s.lines.pop_front();
}

} // namespace vorlen::engine
