// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/dashboard_reading.h"

#include "params/conversions.h"

namespace kestrovin {
namespace {

// The smallest whole number not below x.
double Ceiling(const ExactNumber& x) {
    // Integer division truncates, which already gives the ceiling for negative and whole values.
    ExactInt whole = x.numerator() / x.denominator();  // toward zero; the denominator is positive
    // Only a positive value with a remainder needs one more: 7/2 gives 3, then 4; -7/2 gives -3,
    // its ceiling.
    if (x.numerator() % x.denominator() != 0 && x.numerator() > 0) ++whole;
    return static_cast<double>(whole);
}

}  // namespace

DashboardReading ReadDashboard(const FrameBytes& bytes, const FuelEstimate& fuel, const UnitSettings& units) {
    // Only the three unit choices below are overridden; the rest of the copy stays as the user set
    // them.
    UnitSettings fixed = units;  // the coolant characteristic stays the user's
    fixed.Vozduh = 2;            // MAP in mm Hg
    fixed.KHH = 1;               // percent of 255
    fixed.DZ = 1;                // degrees
    auto value = [&](int parameter) { return ParameterShownValue(parameter, bytes, fixed); };

    DashboardReading reading;
    reading.engine_speed = ClampToScale(kEngineSpeedScale, value(4));
    reading.engine_speed_pointer = reading.engine_speed > 6000 ? kPointerYellow : kPointerBlue;
    reading.road_speed = ClampToScale(kRoadSpeedScale, value(8));
    // With the engine not turning, the coolant and the lamps show nothing.
    const bool turning = reading.engine_speed > 0;

    if (turning) {
        const double temperature = value(6);
        reading.coolant = ClampToScale(kCoolantScale, temperature);
        reading.coolant_readout = temperature;
        // Colours follow the clamped position: 95 °C gives green, 101 red, 80 itself blue.
        reading.coolant_pointer = reading.coolant > 100 ? kPointerRed : reading.coolant > 80 ? kPointerGreen : kPointerBlue;
    } else {
        // At rest the readout shows 0; the needle gets 0 clamped into the coolant scale.
        reading.coolant = ClampToScale(kCoolantScale, 0);
        reading.coolant_readout = 0;
        reading.coolant_pointer = kPointerBlue;
    }

    const bool standing = bytes[7] == 0;  // the per-100-km estimate then reads 999,0
    // The needle shows the exact estimate rounded up; 12.3 litres gives 13.
    reading.fuel = ClampToScale(kFuelScale, Ceiling(standing ? fuel.exact_per_hour : fuel.exact_per_100km));
    // Red only when the needle is at the scale's end of 20.
    reading.fuel_pointer = reading.fuel == kFuelScale.maximum ? kPointerRed : kPointerBlue;
    reading.per_hour_text = fuel.per_hour_text;
    reading.per_100km_text = fuel.per_100km_text;

    reading.ignition = ClampToScale(kIgnitionScale, value(2));
    reading.idle_valve = ClampToScale(kIdleValveScale, value(3));
    reading.throttle = ClampToScale(kThrottleScale, value(7));
    reading.intake = ClampToScale(kIntakeScale, value(5));
    // An intake pressure clamped to the scale's floor of 100 is shown as 0 on the readout.
    reading.intake_readout = reading.intake == kIntakeScale.minimum ? 0 : reading.intake;

    // A lamp is lit only while the engine turns and its bit of byte 11 is set; otherwise it is
    // grey.
    auto lamp = [&](int bit, Rgb lit) { return turning && FlagBit(bytes, 11, bit) ? lit : kLampGrey; };
    reading.lamps[kAfterStartLamp] = lamp(0, kLampRed);
    reading.lamps[kExtraEnrichmentLamp] = lamp(6, kLampRed);
    reading.lamps[kKnockLamp] = lamp(4, kLampRed);
    reading.lamps[kFeedbackLamp] = lamp(5, kLampGreen);
    return reading;
}

}  // namespace kestrovin
