// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_series.h"

#include <stdexcept>

#include "params/conversions.h"
#include "params/number_format.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

using E = ExactNumber;

// Dec(83, 2) is exactly 83/100, with no binary rounding.
E Dec(ExactInt digits, int decimals) { return E::Decimal(digits, decimals); }

// The whole numbers at or below / at or above an exact value, and the nearest
// one with halves going to the even neighbour.
int Floor(const E& value) {
    const ExactInt n = value.numerator();
    const ExactInt d = value.denominator();  // positive
    const ExactInt q = n / d;
    // Integer division truncates toward zero, so a negative non-whole value needs one subtracted:
    // -7/2 truncates to -3, and its floor is -4.
    return static_cast<int>(q - ((n % d != 0 && n < 0) ? 1 : 0));
}
// The ceiling as the negated floor of the negation: 3.5 gives -Floor(-3.5) = 4.
int Ceil(const E& value) { return -Floor(E(0) - value); }
int NearestEven(const E& value) {
    const int low = Floor(value);
    const E twice_rest = (value - E(low)) * E(2);
    // Twice the fraction compared with 1 finds the halves: 2.5 stays 2, 3.5 becomes 4.
    if (E(1) < twice_rest || (twice_rest == E(1) && low % 2 != 0)) return low + 1;
    return low;
}

// Inclusive 1 .. count, for the 1-based unit codes.
bool InRange(int value, int count) { return value >= 1 && value <= count; }

struct FlagWords {
    const char* scale_on;
    const char* scale_off;
    const char* text_on;
    const char* text_off;
};

// The scale's words, then the value label's; words the main window shows too
// are translated with the parameter texts.
constexpr FlagWords kOnOff{"Вкл", "Откл", KV_TEXT("Graph", "Вкл."), KV_TEXT("Graph", "Откл.")};
constexpr FlagWords kYesNo{"Да", "Нет", "Да", "Нет"};
constexpr FlagWords kClosedOpen{"Закр", "Откр", KV_TEXT("Graph", "Закр."), KV_TEXT("Graph", "Откр.")};
constexpr FlagWords kRichLean{KV_TEXT("Graph", "Богат"), KV_TEXT("Graph", "Бедн"), "Богатая", "Бедная"};
constexpr FlagWords kGoodBad{KV_TEXT("Graph", "Хор"), "Плохо", "Хорошо", "Плохо"};

// Parameters 11..22 in order.
constexpr std::array<FlagWords, 12> kFlagWords{kOnOff, kYesNo, kYesNo, kOnOff, kOnOff, kOnOff,
                                               kClosedOpen, kOnOff, kOnOff, kRichLean, kRichLean, kGoodBad};

const FlagWords& WordsOf(int parameter) {
    // The first flag parameter gives index 0; there is no bounds check here, so callers pass only
    // checked parameters above kAnalogueParameters.
    return kFlagWords[static_cast<std::size_t>(parameter - kAnalogueParameters - 1)];
}

bool FlagOf(int parameter, const StoredFrame& frame) {
    const FlagPosition flag = FlagOfParameter(parameter);
    // Any byte other than 11 reads flags12.
    const auto& bits = flag.byte == 11 ? frame.flags11 : frame.flags12;
    return bits[static_cast<std::size_t>(flag.bit)] != 0;
}

void CheckParameter(int parameter) {
    // ScaleOf, PointRow and ValueText call this first, so a bad parameter throws before any table
    // is indexed.
    if (parameter < 1 || parameter > kParameterCount)
        throw std::out_of_range("parameter " + std::to_string(parameter));
}

// A text of the graph in the language set: its own (marked here), or one it
// shares with the parameter texts (a unit or flag word as the main window has it).
std::string GraphText(const char* text) {
    std::string own = Tr("Graph", text);
    // An unchanged result is taken as no graph translation of its own, and the parameter texts are
    // tried next.
    return own != text ? own : Tr("Parameters", text);
}

