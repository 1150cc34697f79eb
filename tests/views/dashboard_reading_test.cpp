// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/dashboard_reading.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

// A warm engine at 1125 rpm, 60 km/h; flags 11 all clear.
FrameBytes Frame(std::initializer_list<std::pair<int, int>> changes) {
    // Byte 4 counts 25 rpm per unit (45 gives 1125), byte 6 = 228 reads 80.0 on the direct
    // characteristic, byte 8 is km/h and byte 11 = 0 clears all lamp flags.
    FrameBytes bytes{17, 113, 96, 45, 4, 228, 0, 60, 128, 0, 0, 146};
    // Byte numbers are 1-based as in the frame layout, so {4, 0} writes bytes[3].
    for (const auto& [byte, value] : changes) bytes[static_cast<std::size_t>(byte - 1)] = static_cast<std::uint8_t>(value);
    return bytes;
}

// The fuel estimate is made from the same bytes and units, with "," as decimal separator, and
// passed into ReadDashboard.
DashboardReading Read(const FrameBytes& bytes, UnitSettings units = {}) {
    return ReadDashboard(bytes, EstimateFuel(bytes, units, ","), units);
}

// Byte 4 = 0 stops the engine. Coolant byte 240 and every flag in byte 11 would otherwise show,
// yet the needle rests at 40, the readout at 0, and every lamp stays grey.
TEST(DashboardReading, EngineStoppedRestsCoolantAndDarkensEveryLamp) {
    const DashboardReading reading = Read(Frame({{4, 0}, {6, 240}, {11, 0xFF}}));
    EXPECT_EQ(reading.engine_speed, 0);
    EXPECT_EQ(reading.coolant, 40);
    EXPECT_EQ(reading.coolant_readout, 0);
    EXPECT_EQ(reading.coolant_pointer, kPointerBlue);
    for (const Rgb& lamp : reading.lamps) EXPECT_EQ(lamp, kLampGrey);
}

// 240 × 25 = 6000 stays blue; only values above 6000, such as 241 → 6025, turn yellow. The readout
// shows the same rpm.
TEST(DashboardReading, EngineSpeedPointerTurnsYellowAbove6000) {
    struct Case { int byte; double rpm; Rgb pointer; };
    for (const Case& c : {Case{240, 6000, kPointerBlue}, Case{241, 6025, kPointerYellow}, Case{255, 6375, kPointerYellow},
                          Case{1, 25, kPointerBlue}}) {
        const DashboardReading reading = Read(Frame({{4, c.byte}}));
        EXPECT_EQ(reading.engine_speed, c.rpm) << c.byte;
        EXPECT_EQ(reading.engine_speed_readout(), c.rpm) << c.byte;
        EXPECT_EQ(reading.engine_speed_pointer, c.pointer) << c.byte;
    }
}

TEST(DashboardReading, CoolantWithTheEngineTurning) {
    // Bytes of the direct characteristic: 232 -> 88.4, 233 -> 90.55 shown «90,6», 228 -> 80.0,
    // 237 -> 99.0, 238 -> 102.83 shown «103», 39 -> -20.0, 255 -> 239.6 shown «240».
    struct Case { int byte; double needle; double readout; Rgb pointer; };
    // The needle clamps to the 40..120 scale while the readout keeps the full value. So 39 shows
    // needle 40 and readout -20, and 255 shows needle 120 and readout 240.
    for (const Case& c : {Case{232, 88.4, 88.4, kPointerGreen}, Case{233, 90.6, 90.6, kPointerGreen},
                          Case{228, 80, 80, kPointerBlue}, Case{237, 99, 99, kPointerGreen},
                          Case{238, 103, 103, kPointerRed}, Case{39, 40, -20, kPointerBlue},
                          Case{255, 120, 240, kPointerRed}}) {
        const DashboardReading reading = Read(Frame({{6, c.byte}}));
        EXPECT_DOUBLE_EQ(reading.coolant, c.needle) << c.byte;
        EXPECT_DOUBLE_EQ(reading.coolant_readout, c.readout) << c.byte;
        EXPECT_EQ(reading.coolant_pointer, c.pointer) << c.byte;
    }
}

// Temperature = 2 picks the inverse characteristic, under which byte 255 − 228 = 27 reads the same
// 80 as 228 does directly.
TEST(DashboardReading, CoolantFollowsTheTemperatureCharacteristic) {
    UnitSettings inverse;
    inverse.Temperature = 2;
    EXPECT_DOUBLE_EQ(Read(Frame({{6, 255 - 228}}), inverse).coolant_readout, 80);
}

