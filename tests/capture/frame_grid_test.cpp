// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/frame_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "capture/frame_decoder.h"
#include "capture/frame_encoder.h"
#include "capture/line.h"

namespace kestrovin {
namespace {

// A frame with bytes of every kind of run, among them 0x05 (runs of one cell).
const FrameBytes kSent{5, 113, 96, 45, 4, 228, 0, 60, 128, 255, 0, 146};

std::vector<EdgeRecord> Runs() { return EncodeEdgeList(MakeFrame(kSent)); }

// Edge times of the frame's list on a cell of `cell_ms`, from `start` ms.
std::vector<double> Times(double cell_ms, double start = 5000) {
    std::vector<double> times{start};
    std::int64_t cells = 0;
    for (const EdgeRecord& run : Runs()) times.push_back(start + static_cast<double>(cells += run.cells) * cell_ms);
    return times;
}

// Per-run rounding, as the capture thread's ticks: each run on its own.
std::vector<EdgeRecord> Rounded(const std::vector<double>& times) {
    std::vector<EdgeRecord> runs = Runs();
    for (std::size_t k = 0; k < runs.size(); ++k)
        runs[k].cells = static_cast<std::int64_t>(std::nearbyint((times[k + 1] - times[k]) / kCellMs));
    return runs;
}

enum class Read { Right, Bad, Wrong };

Read Outcome(DecodeOutcome outcome, const Frame& frame) {
    if (outcome != DecodeOutcome::Good) return Read::Bad;
    return AllFrameBytes(frame) == kSent ? Read::Right : Read::Wrong;
}

Read ByRuns(const std::vector<double>& times) {
    Frame frame;
    return Outcome(DecodeEdgeList(PackEdgeList(Rounded(times)), frame), frame);
}

Read OnGrid(const std::vector<double>& times, const std::vector<double>& late = {}) {
    const std::optional<std::vector<std::int64_t>> cells = PlaceOnGrid(times, late, std::nullopt);
    if (!cells) return Read::Bad;
    std::vector<EdgeRecord> runs = Runs();
    for (std::size_t k = 0; k < runs.size(); ++k) runs[k].cells = (*cells)[k];
    Frame frame;
    return Outcome(DecodeEdgeList(PackEdgeList(runs), frame), frame);
}

TEST(FrameGrid, ExactTimingGivesTheCapturedTicks) {
    for (double cell : {kCellMs, kCellMs * 0.97, kCellMs * 1.03}) {
        const std::vector<double> times = Times(cell);
        const std::optional<std::vector<std::int64_t>> cells = PlaceOnGrid(times, {}, std::nullopt);
        ASSERT_TRUE(cells) << cell;
        std::vector<std::int64_t> expected;
        for (const EdgeRecord& run : Runs()) expected.push_back(run.cells);
        EXPECT_EQ(*cells, expected) << cell;
    }
}

// Late edges in an otherwise punctual frame, as a thread or an adapter reports
// them. Rounding each run on its own lengthens one run and shortens the next,
// which inside a byte flips data bits while the framing still checks.
TEST(FrameGrid, LateEdgesAreReadRightOrBadNeverWrong) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, double>> late;  // edge, ms
        Read per_run;
        Read grid;
    };
    const std::vector<Case> cases = {
        {"punctual", {}, Read::Right, Read::Right},
        {"one edge 4.5 ms late", {{4, 4.5}}, Read::Wrong, Read::Right},
        {"one edge 6 ms late", {{30, 6.0}}, Read::Bad, Read::Right},
        {"two edges 5 and 6 ms late", {{4, 5.0}, {20, 6.0}}, Read::Wrong, Read::Right},
        // Nearly a whole cell late is as near the next boundary as this one.
        {"one edge 7.9 ms late", {{4, 7.9}}, Read::Wrong, Read::Bad},
    };
    for (const Case& c : cases) {
        std::vector<double> times = Times(kCellMs);
        for (const auto& [edge, ms] : c.late) times[edge] += ms;
        EXPECT_EQ(ByRuns(times), c.per_run) << c.what;
        EXPECT_EQ(OnGrid(times), c.grid) << c.what;
    }
}

TEST(FrameGrid, AnEdgeKnownToBeLateIsPlacedOnlyWhereNoOtherBoundaryFits) {
    std::vector<double> times = Times(kCellMs);
    std::vector<double> late(times.size(), 0.1);
    times[4] += 3.0;
    late[4] = 3.0;  // cannot reach the boundary before its own
    EXPECT_EQ(OnGrid(times, late), Read::Right);
    times[4] += 9.0;
    late[4] = 12.0;  // more than a cell late: it could belong to either boundary
    EXPECT_EQ(OnGrid(times, late), Read::Bad);
}

