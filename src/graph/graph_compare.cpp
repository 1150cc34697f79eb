// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_compare.h"

#include <algorithm>

#include "graph/graph_series.h"
#include "params/conversions.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

// Shown in place of the other recording's value when it has no paired frame or no text there;
// CombinedValueText and CombinedNumbersText both use it.
constexpr const char* kNoValue = "—";

// Only ASCII digits count, whatever the locale, so the number is found the same way for every
// language set.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number a value text starts with ("-12,5" of "-12,5 град."); 0 when it starts with none.
std::size_t NumberLength(const std::string& text, const std::string& decimal_separator) {
    std::size_t i = 0;
    // Only a minus may lead: "+5" is no number, and a lone "-" gives 0 at the next check.
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t digits_from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // No digits after the optional sign, as in "Вкл." or "—", means no number at all.
    if (i == digits_from) return 0;
    // The decimal part counts only when at least one digit follows the separator: "12, мс" keeps
    // length 2 and leaves ", мс" as its tail.
    if (!decimal_separator.empty() && text.compare(i, decimal_separator.size(), decimal_separator) == 0 &&
        i + decimal_separator.size() < text.size() && IsDigit(text[i + decimal_separator.size()])) {
        i += decimal_separator.size();
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    // A number written with another separator ("1.5" where the locale has ",") is no number of ours.
    if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && IsDigit(text[i + 1])) return 0;
    // Example with ",": "-12,5 град." passes the sign and "12" (i = 3), takes ",5" (i = 5), and
    // stops at the space, so the length is 5.
    return i;
}

// A value text's number, or the whole text when it has none.
std::string NumberOf(const std::string& text, const std::string& decimal_separator) {
    const std::size_t length = NumberLength(text, decimal_separator);
    // "Откл." has no number and so comes back whole, never as an empty string.
    return length == 0 ? text : text.substr(0, length);
}

}  // namespace

std::optional<int> PairedFrame(int frame, int shift, int other_count) {
    // Done in long long so that frame minus an extreme shift cannot overflow. Example: frame 10,
    // shift 3 gives 7; shift -2 gives 12, which is none when the other recording has 11 frames.
    const long long paired = static_cast<long long>(frame) - shift;
    if (paired < 1 || paired > other_count) return std::nullopt;
    return static_cast<int>(paired);
}

// Example: 100 frames against 40 gives -40 .. 100; both ends leave no frame paired at frames
// 1..100.
ShiftRange ShiftRangeOf(int first_count, int other_count) { return {-other_count, first_count}; }

std::optional<std::vector<std::optional<int>>> ComparedRows(int parameter, std::span<const StoredFrame> other,
                                                            int start, int length, int shift,
                                                            const UnitSettings& units) {
    // The scale is checked first, so units without a scale give none rather than a vector of empty
    // rows; an out-of-range parameter throws there.
    if (!ScaleOf(parameter, units)) return std::nullopt;
    const int count = static_cast<int>(other.size());
    // A negative length gives an empty vector, and the loop below does not run.
    std::vector<std::optional<int>> rows(static_cast<std::size_t>(std::max(length, 0)));
    for (int q = 0; q < length; ++q) {
        // PairedFrame is 1-based while the span is 0-based, hence *k - 1: start 5, q 0, shift 2
        // reads other[2], frame 3.
        if (const std::optional<int> k = PairedFrame(start + q, shift, count))
            rows[static_cast<std::size_t>(q)] = PointRow(parameter, other[static_cast<std::size_t>(*k - 1)], units);
    }
    return rows;
}

std::optional<std::string> ComparedValueText(int parameter, const StoredFrame& frame, const UnitSettings& units,
                                             const std::string& decimal_separator) {
    // The coolant temperature is taken from this frame's bytes and passed as the last one seen, so
    // the label does not depend on what the first recording last showed.
    const double coolant = ShownCoolantTemperature(BytesOf(frame), units, decimal_separator);
    return SeriesShownValueText(parameter, frame, units, coolant, decimal_separator);
}

std::string CombinedValueText(const std::string& first, const std::optional<std::string>& other,
                              const std::string& decimal_separator) {
    // Without another text the first one stays whole, its unit included.
    if (!other) return first + " / " + kNoValue;
    // Both tails after the numbers must be equal, leading space included: " об/м" against " об/м"
    // merges, " %" against " шаг" does not.
    const std::size_t first_number = NumberLength(first, decimal_separator);
    const std::size_t other_number = NumberLength(*other, decimal_separator);
    // Two numbers with the same unit: the unit once, after the second.
    if (first_number != 0 && other_number != 0 && first.substr(first_number) == other->substr(other_number))
        return first.substr(0, first_number) + " / " + *other;
    // A flag word or differing units give both texts whole: "Вкл. / Откл.".
    return first + " / " + *other;
}

std::string CombinedNumbersText(const std::string& first, const std::optional<std::string>& other,
                                const std::string& decimal_separator) {
    // Example: "1450 об/м" and none give "1450 / —"; "Вкл." and "Откл." give "Вкл. / Откл.".
    return NumberOf(first, decimal_separator) + " / " + (other ? NumberOf(*other, decimal_separator) : kNoValue);
}

std::string ComparedTitleSuffix(const std::string& file_name, int shift) {
    // The shift goes in as a plain integer, so a negative one keeps its minus.
    return Fill(Tr("Graph", "  —  сравнение с %1, сдвиг %2"), {file_name, std::to_string(shift)});
}

}  // namespace kestrovin
