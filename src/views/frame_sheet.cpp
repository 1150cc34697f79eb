// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/frame_sheet.h"

#include "params/conversions.h"
#include "platform/translation.h"

namespace kestrovin {

// For k 12 of 340 frames, "12 / 340".
std::string FrameCounterText(int k, int frame_count) { return std::to_string(k) + " / " + std::to_string(frame_count); }

std::string IdentifierText(const IdentifierBits& bits) {
    std::string text;
    // One character per bit in array order, any non-zero value counted as set.
    for (std::uint8_t bit : bits) text += bit != 0 ? '1' : '0';
    return text;
}

int IdentifierNumber(const IdentifierBits& bits) {
    int number = 0;
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] != 0) number += 1 << (i + 1);
    return number;
}

ShownFrame BuildShownFrame(const FrameStore& store, int k, const UnitSettings& units, const LocaleFormat& locale) {
    const StoredFrame& stored = store.frame(k);
    const std::string& separator = locale.decimal_separator;
    ShownFrame frame;
    frame.k = k;
    frame.bytes = BytesOf(stored);
    frame.identifier_bits = stored.identifier_bits;
    // The flag parameters follow the analogue ones; p - kAnalogueParameters - 1 numbers them from
    // 0.
    for (int p = kAnalogueParameters + 1; p <= kParameterCount; ++p) {
        const FlagPosition flag = FlagOfParameter(p);
        frame.flags[static_cast<std::size_t>(p - kAnalogueParameters - 1)] = FlagBit(frame.bytes, flag.byte, flag.bit);
    }
    // The estimate is computed once and reused for rows 23 and 24 and for the dashboard.
    frame.fuel = EstimateFuel(frame.bytes, units, separator);
    FrameSheet& sheet = frame.sheet;
    sheet[0] = {KV_TEXT("Parameters", "Идентификатор:"), IdentifierText(stored.identifier_bits)};
    for (int p = 1; p <= kParameterCount; ++p)
        sheet[static_cast<std::size_t>(p)] = {
            ParameterName(p, units), ParameterValueText(p, frame.bytes, units, separator, &frame.coolant_temperature)};
    sheet[kFuelPerHourRow] = {KV_TEXT("Parameters", "Прибл.расход л/час:"), frame.fuel.per_hour_text};
    sheet[kFuelPer100kmRow] = {KV_TEXT("Parameters", "Прибл.расход л/100:"), frame.fuel.per_100km_text};
    // Row 25 stays empty, between the estimates and the counter.
    sheet[25] = {"", ""};
    sheet[kFrameCounterRow] = {KV_TEXT("Parameters", "Кадр/Всего:"), FrameCounterText(k, store.frame_count())};
    const CivilTime time = FromDateTime(stored.time_stamp);
    // Only the time of day is shown, in the locale's long time pattern.
    sheet[27] = {KV_TEXT("Parameters", "Время:"),
                 FormatTimeOfDay(locale.long_time_pattern, time.hour, time.minute, time.second)};
    return frame;
}

FrameSheet BuildFrameSheet(const FrameStore& store, int k, const UnitSettings& units, const LocaleFormat& locale,
                           double& last_coolant_temperature) {
    ShownFrame frame = BuildShownFrame(store, k, units, locale);
    last_coolant_temperature = frame.coolant_temperature;
    // The frame is local, so its sheet is moved out rather than copied.
    return std::move(frame.sheet);
}

std::array<std::string, kProtocolRows> ProtocolRows(const ShownFrame& frame) {
    std::array<std::string, kProtocolRows> rows;
    rows[0] = std::to_string(IdentifierNumber(frame.identifier_bits));
    for (int i = 1; i <= 10; ++i)
        rows[static_cast<std::size_t>(i)] = std::to_string(frame.bytes[static_cast<std::size_t>(i - 1)]);
    for (int row = 0; row < kFlagRows; ++row)
        rows[static_cast<std::size_t>(kAnalogueParameters + 1 + row)] = frame.flags[static_cast<std::size_t>(row)] ? "1" : "0";
    return rows;
}

}  // namespace kestrovin
