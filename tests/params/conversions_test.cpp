// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/conversions.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <stdexcept>

namespace kestrovin {
namespace {

// Returns a frame whose bytes are all zero except the one for `parameter`, which is 1-based, so
// parameter 1 fills index 0. The cast keeps only the low eight bits of `value`.
FrameBytes WithByte(int parameter, int value) {
    FrameBytes bytes{};
    bytes[static_cast<std::size_t>(parameter - 1)] = static_cast<std::uint8_t>(value);
    return bytes;
}

// Formats one parameter from a frame holding only its own byte, with "," as the decimal separator
// and default units unless others are given.
std::string Value(int parameter, int byte, const UnitSettings& units = {}) {
    return ParameterValueText(parameter, WithByte(parameter, byte), units, ",");
}

// Uses a pointer to member so one line can change a single unit choice on default settings, e.g.
// With(&UnitSettings::KHH, 2).
UnitSettings With(int UnitSettings::*field, int value) {
    UnitSettings units;
    units.*field = value;
    return units;
}

TEST(Conversions, AnalogueValueTexts) {
    struct Case {
        int parameter, byte;
        UnitSettings units;
        const char* text;
    };
    for (const Case& c : {
             // Parameter 1 at byte 255 is 31.875 ms. Four significant digits round it to 31.88,
             // and three decimals pad it to "31,880". Parameter 2 at byte 44 is (47·44 − 3000) /
             // 100 = −9.32, shown as "-9,3". Parameter 5 under Vozduh 2 at byte 255 is 4886·255 /
             // 1000 = 1245.93, which four digits and no decimals make "1246".
             Case{1, 255, {}, "31,880 мс."},
             Case{1, 100, {}, "12,500 мс."},
             Case{2, 255, {}, "89,9 град."},
             Case{2, 44, {}, "-9,3 град."},
             Case{2, 65, {}, "0,6 град."},   // 0.55 exactly, just below in binary
             Case{3, 255, {}, "100,0 %"},
             Case{3, 200, With(&UnitSettings::KHH, 2), "200 шаг"},
             Case{4, 255, {}, "6375 об/м"},
             Case{5, 255, With(&UnitSettings::Vozduh, 1), "166,0 кПа"},
             Case{5, 255, With(&UnitSettings::Vozduh, 2), "1246 мм.рт.ст."},
             Case{5, 255, With(&UnitSettings::Vozduh, 3), "247,0 кПа"},
             Case{5, 255, With(&UnitSettings::Vozduh, 4), "1972 мм.рт.ст."},
             Case{5, 255, With(&UnitSettings::Vozduh, 5), "510,0 г/cек"},
             Case{5, 255, With(&UnitSettings::Vozduh, 6), "5,00 В"},
             Case{7, 255, With(&UnitSettings::DZ, 1), "128,0 град."},
             Case{7, 180, With(&UnitSettings::DZ, 2), "100,0 %."},
             Case{8, 0, {}, "0 км/ч"},
             Case{9, 128, With(&UnitSettings::Korr, 1), "2,50В"},
             Case{9, 128, With(&UnitSettings::Korr, 2), "0,00%"},
             Case{10, 0, With(&UnitSettings::Korr, 2), "-20,00%"},
         })
        EXPECT_EQ(Value(c.parameter, c.byte, c.units), c.text) << "parameter " << c.parameter << " byte " << c.byte;
}

// Characteristic 2 reads the byte reversed (255 − b), so byte 0 under 2 shows what byte 255 shows
// under 1. The last argument receives the value the text shows.
TEST(Conversions, CoolantCharacteristicAndReadBack) {
    struct Case {
        int byte;
        int characteristic;
        const char* text;
        double read_back;
    };
    // Byte 40 lies on the segment that starts at 39: −2000 + 1·47 = −1953 hundredths, shown as
    // "-19,5" and read back as −19.5, the rounded value. Byte 255: 12200 + 12·980 = 23960
    // hundredths is 239.6, which three significant digits round to 240.
    for (const Case& c : {Case{0, 1, "-70,0 град.С", -70}, Case{14, 1, "-42,0 град.С", -42},
                          Case{15, 1, "-40,0 град.С", -40}, Case{82, 1, "0,0 град.С", 0},
                          Case{228, 1, "80,0 град.С", 80}, Case{243, 1, "122,0 град.С", 122},
                          Case{255, 1, "240,0 град.С", 240}, Case{0, 2, "240,0 град.С", 240},
                          Case{255, 2, "-70,0 град.С", -70}, Case{40, 1, "-19,5 град.С", -19.5}}) {
        // The start value is one the conversion cannot produce, so the read-back check fails if
        // `last` is never written.
        double last = -1000;
        EXPECT_EQ(ParameterValueText(6, WithByte(6, c.byte), With(&UnitSettings::Temperature, c.characteristic), ",", &last),
                  c.text)
            << c.byte;
        EXPECT_DOUBLE_EQ(last, c.read_back) << c.byte;
    }
}

TEST(Conversions, NamesFollowTheUnits) {
    UnitSettings units;
    EXPECT_EQ(ParameterName(3, units), "3.А  Клапан ХХ(% от 255):");
    EXPECT_EQ(ParameterName(5, units), "5.А  MAP в кПа:");
    EXPECT_EQ(ParameterName(6, units), "6.А  Темпер. ОЖ(Прям.):");
    EXPECT_EQ(ParameterName(7, units), "7.А  Дрос. засл.,град:");
    // Changing the unit choices changes the labels of parameters 3, 5, 6 and 7. Flag parameters
    // such as 22 are named by byte and bit ("12.7") rather than by their own number.
    units = {2, 2, 2, 2, 2};
    EXPECT_EQ(ParameterName(3, units), "3.А  Клапан ХХ(шаг):");
    EXPECT_EQ(ParameterName(5, units), "5.А  MAP в мм.рт.ст.:");
    EXPECT_EQ(ParameterName(6, units), "6.А  Темпер. ОЖ(Обр.):");
    EXPECT_EQ(ParameterName(7, units), "7.А  Дрос. засл.,%:");
    EXPECT_EQ(ParameterName(10, units), "10.А  Коррекция Пр:");
    EXPECT_EQ(ParameterName(22, units), "12.7  Диагностика?:");
}

TEST(Conversions, FlagTexts) {
    FrameBytes bytes{};
    bytes[10] = 0b0001'0000;  // 11.4 knock
    bytes[11] = 0b1000'0010;  // 12.1 throttle closed, 12.7 diagnosis good
    EXPECT_EQ(ParameterValueText(13, bytes, {}, ","), "Да");
    EXPECT_EQ(ParameterValueText(12, bytes, {}, ","), "Нет");
    EXPECT_EQ(ParameterValueText(17, bytes, {}, ","), "Закр");
    EXPECT_EQ(ParameterValueText(22, bytes, {}, ","), "Хорошо");
    EXPECT_EQ(ParameterValueText(20, bytes, {}, ","), "Бедная");
    // Clearing byte 12 flips both flags that read it to their other texts.
    bytes[11] = 0;
    EXPECT_EQ(ParameterValueText(17, bytes, {}, ","), "Откр");
    EXPECT_EQ(ParameterValueText(22, bytes, {}, ","), "Плохо");
}

TEST(Conversions, EveryByteUnderEveryUnitHasAText) {
    // The unit values run past the choices the program offers (Vozduh 0..7, the others 0..3), so
    // every name and text must also be non-empty for values no box can set.
    for (int vozduh = 0; vozduh <= 7; ++vozduh)
        for (int other = 0; other <= 3; ++other) {
            const UnitSettings units{vozduh, other, other, other, other};
            for (int p = 1; p <= kParameterCount; ++p) {
                ASSERT_FALSE(ParameterName(p, units).empty());
                for (int b = 0; b <= 255; ++b)
                    ASSERT_FALSE(ParameterValueText(p, WithByte(p <= 10 ? p : 11, b), units, ",").empty())
                        << "parameter " << p << " byte " << b;
            }
        }
}

TEST(Conversions, FuelEstimate) {
    struct Case {
        int injection, rpm, speed, flow, injectors, per_two_turns;
        const char* per_hour;
        const char* per_100km;
    };
    for (const Case& c : {
             // Worked first case: n = 80·120·55·4·2 = 4 224 000. Per hour is n·625 / 10^8 = 26.4,
             // shown as "26,40". Per 100 km is n·625 / (10^6·60) = 44.0. In the last case n·625 /
             // 10^6 = 5000 has four integer digits against a precision of 3, hence "5E3".
             Case{80, 120, 60, 55, 4, 2, "26,40", "44,0"},
             Case{80, 120, 0, 55, 4, 2, "26,40", "999,0"},   // standing: exactly 999.0
             Case{0, 0, 0, 55, 4, 1, "0,00", "999,0"},
             Case{100, 120, 1, 65, 2, 1, "9,75", "975,0"},
             Case{200, 200, 1, 50, 4, 1, "50,00", "5E3"},   // three digits only: scientific
         }) {
        FrameBytes bytes{};
        bytes[0] = static_cast<std::uint8_t>(c.injection);
        bytes[3] = static_cast<std::uint8_t>(c.rpm);
        bytes[7] = static_cast<std::uint8_t>(c.speed);
        UnitSettings units;
        units.PrFors = c.flow;
        units.KolFors = c.injectors;
        units.ChastFors = c.per_two_turns;
        const FuelEstimate fuel = EstimateFuel(bytes, units, ",");
        EXPECT_EQ(fuel.per_hour_text, c.per_hour);
        EXPECT_EQ(fuel.per_100km_text, c.per_100km);
    }
}

TEST(Conversions, HandEditedFuelConstantsDoNotOverflow) {
    FrameBytes bytes{};
    // The product 255·255·(2^31 − 1)^3 is about 6.4e32, beyond any 64-bit integer. The checks
    // demand a positive number written in scientific form.
    bytes[0] = bytes[3] = bytes[7] = 255;
    UnitSettings units;
    units.PrFors = units.KolFors = units.ChastFors = INT_MAX;
    const FuelEstimate fuel = EstimateFuel(bytes, units, ",");
    EXPECT_GT(fuel.litres_per_hour, 4e27);  // 255 x 255 x (2^31 - 1)^3 x 6.25e-6
    EXPECT_EQ(fuel.per_hour_text.find('-'), std::string::npos);
    EXPECT_NE(fuel.per_hour_text.find('E'), std::string::npos);
}

// The expected texts below come from integer arithmetic alone: a value is the
// exact fraction n / d, rounded and written by the rule, independently of the
// production formatter.
__extension__ using Int = __int128;

// Builds 10^k in 128 bits, so every power up to 10^38 is exact.
Int Power10(int k) {
    Int p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

// Writes the decimal digits of a non-negative x. The do-while makes zero come out as "0" rather
// than an empty string.
std::string Digits(Int x) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
        x /= 10;
    } while (x != 0);
    return text;
}

// The P/D text of n / d (d > 0), decimal separator ",".
std::string Expected(Int n, Int d, int precision, int decimals) {
    // The sign is set aside so that rounding below always works on a non-negative fraction and
    // rounds halves up, which means away from zero once the sign is put back.
    const bool negative = n < 0;
    if (negative) n = -n;
    std::string zero = "0" + (decimals > 0 ? "," + std::string(static_cast<std::size_t>(decimals), '0') : "");
    if (n == 0) return zero;
    // n / d >= 10^k ?
    auto at_least = [&](int k) { return k >= 0 ? n >= d * Power10(k) : n * Power10(-k) >= d; };
    // `leading` becomes floor(log10(n/d)): first it climbs while the value reaches the next power,
    // then it falls until it reaches the current one. For 55/100 it falls from 0 to −1, since 550
    // ≥ 100.
    int leading = 0;
    while (at_least(leading + 1)) ++leading;
    while (!at_least(leading)) --leading;
    // `lowest` is the lowest decimal position kept: the stricter of D decimals and P significant
    // digits. For 31875/1000 at 4/3, leading is 1 and lowest = max(−3, −2) = −2.
    const int lowest = std::max(-decimals, leading - precision + 1);
    // q = n / d / 10^lowest, rounded half up (the value is not negative here)
    const Int q = lowest < 0 ? (2 * n * Power10(-lowest) + d) / (2 * d)
                             : (2 * n + d * Power10(lowest)) / (2 * d * Power10(lowest));
    // A value that rounds to nothing yields the unsigned zero, so −0.04 becomes "0,0" and not
    // "-0,0".
    if (q == 0) return zero;
    std::string digits = Digits(q);
    const int integer_digits = static_cast<int>(digits.size()) + lowest;
    std::string text = negative ? "-" : "";
    // The integer part needs more than P digits, possibly only after a carry, so the text turns
    // scientific. For 5000 at 3/1: q = 500 at lowest 1 gives 4 integer digits. Trailing zeros are
    // dropped, leaving "5E3".
    if (integer_digits > precision) {
        while (digits.back() == '0') digits.pop_back();
        text += digits.substr(0, 1);
        if (digits.size() > 1) text += "," + digits.substr(1);
        return text + "E" + std::to_string(integer_digits - 1);
    }
    // Because lowest ≥ −decimals, the exponent is never negative. `scaled` is q expressed in units
    // of 10^−decimals: for 3188 at lowest −2 and 3 decimals it is 31880.
    const Int scaled = q * Power10(lowest + decimals);
    text += Digits(scaled / Power10(decimals));
    if (decimals > 0) {
        std::string fraction = Digits(scaled % Power10(decimals));
        // The fraction is padded with leading zeros to D digits, so 5 hundredths prints as "05".
        text += "," + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

// An exact value n/d together with the P/D format and unit suffix that the production text should
// use.
struct ExpectedValue {
    Int n, d;
    int precision, decimals;
    std::string suffix;
};

// Every conversion written out as a fraction of integers.
ExpectedValue ExactConversion(int parameter, int b, const UnitSettings& units) {
    switch (parameter) {
        case 1: return {125 * b, 1000, 4, 3, " мс."};
        case 2: return {47 * b - 3000, 100, 3, 1, " град."};
        case 3: return units.KHH == 1 ? ExpectedValue{100 * b, 255, 3, 1, " %"} : ExpectedValue{b, 1, 3, 0, " шаг"};
        case 4: return {25 * b, 1, 4, 0, " об/м"};
        case 5:
            switch (units.Vozduh) {
                case 1: return {6515 * b, 10000, 3, 1, " кПа"};
                case 2: return {4886 * b, 1000, 4, 0, " мм.рт.ст."};
                case 3: return {97 * b, 100, 3, 1, " кПа"};
                case 4: return {7732 * b, 1000, 4, 0, " мм.рт.ст."};
                case 5: return {2 * b, 1, 3, 1, " г/cек"};
                default: return {5 * b, 255, 3, 2, " В"};
            }
        case 6: {
            // For coolant, `segments` is a piecewise-linear table. `s` starts at the last row and
            // walks down to the row whose first v is not above v. For example, v = 40 lands on the
            // row starting at 39.
            const int v = units.Temperature == 1 ? b : 255 - b;
            // (first v, hundredths of a degree there, hundredths per step)
            const int segments[10][3] = {{0, -7000, 200},  {15, -4000, 83},  {39, -2000, 47},  {82, 0, 38},
                                         {135, 2000, 44},  {180, 4000, 67},  {210, 6000, 111}, {228, 8000, 211},
                                         {237, 9900, 383}, {243, 12200, 980}};
            int s = 9;
            while (v < segments[s][0]) --s;
            return {segments[s][1] + (v - segments[s][0]) * segments[s][2], 100, 3, 1, " град.С"};
        }
        case 7: return units.DZ == 1 ? ExpectedValue{b, 2, 3, 1, " град."} : ExpectedValue{10 * b, 18, 3, 1, " %."};
        case 8: return {b, 1, 3, 0, " км/ч"};
        default: return units.Korr == 1 ? ExpectedValue{5 * b, 256, 3, 2, "В"} : ExpectedValue{20 * b - 2560, 128, 3, 2, "%"};
    }
}

TEST(Conversions, EveryByteUnderEveryUnitMatchesExactArithmetic) {
    int compared = 0;
    // Vozduh takes all six values and coolant both characteristics. KHH and Korr always move
    // together, and `cross` sets DZ either equal to them or opposite, so 6·2·2·2 unit sets times
    // ten parameters times 256 bytes are compared.
    for (int vozduh = 1; vozduh <= 6; ++vozduh)
        for (int pair = 1; pair <= 2; ++pair)
            for (int temperature = 1; temperature <= 2; ++temperature) {
                // The two-way choices move together in one pass and crosswise in the other.
                for (int cross = 0; cross <= 1; ++cross) {
                    UnitSettings units;
                    units.Vozduh = vozduh;
                    units.Temperature = temperature;
                    units.KHH = pair;
                    units.DZ = cross == 0 ? pair : 3 - pair;
                    units.Korr = pair;
                    for (int p = 1; p <= kAnalogueParameters; ++p)
                        for (int b = 0; b <= 255; ++b) {
                            const ExpectedValue e = ExactConversion(p, b, units);
                            double last = 0;
                            ASSERT_EQ(ParameterValueText(p, WithByte(p, b), units, ",", &last),
                                      Expected(e.n, e.d, e.precision, e.decimals) + e.suffix)
                                << "parameter " << p << " byte " << b << " Vozduh " << vozduh << " KHH " << units.KHH
                                << " Temperature " << temperature << " DZ " << units.DZ << " Korr " << units.Korr;
                            // The bare number text must equal the full text without its suffix.
                            ASSERT_EQ(ParameterNumberText(p, WithByte(p, b), units, ","),
                                      Expected(e.n, e.d, e.precision, e.decimals));
                            // The number for instruments is the one the text shows.
                            const std::string number = ParameterNumberText(p, WithByte(p, b), units, ".");
                            double shown = 0;
                            // from_chars reads only "." as the decimal point, which is why this
                            // text is made with "." as the separator.
                            std::from_chars(number.data(), number.data() + number.size(), shown);
                            // Exact equality holds because the shown value is required to be the
                            // very number the text prints.
                            ASSERT_EQ(ParameterShownValue(p, WithByte(p, b), units), shown) << number;
                            // A view's own format (the graph's) rounds the same exact value.
                            ASSERT_EQ(ParameterNumberText(p, WithByte(p, b), units, ",", NumberFormat{4, 1}),
                                      Expected(e.n, e.d, 4, 1));
                            ++compared;
                        }
                }
            }
    EXPECT_EQ(compared, 6 * 2 * 2 * 2 * 10 * 256);
    // ParameterValue rejects 0, 23 and 11 (the first number past the ten analogue parameters) by
    // throwing std::out_of_range.
    for (int p : {0, 11, 23}) EXPECT_THROW(ParameterValue(p, FrameBytes{}, UnitSettings{}), std::out_of_range) << p;
}

TEST(Conversions, FuelTextsMatchExactArithmetic) {
    struct Constants {
        int flow, injectors, per_two_turns;
    };
    for (const Constants& c : {Constants{55, 4, 1}, Constants{55, 4, 2}, Constants{1, 1, 1}, Constants{65, 2, 1},
                               Constants{123, 7, 3}, Constants{999, 12, 4}, Constants{450, 8, 2}})
        for (int injection : {0, 1, 7, 80, 128, 201, 255})
            for (int rpm : {0, 1, 37, 120, 255})
                for (int speed : {0, 1, 2, 3, 7, 60, 128, 255}) {
                    FrameBytes bytes{};
                    bytes[0] = static_cast<std::uint8_t>(injection);
                    bytes[3] = static_cast<std::uint8_t>(rpm);
                    bytes[7] = static_cast<std::uint8_t>(speed);
                    UnitSettings units;
                    units.PrFors = c.flow;
                    units.KolFors = c.injectors;
                    units.ChastFors = c.per_two_turns;
                    // The product reaches about 2e12 once multiplied by 625, beyond 32 bits.
                    // Taking it in 128-bit integers keeps the expected text exact.
                    const Int n = Int{injection} * rpm * c.flow * c.injectors * c.per_two_turns;
                    const FuelEstimate fuel = EstimateFuel(bytes, units, ",");
                    ASSERT_EQ(fuel.per_hour_text, Expected(n * 625, Power10(8), 4, 2)) << injection << " " << rpm;
                    // A stopped car (speed 0) always shows the fixed "999,0". Otherwise the 100 km
                    // figure is n·625 / (10^6·speed), rounded at 3/1.
                    ASSERT_EQ(fuel.per_100km_text, speed == 0 ? "999,0" : Expected(n * 625, Power10(6) * speed, 3, 1))
                        << injection << " " << rpm << " " << speed << " " << c.flow;
                }
}

TEST(Conversions, TrimMarks) {
    struct Case {
        int parameter, trim, rpm;
        int korr;
        double coolant;
        const char* text;
    };
    for (const Case& c : {
             // Under Korr 1 the value is 5b/256 volts, so byte 63 is 1.23 and is marked while 64
             // is not. Under Korr 2, (20·63 − 2560) / 128 = −10.156 at three significant digits is
             // −10.2, padded to "-10,20". The percent marks need a non-zero rpm byte and a coolant
             // of 85 rather than 80.
             Case{9, 63, 0, 1, 0, "1,23В - плохо"},
             Case{9, 64, 0, 1, 0, "1,25В"},
             Case{9, 192, 0, 1, 0, "3,75В"},
             Case{9, 193, 0, 1, 0, "3,77В - плохо"},
             Case{9, 0, 0, 1, 0, "0,00В"},
             Case{9, 26, 0, 1, 0, "0,51В"},
             Case{10, 26, 0, 1, 0, "0,51В - плохо"},
             Case{10, 0, 0, 1, 0, "0,00В"},
             Case{9, 63, 40, 2, 85, "-10,20% - плохо"},
             Case{9, 63, 0, 2, 85, "-10,20%"},     // engine stopped
             Case{9, 63, 40, 2, 80, "-10,20%"},    // not warm enough
             Case{9, 26, 40, 2, 85, "-15,90%"},    // the «15,90» reading is never marked
             Case{10, 230, 40, 2, 85, "15,90%"},
             Case{10, 240, 40, 2, 85, "17,50% - плохо"},
         }) {
        FrameBytes bytes{};
        bytes[static_cast<std::size_t>(c.parameter - 1)] = static_cast<std::uint8_t>(c.trim);
        bytes[3] = static_cast<std::uint8_t>(c.rpm);
        EXPECT_EQ(TrimMarkText(c.parameter, bytes, With(&UnitSettings::Korr, c.korr), c.coolant, ","), c.text)
            << "parameter " << c.parameter << " byte " << c.trim;
    }
}

TEST(UnitGroup, PresetsSwitchUnitsAndGreyTheBoxes) {
    UnitSettings units;
    // Preset 0 leaves each box free to choose, so the intake and throttle choices are made
    // directly.
    ChooseUnitBox(units, UnitPanel::Preset, 0);
    ChooseUnitBox(units, UnitPanel::Intake, 1);
    ChooseUnitBox(units, UnitPanel::Throttle, 2);
    EXPECT_TRUE(UnitBoxesEnabled(units));

    // Preset 2 forces its own unit choices and disables the boxes.
    ChooseUnitBox(units, UnitPanel::Preset, 2);  // 1G-GTE
    EXPECT_EQ(units.Vozduh, 6);
    EXPECT_EQ(units.DZ, 1);
    EXPECT_EQ(units.Standart, 2);
    EXPECT_FALSE(UnitBoxesEnabled(units));

    // Going back to preset 0 keeps the values the preset set, and the intake box shows choice 6.
    ChooseUnitBox(units, UnitPanel::Preset, 0);  // own settings keep VAF
    EXPECT_EQ(units.Vozduh, 6);
    EXPECT_TRUE(UnitBoxesEnabled(units));
    EXPECT_EQ(CheckedUnitBox(units, UnitPanel::Intake), 6);

    // Preset 1 resets every setting to the defaults.
    ChooseUnitBox(units, UnitPanel::Preset, 1);
    EXPECT_EQ(units, UnitSettings{});
}

}  // namespace
}  // namespace kestrovin
