// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/conversions.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "capture/coolant_sensor.h"
#include "params/number_format.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

// The exact value of an analogue parameter and how it is printed: precision and decimals go to
// FormatPD and RoundPD, and the suffix is appended as it stands, so ShownValueText can later find
// it by the text's ending.
struct AnalogueValue {
    ExactNumber value;
    int precision;
    int decimals;
    const char* suffix;
};

// One of the six choices of units.Vozduh for parameter 5. The factor is a decimal given as digits
// plus a count of decimals, so 6515 with 4 decimals is 0.6515, and a byte of 100 reads 65.15.
struct IntakeUnit {
    const char* name;  // the whole row label
    ExactInt factor_digits;  // value = b5 x factor, or b5 / 255 x 5 for VAF
    int factor_decimals;
    int precision;
    int decimals;
    const char* suffix;
};

// The row is Vozduh − 1 after Choice. The VAF row's zero factor is never used, as Analogue
// computes that row as b / 255 × 5 instead.
constexpr std::array<IntakeUnit, 6> kIntakeUnits{{
    {KV_TEXT("Parameters", "5.А  MAP в кПа:"), 6515, 4, 3, 1, KV_TEXT("Parameters", " кПа")},
    {KV_TEXT("Parameters", "5.А  MAP в мм.рт.ст.:"), 4886, 3, 4, 0, KV_TEXT("Parameters", " мм.рт.ст.")},
    {KV_TEXT("Parameters", "5.А  MAP-T в кПа:"), 97, 2, 3, 1, KV_TEXT("Parameters", " кПа")},
    {KV_TEXT("Parameters", "5.А  MAP-T в мм.рт.ст.:"), 7732, 3, 4, 0, KV_TEXT("Parameters", " мм.рт.ст.")},
    // the "c" of the suffix is Latin
    {KV_TEXT("Parameters", "5.А  MAF в г/сек:"), 2, 0, 3, 1, KV_TEXT("Parameters", " г/cек")},
    {KV_TEXT("Parameters", "5.А  VAF, В:"), 0, 0, 3, 2, KV_TEXT("Parameters", " В")},
}};

// A flag parameter: which bit of which frame byte, its row caption, and the words for a set and
// for a clear bit.
struct FlagText {
    FlagPosition flag;
    const char* name;
    const char* on;
    const char* off;
};

// Flag parameter kAnalogueParameters + 1 + i is entry i; FlagOfParameter, ParameterName and
// ParameterValueText all index it that way. Byte numbers count from 1.
constexpr std::array<FlagText, 12> kFlags{{
    {{11, 0}, KV_TEXT("Parameters", "11.0  Переоб.посл.зап.:"),
     KV_TEXT("Parameters", "Вкл"), KV_TEXT("Parameters", "Откл")},
    {{11, 1}, KV_TEXT("Parameters", "11.1  Холодный двиг.:"),
     KV_TEXT("Parameters", "Да"), KV_TEXT("Parameters", "Нет")},
    {{11, 4}, KV_TEXT("Parameters", "11.4  Детонация:"),
     KV_TEXT("Parameters", "Да"), KV_TEXT("Parameters", "Нет")},
    {{11, 5}, KV_TEXT("Parameters", "11.5  Обратн.связь:"),
     KV_TEXT("Parameters", "Вкл"), KV_TEXT("Parameters", "Откл")},
    {{11, 6}, KV_TEXT("Parameters", "11.6  Доп.обогащение:"),
     KV_TEXT("Parameters", "Вкл"), KV_TEXT("Parameters", "Откл")},
    {{12, 0}, KV_TEXT("Parameters", "12.0  Стартер:"),
     KV_TEXT("Parameters", "Вкл"), KV_TEXT("Parameters", "Откл")},
    {{12, 1}, KV_TEXT("Parameters", "12.1  Дроссельная засл.:"),
     KV_TEXT("Parameters", "Закр"), KV_TEXT("Parameters", "Откр")},
    {{12, 2}, KV_TEXT("Parameters", "12.2  Кондиционер:"),
     KV_TEXT("Parameters", "Вкл"), KV_TEXT("Parameters", "Откл")},
    {{12, 3}, KV_TEXT("Parameters", "12.3  Нейтраль:"),
     KV_TEXT("Parameters", "Вкл"), KV_TEXT("Parameters", "Откл")},
    {{12, 4}, KV_TEXT("Parameters", "12.4  Смесь Левая:"),
     KV_TEXT("Parameters", "Богатая"), KV_TEXT("Parameters", "Бедная")},
    {{12, 5}, KV_TEXT("Parameters", "12.5  Смесь Правая:"),
     KV_TEXT("Parameters", "Богатая"), KV_TEXT("Parameters", "Бедная")},
    {{12, 7}, KV_TEXT("Parameters", "12.7  Диагностика?:"),
     KV_TEXT("Parameters", "Хорошо"), KV_TEXT("Parameters", "Плохо")},
}};

