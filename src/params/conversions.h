// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frame bytes to engineering values and the texts every view shows.
//
// Parameters 1..22: the analogue bytes 1..10, then the flags 11.0, 11.1, 11.4,
// 11.5, 11.6, 12.0, 12.1, 12.2, 12.3, 12.4, 12.5, 12.7. A unit field outside its
// listed values is read as its first value (only the coolant characteristic
// reads everything but 1 as inverse), so every byte always has a text.
#include <optional>
#include <string>

#include "capture/frame.h"
#include "params/number_format.h"
#include "params/unit_settings.h"

namespace kestrovin {

inline constexpr int kParameterCount = 22;
inline constexpr int kAnalogueParameters = 10;

// Name text (row label) of parameter 1..22.
std::string ParameterName(int parameter, const UnitSettings& units);

// The exact value of analogue parameter 1..10 in its unit: the byte times the
// decimal constants of the conversion, computed without rounding.
ExactNumber ParameterValue(int parameter, const FrameBytes& bytes, const UnitSettings& units);

// The number the value text of analogue parameter 1..10 shows: the exact value
// rounded as its text rounds it (239.6 at 3/1 is 240), for instruments that
// must agree with the text.
double ParameterShownValue(int parameter, const FrameBytes& bytes, const UnitSettings& units);

// A number format P/D: at most P significant digits, exactly D decimals.
struct NumberFormat {
    int precision;
    int decimals;
};

// The P/D text of analogue parameter 1..10 without its unit suffix, in the
// parameter's own format or in `format` (views with formats of their own, such
// as the graph's value texts). Every view that writes a value as a number
// (table, big display, dashboard, graph) takes it from here or from
// ParameterValueText.
std::string ParameterNumberText(int parameter, const FrameBytes& bytes, const UnitSettings& units,
                                const std::string& decimal_separator,
                                std::optional<NumberFormat> format = std::nullopt);

// Value text of parameter 1..22 with its unit suffix. For parameter 6 the
// coolant temperature as read back from its text is stored in
// `last_coolant_temperature` when given.
std::string ParameterValueText(int parameter, const FrameBytes& bytes, const UnitSettings& units,
                               const std::string& decimal_separator, double* last_coolant_temperature = nullptr);

// The coolant temperature as the value text of parameter 6 shows it, read back
// from that text: what the trim marks judge a frame by.
double ShownCoolantTemperature(const FrameBytes& bytes, const UnitSettings& units,
                               const std::string& decimal_separator);

// ParameterName and ParameterValueText give the Russian texts that files and
// the command line's data lines hold. A window shows them in the language set:
// a name (or another row label of the sheet) through ShownParameterText, a
// value text (ParameterValueText, TrimMarkText) through ShownValueText, which
// puts the number with its unit or the flag word in that language; a text it
// does not know stays as it is.
std::string ShownParameterText(const std::string& text);
std::string ShownValueText(const std::string& value);

// Flag m.n (byte 11 or 12, bit 0..7) of the frame.
bool FlagBit(const FrameBytes& bytes, int byte, int bit);

// The flag (byte, bit) behind parameter 11..22.
struct FlagPosition {
    int byte;
    int bit;
};
FlagPosition FlagOfParameter(int parameter);

// Coolant temperature in degrees C by the ten-segment characteristic, exact and
// as a number.
ExactNumber CoolantValue(std::uint8_t b6, const UnitSettings& units);
double CoolantTemperature(std::uint8_t b6, const UnitSettings& units);

// The numbers are the exact figures taken to double; the texts come from the
// exact figures.
struct FuelEstimate {
    ExactNumber exact_per_hour;
    ExactNumber exact_per_100km;  // 999 while standing
    double litres_per_hour = 0;
    double litres_per_100km = 0;
    std::string per_hour_text;    // 4/2
    std::string per_100km_text;   // 3/1; «999,0» while standing
};
FuelEstimate EstimateFuel(const FrameBytes& bytes, const UnitSettings& units, const std::string& decimal_separator);

// Value text of trim parameter 9 or 10 with its plausibility mark (graph window).
std::string TrimMarkText(int parameter, const FrameBytes& bytes, const UnitSettings& units,
                         double last_coolant_temperature, const std::string& decimal_separator);

}  // namespace kestrovin