TEST(FrameGrid, ListsThatCannotBeAFrameAreBad) {
    std::vector<double> times = Times(kCellMs);
    struct Case {
        const char* what;
        std::vector<double> times;
    };
    std::vector<double> same = times;
    same[5] = same[4];
    std::vector<double> backwards = times;
    std::swap(backwards[5], backwards[6]);
    std::vector<double> short_frame = times;
    short_frame.back() -= 2 * kCellMs;  // 161 cells
    std::vector<double> nan = times;
    nan[3] = std::nan("");
    for (const Case& c : {Case{"two edges at one instant", same}, Case{"out of order", backwards},
                          Case{"161 cells", short_frame}, Case{"not a number", nan}, Case{"two edges", {0, 1336.6}}})
        EXPECT_FALSE(PlaceOnGrid(c.times, {}, std::nullopt)) << c.what;
}

// Consecutive lists of the frame as a line whose edges `shift` moves report
// them (a list opens at the previous one's closing edge, at the same time);
// the reader learns the grid from frame to frame.
struct Tally {
    int right = 0, bad = 0, wrong = 0;
};
// The list of frame `f` of such a line, opening at `opening` (ns) after the first.
CapturedList FrameList(int f, std::int64_t opening, const std::function<double(double)>& shift) {
    std::vector<std::int64_t> cells{0};
    for (const EdgeRecord& run : Runs()) cells.push_back(cells.back() + run.cells);
    CapturedList list(PackEdgeList(Runs()));
    list.frequency = 1'000'000'000;
    for (std::int64_t cell : cells) {
        const double ms = 5000 + static_cast<double>(cell + 163 * f) * kCellMs;
        list.times.push_back(cell == 0 && f > 0 ? opening : std::llround(shift(ms) * 1e6));
    }
    return list;
}

// The tick of a timer of `step` ms at or after `ms`: when an adapter reports an edge.
double NextTick(double ms, double step) { return std::ceil(ms / step - 1e-9) * step; }

Tally ReadFrames(int frames, const std::function<double(double)>& shift) {
    FrameReader reader;
    Tally tally;
    std::int64_t closing = 0;
    for (int f = 0; f < frames; ++f) {
        const CapturedList list = FrameList(f, closing, shift);
        closing = list.times.back();
        Frame frame;
        switch (Outcome(reader.Read(list, frame), frame)) {
            case Read::Right: ++tally.right; break;
            case Read::Bad: ++tally.bad; break;
            case Read::Wrong: ++tally.wrong; break;
        }
    }
    return tally;
}

// Jitter spreads the edges both ways, an adapter's timer one way over most of
// a cell; from frame to frame the grid's band holds either once it is known.
// (The drive of the simulator, with 8 ms steps, is in the simulator's tests.)
// No scenario reads a frame wrong; each reads at least `fewest_right` right.
TEST(FrameReader, TheGridOfRecentFramesReadsJitterAndAdapterStepsRight) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> jitter(-3.0, 3.0);
    std::uniform_real_distribution<double> shake(-0.5, 0.5);
    std::mt19937 seeded(9);
    std::uniform_real_distribution<double> wide_shake(-2.0, 2.0);
    struct Scenario {
        const char* what;
        int frames;
        std::function<double(double)> shift;
        int fewest_right;
        int most_right;
    };
    // In this order: the shaken scenarios draw from the generator after the jittered one.
    const Scenario scenarios[] = {
        {"punctual", 5, [](double ms) { return ms; }, 5, 5},
        {"jitter of ±3 ms", 40, [&](double ms) { return ms + jitter(random); }, 38, 40},
        // Seen only at the next tick of an 8 ms timer: up to 7.8 ms late. One frame
        // sent again and again leaves the same residues empty in every list, so
        // the band may stay in doubt; it is never read wrong.
        {"8 ms timer", 40, [](double ms) { return NextTick(ms, 8); }, 0, 40},
        // With cells 3 % long, a frame's ticks take a few residues and leave the
        // ends of the band empty; the band rests on every list that showed it.
        {"8 ms timer, cells 3 % long", 60, [](double ms) { return NextTick(ms * 1.03, 8); }, 50, 60},
        // The line also jitters before the tick, so that its edges spread over the
        // whole cell while the ticks still leave empty stretches between them.
        {"8 ms timer after jitter of ±0.5 ms", 300, [&](double ms) { return NextTick(ms + shake(random), 8); },
         0, 300},
        {"8 ms timer after jitter of ±0.5 ms, cells 3 % long", 300,
         [&](double ms) { return NextTick(ms * 1.03 + shake(random), 8); }, 0, 300},
        // Jitter of ±2 ms before a 4 ms timer spreads the edges over 8 of the 8.2 ms
        // with thin ends that reach further than the band of recent frames shows.
        {"4 ms timer after jitter of ±2 ms", 500, [&](double ms) { return NextTick(ms + wide_shake(seeded), 4); }, 0,
         500},
        // A timer of 16 ms merges edges: nothing is read, nothing read wrong.
        {"16 ms timer", 40, [](double ms) { return NextTick(ms, 16) + ms * 1e-9; }, 0, 0},
    };
    for (const Scenario& s : scenarios) {
        const Tally tally = ReadFrames(s.frames, s.shift);
        EXPECT_EQ(tally.wrong, 0) << s.what;
        EXPECT_GE(tally.right, s.fewest_right) << s.what;
        EXPECT_LE(tally.right, s.most_right) << s.what;
    }
}

