// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines built from the frame format alone, with timing faults of kinds the
// built-in simulator does not make: the edges of a run of frames as the
// capture thread would hand them over, cut into lists at the frame boundaries,
// each list with the frame it carries.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "capture/capture_thread.h"
#include "capture/edge_list.h"
#include "capture/frame.h"
#include "capture/frame_decoder.h"
#include "capture/frame_encoder.h"
#include "capture/line.h"
#include "capture/synthetic_drive.h"
#include "capture/ticks.h"
#include "support/shared_data.h"

namespace kestrovin::testing {

struct LineFaults {
    double jitter_ms = 0;       // every edge moves by a uniform amount within ±this
    double gauss_ms = 0;        // every edge moves by a Gaussian amount of this deviation
    double rise_ms = 0;         // rising edges come this much later than falling ones
    double shift_ms = 0;        // one edge of one frame in five, early or late by up to this
    double drift_percent = 0;   // the cell period ramps from -this to +this per cent across each frame
    double period_percent = 0;  // every cell this much longer
    double glitch_share = 0;    // share of frames with a pair of changes 0.1 to 0.5 ms apart
    double lose_share = 0;      // share of frames with one edge lost
    double tick_ms = 0;         // edges seen only at the next tick of an adapter's timer
};

// Frames read: right (decoded and equal to the frame sent), bad, and wrong
// (accepted but not the frame sent).
struct ReadingTally {
    int right = 0, bad = 0, wrong = 0;
    void Count(DecodeOutcome outcome, const Frame& frame, const FrameBytes& sent) {
        if (outcome != DecodeOutcome::Good) ++bad;
        else if (AllFrameBytes(frame) == sent) ++right;
        else ++wrong;
    }
};

struct ModelLine {
    std::vector<CapturedList> lists;
    std::vector<FrameBytes> sent;  // the frame each list carries
    std::vector<int> frame;        // its number in the run, -1 where a list opened off a boundary
};

// The frames a model line carries: the real drive, or without the shared data
// the simulator's synthetic one.
inline const std::vector<FrameBytes>& ModelDrive() {
    static const std::vector<FrameBytes> drive = [] {
        std::vector<FrameBytes> frames = RealDriveFrames();
        if (frames.empty())
            for (long i = 0; i < 1000; ++i) frames.push_back(SyntheticDriveFrame(i));
        return frames;
    }();
    return drive;
}

inline ModelLine MakeModelLine(const LineFaults& faults, const std::vector<FrameBytes>& frames, int count,
                               std::uint32_t seed) {
    constexpr int kLead = 4;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> normal(0, 1);

    // The cells of the line and when each begins.
    std::vector<std::uint8_t> level(kLead, 1);
    for (int f = 0; f <= count; ++f) {
        const auto cells = LineCells(MakeFrame(frames[static_cast<std::size_t>(f) % frames.size()]));
        level.insert(level.end(), cells.begin(), cells.end());
    }
    level.push_back(0);
    std::vector<double> begins(level.size() + 1, 0);
    const double cell = kCellMs * (1 + faults.period_percent / 100);
    for (std::size_t j = 1; j < begins.size(); ++j) {
        double length = cell;
        if (j - 1 >= kLead) {
            const double c = static_cast<double>((j - 1 - kLead) % kFrameCells);
            length *= 1 + faults.drift_percent / 100 * (2 * c / (kFrameCells - 1) - 1);
        }
        begins[j] = begins[j - 1] + length;
    }

    // Every change: when it comes and the level after it; frame f's list opens
    // at the end of its header (cell 16) and closes at the next frame's.
    struct Change {
        double ms;
        std::uint8_t after;
        int frame;
        bool boundary;
    };
    std::vector<Change> changes;
    for (std::size_t j = 1; j < level.size(); ++j) {
        if (level[j] == level[j - 1]) continue;
        const long inside = static_cast<long>(j) - kLead;
        const int frame = inside < 0 ? -1 : static_cast<int>(inside / kFrameCells);
        const bool boundary = inside >= 0 && inside % kFrameCells == kHeaderCells;
        double ms = begins[j];
        if (faults.jitter_ms > 0) ms += (2 * unit(random) - 1) * faults.jitter_ms;
        if (faults.gauss_ms > 0) ms += normal(random) * faults.gauss_ms;
        if (level[j] == 1) ms += faults.rise_ms;
        changes.push_back({ms, level[j], boundary ? frame - 1 : frame, boundary});
    }
    // Faults of single frames: an edge moved, a glitch, an edge lost.
    for (int f = 0; f < count; ++f) {
        std::vector<std::size_t> inner;
        for (std::size_t k = 0; k < changes.size(); ++k)
            if (changes[k].frame == f && !changes[k].boundary) inner.push_back(k);
        if (inner.size() < 3) continue;
        auto pick = [&] { return inner[static_cast<std::size_t>(unit(random) * static_cast<double>(inner.size()))]; };
        if (faults.shift_ms > 0 && unit(random) < 0.2)
            changes[pick()].ms += (unit(random) < 0.5 ? -1 : 1) * unit(random) * faults.shift_ms;
        if (faults.glitch_share > 0 && unit(random) < faults.glitch_share) {
            const std::size_t k = pick();
            const double room = changes[k + 1].ms - changes[k].ms;
            if (room > 2) {
                const double at = changes[k].ms + 0.6 + unit(random) * (room - 1.8);
                const double width = 0.1 + 0.4 * unit(random);
                const std::uint8_t now = changes[k].after;
                changes.insert(changes.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                               {{at, static_cast<std::uint8_t>(1 - now), f, false}, {at + width, now, f, false}});
            }
        }
        if (faults.lose_share > 0 && unit(random) < faults.lose_share) {
            inner.clear();
            for (std::size_t k = 0; k < changes.size(); ++k)
                if (changes[k].frame == f && !changes[k].boundary) inner.push_back(k);
            changes.erase(changes.begin() + static_cast<std::ptrdiff_t>(pick()));
        }
    }
    if (faults.tick_ms > 0)
        for (Change& change : changes) change.ms = std::ceil(change.ms / faults.tick_ms) * faults.tick_ms;
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.ms < b.ms; });
    // Edges never overtake each other; an adapter reports changes within one tick at that tick.
    for (std::size_t k = 1; k < changes.size(); ++k)
        changes[k].ms = std::max(changes[k].ms, changes[k - 1].ms + (faults.tick_ms > 0 ? 0 : 0.001));

    // Cut into lists as the capture thread does: a run of level 1 of kBoundaryTicks
    // or more, once kListTicks have passed since the previous boundary.
    ModelLine line;
    constexpr std::int64_t kNs = 1'000'000;
    std::vector<EdgeRecord> records;
    std::vector<std::int64_t> times;
    bool armed = false;
    std::int64_t previous = 0, list_start = 0;
    int opening_frame = -1;
    for (const Change& change : changes) {
        const auto now = static_cast<std::int64_t>(std::llround(change.ms * kNs));
        const std::uint8_t run_level = static_cast<std::uint8_t>(1 - change.after);
        const std::int64_t ticks = TicksFromCounts(now - previous, 1'000'000'000);
        previous = now;
        records.push_back({run_level, ticks});
        times.push_back(now);
        if (run_level == 1 && ticks >= kBoundaryTicks) {
            if (armed && TicksFromCounts(now - list_start, 1'000'000'000) >= kListTicks) {
                CapturedList list(PackEdgeList(std::vector<EdgeRecord>(records.begin() + 1, records.end())));
                list.times = times;
                list.frequency = 1'000'000'000;
                line.lists.push_back(std::move(list));
                line.sent.push_back(frames[static_cast<std::size_t>(std::max(0, opening_frame)) % frames.size()]);
                line.frame.push_back(opening_frame);
            }
            armed = true;
            list_start = now;
            opening_frame = change.boundary ? change.frame + 1 : -1;
            records.assign(1, records.back());
            times.assign(1, now);
        }
    }
    return line;
}

}  // namespace kestrovin::testing
