#pragma once

// Time conversion and formatting of the system library, in the process's local time zone (the TZ
// environment variable; tests set it). Month and day names are those of the "C" locale. None of
// these reads a clock: the current time is passed in (the director's clock supplies it).

#include <cstdint>
#include <optional>
#include <string>

namespace vorlen::engine {

class TimeFormat {
public:
    // Breaks seconds since 1970 (truncated toward zero to whole seconds) down in local time and
    // formats them with strftime into a buffer of kTimeTextBuffer bytes. Empty when the text does
    // not fit, when the time is not finite or cannot be broken down, or when the format is empty.
    static std::string formatLocal(double secondsSince1970, const std::string& format);

    // Reads text with strptime and the format, and converts the local time it names with mktime
    // into seconds since 1970. Daylight saving time is decided by the date itself (the clock
    // reading as people in that zone see it). Nothing when the text does not match the format
    // or the time cannot be represented. Characters after the matched part are ignored.
    static std::optional<std::int64_t> parseLocal(const std::string& text,
                                                  const char* format = "%Y-%m-%d %H:%M:%S");

    // Seconds elapsed from 2000-01-01 00:00:00 local time to the given time (seconds since 1970).
    static std::int64_t secondsSince2000Local(std::int64_t secondsSince1970);
};

} // namespace vorlen::engine
