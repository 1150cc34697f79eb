// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every number the drive report judges by, once: the figures the analysis
// compares with, and the table that names each of them with its reason and
// where it comes from (the report prints it, the README lists it).
#include <string>
#include <vector>

#include "capture/line.h"
#include "report/drive_report.h"

namespace kestrovin {

// A frame is 163 cells of 8.2 ms: one frame every 1.3366 s.
inline constexpr double kFramePeriodSeconds = static_cast<double>(kFrameCells * kCellNs) / 1e9;

// The fastest change the frames can show: half the frame rate.
inline constexpr double kHighestVisibleHz = 1 / (2 * kFramePeriodSeconds);

namespace report_limit {

// Warm engine: coolant above this and the cold-engine flag off (the dashboard's
// coolant pointer turns green above it; the trim marks judge only above it).
inline constexpr double kWarmCoolant = 80;
// Overheat: coolant above this (the dashboard's pointer turns red).
inline constexpr double kOverheatCoolant = 100;
// A state that lasts this long is no transient: open loop while warm, a mixture
// flag that never changes, a trim held at its end.
inline constexpr double kLongStretchSeconds = 30;
// Less warm idle than this gives no idle figures.
inline constexpr double kIdleMinimumSeconds = 120;
// Idle engine speed whose standard deviation exceeds this share of its own mean.
inline constexpr double kIdleSpreadShare = 0.05;
// Consecutive time stamps further apart than this many frame periods.
inline constexpr double kGapPeriods = 2;
// The ends of the coolant sensor's characteristic that an open or shorted sensor reads.
inline constexpr double kCoolantLowest = -40;
inline constexpr double kCoolantHighest = 140;
// No car with this engine unit drives faster.
inline constexpr int kRoadSpeedHighest = 250;
// The trim marks: volts outside 1.25..3.75 V, percent beyond +-10 %.
inline constexpr double kTrimLowestVolts = 1.25;
inline constexpr double kTrimHighestVolts = 3.75;
inline constexpr double kTrimPercent = 10;

}  // namespace report_limit

// The number of whole frames that cover `seconds` (30 s are 23 frames).
int FramesFor(double seconds);

// The table, with numbers written with `decimal_separator`.
std::vector<ReportThreshold> ReportThresholds(const std::string& decimal_separator = ",");

}  // namespace kestrovin
