#pragma once

// Number parsing of the system library with the C library's exact rules, always in the "C"
// numeric locale (decimal point ".") whatever locale the process runs in.

#include <cstdint>
#include <string>

namespace vorlen::engine {

class NumberParser {
public:
    // strtod: leading white space skipped, the longest valid prefix taken (decimal, hexadecimal
    // "0x1A" = 26, "inf", "infinity", "nan"), no prefix gives 0. When end is given it receives
    // the position after the prefix (text itself when there is none). Null text gives 0.
    static double parseDouble(const char* text, const char** end = nullptr);
    static double parseDouble(const std::string& text) { return parseDouble(text.c_str()); }

    // sscanf with "%x" (32 bits) and "%lx" (64 bits): leading white space skipped, an optional
    // sign and "0x" prefix, then hexadecimal digits. True when a value was read; out is left
    // unchanged otherwise.
    static bool parseHex(const char* text, std::uint32_t& out);
    static bool parseHexLong(const char* text, unsigned long& out);

    // atoi and atoll: leading white space, an optional sign, decimal digits; anything else gives 0.
    // Values out of range saturate as strtol and strtoll do (atoi then keeps the low 32 bits, as
    // the C library's atoi does).
    static int parseInt(const char* text);
    static long long parseLongLong(const char* text);
};

} // namespace vorlen::engine
