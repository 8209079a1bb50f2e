#pragma once

// Number formatting of the system library, always with the "C" numeric conventions (decimal
// point ".", no grouping) whatever locale the process runs in, so that texts written by the
// player are the same on every machine.

#include <cstdint>
#include <string>

namespace vorlen::engine {

class NumberFormat {
public:
    // printf-style formatting into a string, in the "C" numeric locale. Output of any length.
    static std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // "%g": general notation with six significant digits (0.5 -> "0.5", 100 -> "100",
    // 1234567 -> "1.23457e+06", infinity -> "inf", NaN -> "nan" or "-nan").
    static std::string general(double value);
    // What a standard output stream with default settings writes for a double: six significant
    // digits like "%g" (pi -> "3.14159"); infinity -> "inf", NaN -> "nan" or "-nan".
    static std::string stream(double value);
    // The shortest text that reads back as the same double (1234567 -> "1234567", 0.1 -> "0.1",
    // 1e+20 -> "1e+20"); infinity -> "inf", NaN -> "nan" or "-nan".
    static std::string shortest(double value);
    // "%f": six digits after the point (0.1 -> "0.100000").
    static std::string fixed(double value);
    // "%d", "%ld", "%lld".
    static std::string decimal(int value);
    static std::string decimal(long value);
    static std::string decimal(long long value);
    // "%x": lower-case hexadecimal without prefix (-1 as unsigned -> "ffffffff").
    static std::string hexLower(std::uint32_t value);
    // "%lX": upper-case hexadecimal without prefix.
    static std::string hexUpper(unsigned long value);
};

} // namespace vorlen::engine
