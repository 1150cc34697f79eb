// SPDX-License-Identifier: GPL-3.0-or-later
// The reading judged on lines built from the frame format alone, with faults
// of kinds the built-in simulator was not made with: uneven delays of rising
// and falling edges, single edges moved either way, Gaussian jitter, cells that
// drift within a frame, glitches and lost edges.
#include <gtest/gtest.h>

#include <string>

#include "capture/frame_decoder.h"
#include "capture/frame_encoder.h"
#include "capture/frame_grid.h"
#include "capture/line.h"
#include "support/line_models.h"

namespace kestrovin {
namespace {

using testing::LineFaults;

using Tally = testing::ReadingTally;

struct Reading {
    Tally per_run, program;
    int quick_starts = 0;  // runs whose first right frame came within their first three lists
};

// `lists` lists of one long run, read by rounding each run alone and by the
// program's reader; then `starts` runs of three lists each, read afresh.
Reading Read(const LineFaults& faults, int lists, int starts, std::uint32_t seed) {
    const std::vector<FrameBytes>& drive = testing::ModelDrive();
    Reading reading;
    const testing::ModelLine line = testing::MakeModelLine(faults, drive, lists, seed);
    FrameReader reader;
    for (std::size_t i = 0; i < line.lists.size(); ++i) {
        if (line.frame[i] < 0) continue;  // a glitch in a header cut the list elsewhere
        Frame by_runs, placed;
        reading.per_run.Count(DecodeEdgeList(line.lists[i].block, by_runs), by_runs, line.sent[i]);
        reading.program.Count(reader.Read(line.lists[i], placed), placed, line.sent[i]);
    }
    for (int run = 0; run < starts; ++run) {
        const testing::ModelLine start = testing::MakeModelLine(faults, drive, 3, seed + 1000 + run);
        FrameReader fresh;
        bool right = false;
        for (std::size_t i = 0; i < start.lists.size(); ++i) {
            if (start.frame[i] < 0) continue;
            Frame placed;
            const DecodeOutcome outcome = fresh.Read(start.lists[i], placed);
            Tally one;
            one.Count(outcome, placed, start.sent[i]);
            reading.program.wrong += one.wrong;
            right = right || one.right;
        }
        reading.quick_starts += right;
    }
    return reading;
}

struct Row {
    std::string name;
    LineFaults faults;
    double least_right;  // share of the long run's frames read right
};

// Lines whose every edge keeps a margin from the middle between two
// boundaries (the frames a glitch or a lost edge touched aside).
std::vector<Row> RowsWithMargin() {
    std::vector<Row> rows;
    for (double rise : {0.0, 0.5, 1.5, 3.0})
        rows.push_back({"rising edges " + std::to_string(rise) + " ms late, jitter 0.5 ms", {.jitter_ms = 0.5, .rise_ms = rise}, 0.99});
    for (double shift : {1.5, 3.0}) rows.push_back({"one edge in five frames moved " + std::to_string(shift) + " ms", {.shift_ms = shift}, 0.99});
    for (double sigma : {0.25, 0.5}) rows.push_back({"Gaussian jitter " + std::to_string(sigma) + " ms", {.gauss_ms = sigma}, 0.99});
    for (double drift : {2.0, -2.0}) rows.push_back({"cells drifting " + std::to_string(drift) + " %", {.drift_percent = drift}, 0.99});
    rows.push_back({"a glitch in one frame of five", {.glitch_share = 0.2}, 0.97});
    rows.push_back({"an edge lost in one frame of five", {.lose_share = 0.2}, 0.78});
    rows.push_back({"cells 3 % short, jitter 2 ms", {.jitter_ms = 2, .period_percent = -3}, 0.99});
    rows.push_back({"rising edges 2 ms late, cells drifting 2 %", {.rise_ms = 2, .drift_percent = 2}, 0.99});
    return rows;
}

TEST(LineFamily, LinesWithMarginAreReadAtLeastAsWellAsRunByRunAndNeverWrong) {
    std::uint32_t seed = 77;
    for (const Row& row : RowsWithMargin()) {
        const Reading reading = Read(row.faults, 400, 60, seed++);
        const Tally& program = reading.program;
        EXPECT_EQ(program.wrong, 0) << row.name;
        EXPECT_GE(program.right, row.least_right * 400) << row.name;
        if (reading.per_run.wrong == 0) {
            EXPECT_GE(program.right, reading.per_run.right) << row.name;
        }
        // Every one of the line's own frames from the first lists on.
        EXPECT_GE(reading.quick_starts, 57) << row.name;
    }
}

// Jitter of nearly half a cell, evenly spread: no single frame pins its grid
// down, and the run's grid needs many frames; the band of the recent frames
// reads the run from its first lists.
TEST(LineFamily, EvenJitterOfNearlyHalfACellIsReadFromTheFirstLists) {
    const Reading reading = Read({.jitter_ms = 3.5}, 400, 0, 31);
    EXPECT_EQ(reading.program.wrong, 0);
    EXPECT_GE(reading.program.right, 395);
}

// Where edges stray so far that no reading is sure of every frame, frames are
// bad, never wrong; the line gives frames of another valid content only where
// an edge strays most of a cell, which these lines do about never.
TEST(LineFamily, LinesWithoutMarginGiveBadFramesNotWrongOnes) {
    const std::vector<std::pair<std::string, LineFaults>> rows = {
        {"Gaussian jitter 0.75 ms", {.gauss_ms = 0.75}},
        {"Gaussian jitter 1 ms", {.gauss_ms = 1.0}},
        {"Gaussian jitter 1.25 ms", {.gauss_ms = 1.25}},
        {"jitter 4 ms", {.jitter_ms = 4}},
        {"jitter 4.5 ms: edges past the middle look nearer the next boundary", {.jitter_ms = 4.5}},
        {"jitter 5 ms", {.jitter_ms = 5}},
        {"rising edges 4 ms late", {.jitter_ms = 0.3, .rise_ms = 4}},
        {"one edge in five frames moved 4.5 ms", {.shift_ms = 4.5}},
        {"cells drifting 5 %, jitter 1 ms", {.jitter_ms = 1, .drift_percent = 5}},
    };
    std::uint32_t seed = 4242;
    for (const auto& [name, faults] : rows) EXPECT_EQ(Read(faults, 500, 100, seed++).program.wrong, 0) << name;
}

// A frame of a clean line with one edge moved by `shift_ms`.
CapturedList WithOneEdgeMoved(const FrameBytes& bytes, std::size_t edge, double shift_ms) {
    CapturedList list(PackEdgeList(EncodeEdgeList(MakeFrame(bytes))));
    list.frequency = 1'000'000'000;
    std::int64_t cells = 0;
    list.times.push_back(0);
    for (const EdgeRecord& run : UnpackEdgeList(list.block)) list.times.push_back((cells += run.cells) * kCellNs);
    list.times[edge] += static_cast<std::int64_t>(shift_ms * 1e6);
    return list;
}

// An edge near the middle between two boundaries could belong to either: the
// frame is bad, whichever side the edge lies on, on a line whose other edges
// sit exactly on their boundaries.
TEST(LineFamily, AnEdgeNearTheMiddleBetweenBoundariesMakesTheFrameBad) {
    const FrameBytes bytes{5, 113, 96, 45, 4, 228, 0, 60, 128, 255, 0, 146};
    for (double shift : {-4.3, -4.0, 3.95, 4.25}) {
        for (std::size_t edge : {5u, 20u, 40u}) {
            FrameReader reader;
            Frame frame;
            EXPECT_EQ(reader.Read(WithOneEdgeMoved(bytes, edge, shift), frame), DecodeOutcome::Bad)
                << "edge " << edge << " moved " << shift << " ms";
            EXPECT_EQ(reader.last_reason(), BadReason::Between);
        }
    }
    // Up to 3.3 ms off, an edge of a clean line is its nearest boundary's.
    for (double shift : {-3.3, -2.0, 2.0, 3.3}) {
        FrameReader reader;
        Frame frame;
        EXPECT_EQ(reader.Read(WithOneEdgeMoved(bytes, 20, shift), frame), DecodeOutcome::Good) << shift;
        EXPECT_EQ(AllFrameBytes(frame), bytes) << shift;
    }
}

}  // namespace
}  // namespace kestrovin

