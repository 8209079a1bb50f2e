#pragma once

// The engine's current language. It never comes from the machine the player runs on: the host
// configuration sets it (English until then), so that runs are the same everywhere.

#include <string_view>

namespace vorlen::engine {

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    // A language that has none of the names above.
    Other,
};

class Language {
public:
    static LanguageType getCurrentLanguage();
    static void setCurrentLanguage(LanguageType language);

    // Sets the current language from a language tag or locale name: "fr", "fr-CA", "fr_FR",
    // "fr_FR.UTF-8", "zh-Hans", "ZH" (the language part is read without regard to case). Any
    // other well-formed two- or three-letter language gives Other. Answers false and leaves the
    // current language unchanged when the text is not such a name.
    static bool setCurrentLanguageFromCode(std::string_view code);

    // The language type a tag or locale name names, as above; false when the text is not one.
    static bool parseCode(std::string_view code, LanguageType& out);

    // The two-letter code of a language ("en", "zh", ...); "" for Other.
    static const char* codeFor(LanguageType language);
};

} // namespace vorlen::engine
