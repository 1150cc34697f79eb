// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comparing the recording with a second one on the same graph: which frame of
// the other recording lies at a frame of the first, the rows of the other
// recording's series, and the value label that gives both values.
// Plain C++; the graph window and kestrovin-cli plot use the same rules.
//
// The shift moves the other recording against the first by whole frames.
// Shift 0 puts the starts together: frame k of the other lies at frame k of the
// first. A shift s > 0 starts the other recording s frames later (frame f of
// the first pairs with frame f - s of the other), s < 0 starts it -s frames earlier.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "params/unit_settings.h"
#include "record/frame_store.h"

namespace kestrovin {

// The frame of the other recording (1..other_count) at frame `frame` of the
// first; none where the other recording has no frame there.
std::optional<int> PairedFrame(int frame, int shift, int other_count);

// The shifts that still leave something to slide: from the other recording
// lying wholly before the first frame to it starting after the last one.
struct ShiftRange {
    int lowest;   // -other_count: its last frame at frame 0
    int highest;  // first_count: its first frame at frame first_count + 1
};
ShiftRange ShiftRangeOf(int first_count, int other_count);

// The rows of the other recording's series over the window of frames start ..
// start + length - 1 of the first; no row where it has no paired frame.
// None where the parameter has no scale under these units.
std::optional<std::vector<std::optional<int>>> ComparedRows(int parameter, std::span<const StoredFrame> other,
                                                            int start, int length, int shift,
                                                            const UnitSettings& units);

// The other recording's value label for its frame, as the window shows it. The
// trim marks judge by that frame's own coolant temperature.
std::optional<std::string> ComparedValueText(int parameter, const StoredFrame& frame, const UnitSettings& units,
                                             const std::string& decimal_separator);

// Both values in one label: "1450 / 1620 об/м" when the two texts are numbers
// with the same unit after them, "A / B" otherwise, and "A / —" when the other
// recording has no frame (or no text) there.
std::string CombinedValueText(const std::string& first, const std::optional<std::string>& other,
                              const std::string& decimal_separator);
// The same without any unit, "1450 / 1620", for a label that has no room for
// more; texts that are no numbers stay whole.
std::string CombinedNumbersText(const std::string& first, const std::optional<std::string>& other,
                                const std::string& decimal_separator);

// What the window's title gains while comparing: "  —  сравнение с NAME, сдвиг S".
std::string ComparedTitleSuffix(const std::string& file_name, int shift);

}  // namespace kestrovin
