// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine unit's line: how long one bit cell lasts and how a frame's cells
// follow each other. Every other figure of the capture layer derives from these.
//
// A frame is 163 cells: a header of 16 cells of 1, then the identifier group
// (a start cell 0, the twelve identifier bits, two stop cells 1) and twelve
// byte groups (a start cell 0, data bits 0..7, two stop cells 1).
#include <cstdint>

#include "capture/frame.h"

namespace kestrovin {

// One bit cell on the line: 8.2 ms.
inline constexpr std::int64_t kCellNs = 8'200'000;
inline constexpr double kCellMs = static_cast<double>(kCellNs) / 1e6;

inline constexpr int kHeaderCells = 16;
inline constexpr int kStartCells = 1;
inline constexpr int kStopCells = 2;
inline constexpr int kDataBits = 8;
inline constexpr int kIdentifierGroupCells = kStartCells + kIdentifierBits + kStopCells;  // 15
inline constexpr int kByteGroupCells = kStartCells + kDataBits + kStopCells;              // 11
// The groups that follow the header: identifier and twelve bytes.
inline constexpr int kGroupCells = kIdentifierGroupCells + kFrameBytes * kByteGroupCells;  // 147
// A whole frame, header first: one frame boundary to the next.
inline constexpr int kFrameCells = kHeaderCells + kGroupCells;  // 163

// The run of level 1 between two frames: byte 12's stop cells, any of its top
// data bits of value 1, then the next frame's header.
inline constexpr int kBoundaryRunMinCells = kStopCells + kHeaderCells;               // 18
inline constexpr int kBoundaryRunMaxCells = kStopCells + kDataBits + kHeaderCells;  // 26

// `parts` of `whole` equal parts of a cell, in ms (to the nanosecond).
constexpr double CellShareMs(std::int64_t parts, std::int64_t whole) {
    return static_cast<double>(kCellNs * parts / whole) / 1e6;
}

}  // namespace kestrovin