// A unit field outside 1..count reads as 1.
int Choice(int value, int count) { return value >= 1 && value <= count ? value : 1; }

// An out-of-range Vozduh selects the first row, since Choice maps it to 1.
const IntakeUnit& Intake(const UnitSettings& units) { return kIntakeUnits[Choice(units.Vozduh, 6) - 1]; }

// Korr 2 gives trims in percent; 1 or any value outside 1..2 gives volts.
bool VoltTrims(const UnitSettings& units) { return Choice(units.Korr, 2) == 1; }

using E = ExactNumber;

// Dec(125, 3) is 0.125, and Dec(47, 2) is 0.47.
E Dec(ExactInt digits, int decimals) { return E::Decimal(digits, decimals); }

// x × 5 / 256 volts: 0 gives 0, 128 gives 2.5 and 255 gives 4.98046875.
E TrimVolts(std::uint8_t x) { return E(x * 5, 256); }
// x × 20 / 128 − 20 percent: 0 gives −20, 128 gives 0 and 255 gives 19.84375.
E TrimPercent(std::uint8_t x) { return E(x * 20, 128) - E(20); }

// Reads byte parameter − 1 of the frame and applies that parameter's formula under the chosen
// units. ParameterValue, ParameterShownValue, ParameterNumberText and ParameterValueText all go
// through it, so they agree. Flags and numbers outside the analogue range throw out_of_range.
AnalogueValue Analogue(int parameter, const FrameBytes& bytes, const UnitSettings& units) {
    if (parameter < 1 || parameter > kAnalogueParameters)
        throw std::out_of_range("parameter " + std::to_string(parameter) + " is no analogue value");
    const std::uint8_t b = bytes[static_cast<std::size_t>(parameter - 1)];
    switch (parameter) {
        // b × 0.125, so a byte of 40 gives 5.
        case 1: return {E(b) * Dec(125, 3), 4, 3, KV_TEXT("Parameters", " мс.")};
        // b × 0.47 − 30, so 0 gives −30 and 100 gives 17.
        case 2: return {E(b) * Dec(47, 2) - E(30), 3, 1, KV_TEXT("Parameters", " град.")};
        case 3:
            // KHH 1 (or out of range) gives the byte as a share of 255 in percent, so 255 gives
            // 100. Otherwise the value is the raw byte.
            return Choice(units.KHH, 2) == 1 ? AnalogueValue{E(b) / E(255) * E(100), 3, 1, KV_TEXT("Parameters", " %")}
                                             : AnalogueValue{E(b), 3, 0, KV_TEXT("Parameters", " шаг")};
        // A byte of 32 gives 800.
        case 4: return {E(b * 25), 4, 0, KV_TEXT("Parameters", " об/м")};
        case 5: {
            const IntakeUnit& unit = Intake(units);
            // For a byte of 100: Vozduh 2 gives 100 × 4.886 = 488.6, and Vozduh 6 gives 100 / 255
            // × 5 ≈ 1.96.
            const E value = Choice(units.Vozduh, 6) == 6 ? E(b) / E(255) * E(5)
                                                         : E(b) * Dec(unit.factor_digits, unit.factor_decimals);
            return {value, unit.precision, unit.decimals, unit.suffix};
        }
        // Uses CoolantValue, which CoolantTemperature uses too, so both follow the same segments.
        case 6: return {CoolantValue(b, units), 3, 1, KV_TEXT("Parameters", " град.С")};
        case 7:
            // DZ 1 gives b / 2, so 90 gives 45. Otherwise the value is b / 1.8, so 180 gives 100.
            return Choice(units.DZ, 2) == 1 ? AnalogueValue{E(b) / E(2), 3, 1, KV_TEXT("Parameters", " град.")}
                                            : AnalogueValue{E(b) / Dec(18, 1), 3, 1, KV_TEXT("Parameters", " %.")};
        case 8: return {E(b), 3, 0, KV_TEXT("Parameters", " км/ч")};
        case 9:
        case 10:
            // Parameters 9 and 10 share the trim formulas and differ only in which byte they read.
            return VoltTrims(units) ? AnalogueValue{TrimVolts(b), 3, 2, KV_TEXT("Parameters", "В")}
                                    : AnalogueValue{TrimPercent(b), 3, 2, KV_TEXT("Parameters", "%")};
        default: throw std::out_of_range("parameter " + std::to_string(parameter));
    }
}

