/*
 * Checks how locale names are mapped to a language, which names are refused, and that codes and
 * languages convert both ways. The current language is static state shared by the tests, so the
 * fixture puts it back after each.
 */
#include "engine/system/Language.h"

#include <gtest/gtest.h>
#include <string>

using vorlen::engine::Language;
using vorlen::engine::LanguageType;

namespace {

class CurrentLanguage : public ::testing::Test {
protected:
    // English is what the first test expects to find before it sets anything, so it is restored
    // here.
    void TearDown() override { Language::setCurrentLanguage(LanguageType::English); }
};

TEST_F(CurrentLanguage, EnglishUntilConfigured) {
    EXPECT_EQ(Language::getCurrentLanguage(), LanguageType::English);
    Language::setCurrentLanguage(LanguageType::Korean);
    EXPECT_EQ(Language::getCurrentLanguage(), LanguageType::Korean);
}

TEST_F(CurrentLanguage, CodesAndLocaleNamesSelectTheLanguage) {
    // Case, region and encoding do not affect the choice. A well-formed code without a language of
    // its own still succeeds and selects Other.
    struct {
        const char* code;
        LanguageType expected;
    } cases[] = {
        {"zh", LanguageType::Chinese},         {"zh-Hans", LanguageType::Chinese},
        {"fr_FR.UTF-8", LanguageType::French}, {"IT", LanguageType::Italian},
        {"de-AT", LanguageType::German},       {"es_419", LanguageType::Spanish},
        {"ru", LanguageType::Russian},         {"ko_KR", LanguageType::Korean},
        {"ja", LanguageType::Japanese},        {"hu", LanguageType::Hungarian},
        {"pt_BR", LanguageType::Portuguese},   {"ar", LanguageType::Arabic},
        {"en_GB", LanguageType::English},      {"nl", LanguageType::Other},
        {"fil", LanguageType::Other},          {"sv_SE@euro", LanguageType::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Reset for each row, so that a result left by the previous one cannot pass for a new one.
        Language::setCurrentLanguage(LanguageType::English);
        EXPECT_TRUE(Language::setCurrentLanguageFromCode(c.code));
        EXPECT_EQ(Language::getCurrentLanguage(), c.expected);
    }
}

TEST_F(CurrentLanguage, MalformedNamesAreRefusedAndChangeNothing) {
    Language::setCurrentLanguage(LanguageType::German);
    // Three letters are accepted above, but one or four are not, nor is a separator with nothing
    // before or after it.
    for (const char* code : {"", "f", "fren", "f1", "fr-", "-fr", "C", "\xc3\xa9t"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Language::setCurrentLanguageFromCode(code));
        EXPECT_EQ(Language::getCurrentLanguage(), LanguageType::German);
    }
}

TEST_F(CurrentLanguage, EveryNamedLanguageHasACodeThatReadsBack) {
    // Relies on the named languages being numbered from 0 without gaps, with Arabic the last.
    for (int i = 0; i <= static_cast<int>(LanguageType::Arabic); ++i) {
        const auto language = static_cast<LanguageType>(i);
        const std::string code = Language::codeFor(language);
        ASSERT_EQ(code.size(), 2u) << i;
        // Starts as Other, so a parse that left it untouched would fail the comparison.
        LanguageType parsed = LanguageType::Other;
        ASSERT_TRUE(Language::parseCode(code, parsed));
        EXPECT_EQ(parsed, language) << code;
    }
    EXPECT_STREQ(Language::codeFor(LanguageType::Other), "");
}

} // namespace
