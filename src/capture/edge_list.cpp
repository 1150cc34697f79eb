// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/edge_list.h"

namespace kestrovin {

// Each record becomes kEdgeRecordBytes bytes: the level byte as stored, then the cells low byte
// first; a negative count goes out as its two's-complement bits through the uint64 cast.
EdgeBlock PackEdgeList(std::span<const EdgeRecord> records) {
    EdgeBlock block;
    block.reserve(records.size() * kEdgeRecordBytes);
    for (const EdgeRecord& record : records) {
        block.push_back(record.level);
        const auto cells = static_cast<std::uint64_t>(record.cells);
        for (int b = 0; b < 8; ++b) block.push_back(static_cast<std::uint8_t>(cells >> (8 * b)));
    }
    return block;
}

std::vector<EdgeRecord> UnpackEdgeList(std::span<const std::uint8_t> block) {
    std::vector<EdgeRecord> records;
    records.reserve(block.size() / kEdgeRecordBytes);
    // The loop condition stops before a trailing partial record: a 20-byte block yields two
    // records and drops its last 2 bytes.
    for (std::size_t at = 0; at + kEdgeRecordBytes <= block.size(); at += kEdgeRecordBytes) {
        std::uint64_t cells = 0;
        // The 8 bytes after the level byte are reassembled little-endian, undoing PackEdgeList.
        for (int b = 0; b < 8; ++b) cells |= static_cast<std::uint64_t>(block[at + 1 + b]) << (8 * b);
        records.push_back({block[at], static_cast<std::int64_t>(cells)});
    }
    return records;
}

}  // namespace kestrovin
