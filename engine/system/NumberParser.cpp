/*
 * Runs the C library's number parsers under the "C" locale and gives null text a defined result.
 * The strto calls take the locale as an argument, while the sscanf-based hexadecimal readers
 * switch the thread's locale for the call.
 */
#include "engine/system/NumberParser.h"

#include "engine/system/CLocaleScope.h"

#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

namespace vorlen::engine {

double NumberParser::parseDouble(const char* text, const char** end) {
    if (!text) {
        if (end)
            *end = text;
        return 0.0;
    }
    char* stop = nullptr;
    const double value = strtod_l(text, &stop, CLocaleScope::locale());
    if (end)
        *end = stop;
    return value;
}

bool NumberParser::parseHex(const char* text, std::uint32_t& out) {
    if (!text)
        return false;
    CLocaleScope scope;
    // Scanning into a local leaves out untouched when nothing matches.
    unsigned int value = 0;
    if (std::sscanf(text, "%x", &value) != 1)
        return false;
    out = value;
    return true;
}

bool NumberParser::parseHexLong(const char* text, unsigned long& out) {
    if (!text)
        return false;
    CLocaleScope scope;
    unsigned long value = 0;
    if (std::sscanf(text, "%lx", &value) != 1)
        return false;
    out = value;
    return true;
}

int NumberParser::parseInt(const char* text) {
    if (!text)
        return 0;
    // Where long has 64 bits, the cast keeps the low 32: "4294967297" is 2^32 + 1 and gives 1.
    return static_cast<int>(strtol_l(text, nullptr, 10, CLocaleScope::locale()));
}

long long NumberParser::parseLongLong(const char* text) {
    if (!text)
        return 0;
    return strtoll_l(text, nullptr, 10, CLocaleScope::locale());
}

} // namespace vorlen::engine