// A trim's mark: the number, then the unit with "- плохо" where the value is
// implausible; the window shows the words after the number translated.
std::string TrimText(int parameter, const FrameBytes& bytes, const UnitSettings& units, double last_coolant_temperature,
                     const std::string& decimal_separator, bool shown) {
    std::string text = TrimMarkText(parameter, bytes, units, last_coolant_temperature, decimal_separator);
    // Unshown (kestrovin-cli) text stays in Russian as TrimMarkText wrote it.
    if (!shown) return text;
    const std::string number = ParameterNumberText(parameter, bytes, units, decimal_separator, NumberFormat{3, 2});
    // The number is written again with the same format; when the mark does not begin with it, the
    // whole Russian mark is kept rather than translating a wrong tail.
    if (!text.starts_with(number)) return text;
    return number + Tr("Parameters", text.substr(number.size()).c_str());
}

}  // namespace

// A 0-based list entry maps to its 1-based parameter; any other entry, such as the list's empty
// last one, gives 0.
int ParameterOfEntry(int entry) { return entry >= 0 && entry < kParameterCount ? entry + 1 : 0; }

std::optional<SeriesScale> ScaleOf(int parameter, const UnitSettings& units) {
    CheckParameter(parameter);
    switch (parameter) {
        case 1: return SeriesScale{KV_TEXT("Graph", "30мс"), KV_TEXT("Graph", "15мс"), KV_TEXT("Graph", "0мс")};
        case 2: return SeriesScale{KV_TEXT("Graph", "100гр"), KV_TEXT("Graph", "0гр"), KV_TEXT("Graph", "-100гр")};
        case 3:
            if (units.KHH == 1) return SeriesScale{"100", "50", "0"};
            if (units.KHH == 2) return SeriesScale{"255", "127", "0"};
            // A KHH other than 1 or 2 leaves the parameter without a scale, so SeriesRows and
            // ComparedRows give none.
            return std::nullopt;
        case 4: return SeriesScale{"10000", "5000", "0"};
        case 5: {
            static const std::array<SeriesScale, 6> kIntake{{
                {KV_TEXT("Graph", "133кПа"), KV_TEXT("Graph", "66кПа"), KV_TEXT("Graph", "0кПа")},
                {KV_TEXT("Graph", "1000мм"), KV_TEXT("Graph", "500мм"), KV_TEXT("Graph", "0мм")},
                {KV_TEXT("Graph", "200кПа"), KV_TEXT("Graph", "100кПа"), KV_TEXT("Graph", "0кПа")},
                {KV_TEXT("Graph", "1500мм"), KV_TEXT("Graph", "750мм"), KV_TEXT("Graph", "0мм")},
                {KV_TEXT("Graph", "200г/сек"), KV_TEXT("Graph", "100г/сек"), KV_TEXT("Graph", "0г/сек")},
                {"5", KV_TEXT("Graph", "2,5"), "0"},
            }};
            // Vozduh is a 1-based code into kIntake; outside 1..6 there is no scale.
            if (!InRange(units.Vozduh, 6)) return std::nullopt;
            return kIntake[static_cast<std::size_t>(units.Vozduh - 1)];
        }
        // Every Temperature value has a characteristic (1 direct, others inverse), as in the main window.
        case 6: return SeriesScale{KV_TEXT("Graph", "150С"), KV_TEXT("Graph", "50С"), KV_TEXT("Graph", "-50С")};
        case 7:
            if (units.DZ == 1)
                return SeriesScale{KV_TEXT("Graph", "100гр"), KV_TEXT("Graph", "50гр"), KV_TEXT("Graph", "0гр")};
            if (units.DZ == 2) return SeriesScale{"100%", "50%", "0%"};
            return std::nullopt;
        case 8: return SeriesScale{KV_TEXT("Graph", "200км/ч"), KV_TEXT("Graph", "100км/ч"), KV_TEXT("Graph", "0км/ч")};
        case 9:
        case 10:
            if (units.Korr == 1)
                return SeriesScale{KV_TEXT("Graph", "5В"), KV_TEXT("Graph", "2,5В"), KV_TEXT("Graph", "0В")};
            if (units.Korr == 2) return SeriesScale{"20%", "0%", "-20%"};
            return std::nullopt;
        default: {
            const FlagWords& words = WordsOf(parameter);
            // Flag scales have only their two ends; the middle text is empty.
            return SeriesScale{words.scale_on, "", words.scale_off};
        }
    }
}

