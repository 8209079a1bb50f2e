/*
 * Converts between seconds since 1970 and local-time text with the C library's calendar calls.
 * Formatting and parsing run inside a CLocaleScope. No state is kept here, so the time zone of the
 * process decides the results.
 */
#include "engine/system/TimeFormat.h"

#include "engine/base/Limits.h"
#include "engine/system/CLocaleScope.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <time.h>

namespace vorlen::engine {

std::string TimeFormat::formatLocal(double secondsSince1970, const std::string& format) {
    if (format.empty() || !std::isfinite(secondsSince1970))
        return {};
    const double whole = std::trunc(secondsSince1970);
    // time_t is 64 bits; stay well inside its range before converting.
    if (whole <= -9.2e18 || whole >= 9.2e18)
        return {};
    const std::time_t seconds = static_cast<std::time_t>(whole);
    std::tm broken{};
    if (!localtime_r(&seconds, &broken))
        return {};
    CLocaleScope scope;
    char buffer[kTimeTextBuffer];
    // strftime returns 0 when the text does not fit, so the string comes out empty whatever the
    // buffer then holds.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &broken);
    return std::string(buffer, length);
}

std::optional<std::int64_t> TimeFormat::parseLocal(const std::string& text, const char* format) {
    if (!format)
        return std::nullopt;
    std::tm broken{};
    {
        CLocaleScope scope;
        if (!strptime(text.c_str(), format, &broken))
            return std::nullopt;
    }
    // The zero left by the initialisation would tell mktime that standard time is meant; -1 makes
    // it decide from the date.
    broken.tm_isdst = -1;
    errno = 0;
    const std::time_t seconds = std::mktime(&broken);
    // -1 is also the valid time 1969-12-31 23:59:59 UTC; mktime reports a real failure in errno.
    if (seconds == static_cast<std::time_t>(-1) && errno == EOVERFLOW)
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

std::int64_t TimeFormat::secondsSince2000Local(std::int64_t secondsSince1970) {
    std::tm start{};
    // tm_year counts from 1900. In a UTC zone the start is 946684800, so that input gives 0 and
    // earlier times are negative.
    start.tm_year = 100;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    const std::time_t epoch2000 = std::mktime(&start);
    return secondsSince1970 - static_cast<std::int64_t>(epoch2000);
}

} // namespace vorlen::engine
