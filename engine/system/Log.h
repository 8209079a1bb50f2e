#pragma once

// The engine's log: printf-style, one line per call. Lines go to the sink (standard error by
// default) and the most recent ones are kept in memory so that tests and the headless player can
// read them back.

#include <cstdio>
#include <deque>
#include <functional>
#include <string>

namespace vorlen::engine {

// Formats one line and logs it. A trailing newline in the format is not doubled.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    // Where lines are written; null writes nowhere. Not owned.
    static void setSink(std::FILE* sink);
    // Called with every line (without its newline) after it is written; empty to remove.
    static void setListener(std::function<void(const std::string&)> listener);
    // The most recent lines, oldest first (at most kLogKeptLines).
    static const std::deque<std::string>& lines();
    static void clear();
    // Logs an already formatted line.
    static void write(std::string line);
};

} // namespace vorlen::engine
