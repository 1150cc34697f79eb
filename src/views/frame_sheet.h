// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 28 name/value rows of one stored frame, as the main table shows them, the
// protocol column (raw values) beside rows 0..22, and the finished frame that the
// relay of views builds once and hands to every view. The sheet's texts are
// Russian, as the command line prints them; a window shows them through
// ShownParameterText and ShownValueText.
#include <array>
#include <string>

#include "params/conversions.h"
#include "params/unit_settings.h"
#include "platform/locale_format.h"
#include "record/frame_store.h"

namespace kestrovin {

inline constexpr int kSheetRows = 28;
inline constexpr int kProtocolRows = 23;
// Rows of the fuel estimates and the frame counter, also shown by the big display and the dashboard.
inline constexpr int kFuelPerHourRow = 23;
inline constexpr int kFuelPer100kmRow = 24;
inline constexpr int kFrameCounterRow = 26;

struct SheetRow {
    std::string name;
    std::string value;
    bool operator==(const SheetRow&) const = default;
};

using FrameSheet = std::array<SheetRow, kSheetRows>;

inline constexpr int kFlagRows = kParameterCount - kAnalogueParameters;

// Frame k as the views show it, everything computed once: the sheet, the bytes,
// the named flags, the fuel estimate and the coolant temperature.
struct ShownFrame {
    int k = 1;
    FrameSheet sheet;
    FrameBytes bytes{};
    IdentifierBits identifier_bits{};
    std::array<bool, kFlagRows> flags{};  // parameters 11..22, in the order of the sheet
    FuelEstimate fuel;
    double coolant_temperature = 0;  // as the sheet's text shows it
};

// Frame k (1..frame count) of the store, finished for the views.
ShownFrame BuildShownFrame(const FrameStore& store, int k, const UnitSettings& units, const LocaleFormat& locale);

// Builds the sheet of frame k (1..frame count). Sets `last_coolant_temperature`
// to the coolant temperature that the sheet's text shows.
FrameSheet BuildFrameSheet(const FrameStore& store, int k, const UnitSettings& units, const LocaleFormat& locale,
                           double& last_coolant_temperature);

// The frame counter «k / N» of row 26, also shown by the big display and the dashboard.
std::string FrameCounterText(int k, int frame_count);

// The identifier bits as twelve "1"/"0" characters, bit 1 first.
std::string IdentifierText(const IdentifierBits& bits);
// Sum of 2^i over the bits i = 1..12 that are set (0..8190).
int IdentifierNumber(const IdentifierBits& bits);

// Row 0 the identifier number, rows 1..10 the analogue bytes, rows 11..22 "1"/"0" of the named flags.
std::array<std::string, kProtocolRows> ProtocolRows(const ShownFrame& frame);

}  // namespace kestrovin