// Accepts 1..kParameterCount, analogue and flag alike. Callers that index kFlags run it first.
void CheckParameter(int parameter) {
    if (parameter < 1 || parameter > kParameterCount) throw std::out_of_range("parameter " + std::to_string(parameter));
}

}  // namespace

// An empty text comes back as it is, with no lookup.
std::string ShownParameterText(const std::string& text) {
    return text.empty() ? text : Tr("Parameters", text.c_str());
}

// Turns a text made by ParameterValueText or TrimMarkText into the shown language. A whole flag
// word is translated as a unit. Otherwise only a known unit ending is translated, and the number
// before it is kept. Any other text comes back unchanged.
std::string ShownValueText(const std::string& value) {
    for (const FlagText& flag : kFlags)
        for (const char* word : {flag.on, flag.off})
            if (value == word) return Tr("Parameters", word);
    // Where one unit ends another (" В" and "В"), the longer comes first.
    static constexpr std::string_view kUnits[] = {" град.С", " мм.рт.ст.", "В - плохо", "% - плохо",
                                                  " г/cек",  " град.",     " мс.",      " шаг",
                                                  " об/м",   " кПа",       " км/ч",     " %.",
                                                  " %",      " В",         "В",         "%"};
    // The size check needs at least one character before the unit, so a bare unit is never split
    // into an empty number and a unit.
    for (const std::string_view unit : kUnits)
        if (value.size() > unit.size() && value.ends_with(unit))
            return value.substr(0, value.size() - unit.size()) + Tr("Parameters", std::string(unit).c_str());
    return value;
}

// The byte counts from 1 and the bit from 0, the least significant bit, as in the caption "11.4":
// bytes[10] >> 4.
bool FlagBit(const FrameBytes& bytes, int byte, int bit) { return (bytes[static_cast<std::size_t>(byte - 1)] >> bit) & 1u; }

// Throws for analogue parameters as well as for numbers out of range.
FlagPosition FlagOfParameter(int parameter) {
    CheckParameter(parameter);
    if (parameter <= kAnalogueParameters) throw std::out_of_range("parameter " + std::to_string(parameter) + " is no flag");
    return kFlags[static_cast<std::size_t>(parameter - kAnalogueParameters - 1)].flag;
}

