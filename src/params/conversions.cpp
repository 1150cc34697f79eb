#include "params/conversions.h"

#include <array>
#include <stdexcept>

#include "capture/coolant_sensor.h"
#include "params/number_format.h"

namespace kestrovin {
namespace {

struct AnalogueValue {
    ExactNumber value;
    int precision;
    int decimals;
    const char* suffix;
};

struct IntakeUnit {
    const char* label;
    ExactInt factor_digits;  // value = b5 x factor, or b5 / 255 x 5 for VAF
    int factor_decimals;
    int precision;
    int decimals;
    const char* suffix;
};

constexpr std::array<IntakeUnit, 6> kIntakeUnits{{
    {"MAP в кПа:", 6515, 4, 3, 1, " кПа"},
    {"MAP в мм.рт.ст.:", 4886, 3, 4, 0, " мм.рт.ст."},
    {"MAP-T в кПа:", 97, 2, 3, 1, " кПа"},
    {"MAP-T в мм.рт.ст.:", 7732, 3, 4, 0, " мм.рт.ст."},
    {"MAF в г/сек:", 2, 0, 3, 1, " г/cек"},  // the "c" of the suffix is Latin
    {"VAF, В:", 0, 0, 3, 2, " В"},
}};

struct FlagText {
    FlagPosition flag;
    const char* name;
    const char* on;
    const char* off;
};

constexpr std::array<FlagText, 12> kFlags{{
    {{11, 0}, "11.0  Переоб.посл.зап.:", "Вкл", "Откл"},
    {{11, 1}, "11.1  Холодный двиг.:", "Да", "Нет"},
    {{11, 4}, "11.4  Детонация:", "Да", "Нет"},
    {{11, 5}, "11.5  Обратн.связь:", "Вкл", "Откл"},
    {{11, 6}, "11.6  Доп.обогащение:", "Вкл", "Откл"},
    {{12, 0}, "12.0  Стартер:", "Вкл", "Откл"},
    {{12, 1}, "12.1  Дроссельная засл.:", "Закр", "Откр"},
    {{12, 2}, "12.2  Кондиционер:", "Вкл", "Откл"},
    {{12, 3}, "12.3  Нейтраль:", "Вкл", "Откл"},
    {{12, 4}, "12.4  Смесь Левая:", "Богатая", "Бедная"},
    {{12, 5}, "12.5  Смесь Правая:", "Богатая", "Бедная"},
    {{12, 7}, "12.7  Диагностика?:", "Хорошо", "Плохо"},
}};

// A unit field outside 1..count reads as 1.
int Choice(int value, int count) { return value >= 1 && value <= count ? value : 1; }

const IntakeUnit& Intake(const UnitSettings& units) { return kIntakeUnits[Choice(units.Vozduh, 6) - 1]; }

bool VoltTrims(const UnitSettings& units) { return Choice(units.Korr, 2) == 1; }

using E = ExactNumber;

E Dec(ExactInt digits, int decimals) { return E::Decimal(digits, decimals); }

E TrimVolts(std::uint8_t x) { return E(x * 5, 256); }
E TrimPercent(std::uint8_t x) { return E(x * 20, 128) - E(20); }

AnalogueValue Analogue(int parameter, const FrameBytes& bytes, const UnitSettings& units) {
    if (parameter < 1 || parameter > kAnalogueParameters)
        throw std::out_of_range("parameter " + std::to_string(parameter) + " is no analogue value");
    const std::uint8_t b = bytes[static_cast<std::size_t>(parameter - 1)];
    switch (parameter) {
        case 1: return {E(b) * Dec(125, 3), 4, 3, " мс."};
        case 2: return {E(b) * Dec(47, 2) - E(30), 3, 1, " град."};
        case 3:
            return Choice(units.KHH, 2) == 1 ? AnalogueValue{E(b) / E(255) * E(100), 3, 1, " %"}
                                             : AnalogueValue{E(b), 3, 0, " шаг"};
        case 4: return {E(b * 25), 4, 0, " об/м"};
        case 5: {
            const IntakeUnit& unit = Intake(units);
            const E value = Choice(units.Vozduh, 6) == 6 ? E(b) / E(255) * E(5)
                                                         : E(b) * Dec(unit.factor_digits, unit.factor_decimals);
            return {value, unit.precision, unit.decimals, unit.suffix};
        }
        case 6: return {CoolantValue(b, units), 3, 1, " град.С"};
        case 7:
            return Choice(units.DZ, 2) == 1 ? AnalogueValue{E(b) / E(2), 3, 1, " град."}
                                            : AnalogueValue{E(b) / Dec(18, 1), 3, 1, " %."};
        case 8: return {E(b), 3, 0, " км/ч"};
        case 9:
        case 10:
            return VoltTrims(units) ? AnalogueValue{TrimVolts(b), 3, 2, "В"} : AnalogueValue{TrimPercent(b), 3, 2, "%"};
        default: throw std::out_of_range("parameter " + std::to_string(parameter));
    }
}

void CheckParameter(int parameter) {
    if (parameter < 1 || parameter > kParameterCount) throw std::out_of_range("parameter " + std::to_string(parameter));
}

}  // namespace

bool FlagBit(const FrameBytes& bytes, int byte, int bit) { return (bytes[static_cast<std::size_t>(byte - 1)] >> bit) & 1u; }

FlagPosition FlagOfParameter(int parameter) {
    CheckParameter(parameter);
    if (parameter <= kAnalogueParameters) throw std::out_of_range("parameter " + std::to_string(parameter) + " is no flag");
    return kFlags[static_cast<std::size_t>(parameter - kAnalogueParameters - 1)].flag;
}

std::string ParameterName(int parameter, const UnitSettings& units) {
    CheckParameter(parameter);
    switch (parameter) {
        case 1: return "1.А  Форсунки:";
        case 2: return "2.А  Зажигание:";
        case 3: return std::string("3.А  Клапан ХХ") + (Choice(units.KHH, 2) == 1 ? "(% от 255)" : "(шаг)") + ":";
        case 4: return "4.А  Частота вращения:";
        case 5: return std::string("5.А  ") + Intake(units).label;
        case 6: return std::string("6.А  Темпер. ОЖ") + (units.Temperature == 1 ? "(Прям.)" : "(Обр.)") + ":";
        case 7: return std::string("7.А  Дрос. засл.") + (Choice(units.DZ, 2) == 1 ? ",град:" : ",%:");
        case 8: return "8.А  Скорость:";
        case 9: return "9.А  Коррекция Л:";
        case 10: return "10.А  Коррекция Пр:";
        default: return kFlags[static_cast<std::size_t>(parameter - kAnalogueParameters - 1)].name;
    }
}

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

ExactNumber CoolantValue(std::uint8_t b6, const UnitSettings& units) {
    const int v = units.Temperature == 1 ? b6 : 255 - b6;
    const CoolantSegment& s = CoolantSegmentOf(v);
    return E(s.start) + E(v - s.first) * Dec(s.slope, 2);
}

double CoolantTemperature(std::uint8_t b6, const UnitSettings& units) { return CoolantValue(b6, units).ToDouble(); }

FuelEstimate EstimateFuel(const FrameBytes& bytes, const UnitSettings& units, const std::string& decimal_separator) {
    // 128-bit: hand-edited constants may be anything a 32-bit integer holds.
    __extension__ using Wide = __int128;
    const Wide n = Wide{bytes[0]} * bytes[3] * units.ChastFors * units.KolFors * units.PrFors;
    // L = N x 6.25e-6 = N x 625 / 10^8; M = L x 100 / speed = N x 625 / (10^6 x speed).
    // N stays below 6.5e32, so N x 625 fits in 128 bits.
    const E per_hour(n * 625, 100'000'000);
    const std::uint8_t speed = bytes[7];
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

std::string TrimMarkText(int parameter, const FrameBytes& bytes, const UnitSettings& units,
                         double last_coolant_temperature, const std::string& decimal_separator) {
    if (parameter != 9 && parameter != 10) throw std::out_of_range("parameter " + std::to_string(parameter) + " is no trim");
    const std::uint8_t x = bytes[static_cast<std::size_t>(parameter - 1)];
    if (VoltTrims(units)) {
        const E v = TrimVolts(x);
        const std::string text = FormatPD(v, 3, 2, decimal_separator);
        const bool plausible = (!(v < Dec(125, 2)) && !(Dec(375, 2) < v)) || x == 0 ||
                               (parameter == 9 && text == FormatPD(Dec(51, 2), 3, 2, decimal_separator));
        return text + (plausible ? "В" : "В - плохо");
    }
    const E p = TrimPercent(x);
    const E magnitude = p < E(0) ? E(0) - p : p;
    const std::string text = FormatPD(p, 3, 2, decimal_separator);
    const bool bad = E(10) < magnitude && bytes[3] != 0 &&
                     FormatPD(magnitude, 3, 2, decimal_separator) != FormatPD(Dec(159, 1), 3, 2, decimal_separator) &&
                     last_coolant_temperature > 80;
    return text + (bad ? "% - плохо" : "%");
}

}  // namespace kestrovin