// Exact arithmetic with the scales' decimal constants (0.83 as 83/100, 1.28 as
// 128/100), so a point whose value is a whole number of scale steps lies on its
// row; the coolant temperature is the exact value the main window shows.
int PointRow(int parameter, const StoredFrame& frame, const UnitSettings& units) {
    CheckParameter(parameter);
    // A flag is drawn only at two rows: 2 when set, 198 when clear.
    if (parameter > kAnalogueParameters) return FlagOf(parameter, frame) ? 2 : 198;
    const std::uint8_t byte = frame.analogue[static_cast<std::size_t>(parameter - 1)];
    const E b(byte);
    switch (parameter) {
        // Rows run down from 0 at the top: byte 100 gives 83, so row 116.
        case 1: return 199 - Ceil(Dec(83, 2) * b);
        // Byte 0 gives -30 and row 129; byte 255 gives 89.85, rounded up to 90, so row 9.
        case 2: return 99 - Ceil(Dec(47, 2) * b - E(30));
        // Exactness shows here: byte 128 gives exactly 100 and row 99, which a binary 1.28 could
        // round to 100 by the ceiling.
        case 3: return Ceil(E(199) - b / Dec(128, 2));
        // Byte 255 gives 199 - 127.5, rounded up to row 72.
        case 4: return Ceil(E(199) - b / E(2));
        // Code 6 uses the same 1.28 divisor as parameter 3; every other code moves one row per
        // byte step.
        case 5: return units.Vozduh == 6 ? Ceil(E(199) - b / Dec(128, 2)) : 199 - byte;
        // Row 149 is the value 0, one row per whole unit of the shown temperature, rounded up
        // before subtracting.
        case 6: return 149 - Ceil(CoolantValue(byte, units));
        // Byte 50 gives 143.5, a half above the odd 143, so row 144.
        case 7: return units.DZ == 2 ? NearestEven(E(199) - Dec(111, 2) * b) : 199 - byte;
        case 8: return 199 - byte;
        default: return 199 - Ceil(b / Dec(128, 2));  // the trims
    }
}

std::optional<std::vector<int>> SeriesRows(int parameter, const FrameStore& store, int start, int length,
                                           const UnitSettings& units) {
    // store.frame is called with frame numbers start .. start + length - 1, so start is the
    // window's first frame number, not an index from 0.
    if (!ScaleOf(parameter, units)) return std::nullopt;
    std::vector<int> rows(static_cast<std::size_t>(std::max(length, 0)));
    for (int q = 0; q < length; ++q) rows[static_cast<std::size_t>(q)] = PointRow(parameter, store.frame(start + q), units);
    return rows;
}

