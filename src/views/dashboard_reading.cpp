#include "views/dashboard_reading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "params/conversions.h"

namespace kestrovin {
namespace {

// The number at the start of a value text ("-17,7 град." -> -17.7, "1,23E3" -> 1230).
double NumberOfText(const std::string& text, const std::string& decimal_separator) {
    std::string number;
    for (std::size_t i = 0; i < text.size();) {
        if (!decimal_separator.empty() && text.compare(i, decimal_separator.size(), decimal_separator) == 0) {
            number += '.';
            i += decimal_separator.size();
        } else if (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == 'E') {
            number += text[i++];
        } else {
            break;
        }
    }
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

}  // namespace

DashboardReading ReadDashboard(const FrameBytes& bytes, const UnitSettings& units, const std::string& decimal_separator) {
    UnitSettings fixed = units;  // the coolant characteristic stays the user's
    fixed.Vozduh = 2;            // MAP in mm Hg
    fixed.KHH = 1;               // percent of 255
    fixed.DZ = 1;                // degrees
    auto value = [&](int parameter) {
        return NumberOfText(ParameterValueText(parameter, bytes, fixed, decimal_separator), decimal_separator);
    };

    DashboardReading reading;
    reading.engine_speed = ClampToScale(kEngineSpeedScale, value(4));
    reading.engine_speed_pointer = reading.engine_speed > 6000 ? kPointerYellow : kPointerBlue;
    reading.road_speed = ClampToScale(kRoadSpeedScale, value(8));
    const bool turning = reading.engine_speed > 0;

    if (turning) {
        double temperature = 0;
        ParameterValueText(6, bytes, fixed, decimal_separator, &temperature);
        reading.coolant = ClampToScale(kCoolantScale, temperature);
        reading.coolant_readout = temperature;
        reading.coolant_pointer = reading.coolant > 100 ? kPointerRed : reading.coolant > 80 ? kPointerGreen : kPointerBlue;
    } else {
        reading.coolant = ClampToScale(kCoolantScale, 0);
        reading.coolant_readout = 0;
        reading.coolant_pointer = kPointerBlue;
    }

    const FuelEstimate fuel = EstimateFuel(bytes, units, decimal_separator);
    // Both estimates are one correctly rounded quotient of integers whose exact
    // value lies at least 1/408000 from any whole number unless it is one, so
    // the ceiling of the double is the ceiling of the exact value.
    const bool standing = bytes[7] == 0;  // the per-100-km estimate then reads 999,0
    reading.fuel = ClampToScale(kFuelScale, std::ceil(standing ? fuel.litres_per_hour : fuel.litres_per_100km));
    reading.fuel_pointer = reading.fuel == kFuelScale.maximum ? kPointerRed : kPointerBlue;
    reading.per_hour_text = fuel.per_hour_text;
    reading.per_100km_text = fuel.per_100km_text;

    reading.ignition = ClampToScale(kIgnitionScale, value(2));
    reading.idle_valve = ClampToScale(kIdleValveScale, value(3));
    reading.throttle = ClampToScale(kThrottleScale, value(7));
    reading.intake = ClampToScale(kIntakeScale, value(5));
    reading.intake_readout = reading.intake == kIntakeScale.minimum ? 0 : reading.intake;

    auto lamp = [&](int bit, Rgb lit) { return turning && FlagBit(bytes, 11, bit) ? lit : kLampGrey; };
    reading.lamps[kAfterStartLamp] = lamp(0, kLampRed);
    reading.lamps[kExtraEnrichmentLamp] = lamp(6, kLampRed);
    reading.lamps[kKnockLamp] = lamp(4, kLampRed);
    reading.lamps[kFeedbackLamp] = lamp(5, kLampGreen);
    return reading;
}

}  // namespace kestrovin
