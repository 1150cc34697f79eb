#include "graph/graph_series.h"

#include <stdexcept>

#include "params/conversions.h"
#include "params/number_format.h"

namespace kestrovin {
namespace {

using E = ExactNumber;

E Dec(ExactInt digits, int decimals) { return E::Decimal(digits, decimals); }

// The whole numbers at or below / at or above an exact value, and the nearest
// one with halves going to the even neighbour.
int Floor(const E& value) {
    const ExactInt n = value.numerator();
    const ExactInt d = value.denominator();  // positive
    const ExactInt q = n / d;
    return static_cast<int>(q - ((n % d != 0 && n < 0) ? 1 : 0));
}
int Ceil(const E& value) { return -Floor(E(0) - value); }
int NearestEven(const E& value) {
    const int low = Floor(value);
    const E twice_rest = (value - E(low)) * E(2);
    if (E(1) < twice_rest || (twice_rest == E(1) && low % 2 != 0)) return low + 1;
    return low;
}

bool InRange(int value, int count) { return value >= 1 && value <= count; }

struct FlagWords {
    const char* scale_on;
    const char* scale_off;
    const char* text_on;
    const char* text_off;
};

// Parameters 11..22 in order.
constexpr std::array<FlagWords, 12> kFlagWords{{
    {"Вкл", "Откл", "Вкл.", "Откл."},
    {"Да", "Нет", "Да", "Нет"},
    {"Да", "Нет", "Да", "Нет"},
    {"Вкл", "Откл", "Вкл.", "Откл."},
    {"Вкл", "Откл", "Вкл.", "Откл."},
    {"Вкл", "Откл", "Вкл.", "Откл."},
    {"Закр", "Откр", "Закр.", "Откр."},
    {"Вкл", "Откл", "Вкл.", "Откл."},
    {"Вкл", "Откл", "Вкл.", "Откл."},
    {"Богат", "Бедн", "Богатая", "Бедная"},
    {"Богат", "Бедн", "Богатая", "Бедная"},
    {"Хор", "Плохо", "Хорошо", "Плохо"},
}};

const FlagWords& WordsOf(int parameter) {
    return kFlagWords[static_cast<std::size_t>(parameter - kAnalogueParameters - 1)];
}

bool FlagOf(int parameter, const StoredFrame& frame) {
    const FlagPosition flag = FlagOfParameter(parameter);
    const auto& bits = flag.byte == 11 ? frame.flags11 : frame.flags12;
    return bits[static_cast<std::size_t>(flag.bit)] != 0;
}

void CheckParameter(int parameter) {
    if (parameter < 1 || parameter > kParameterCount)
        throw std::out_of_range("parameter " + std::to_string(parameter));
}

}  // namespace

int ParameterOfEntry(int entry) { return entry >= 0 && entry < kParameterCount ? entry + 1 : 0; }

std::optional<SeriesScale> ScaleOf(int parameter, const UnitSettings& units) {
    CheckParameter(parameter);
    switch (parameter) {
        case 1: return SeriesScale{"30мс", "15мс", "0мс"};
        case 2: return SeriesScale{"100гр", "0гр", "-100гр"};
        case 3:
            if (units.KHH == 1) return SeriesScale{"100", "50", "0"};
            if (units.KHH == 2) return SeriesScale{"255", "127", "0"};
            return std::nullopt;
        case 4: return SeriesScale{"10000", "5000", "0"};
        case 5: {
            static const std::array<SeriesScale, 6> kIntake{{
                {"133кПа", "66кПа", "0кПа"},
                {"1000мм", "500мм", "0мм"},
                {"200кПа", "100кПа", "0кПа"},
                {"1500мм", "750мм", "0мм"},
                {"200г/сек", "100г/сек", "0г/сек"},
                {"5", "2,5", "0"},
            }};
            if (!InRange(units.Vozduh, 6)) return std::nullopt;
            return kIntake[static_cast<std::size_t>(units.Vozduh - 1)];
        }
        // Every Temperature value has a characteristic (1 direct, others inverse), as in the main window.
        case 6: return SeriesScale{"150С", "50С", "-50С"};
        case 7:
            if (units.DZ == 1) return SeriesScale{"100гр", "50гр", "0гр"};
            if (units.DZ == 2) return SeriesScale{"100%", "50%", "0%"};
            return std::nullopt;
        case 8: return SeriesScale{"200км/ч", "100км/ч", "0км/ч"};
        case 9:
        case 10:
            if (units.Korr == 1) return SeriesScale{"5В", "2,5В", "0В"};
            if (units.Korr == 2) return SeriesScale{"20%", "0%", "-20%"};
            return std::nullopt;
        default: {
            const FlagWords& words = WordsOf(parameter);
            return SeriesScale{words.scale_on, "", words.scale_off};
        }
    }
}

// Exact arithmetic with the scales' decimal constants (0.83 as 83/100, 1.28 as
// 128/100), so a point whose value is a whole number of scale steps lies on its
// row; the coolant temperature is the exact value the main window shows.
int PointRow(int parameter, const StoredFrame& frame, const UnitSettings& units) {
    CheckParameter(parameter);
    if (parameter > kAnalogueParameters) return FlagOf(parameter, frame) ? 2 : 198;
    const std::uint8_t byte = frame.analogue[static_cast<std::size_t>(parameter - 1)];
    const E b(byte);
    switch (parameter) {
        case 1: return 199 - Ceil(Dec(83, 2) * b);
        case 2: return 99 - Ceil(Dec(47, 2) * b - E(30));
        case 3: return Ceil(E(199) - b / Dec(128, 2));
        case 4: return Ceil(E(199) - b / E(2));
        case 5: return units.Vozduh == 6 ? Ceil(E(199) - b / Dec(128, 2)) : 199 - byte;
        case 6: return 149 - Ceil(CoolantValue(byte, units));
        case 7: return units.DZ == 2 ? NearestEven(E(199) - Dec(111, 2) * b) : 199 - byte;
        case 8: return 199 - byte;
        default: return 199 - Ceil(b / Dec(128, 2));  // the trims
    }
}

std::optional<std::vector<int>> SeriesRows(int parameter, const FrameStore& store, int start, int length,
                                           const UnitSettings& units) {
    if (!ScaleOf(parameter, units)) return std::nullopt;
    std::vector<int> rows(static_cast<std::size_t>(std::max(length, 0)));
    for (int q = 0; q < length; ++q) rows[static_cast<std::size_t>(q)] = PointRow(parameter, store.frame(start + q), units);
    return rows;
}

std::optional<std::string> SeriesValueText(int parameter, const StoredFrame& frame, const UnitSettings& units,
                                           double last_coolant_temperature, const std::string& decimal_separator) {
    CheckParameter(parameter);
    if (parameter > kAnalogueParameters) {
        const FlagWords& words = WordsOf(parameter);
        return std::string(FlagOf(parameter, frame) ? words.text_on : words.text_off);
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
            if (units.KHH == 2) format = Format{3, 0, " шаг"};
            break;
        case 4: format = Format{4, 0, " об/м"}; break;
        case 5: {
            static constexpr std::array<Format, 6> kIntake{{
                {3, 1, " kPa"},
                {4, 0, " мм.рт.ст."},
                {3, 1, " kPa"},
                {4, 0, " мм.рт.ст."},
                {4, 1, " г/сек"},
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
            if (!InRange(units.Korr, 2)) return std::nullopt;
            return TrimMarkText(parameter, bytes, units, last_coolant_temperature, decimal_separator);
    }
    if (!format) return std::nullopt;
    return ParameterNumberText(parameter, bytes, units, decimal_separator, NumberFormat{format->precision, format->decimals}) +
           format->suffix;
}

std::vector<std::string> SeriesListEntries(const UnitSettings& units) {
    std::vector<std::string> entries;
    entries.reserve(kSeriesListEntries);
    for (int parameter = 1; parameter <= kParameterCount; ++parameter) entries.push_back(ParameterName(parameter, units));
    entries.emplace_back();
    return entries;
}

int SelectionOfChoice(int choice) { return choice >= 0 && choice < kSeriesListEntries ? choice : -1; }

std::array<int, kSeriesCount> ChoicesAtClose(const std::array<int, kSeriesCount>& selections) {
    std::array<int, kSeriesCount> choices{};
    for (std::size_t n = 0; n < choices.size(); ++n)
        choices[n] = selections[n] >= 0 ? selections[n] : kDefaultSeriesChoices[n];
    return choices;
}

}  // namespace kestrovin