// For parameters 3, 5 and 7 the caption follows the same unit fields that Analogue reads, so
// caption and value change together.
std::string ParameterName(int parameter, const UnitSettings& units) {
    CheckParameter(parameter);
    switch (parameter) {
        case 1: return KV_TEXT("Parameters", "1.А  Форсунки:");
        case 2: return KV_TEXT("Parameters", "2.А  Зажигание:");
        case 3:
            return Choice(units.KHH, 2) == 1 ? KV_TEXT("Parameters", "3.А  Клапан ХХ(% от 255):")
                                             : KV_TEXT("Parameters", "3.А  Клапан ХХ(шаг):");
        case 4: return KV_TEXT("Parameters", "4.А  Частота вращения:");
        case 5: return Intake(units).name;
        // Temperature is compared with 1 without Choice, as in CoolantValue, which uses 255 − b6
        // for any other value.
        case 6:
            return units.Temperature == 1 ? KV_TEXT("Parameters", "6.А  Темпер. ОЖ(Прям.):")
                                          : KV_TEXT("Parameters", "6.А  Темпер. ОЖ(Обр.):");
        case 7:
            return Choice(units.DZ, 2) == 1 ? KV_TEXT("Parameters", "7.А  Дрос. засл.,град:")
                                            : KV_TEXT("Parameters", "7.А  Дрос. засл.,%:");
        case 8: return KV_TEXT("Parameters", "8.А  Скорость:");
        case 9: return KV_TEXT("Parameters", "9.А  Коррекция Л:");
        case 10: return KV_TEXT("Parameters", "10.А  Коррекция Пр:");
        default: return kFlags[static_cast<std::size_t>(parameter - kAnalogueParameters - 1)].name;
    }
}

// A flag gives its on or off word. An analogue parameter gives the formatted number followed by
// its suffix. For parameter 6, a non-null last_coolant_temperature also receives the rounded
// value, which TrimMarkText later compares with 80.
std::string ParameterValueText(int parameter, const FrameBytes& bytes, const UnitSettings& units,
                               const std::string& decimal_separator, double* last_coolant_temperature) {
    CheckParameter(parameter);
    if (parameter > kAnalogueParameters) {
        const FlagText& flag = kFlags[static_cast<std::size_t>(parameter - kAnalogueParameters - 1)];
        return FlagBit(bytes, flag.flag.byte, flag.flag.bit) ? flag.on : flag.off;
    }
    const AnalogueValue value = Analogue(parameter, bytes, units);
    if (parameter == 6 && last_coolant_temperature != nullptr)
        *last_coolant_temperature = RoundPD(value.value, value.precision, value.decimals);
    return FormatPD(value.value, value.precision, value.decimals, decimal_separator) + value.suffix;
}

ExactNumber ParameterValue(int parameter, const FrameBytes& bytes, const UnitSettings& units) {
    return Analogue(parameter, bytes, units).value;
}

double ParameterShownValue(int parameter, const FrameBytes& bytes, const UnitSettings& units) {
    const AnalogueValue value = Analogue(parameter, bytes, units);
    return RoundPD(value.value, value.precision, value.decimals);
}

std::string ParameterNumberText(int parameter, const FrameBytes& bytes, const UnitSettings& units,
                                const std::string& decimal_separator, std::optional<NumberFormat> format) {
    const AnalogueValue value = Analogue(parameter, bytes, units);
    const NumberFormat pd = format.value_or(NumberFormat{value.precision, value.decimals});
    return FormatPD(value.value, pd.precision, pd.decimals, decimal_separator);
}

// The segment found for v gives start + (v − first) × slope / 100. For example, a segment with
// first 40, start 10 and slope 50 maps v = 44 to 10 + 4 × 0.5 = 12.
ExactNumber CoolantValue(std::uint8_t b6, const UnitSettings& units) {
    const int v = units.Temperature == 1 ? b6 : 255 - b6;
    const CoolantSegment& s = CoolantSegmentOf(v);
    return E(s.start) + E(v - s.first) * Dec(s.slope, 2);
}

