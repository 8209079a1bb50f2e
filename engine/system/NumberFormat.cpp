/*
 * Turns numbers into text that does not vary with the process locale. The printf-style methods
 * meet in formatArgs, which switches the thread's locale for the duration of the call. stream()
 * and shortest() bypass it, one through a stream with the classic locale and the other through
 * to_chars.
 */
#include "engine/system/NumberFormat.h"

#include "engine/system/CLocaleScope.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <locale>
#include <sstream>
#include <vector>

namespace vorlen::engine {

namespace {

std::string formatArgs(const char* format, va_list args) {
    CLocaleScope scope;
    char buffer[128];
    va_list copy;
    // vsnprintf uses up the list it is given, so the first try works on a copy and args stays
    // whole for a second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length < 0)
        return {};
    // The length excludes the terminator: 127 characters fit the 128 bytes, while 128 need the
    // larger buffer, sized one byte above the length.
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(length));
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), static_cast<std::size_t>(length));
}

} // namespace

std::string NumberFormat::format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = formatArgs(format, args);
    va_end(args);
    return result;
}

std::string NumberFormat::general(double value) {
    return format("%g", value);
}

std::string NumberFormat::stream(double value) {
    std::ostringstream out;
    // A new stream takes the global C++ locale, which the thread's C locale does not affect, so it
    // is replaced here.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string NumberFormat::shortest(double value) {
    // to_chars never looks at the locale.
    char text[32];
    // to_chars writes no terminator, so the returned pointer marks the end. The shortest form of a
    // double needs at most 24 characters, which fits.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string NumberFormat::fixed(double value) {
    return format("%f", value);
}

std::string NumberFormat::decimal(int value) {
    return format("%d", value);
}

std::string NumberFormat::decimal(long value) {
    return format("%ld", value);
}

std::string NumberFormat::decimal(long long value) {
    return format("%lld", value);
}

std::string NumberFormat::hexLower(std::uint32_t value) {
    return format("%x", value);
}

std::string NumberFormat::hexUpper(unsigned long value) {
    return format("%lX", value);
}

} // namespace vorlen::engine
