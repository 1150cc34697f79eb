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

// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides; Russian for "ru..." , English otherwise.
Language LanguageOfLocale(const char* lc_all, const char* lc_messages, const char* lang);

// The settings' choice: 0 by the system, 1 Russian, 2 English (anything else: by the system).
Language ChosenLanguage(int setting, Language of_locale);

}  // namespace kestrovin