TEST(DashboardReading, GaugesStopAtTheEndsOfTheirScales) {
    // A pointer to member lets one table check a different gauge field in each case.
    struct Case { const char* what; FrameBytes bytes; double DashboardReading::*gauge; double expected; };
    const Case cases[] = {
        {"speed 200", Frame({{8, 200}}), &DashboardReading::road_speed, 180},
        {"speed 90", Frame({{8, 90}}), &DashboardReading::road_speed, 90},
        {"intake 10 (48.9 mm Hg)", Frame({{5, 10}}), &DashboardReading::intake, 100},
        {"intake 10 readout", Frame({{5, 10}}), &DashboardReading::intake_readout, 0},
        {"intake 200 (977.2 mm Hg)", Frame({{5, 200}}), &DashboardReading::intake, 800},
        {"intake 200 readout", Frame({{5, 200}}), &DashboardReading::intake_readout, 800},
        {"intake 21 (102.6 mm Hg)", Frame({{5, 21}}), &DashboardReading::intake_readout, 103},
        {"ignition 255 (89.85)", Frame({{2, 255}}), &DashboardReading::ignition, 60},
        {"ignition 0", Frame({{2, 0}}), &DashboardReading::ignition, -30},
        {"ignition 65 (0.55 exactly, shown «0,6»)", Frame({{2, 65}}), &DashboardReading::ignition, 0.6},
        {"idle valve 255 (100 %)", Frame({{3, 255}}), &DashboardReading::idle_valve, 60},
        {"idle valve 0", Frame({{3, 0}}), &DashboardReading::idle_valve, 30},
        {"idle valve 102 (40 %)", Frame({{3, 102}}), &DashboardReading::idle_valve, 40},
        {"throttle 40 (20 degrees)", Frame({{7, 40}}), &DashboardReading::throttle, 20},
        {"throttle 255", Frame({{7, 255}}), &DashboardReading::throttle, 40},
    };
    // Needles stop at their scale ends. The intake readout, however, reaches 0 for 48.9 mm Hg,
    // while 102.6 mm Hg rounds to 103.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Read(c.bytes).*c.gauge, c.expected) << c.what;
}

// The settings ask for kPa, steps and percent, but the gauges stay in mm Hg, percent and degrees:
// byte 5 = 100 is 488.6 mm Hg, shown as 489.
TEST(DashboardReading, FixedUnitsWhateverTheSettingsSay) {
    UnitSettings units;
    units.Vozduh = 1;  // kPa in the table
    units.KHH = 2;     // steps
    units.DZ = 2;      // percent
    const DashboardReading reading = Read(Frame({{5, 100}, {3, 102}, {7, 40}}), units);
    EXPECT_EQ(reading.intake, 489);  // 488.6 mm Hg
    EXPECT_DOUBLE_EQ(reading.idle_valve, 40);
    EXPECT_DOUBLE_EQ(reading.throttle, 20);
}

TEST(DashboardReading, FuelGaugeAndNumbers) {
    // Standing: 32 x 40 x 55 x 4 x 1 x 6.25e-6 = 1.76 l/h.
    const DashboardReading standing = Read(Frame({{1, 32}, {4, 40}, {8, 0}}));
    // At 0 km/h the per-100-km figure shows "999,0", while the gauge reads 2 for 1.76 l/h.
    EXPECT_EQ(standing.fuel, 2);
    EXPECT_EQ(standing.fuel_pointer, kPointerBlue);
    EXPECT_EQ(standing.per_hour_text, "1,76");
    EXPECT_EQ(standing.per_100km_text, "999,0");

    // Driving: 26.4 l/h at 60 km/h = 44.0 l/100 km.
    UnitSettings twice;
    twice.ChastFors = 2;
    // ChastFors = 2 doubles the estimate: 80 × 120 × 55 × 4 × 6.25e-6 = 13.2 l/h, twice is 26.4
    // l/h, and at 60 km/h that is 44.0 l/100 km. The gauge shows 20 with a red pointer.
    const DashboardReading thirsty = Read(Frame({{1, 80}, {4, 120}, {8, 60}}), twice);
    EXPECT_EQ(thirsty.fuel, 20);
    EXPECT_EQ(thirsty.fuel_pointer, kPointerRed);
    EXPECT_EQ(thirsty.per_100km_text, "44,0");

    // A whole estimate is not rounded up: 32 x 40 x 220 x 6.25e-6 x 100 / 88 = 2.0 l/100 km exactly.
    EXPECT_EQ(Read(Frame({{1, 32}, {4, 40}, {8, 88}})).fuel, 2);
    // Just above a whole number: 1.76 l/h at 88 km/h = 2.0 l/100 km; at 87 km/h 2.023 -> 3.
    EXPECT_EQ(Read(Frame({{1, 32}, {4, 40}, {8, 87}})).fuel, 3);
}

// The base frame has the engine turning (byte 4 = 45), so these flags can light lamps.
TEST(DashboardReading, LampsLightOnlyWhileTheEngineTurns) {
    struct Case { int flags11; std::array<Rgb, kLampCount> lamps; };
    const Case cases[] = {
        {0x00, {kLampGrey, kLampGrey, kLampGrey, kLampGrey}},
        {0x01, {kLampRed, kLampGrey, kLampGrey, kLampGrey}},
        {0x40, {kLampGrey, kLampRed, kLampGrey, kLampGrey}},
        {0x10, {kLampGrey, kLampGrey, kLampRed, kLampGrey}},
        {0x20, {kLampGrey, kLampGrey, kLampGrey, kLampGreen}},
        {0x8E, {kLampGrey, kLampGrey, kLampGrey, kLampGrey}},  // bits without a lamp
    };
    // Bit 0x01 lights lamp 0 red, 0x40 lamp 1 red, 0x10 lamp 2 red and 0x20 lamp 3 green. The bits
    // in 0x8E light none.
    for (const Case& c : cases) EXPECT_EQ(Read(Frame({{11, c.flags11}})).lamps, c.lamps) << c.flags11;
}

}  // namespace
}  // namespace kestrovin
