// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translation.h"

#include <utility>

namespace kestrovin {
namespace {

// A function-local static, made on first use, so SetTranslator and Tr work without any earlier
// setup.
Translator& Current() {
    static Translator translator;
    return translator;
}

}  // namespace

void SetTranslator(Translator translator) { Current() = std::move(translator); }

// With no translator, or when it returns an empty string, the source text is returned.
std::string Tr(const char* context, const char* text) {
    if (Current()) {
        std::string translated = Current()(context, text);
        if (!translated.empty()) return translated;
    }
    return text;
}

// Replaces %1..%9 with the arguments in order. A placeholder beyond the argument count, "%0" and
// any other '%' are copied as they stand, so Fill("%1 of %2", {"3"}) gives "3 of %2". Inserted
// arguments are not scanned again.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(text.size() + 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < arguments.size()) {
                out += *(arguments.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// 1, 21 and 101 give One; 2 to 4 and 22 give Few; 11 to 14, 111, 5 and 0 give Many.
RussianForm RussianFormOf(long long n) {
    const long long last = n % 10, last_two = n % 100;
    if (last_two >= 11 && last_two <= 14) return RussianForm::Many;
    if (last == 1) return RussianForm::One;
    if (last >= 2 && last <= 4) return RussianForm::Few;
    return RussianForm::Many;
}

std::string CountText(long long n, const CountForms& forms) {
    const char* form = forms.many;
    if (RussianFormOf(n) == RussianForm::One) form = forms.one;
    if (RussianFormOf(n) == RussianForm::Few) form = forms.few;
    // Exactly 1 uses the single text with its own context, while 21 uses the "one" form.
    return Fill(n == 1 ? Tr(forms.single_context, forms.single) : Tr(forms.context, form), {std::to_string(n)});
}

// The first non-empty value, checked in the order LC_ALL, LC_MESSAGES, LANG, decides.
// "ru_RU.UTF-8" gives Russian and "C" gives English. With none set, the result is English.
Language LanguageOfLocale(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* value : {lc_all, lc_messages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        const std::string_view name(value);
        return name.starts_with("ru") ? Language::Russian : Language::English;
    }
    return Language::English;
}

// Settings 1 and 2 force Russian and English. Any other value follows the locale.
Language ChosenLanguage(int setting, Language of_locale) {
    if (setting == 1) return Language::Russian;
    if (setting == 2) return Language::English;
    return of_locale;
}

}  // namespace kestrovin