double ShownCoolantTemperature(const FrameBytes& bytes, const UnitSettings& units,
                               const std::string& decimal_separator) {
    double temperature = 0;
    // Only the temperature written through the pointer is kept; the returned text is dropped.
    ParameterValueText(6, bytes, units, decimal_separator, &temperature);
    return temperature;
}

double CoolantTemperature(std::uint8_t b6, const UnitSettings& units) { return CoolantValue(b6, units).ToDouble(); }

FuelEstimate EstimateFuel(const FrameBytes& bytes, const UnitSettings& units, const std::string& decimal_separator) {
    // 128-bit: hand-edited constants may be anything a 32-bit integer holds.
    __extension__ using Wide = __int128;
    // Bytes 1 and 4 times the three injector settings. For example, N = 10^6 gives 6.25 L/h, and
    // 6.25 per 100 km at a speed byte of 100.
    const Wide n = Wide{bytes[0]} * bytes[3] * units.ChastFors * units.KolFors * units.PrFors;
    // L = N x 6.25e-6 = N x 625 / 10^8; M = L x 100 / speed = N x 625 / (10^6 x speed).
    // N stays below 6.5e32, so N x 625 fits in 128 bits.
    const E per_hour(n * 625, 100'000'000);
    const std::uint8_t speed = bytes[7];
    // A speed of 0 gives 999 instead of dividing by zero.
    const E per_100km = speed != 0 ? E(n * 625, Wide{1'000'000} * speed) : E(999);
    FuelEstimate estimate;
    estimate.exact_per_hour = per_hour;
    estimate.exact_per_100km = per_100km;
    estimate.litres_per_hour = per_hour.ToDouble();
    estimate.litres_per_100km = per_100km.ToDouble();
    estimate.per_hour_text = FormatPD(per_hour, 4, 2, decimal_separator);
    estimate.per_100km_text = FormatPD(per_100km, 3, 1, decimal_separator);
    return estimate;
}

// Appends a "bad" mark to a trim that fails the plausibility test. Parameters other than 9 and 10
// throw out_of_range.
std::string TrimMarkText(int parameter, const FrameBytes& bytes, const UnitSettings& units,
                         double last_coolant_temperature, const std::string& decimal_separator) {
    if (parameter != 9 && parameter != 10) throw std::out_of_range("parameter " + std::to_string(parameter) + " is no trim");
    const std::uint8_t x = bytes[static_cast<std::size_t>(parameter - 1)];
    if (VoltTrims(units)) {
        const E v = TrimVolts(x);
        const std::string text = FormatPD(v, 3, 2, decimal_separator);
        // Plausible in volts means 1.25 ≤ v ≤ 3.75, a zero byte, or, for parameter 9 only, a text
        // equal to that of 0.51. A byte of 26 gives 0.5078…, which prints as 0.51, so it passes
        // for 9 but not for 10.
        const bool plausible = (!(v < Dec(125, 2)) && !(Dec(375, 2) < v)) || x == 0 ||
                               (parameter == 9 && text == FormatPD(Dec(51, 2), 3, 2, decimal_separator));
        return text + (plausible ? KV_TEXT("Parameters", "В") : KV_TEXT("Parameters", "В - плохо"));
    }
    const E p = TrimPercent(x);
    const E magnitude = p < E(0) ? E(0) - p : p;
    const std::string text = FormatPD(p, 3, 2, decimal_separator);
    // The percent trim is marked only when all four conditions hold. For example, a byte of 200
    // gives 11.25 %, which is marked if byte 4 is non-zero and the last coolant temperature is
    // above 80. The comparison with 15.9 is made on the printed texts.
    const bool bad = E(10) < magnitude && bytes[3] != 0 &&
                     FormatPD(magnitude, 3, 2, decimal_separator) != FormatPD(Dec(159, 1), 3, 2, decimal_separator) &&
                     last_coolant_temperature > 80;
    return text + (bad ? KV_TEXT("Parameters", "% - плохо") : KV_TEXT("Parameters", "%"));
}

}  // namespace kestrovin
