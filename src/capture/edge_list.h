// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edge records: one timed change of the data line. The capture thread hands the
// records of one frame period over as a packed block of 9-byte records (level
// byte, then the cells as little-endian signed 64-bit).
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kestrovin {

struct EdgeRecord {
    std::uint8_t level = 0;   // level of the run that ended: 1 line on, 0 off
    // Its length in whole cells of the line. The capture thread counts them on
    // the nominal cell (capture/ticks.h); the frame reader places the run's
    // edges on the frame's cell grid and counts the cells between them.
    std::int64_t cells = 0;

    bool operator==(const EdgeRecord&) const = default;
};

inline constexpr std::size_t kEdgeRecordBytes = 9;

using EdgeBlock = std::vector<std::uint8_t>;

// What the capture thread hands over for one frame period: the packed records
// and, beside them, when each edge happened, so that the reading side can place
// the edges on the frame's cell grid.
struct CapturedList {
    CapturedList() = default;
    CapturedList(EdgeBlock records) : block(std::move(records)) {}  // NOLINT: a list without times

    EdgeBlock block;
    // Counter value at the edge that opened the list, then at the end of each
    // record (one more than the records); empty when the edges were not timed.
    std::vector<std::int64_t> times;
    // Beside each time, how much later than the change the thread may have
    // seen it, where the system tells (counter steps); empty when unknown.
    std::vector<std::int64_t> lateness;
    std::int64_t frequency = 0;       // counter steps per second
    std::int64_t missed_changes = 0;  // changes the driver counted but the thread never saw
};

EdgeBlock PackEdgeList(std::span<const EdgeRecord> records);
// Whole records only; a trailing partial record is dropped.
std::vector<EdgeRecord> UnpackEdgeList(std::span<const std::uint8_t> block);

}  // namespace kestrovin
