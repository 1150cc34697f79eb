// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of every text the program shows. Texts are written in Russian
// (UTF-8) in the code, marked with Tr(context, text), or with KV_TEXT(context,
// text) where a table keeps them for later; scripts/update-translations.sh
// collects them into translations/kestrovin_en.ts, which the build compiles.
// Until a translator is set (tests, a build without Qt), Tr gives the text as
// written. Formats (files, exported tables, the command line's data lines)
// never go through Tr.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text of a table for translation where it is shown, with Tr and the
// same context; the text itself is left as it is.
#define KV_TEXT(context, text) text

namespace kestrovin {

enum class Language { Russian, English };

// Looks up `text` (of `context`) in the language set; empty: not translated.
using Translator = std::function<std::string(const char* context, const char* text)>;

// Set once at start, before any other thread runs; empty: texts as written.
void SetTranslator(Translator translator);

// The text in the language set, or as written when it has no translation.
std::string Tr(const char* context, const char* text);

// The text with %1 ... %9 replaced by the arguments in one pass, so that an
// argument holding "%2" stays as it is; a number without an argument stays too.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments);

// The form of a Russian noun after a count: 1, 21, 101 take the first ("кадр"),
// 2-4, 22-24 the second ("кадра"), 0, 5-20, 25-30 the third ("кадров"); the
// last two digits decide.
enum class RussianForm { One, Few, Many };
RussianForm RussianFormOf(long long n);

// A count with its noun, "%1" standing for the count. Russian picks the form by
// RussianFormOf, English only by whether the count is one: so the form for
// exactly one is a text of `single_context`, and every form for any other count
// (the first form too, for 21, 31, ...) a text of `context`.
struct CountForms {
    const char* single_context;
    const char* single;  // 1
    const char* context;
    const char* one;     // 21, 31, 101, ...
    const char* few;     // 2-4, 22-24, ...
    const char* many;    // 0, 5-20, 25-30, ...
};
std::string CountText(long long n, const CountForms& forms);

// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides; Russian for "ru..." , English otherwise.
Language LanguageOfLocale(const char* lc_all, const char* lc_messages, const char* lang);

// The settings' choice: 0 by the system, 1 Russian, 2 English (anything else: by the system).
Language ChosenLanguage(int setting, Language of_locale);

}  // namespace kestrovin
