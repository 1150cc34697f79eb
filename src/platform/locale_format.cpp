// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale_format.h"

#include <langinfo.h>

#include <string_view>

#include "platform/codec_1251.h"

namespace kestrovin {
namespace {

// Keeps only the tens and units digits, so 7 gives "07" and 123 gives "23".
std::string TwoDigits(int value) {
    std::string text(2, '0');
    text[0] = static_cast<char>('0' + value / 10 % 10);
    text[1] = static_cast<char>('0' + value % 10);
    return text;
}

// Values of 10 and up always get two digits. Below 10, the padding is added only when pad is set,
// so 5 gives "5" or "05".
std::string Digits(int value, bool pad) { return pad || value >= 10 ? TwoDigits(value) : std::string(1, static_cast<char>('0' + value)); }

}  // namespace

// The radix falls back to "." when the locale gives none. A missing T_FMT falls back to
// "%H:%M:%S", which becomes "HH:mm:ss".
LocaleFormat SystemLocaleFormat() {
    LocaleFormat format;
    const char* radix = nl_langinfo(RADIXCHAR);
    format.decimal_separator = (radix != nullptr && *radix != '\0') ? radix : ".";
    const char* time_format = nl_langinfo(T_FMT);
    format.long_time_pattern = TimePatternFromStrftime(time_format != nullptr ? time_format : "%H:%M:%S");
    return format;
}

std::string TimePatternFromStrftime(const std::string& format) {
    std::string pattern;
    std::string literal;
    // Collected literal text is written out before each field piece, so text and fields keep the
    // order they have in the strftime format.
    auto flush_literal = [&] {
        if (literal.empty()) return;
        // Quote only text that holds pattern letters; separators stay as they are.
        const bool needs_quotes = literal.find_first_of("Hhmst'") != std::string::npos;
        pattern += needs_quotes ? '\'' + literal + '\'' : literal;
        literal.clear();
    };
    // Traced for "%I:%M:%S %p": "hh", the literal ":", "mm", ":", "ss", the literal " ", then
    // "tt", giving "hh:mm:ss tt".
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' that is the last character is kept as literal text.
        if (format[i] != '%' || i + 1 == format.size()) {
            literal += format[i];
            continue;
        }
        char conversion = format[++i];
        bool unpadded = false;
        // The flags '-' and '_' drop the padding, so "%-H" gives "H". They are taken as flags only
        // when a conversion letter follows them.
        if ((conversion == '-' || conversion == '_') && i + 1 < format.size()) {
            unpadded = true;
            conversion = format[++i];
        }
        std::string piece;
        switch (conversion) {
            case 'H': piece = unpadded ? "H" : "HH"; break;
            // %k and %l pad with a blank in strftime. Patterns have no blank padding, so these
            // become unpadded hours.
            case 'k': piece = "H"; break;
            case 'I': piece = unpadded ? "h" : "hh"; break;
            case 'l': piece = "h"; break;
            case 'M': piece = "mm"; break;
            case 'S': piece = "ss"; break;
            case 'p': case 'P': piece = "tt"; break;
            case 'T': piece = "HH:mm:ss"; break;
            case 'R': piece = "HH:mm"; break;
            case 'r': piece = "hh:mm:ss tt"; break;
            // "%%" joins the literal text rather than ending it, so it stays together with the
            // separators around it.
            case '%': literal += '%'; continue;
            default: continue;  // date parts and unknown conversions have no place in a time of day
        }
        flush_literal();
        pattern += piece;
    }
    flush_literal();
    // When the format produced nothing at all (for example "%Z" alone), the default long time
    // pattern is used.
    return pattern.empty() ? "HH:mm:ss" : pattern;
}

// Walks runs of one repeated character. A run of two or more pads to two digits, so "H:mm:ss" at
// 7, 5, 9 gives "7:05:09". "HHH" still gives two digits, and any other character is copied once
// for each repeat.
std::string FormatTimeOfDay(const std::string& pattern, int hour, int minute, int second) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const bool pad = run >= 2;
        switch (c) {
            case 'H': out += Digits(hour, pad); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': out += Digits(hour % 12 == 0 ? 12 : hour % 12, pad); break;
            case 'm': out += Digits(minute, pad); break;
            case 's': out += Digits(second, pad); break;
            // A single t and tt both write the same marker.
            case 't': out += hour < 12 ? "AM" : "PM"; break;
            // Quoted text is copied without its quotes up to the next quote. An unclosed quote
            // takes the rest of the pattern.
            case '\'': {
                const std::size_t end = pattern.find('\'', i + 1);
                const std::size_t stop = end == std::string::npos ? pattern.size() : end;
                out.append(pattern, i + 1, stop - i - 1);
                i = stop == pattern.size() ? stop : stop + 1;
                continue;
            }
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::optional<int> ParseTimeOfDay(const std::string& text) {
    // Hours of one or two digits, then minutes and seconds of exactly two
    // digits each (":" or "." between them), blanks around, an optional AM/PM.
    // A cut line such as "14:33:2" or "14:33" is no time.
    std::size_t at = 0;
    std::size_t stop = text.size();
    while (at < stop && text[at] == ' ') ++at;
    while (stop > at && text[stop - 1] == ' ') --stop;
    // Reads between least and most digits and fails when another digit follows. So "123:00:00" is
    // refused: it reads "12" and then meets "3".
    auto digits = [&](std::size_t least, std::size_t most, int& value) {
        std::size_t count = 0;
        value = 0;
        while (at < stop && count < most && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at++] - '0');
            ++count;
        }
        return count >= least && (at == stop || text[at] < '0' || text[at] > '9');
    };
    auto separator = [&] {
        if (at < stop && (text[at] == ':' || text[at] == '.')) {
            ++at;
            return true;
        }
        return false;
    };
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!digits(1, 2, hour) || !separator() || !digits(2, 2, minute) || !separator() || !digits(2, 2, second))
        return std::nullopt;
    // Blanks between the seconds and the marker are skipped. What is left must then be exactly
    // "AM", "am", "PM" or "pm".
    std::size_t marker = at;
    while (marker < stop && text[marker] == ' ') ++marker;
    const std::string_view rest(text.data() + marker, stop - marker);
    if (rest == "PM" || rest == "pm") {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 PM stays 12, and 1 PM becomes 13.
        hour = hour % 12 + 12;
    } else if (rest == "AM" || rest == "am") {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 AM becomes 0.
        hour %= 12;
    } else if (!rest.empty() || marker != at) {
        return std::nullopt;
    }
    // The check runs after the AM/PM conversion, so "24:00:00" and "14:60:00" are refused.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // For "2:00:05 PM": 14 * 3600 + 0 + 5 = 50405.
    return hour * 3600 + minute * 60 + second;
}

// The text is kept only if Utf8ToCp1251 accepts it without throwing CodecError and it reads back
// as the same seconds. A pattern such as "h:mm" drops the seconds, so ParseTimeOfDay refuses it
// and the fixed form is written.
std::string TimeOfDayForFile(const std::string& pattern, int hour, int minute, int second) {
    const std::string text = FormatTimeOfDay(pattern, hour, minute, second);
    bool writable = true;
    try {
        Utf8ToCp1251(text);
    } catch (const CodecError&) {
        writable = false;
    }
    if (writable && ParseTimeOfDay(text) == hour * 3600 + minute * 60 + second) return text;
    return TwoDigits(hour) + ':' + TwoDigits(minute) + ':' + TwoDigits(second);
}

}  // namespace kestrovin
