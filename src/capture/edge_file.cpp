// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/edge_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/translation.h"

namespace kestrovin {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Digits only, within int64; empty when not.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        const int digit = c - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// "S" or "S.F" with one to nine decimals, as ns; the message says what is wrong.
std::int64_t TimeNs(std::string_view text, int line) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    bool digits = !whole.empty() && (point == std::string_view::npos || !fraction.empty());
    for (char c : whole) digits = digits && IsDigit(c);
    for (char c : fraction) digits = digits && IsDigit(c);
    if (!digits)
        throw ChangeFileError(line, Fill(Tr("ChangeFile", "время «%1» должно быть числом секунд без знака, например 12.345678901"),
                                         {text}));
    if (fraction.size() > 9)
        throw ChangeFileError(line, Fill(Tr("ChangeFile", "во времени «%1» больше девяти знаков после точки"), {text}));
    std::int64_t ns = 0;
    for (std::size_t i = 0; i < 9; ++i) ns = ns * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    const std::optional<std::int64_t> seconds = WholeNumber(whole);
    if (!seconds || *seconds > (std::numeric_limits<std::int64_t>::max() - ns) / kNsPerSecond)
        throw ChangeFileError(line, Fill(Tr("ChangeFile", "время «%1» слишком велико"), {text}));
    return *seconds * kNsPerSecond + ns;
}

// Counter value to ns, rounded to the nearest, without losing digits.
std::int64_t CountsToNs(std::int64_t counts, std::int64_t frequency) {
    __extension__ using Wide = __int128;
    const Wide scaled = Wide{counts} * kNsPerSecond;
    Wide quotient = scaled / frequency;
    Wide remainder = scaled % frequency;
    if (remainder < 0) {
        remainder += frequency;
        --quotient;
    }
    if (remainder * 2 >= frequency) ++quotient;
    return static_cast<std::int64_t>(quotient);
}

}  // namespace

std::vector<LineChange> ChangesOfList(const CapturedList& list, bool with_opening_change) {
    std::vector<LineChange> changes;
    if (list.times.empty() || list.frequency <= 0) return changes;
    const std::vector<EdgeRecord> records = UnpackEdgeList(list.block);
    const std::size_t ends = std::min(records.size(), list.times.size() - 1);
    changes.reserve(ends + 1);
    // The opening change ended a boundary run, which is always of level 1: the
    // line is 0 after it. (Record 0's level says the same unless the reading
    // missed the change right after the opening one.)
    if (with_opening_change) changes.push_back({CountsToNs(list.times[0], list.frequency), 0, 0});
    // A record holds the level of the run that the change at its end closed, as
    // the reading judged it from the line after that change: the opposite.
    for (std::size_t k = 1; k <= ends; ++k)
        changes.push_back({CountsToNs(list.times[k], list.frequency), static_cast<std::uint8_t>(1 - records[k - 1].level), 0});
    // The reading counts a list's missed changes from the first change after
    // the opening one; those it counted on waking for the opening change went
    // to the list before. So the count rides on that first change after the
    // opening one: on the opening change itself a replay would give it to the
    // list before (or, for the first list of a run, drop it).
    const std::size_t first_after_opening = with_opening_change ? 1 : 0;
    if (changes.size() > first_after_opening) changes[first_after_opening].missed = list.missed_changes;
    return changes;
}

std::string ChangeLine(const LineChange& change) {
    const std::int64_t seconds = change.time_ns / kNsPerSecond;
    std::string fraction = std::to_string(change.time_ns % kNsPerSecond);
    fraction.insert(0, 9 - fraction.size(), '0');
    std::string line = std::to_string(seconds) + "." + fraction + " " + std::to_string(change.level);
    if (change.missed != 0) line += " " + std::to_string(change.missed);
    line += '\n';
    return line;
}

std::vector<LineChange> ParseChangeFile(std::string_view text) {
    std::vector<LineChange> changes;
    int line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        std::vector<std::string_view> fields;
        for (std::size_t i = 0; i < row.size();) {
            while (i < row.size() && IsBlank(row[i])) ++i;
            std::size_t j = i;
            while (j < row.size() && !IsBlank(row[j])) ++j;
            if (j > i) fields.push_back(row.substr(i, j - i));
            i = j;
        }
        if (fields.empty() || fields[0][0] == '#') continue;
        if (fields.size() < 2) throw ChangeFileError(line, Tr("ChangeFile", "после времени нужен уровень 0 или 1"));
        if (fields.size() > 3)
            throw ChangeFileError(line, Fill(Tr("ChangeFile", "лишнее поле «%1»: ожидается «ВРЕМЯ УРОВЕНЬ [ПРОПУЩЕНО]»"), {fields[3]}));
        LineChange change;
        change.time_ns = TimeNs(fields[0], line);
        if (fields[1] != "0" && fields[1] != "1")
            throw ChangeFileError(line, Fill(Tr("ChangeFile", "уровень «%1» должен быть 0 или 1"), {fields[1]}));
        change.level = fields[1] == "1" ? 1 : 0;
        if (fields.size() == 3) {
            const std::optional<std::int64_t> missed = WholeNumber(fields[2]);
            if (!missed)
                throw ChangeFileError(line, Fill(Tr("ChangeFile", "число пропущенных изменений «%1» должно быть целым неотрицательным"),
                                                 {fields[2]}));
            change.missed = *missed;
        }
        if (!changes.empty() && change.time_ns < changes.back().time_ns)
            throw ChangeFileError(line, Fill(Tr("ChangeFile", "время %1 раньше времени предыдущего изменения"), {fields[0]}));
        changes.push_back(change);
    }
    return changes;
}

}  // namespace kestrovin
