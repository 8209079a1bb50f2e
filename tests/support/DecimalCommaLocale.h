#pragma once

// Switches the process's numeric conventions to a locale with a decimal comma for one test, and
// back at the end. An installed locale is taken when there is one; otherwise one is compiled
// once per process with localedef into a scratch folder (LOCPATH). When neither works,
// unavailable() says why, and the test skips with that reason.

#include "tests/support/ScratchFolder.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace vorlen::test {

class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
            m_previous = current;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (use(name))
                return;
        }
        const std::string& generated = generatedLocale();
        if (!generated.empty() && use(generated.c_str()))
            return;
        m_unavailable = "no locale with a decimal comma is installed, and localedef could not "
                        "make one (" +
                        generatedReason() + ")";
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // Empty when the decimal comma is in force.
    const std::string& unavailable() const { return m_unavailable; }

private:
    // True when the locale exists and the C library then writes 0.25 as "0,25".
    static bool use(const char* name) {
        if (!std::setlocale(LC_NUMERIC, name))
            return false;
        char text[16];
        std::snprintf(text, sizeof text, "%g", 0.25);
        if (std::string(text) == "0,25")
            return true;
        std::setlocale(LC_NUMERIC, "C");
        return false;
    }

    static std::string& generatedReason() {
        static std::string reason;
        return reason;
    }

    // The name of a German locale compiled into a scratch folder, made on first use and kept
    // for the process; empty when it cannot be made.
    static const std::string& generatedLocale() {
        static const std::string name = [] {
            static auto folder = std::make_unique<ScratchFolder>();
            if (folder->path().empty()) {
                generatedReason() = "no scratch folder";
                return std::string();
            }
            const std::string command =
                "localedef -i de_DE -f ISO-8859-1 '" + folder->file("de_DE") + "' >/dev/null 2>&1";
            const int status = std::system(command.c_str());
            if (status != 0) {
                generatedReason() =
                    "\"" + command + "\" failed with status " + std::to_string(status);
                return std::string();
            }
            ::setenv("LOCPATH", folder->path().c_str(), 1);
            return std::string("de_DE");
        }();
        return name;
    }

    std::string m_previous = "C";
    std::string m_unavailable;
};

} // namespace vorlen::test
