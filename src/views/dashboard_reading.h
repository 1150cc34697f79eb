// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the driving dashboard shows for one frame: every gauge position and
// pointer colour, the readouts, the lamps and the fuel numbers. Plain C++, so
// that every rule is testable without a window.
//
// The dashboard reads fixed units (rpm, km/h, degrees of ignition and throttle,
// idle valve in percent of 255, intake in mm Hg), whatever the unit settings
// say; only the coolant temperature follows the temperature characteristic.
// Each number is the exact value of that quantity rounded as its value text
// rounds it, so the dashboard and the main table never disagree; the fuel
// needle stands at the exact estimate rounded up.
#include <array>
#include <string>

#include "capture/frame.h"
#include "params/conversions.h"
#include "params/unit_settings.h"
#include "views/gauges/gauge_geometry.h"

namespace kestrovin {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kPointerBlue{0, 0, 255};
inline constexpr Rgb kPointerYellow{255, 255, 0};
inline constexpr Rgb kPointerRed{255, 0, 0};
inline constexpr Rgb kPointerGreen{0, 128, 0};
inline constexpr Rgb kLampRed{255, 0, 0};
inline constexpr Rgb kLampGreen{0, 128, 0};
inline constexpr Rgb kLampGrey{128, 128, 128};

// The scales of the eight gauges.
inline constexpr GaugeScale kEngineSpeedScale{0, 8000, 8};
inline constexpr GaugeScale kRoadSpeedScale{0, 180, 9};
inline constexpr GaugeScale kCoolantScale{40, 120, 8};
inline constexpr GaugeScale kIntakeScale{100, 800, 7};
inline constexpr GaugeScale kThrottleScale{0, 40, 8};
inline constexpr GaugeScale kIgnitionScale{-30, 60, 6};
inline constexpr GaugeScale kIdleValveScale{30, 60, 6};
inline constexpr GaugeScale kFuelScale{0, 20, 10};

// The four lamps, in the order of the dashboard's lamp column.
enum DashboardLamp { kAfterStartLamp, kExtraEnrichmentLamp, kKnockLamp, kFeedbackLamp, kLampCount };

struct DashboardReading {
    double engine_speed = 0;  // gauge positions, within their scales
    Rgb engine_speed_pointer = kPointerBlue;
    double road_speed = 0;
    double coolant = 0;
    Rgb coolant_pointer = kPointerBlue;
    double coolant_readout = 0;  // may lie outside the gauge's scale
    double intake = 0;
    double intake_readout = 0;
    double throttle = 0;
    double ignition = 0;
    double idle_valve = 0;
    double fuel = 0;
    Rgb fuel_pointer = kPointerBlue;
    std::string per_hour_text;     // litres per hour, 4/2, no unit
    std::string per_100km_text;    // litres per 100 km, 3/1, no unit
    std::array<Rgb, kLampCount> lamps{kLampGrey, kLampGrey, kLampGrey, kLampGrey};
    // The readouts of engine and road speed show their gauges' positions.
    double engine_speed_readout() const { return engine_speed; }
    double road_speed_readout() const { return road_speed; }
};

// `fuel` is the frame's fuel estimate, as the main table shows it.
DashboardReading ReadDashboard(const FrameBytes& bytes, const FuelEstimate& fuel, const UnitSettings& units);

}  // namespace kestrovin
