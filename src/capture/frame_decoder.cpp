// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/frame_decoder.h"

#include <array>
#include <charconv>

#include "capture/edge_list.h"
#include "capture/line.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

std::int64_t CellsAt(std::span<const std::uint8_t> block, std::size_t record) {
    std::uint64_t cells = 0;
    const std::size_t at = record * kEdgeRecordBytes + 1;
    for (int b = 0; b < 8; ++b) cells |= static_cast<std::uint64_t>(block[at + b]) << (8 * b);
    return static_cast<std::int64_t>(cells);
}

// Any non-zero level byte is a 1: a cell only ever holds 0 or 1.
std::uint8_t LevelOf(std::uint8_t level) { return level != 0 ? 1 : 0; }

std::string ToText(std::int64_t value) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The runs of a list, `count` of them, by their level and length: records
// unpacked or read in place from a packed block.
template <typename Level, typename Length>
DecodeOutcome Decode(std::size_t count, Level level_at, Length cells_at, Frame& frame) {
    if (count == 0) return DecodeOutcome::Bad;
    // Runs alternate on a line: two of one level in a row mean a change was
    // lost, and the cells between them cannot be known.
    for (std::size_t r = 1; r < count; ++r)
        if (level_at(r) == level_at(r - 1)) return DecodeOutcome::Bad;

    // Tail split: a boundary run carries the next frame's header.
    std::int64_t last_cells = cells_at(count - 1);
    if (level_at(count - 1) == 1 && last_cells >= kBoundaryRunMinCells && last_cells <= kBoundaryRunMaxCells)
        last_cells -= kHeaderCells;

    std::array<std::uint8_t, kGroupCells> cells{};
    int cell = 0;
    std::size_t record = 0;
    for (int group = 0; group <= kFrameBytes; ++group) {
        const std::int64_t group_cells = group == 0 ? kIdentifierGroupCells : kByteGroupCells;
        std::int64_t sum = 0;
        while (sum < group_cells && record < count) {
            const std::int64_t length = record + 1 == count ? last_cells : cells_at(record);
            // A negative run cannot come from the line; it would let the sum reach
            // the group length while the runs expand past it.
            if (length < 0 || length > group_cells - sum) return DecodeOutcome::Bad;
            const std::uint8_t level = level_at(record);
            for (std::int64_t t = 0; t < length; ++t) cells[cell++] = level;
            sum += length;
            ++record;
        }
        if (sum != group_cells) return DecodeOutcome::Bad;
    }

    // Framing: each group starts with a 0 cell and ends with two 1 cells.
    if (cells[0] != 0 || cells[kIdentifierGroupCells - 2] != 1 || cells[kIdentifierGroupCells - 1] != 1)
        return DecodeOutcome::Bad;
    for (int i = 0; i < kFrameBytes; ++i) {
        const int base = kIdentifierGroupCells + i * kByteGroupCells;
        if (cells[base] != 0 || cells[base + kByteGroupCells - 2] != 1 || cells[base + kByteGroupCells - 1] != 1)
            return DecodeOutcome::Bad;
    }

    for (int m = 1; m <= kIdentifierBits; ++m) frame.identifier_bits[m - 1] = cells[m];
    for (int i = 0; i < kFrameBytes; ++i) {
        const int base = kIdentifierGroupCells + i * kByteGroupCells;
        for (int j = 0; j < kDataBits; ++j) frame.data_bits[8 * i + j] = cells[base + 1 + j];
    }
    return DecodeOutcome::Good;
}

}  // namespace

DecodeOutcome DecodeEdgeList(std::span<const std::uint8_t> block, Frame& frame) {
    if (block.size() > kMaxEdgeBlockBytes) return DecodeOutcome::Ignored;
    return Decode(
        block.size() / kEdgeRecordBytes, [&](std::size_t r) { return LevelOf(block[r * kEdgeRecordBytes]); },
        [&](std::size_t r) { return CellsAt(block, r); }, frame);
}

DecodeOutcome DecodeRuns(std::span<const EdgeRecord> runs, Frame& frame) {
    if (runs.size() > kMaxEdgeBlockBytes / kEdgeRecordBytes) return DecodeOutcome::Ignored;
    return Decode(
        runs.size(), [&](std::size_t r) { return LevelOf(runs[r].level); }, [&](std::size_t r) { return runs[r].cells; },
        frame);
}

std::vector<std::string> DiagnosticListing(std::span<const std::uint8_t> block) {
    std::vector<std::string> lines;
    const std::size_t count = block.size() / kEdgeRecordBytes;
    lines.reserve(count + 1);
    std::int64_t total = 0;
    for (std::size_t r = 0; r < count; ++r) {
        const std::int64_t cells = CellsAt(block, r);
        // Saturate: a corrupt block must not overflow the total.
        if (__builtin_add_overflow(total, cells, &total)) total = cells > 0 ? INT64_MAX : INT64_MIN;
        lines.push_back(Fill(Tr("Diagnostics", "%1: %2 бит %3"), {ToText(static_cast<std::int64_t>(r)), ToText(cells),
                                                                  LevelOf(block[r * kEdgeRecordBytes]) == 1 ? "-1" : "0"}));
    }
    lines.push_back(Fill(Tr("Diagnostics", "=Всего: %1 бит ="), {ToText(total)}));
    return lines;
}

}  // namespace kestrovin