// Once the line has shown an adapter's 8 ms timer, a list that spans exactly
// 163 of its ticks looks like a clean line of 8 ms cells, each edge on its
// boundary; two runs of one byte a tick apart still pass the framing.
TEST(FrameReader, AListOnWholeTicksOfTheLinesTimerIsNoCleanLine) {
    FrameReader reader;
    Frame frame;
    reader.Read(FrameList(0, 0, [](double ms) { return NextTick(ms * 1.03, 8); }), frame);

    std::vector<EdgeRecord> slipped = Runs();
    std::size_t k = 1;
    for (; k + 1 < slipped.size(); ++k) {
        if (slipped[k + 1].cells < 2) continue;
        ++slipped[k].cells;
        --slipped[k + 1].cells;
        if (DecodeEdgeList(PackEdgeList(slipped), frame) == DecodeOutcome::Good) break;
        slipped = Runs();
    }
    ASSERT_LT(k + 1, slipped.size());
    ASSERT_NE(AllFrameBytes(frame), kSent);
    CapturedList list(PackEdgeList(slipped));
    list.frequency = 1'000'000'000;
    std::int64_t ticks = 0;
    list.times.push_back(6'000'000'000);
    for (const EdgeRecord& run : slipped) list.times.push_back(6'000'000'000 + (ticks += run.cells) * 8'000'000);
    EXPECT_EQ(Outcome(reader.Read(list, frame), frame), Read::Bad);
}

// What the line spoilt makes its own frame bad and no other: a list with an
// edge seen more than a cell late, at the start of a run, and lists with
// changes the thread missed, once the grid is known.
TEST(FrameReader, AFrameTheLineSpoiltLeavesTheGridStanding) {
    const auto punctual = [](double ms) { return ms; };
    Frame frame;
    {
        FrameReader reader;
        CapturedList late = FrameList(0, 0, punctual);
        std::size_t edge = 1;  // an edge whose run is long enough to take it a cell late
        while (Runs()[edge].cells < 3) ++edge;
        late.times[edge] += 9'000'000;
        late.lateness.assign(late.times.size(), 0);
        late.lateness[edge] = 9'000'000;
        EXPECT_EQ(reader.Read(late, frame), DecodeOutcome::Bad);
        EXPECT_EQ(Outcome(reader.Read(FrameList(1, late.times.back(), punctual), frame), frame), Read::Right);
    }
    FrameReader reader;
    std::int64_t closing = 0;
    for (int f = 0; f < 8; ++f) {
        CapturedList list = FrameList(f, closing, punctual);
        closing = list.times.back();
        list.missed_changes = f >= 3 ? 2 : 0;
        EXPECT_EQ(Outcome(reader.Read(list, frame), frame), f >= 3 ? Read::Bad : Read::Right) << f;
    }
    // Every edge of this list comes 2 ms late by the line's own account, so
    // only the grid of the frames before places it.
    CapturedList late = FrameList(8, closing, [](double ms) { return ms + 2; });
    late.lateness.assign(late.times.size(), 2'000'000);
    late.lateness.front() = 0;  // the previous list's closing edge
    EXPECT_EQ(Outcome(reader.Read(late, frame), frame), Read::Right);
    EXPECT_EQ(reader.bad(), 5);
}

TEST(FrameReader, ListsWithoutTimesAreReadAsCapturedAndRunsAreCounted) {
    FrameReader reader;
    Frame frame;
    EXPECT_EQ(reader.Read(PackEdgeList(Runs()), frame), DecodeOutcome::Good);
    EXPECT_EQ(AllFrameBytes(frame), kSent);
    EXPECT_EQ(reader.Read(EdgeBlock(2979, 0), frame), DecodeOutcome::Ignored);

    // With times: the grid decides; a change the driver counted but the thread
    // missed makes the frame bad.
    CapturedList list(PackEdgeList(Runs()));
    list.frequency = 1'000'000'000;
    for (double ms : Times(kCellMs)) list.times.push_back(static_cast<std::int64_t>(ms * 1e6));
    EXPECT_EQ(reader.Read(list, frame), DecodeOutcome::Good);
    list.missed_changes = 2;
    EXPECT_EQ(reader.Read(list, frame), DecodeOutcome::Bad);
    EXPECT_EQ(reader.frames(), 3);
    EXPECT_EQ(reader.bad(), 1);
    reader.Reset();
    EXPECT_EQ(reader.frames(), 0);
    EXPECT_EQ(reader.bad(), 0);
}

}  // namespace
}  // namespace kestrovin
