// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graph's series: which parameter a list entry is, the fixed scale of every
// parameter under every unit setting (three labels and the pixel row of a point),
// the graph's own value texts, and the entries of the six parameter lists.
// Plain C++; the graph window and kestrovin-cli paint what these return.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "params/unit_settings.h"
#include "platform/dialogs.h"
#include "record/frame_store.h"

namespace kestrovin {

inline constexpr int kSeriesCount = 6;
inline constexpr int kPlotWidth = 601;   // columns 0..600
inline constexpr int kPlotHeight = 201;  // rows 0..200
// List entry 22 is the empty entry: the series is off.
inline constexpr int kEmptySeriesEntry = 22;
inline constexpr int kSeriesListEntries = 23;

// "Grafik1".."Grafik6" and "col1".."col6" when the settings file has none.
inline constexpr std::array<int, kSeriesCount> kDefaultSeriesChoices{3, 0, 1, 4, 2, 8};
inline constexpr std::array<WindowsColour, kSeriesCount> kDefaultSeriesColours{0, 32768, 255, 33023, 16711680,
                                                                               12615935};
// "Вернуть стандартные цвета": white background, black frame, grid and marker.
inline constexpr WindowsColour kStandardBackground = 16777215;
inline constexpr WindowsColour kStandardAxes = 0;
inline constexpr WindowsColour kStandardMarker = 0;

// Parameter 1..22 of list entry 0..21; 0 for the empty entry or no selection.
int ParameterOfEntry(int entry);

struct SeriesScale {
    std::string top;
    std::string middle;  // empty for the flags
    std::string bottom;
};

// The scale of parameter 1..22; none when a unit field is outside its listed values.
// In Russian, as kestrovin-cli's graph lines give it.
std::optional<SeriesScale> ScaleOf(int parameter, const UnitSettings& units);

// A scale as the window shows it: its labels in the language set.
SeriesScale ShownScale(const SeriesScale& scale);

// Pixel row of the point of parameter 1..22 for a frame (may lie outside 0..200).
// Only meaningful where ScaleOf has a scale.
int PointRow(int parameter, const StoredFrame& frame, const UnitSettings& units);

// The rows of frames start .. start + length - 1; none where the parameter has no scale.
std::optional<std::vector<int>> SeriesRows(int parameter, const FrameStore& store, int start, int length,
                                           const UnitSettings& units);

// The value label of parameter 1..22 for a frame; none where it keeps its text.
// The trim marks read `last_coolant_temperature`, the temperature the main
// window's frame display set last. In Russian, as kestrovin-cli's graph lines give it.
std::optional<std::string> SeriesValueText(int parameter, const StoredFrame& frame, const UnitSettings& units,
                                           double last_coolant_temperature, const std::string& decimal_separator);

// The value label as the window shows it: the same number, its unit or flag
// word in the language set.
std::optional<std::string> SeriesShownValueText(int parameter, const StoredFrame& frame, const UnitSettings& units,
                                                double last_coolant_temperature, const std::string& decimal_separator);

// The 23 entries of a parameter list: the 22 row captions, then the empty entry.
std::vector<std::string> SeriesListEntries(const UnitSettings& units);

// The list selection that a stored choice gives: the choice, or -1 (nothing
// selected) when it is no entry.
int SelectionOfChoice(int choice);

// The choices stored when the window closes: no selection gives the series' default.
std::array<int, kSeriesCount> ChoicesAtClose(const std::array<int, kSeriesCount>& selections);

}  // namespace kestrovin
