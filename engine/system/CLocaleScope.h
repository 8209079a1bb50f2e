#pragma once

// Switches the calling thread to the "C" locale while the object lives, so that the C library's
// number and time conversions use the decimal point "." and English names whatever the process
// locale is.

#include <locale.h>

namespace vorlen::engine {

class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

    // The "C" locale object, made on first use and kept for the life of the process.
    static locale_t locale();

private:
    locale_t m_previous;
};

} // namespace vorlen::engine