namespace {

// The value label in Russian (kestrovin-cli's graph lines) or in the language
// set (the window): the number stays, the words after it are translated.
std::optional<std::string> ValueText(int parameter, const StoredFrame& frame, const UnitSettings& units,
                                     double last_coolant_temperature, const std::string& decimal_separator, bool shown) {
    // Shown labels go through GraphText; otherwise each word stays the Russian literal.
    const auto words_of = [shown](const char* text) { return shown ? GraphText(text) : std::string(text); };
    CheckParameter(parameter);
    if (parameter > kAnalogueParameters) {
        const FlagWords& words = WordsOf(parameter);
        // A flag's label is only its word, with no number.
        return words_of(FlagOf(parameter, frame) ? words.text_on : words.text_off);
    }
    const FrameBytes bytes = BytesOf(frame);
    struct Format {
        int precision;
        int decimals;
        const char* suffix;
    };
    std::optional<Format> format;
    switch (parameter) {
        case 1: format = Format{4, 3, " мс."}; break;
        case 2: format = Format{3, 1, " град."}; break;
        case 3:
            if (units.KHH == 1) format = Format{3, 1, " %"};
            // Any other KHH leaves the format empty, and the label is none further down.
            if (units.KHH == 2) format = Format{3, 0, " шаг"};
            break;
        case 4: format = Format{4, 0, " об/м"}; break;
        case 5: {
            static constexpr std::array<Format, 6> kIntake{{
                {3, 1, " kPa"},
                {4, 0, " мм.рт.ст."},
                {3, 1, " kPa"},
                {4, 0, " мм.рт.ст."},
                {4, 1, KV_TEXT("Graph", " г/сек")},
                {3, 1, " В"},
            }};
            if (InRange(units.Vozduh, 6)) format = kIntake[static_cast<std::size_t>(units.Vozduh - 1)];
            break;
        }
        case 6: format = Format{3, 1, " град.С"}; break;
        case 7:
            if (units.DZ == 1) format = Format{3, 1, " град."};
            if (units.DZ == 2) format = Format{3, 1, " %"};
            break;
        case 8: format = Format{3, 0, " км/ч"}; break;
        default:
            // Trims need a Korr of 1 or 2, the same codes their scale accepts.
            if (!InRange(units.Korr, 2)) return std::nullopt;
            return TrimText(parameter, bytes, units, last_coolant_temperature, decimal_separator, shown);
    }
    // This covers the codes that no case above matched: KHH, Vozduh or DZ outside their sets.
    if (!format) return std::nullopt;
    // Example for parameter 4: the number with 4 digits of precision and no decimals, then "
    // об/м", as in "1450 об/м".
    return ParameterNumberText(parameter, bytes, units, decimal_separator, NumberFormat{format->precision, format->decimals}) +
           words_of(format->suffix);
}

}  // namespace

std::optional<std::string> SeriesValueText(int parameter, const StoredFrame& frame, const UnitSettings& units,
                                           double last_coolant_temperature, const std::string& decimal_separator) {
    // Russian words, as kestrovin-cli's graph lines write them.
    return ValueText(parameter, frame, units, last_coolant_temperature, decimal_separator, false);
}

std::optional<std::string> SeriesShownValueText(int parameter, const StoredFrame& frame, const UnitSettings& units,
                                                double last_coolant_temperature, const std::string& decimal_separator) {
    // Words in the language set, as the window shows them; the number part is the same as in
    // SeriesValueText.
    return ValueText(parameter, frame, units, last_coolant_temperature, decimal_separator, true);
}

SeriesScale ShownScale(const SeriesScale& scale) {
    // Each of the three texts is tried against the graph and then the parameter translations; a
    // text found in neither, such as "100", comes back as it was.
    return {GraphText(scale.top.c_str()), GraphText(scale.middle.c_str()), GraphText(scale.bottom.c_str())};
}

std::vector<std::string> SeriesListEntries(const UnitSettings& units) {
    std::vector<std::string> entries;
    entries.reserve(kSeriesListEntries);
    for (int parameter = 1; parameter <= kParameterCount; ++parameter) entries.push_back(ParameterName(parameter, units));
    // The empty entry after the parameter names is the one ParameterOfEntry maps to 0.
    entries.emplace_back();
    return entries;
}

// A choice outside the list becomes -1, no selection, which ChoicesAtClose later replaces.
int SelectionOfChoice(int choice) { return choice >= 0 && choice < kSeriesListEntries ? choice : -1; }

std::array<int, kSeriesCount> ChoicesAtClose(const std::array<int, kSeriesCount>& selections) {
    std::array<int, kSeriesCount> choices{};
    for (std::size_t n = 0; n < choices.size(); ++n)
        choices[n] = selections[n] >= 0 ? selections[n] : kDefaultSeriesChoices[n];
    return choices;
}

}  // namespace kestrovin
