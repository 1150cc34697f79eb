// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translation.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

// Fill replaces each %N with the N-th argument, counting from 1: "%2 of %1" with {"4", "1"} gives
// "1 of 4". Substituted text is not scanned again, and a % with no matching argument is copied as
// it stands.
TEST(Translation, FillReplacesEachNumberOnceAndLeavesTheRest) {
    EXPECT_EQ(Fill("Файл %1 уже существует", {"a.kvr"}), "Файл a.kvr уже существует");
    EXPECT_EQ(Fill("%2 of %1", {"4", "1"}), "1 of 4");
    EXPECT_EQ(Fill("%1", {"%2"}), "%2") << "an argument is not read again";
    EXPECT_EQ(Fill("100 % at %3", {"x"}), "100 % at %3") << "no argument: the text stays";
}

TEST(Translation, TheLocaleThatIsSetFirstChoosesAndSettingsWin) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        Language expected;
    };
    // LanguageOfLocale uses the first of LC_ALL, LC_MESSAGES and LANG that is set and non-empty.
    // An empty LC_ALL passes the choice on to LC_MESSAGES, and an LC_ALL of de_DE wins over the
    // Russian values after it. Only a Russian locale gives Russian; no locale, or "C", gives
    // English.
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", Language::Russian},
        {nullptr, nullptr, "en_US.UTF-8", Language::English},
        {"", "ru_UA.UTF-8", "en_US.UTF-8", Language::Russian},
        {"de_DE.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "C", Language::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.lc_all, c.lc_messages, c.lang), c.expected)
            << (c.lang ? c.lang : "-") << " " << (c.lc_messages ? c.lc_messages : "-");
    // Setting 0 follows the locale's language, 1 forces Russian and 2 forces English.
    EXPECT_EQ(ChosenLanguage(0, Language::English), Language::English);
    EXPECT_EQ(ChosenLanguage(1, Language::English), Language::Russian);
    EXPECT_EQ(ChosenLanguage(2, Language::Russian), Language::English);
}

TEST(Translation, CountsTakeTheRussianFormOfTheirLastDigitsAndEnglishItsOwnSingular) {
    const CountForms frames{"One", "%1 кадр", "Many", "%1 кадр", "%1 кадра", "%1 кадров"};
    // The Russian form comes from the last two digits. 11–14 take the third form (111 → кадров).
    // Otherwise a last digit of 1 takes the first form (21 → кадр), 2–4 take the second (1002 →
    // кадра), and the rest take the third.
    const std::pair<long long, const char*> cases[] = {
        {0, "0 кадров"},   {1, "1 кадр"},     {2, "2 кадра"},     {4, "4 кадра"},     {5, "5 кадров"},
        {11, "11 кадров"}, {12, "12 кадров"}, {14, "14 кадров"},  {21, "21 кадр"},    {22, "22 кадра"},
        {25, "25 кадров"}, {101, "101 кадр"}, {111, "111 кадров"}, {112, "112 кадров"}, {1002, "1002 кадра"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(CountText(n, frames), text) << n;
    // The translator is process-wide. With it set, English uses its singular only for exactly 1,
    // so 21 takes the plural. Resetting it with an empty function keeps later tests on the
    // untranslated texts.
    SetTranslator([](const char* context, const char*) { return std::string(context) == "One" ? "%1 frame" : "%1 frames"; });
    EXPECT_EQ(CountText(1, frames), "1 frame");
    EXPECT_EQ(CountText(21, frames), "21 frames");
    SetTranslator({});
}

TEST(Translation, ATextWithoutTranslationStaysAsWritten) {
    // An empty translation counts as none, so Tr returns the text as written.
    SetTranslator([](const char*, const char* text) { return std::string(text) == "Да" ? std::string("Yes") : ""; });
    EXPECT_EQ(Tr("Flags", "Да"), "Yes");
    EXPECT_EQ(Tr("Flags", "Нет"), "Нет");
    SetTranslator({});
    EXPECT_EQ(Tr("Flags", "Да"), "Да");
}

}  // namespace
}  // namespace kestrovin
