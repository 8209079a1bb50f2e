/*
 * Keeps one language value for the whole process and translates between language types and short
 * codes through a single table. setCurrentLanguageFromCode stores a value only after parseCode
 * accepts the text, and parseCode itself touches no shared state.
 */
#include "engine/system/Language.h"

#include <cctype>
#include <string>

namespace vorlen::engine {

namespace {

LanguageType g_current = LanguageType::English;

struct Known {
    LanguageType type;
    const char* code;
};

// Searched in both directions. A type without a row here, such as Other, makes codeFor return "".
constexpr Known kKnown[] = {
    {LanguageType::English, "en"},    {LanguageType::Chinese, "zh"},
    {LanguageType::French, "fr"},     {LanguageType::Italian, "it"},
    {LanguageType::German, "de"},     {LanguageType::Spanish, "es"},
    {LanguageType::Russian, "ru"},    {LanguageType::Korean, "ko"},
    {LanguageType::Japanese, "ja"},   {LanguageType::Hungarian, "hu"},
    {LanguageType::Portuguese, "pt"}, {LanguageType::Arabic, "ar"},
};

} // namespace

LanguageType Language::getCurrentLanguage() {
    return g_current;
}

void Language::setCurrentLanguage(LanguageType language) {
    g_current = language;
}

bool Language::parseCode(std::string_view code, LanguageType& out) {
    // The language part: the letters before the first "-", "_", "." or "@".
    std::size_t length = 0;
    while (length < code.size() && code[length] != '-' && code[length] != '_' &&
           code[length] != '.' && code[length] != '@')
        ++length;
    // "fr_FR.UTF-8" stops at "_" with length 2 and passes; "english" has no separator, counts 7
    // and is rejected.
    if (length < 2 || length > 3)
        return false;
    std::string language;
    for (std::size_t i = 0; i < length; ++i) {
        // The cast matters because isalpha and tolower are undefined for negative char values. The
        // test against 127 also refuses bytes that some locales count as letters.
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (!std::isalpha(c) || c > 127)
            return false;
        language.push_back(static_cast<char>(std::tolower(c)));
    }
    // What follows the separator must be non-empty.
    if (length < code.size() && length + 1 == code.size())
        return false;
    for (const Known& known : kKnown)
        if (language == known.code) {
            out = known.type;
            return true;
        }
    // The table has two-letter codes only, so a three-letter code always ends here: "eng" gives
    // Other, not English.
    out = LanguageType::Other;
    return true;
}

bool Language::setCurrentLanguageFromCode(std::string_view code) {
    LanguageType language = LanguageType::English;
    if (!parseCode(code, language))
        return false;
    g_current = language;
    return true;
}

const char* Language::codeFor(LanguageType language) {
    for (const Known& known : kKnown)
        if (known.type == language)
            return known.code;
    return "";
}

} // namespace vorlen::engine
