// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a recording shows, as numbers only: stretches as frame ranges, counts,
// means. Computed from the frame bytes in one pass per question, independent of
// the locale; AnalyseDrive turns them into the report's texts.
#include <optional>
#include <span>
#include <vector>

#include "params/number_format.h"
#include "params/unit_settings.h"
#include "record/frame_store.h"

namespace kestrovin {

// Frames first..last (the program's frame numbers, from 1), both included.
struct FrameRange {
    int first = 1;
    int last = 1;
    int length() const { return last - first + 1; }
    bool operator==(const FrameRange&) const = default;
};

// Consecutive time stamps further apart than the gap limit: between frames
// `before` and `before` + 1.
struct TimeGap {
    int before = 1;
    double seconds = 0;
};

struct MixtureBank {
    int closed_loop_frames = 0;          // closed loop with the engine turning
    int rich_frames = 0;                 // of those, the bank's flag "Богатая"
    std::vector<FrameRange> stuck_rich;  // closed-loop stretches of at least the long-stretch length on one side
    std::vector<FrameRange> stuck_lean;
    int trim_edge_frames = 0;            // closed-loop frames the trim marks call implausible
    std::vector<FrameRange> trim_edge_long;  // of those, stretches of at least the long-stretch length
    bool trim_byte_always_zero = false;  // over all closed-loop frames
    // Lean and trim byte 0 over the whole closed loop: maybe no such bank.
    bool looks_absent() const { return closed_loop_frames > 0 && rich_frames == 0 && trim_byte_always_zero; }
};

struct IdleFindings {
    int frames = 0;                  // warm idle frames
    std::vector<FrameRange> stretches;
    bool enough = false;             // at least the idle minimum
    double speed_mean = 0;           // rpm
    double speed_deviation = 0;      // standard deviation, rpm
    int speed_min = 0;               // rpm
    int speed_max = 0;
    int speed_min_frame = 0;         // where the extremes were (for their texts)
    int speed_max_frame = 0;
    ExactNumber valve_mean;          // in the user's units
    ExactNumber intake_mean;
    ExactNumber ignition_mean;
    bool uneven = false;             // spread beyond its share of the mean
};

struct KnockStretch {
    FrameRange range;
    double speed_mean = 0;       // rpm
    int speed_max = 0;
    ExactNumber intake_mean;     // in the user's units
};

struct DriveFindings {
    int frames = 0;
    std::vector<TimeGap> gaps;
    double distance_km = 0;
    double fuel_litres = 0;
    int warm_frames = 0;         // warm by the warm limit and the flag
    int idle_frames = 0;         // throttle closed, standing, engine turning
    int closed_loop_frames = 0;  // 11.5 on
    int load_frames = 0;         // throttle open while moving

    // Warm-up.
    std::optional<int> first_warm_frame;
    bool starts_warm = false;
    double coolant_max = 0;      // as the windows show it
    int coolant_max_frame = 1;
    std::vector<FrameRange> overheat;
    int overheat_frames = 0;

    // Closed loop while warm and turning.
    int warm_running_frames = 0;
    int warm_closed_frames = 0;
    std::vector<FrameRange> open_long;

    MixtureBank banks[2];  // left (12.4, byte 9), right (12.5, byte 10)

    IdleFindings idle;
    std::vector<KnockStretch> knock;
    std::vector<FrameRange> after_start;    // 11.0
    std::vector<FrameRange> extra_enrichment;  // 11.6

    // Impossible values.
    std::vector<FrameRange> coolant_out;
    std::vector<FrameRange> no_injection;
    std::vector<FrameRange> speed_out;
};

// At least one frame.
DriveFindings FindDrive(std::span<const StoredFrame> frames, const UnitSettings& units);

// The frames 1..count whose predicate holds, as maximal runs of at least
// `min_length` frames.
template <typename Predicate>
std::vector<FrameRange> Stretches(int count, Predicate holds, int min_length = 1) {
    std::vector<FrameRange> runs;
    int start = 0;
    for (int k = 1; k <= count + 1; ++k) {
        const bool on = k <= count && holds(k);
        if (on && start == 0) start = k;
        if (!on && start != 0) {
            if (k - start >= min_length) runs.push_back({start, k - 1});
            start = 0;
        }
    }
    return runs;
}

int TotalFrames(const std::vector<FrameRange>& ranges);

}  // namespace kestrovin