namespace kestrovin {
namespace {

// Fresh starts on the lines the simulator also makes: jitter, adapters' timers,
// cells long or short. Runs of a few lists each, read from nothing: never a
// wrong frame, and where the line leaves room, a right one among the first
// lists (among the first eight on an 8 ms timer, whose grid needs six).
TEST(LineFamily, FreshStartsNeverReadWrongAndStartQuicklyWhereTheLineAllows) {
    struct Case {
        const char* what;
        LineFaults faults;
        int lists;         // per run
        int least_quick;   // of 200 runs, with a right frame among those lists
    };
    const std::vector<Case> cases = {
        {"jitter 2 ms", {.jitter_ms = 2}, 3, 195},
        {"jitter 3 ms", {.jitter_ms = 3}, 3, 170},
        {"jitter 3.5 ms", {.jitter_ms = 3.5}, 3, 0},
        {"cells 3 % long, jitter 3 ms", {.jitter_ms = 3, .period_percent = 3}, 3, 170},
        {"1 ms timer", {.tick_ms = 1}, 3, 200},
        {"4 ms timer", {.tick_ms = 4}, 3, 200},
        // Frames of a drive change little from one to the next: on a timer of
        // nearly a cell their ticks leave the same residues empty in every list,
        // and the grid stays in doubt for longer.
        {"8 ms timer", {.tick_ms = 8}, 8, 0},
        // With cells 3 % long the band rests on six lists that must differ
        // enough to leave no tick's residue empty: on the real drive most runs
        // start within eight lists, on frames that change less they do not.
        {"8 ms timer, cells 3 % long", {.period_percent = 3, .tick_ms = 8}, 8, 0},
        {"8 ms timer, cells 3 % short, jitter 1 ms", {.jitter_ms = 1, .period_percent = -3, .tick_ms = 8}, 8, 0},
        {"4 ms timer, jitter 2 ms", {.jitter_ms = 2, .tick_ms = 4}, 3, 0},
        {"8 ms timer, jitter 0.5 ms", {.jitter_ms = 0.5, .tick_ms = 8}, 8, 0},
    };
    const std::vector<FrameBytes>& drive = testing::ModelDrive();
    std::uint32_t seed = 900001;
    for (const Case& c : cases) {
        int wrong = 0, quick = 0;
        for (int run = 0; run < 200; ++run) {
            const testing::ModelLine line = testing::MakeModelLine(c.faults, drive, c.lists, seed++);
            FrameReader reader;
            bool right = false;
            for (std::size_t i = 0; i < line.lists.size(); ++i) {
                if (line.frame[i] < 0) continue;
                Frame frame;
                Tally one;
                one.Count(reader.Read(line.lists[i], frame), frame, line.sent[i]);
                wrong += one.wrong;
                right = right || one.right;
            }
            quick += right;
        }
        EXPECT_EQ(wrong, 0) << c.what;
        EXPECT_GE(quick, c.least_quick) << c.what;
    }
}

}  // namespace
}  // namespace kestrovin
