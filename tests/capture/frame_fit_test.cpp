// SPDX-License-Identifier: GPL-3.0-or-later
// The guards of the frame's own grid and the run's grid, each on a list that
// only that guard judges right.
#include "capture/frame_fit.h"

#include <gtest/gtest.h>

#include "capture/frame_encoder.h"
#include "capture/frame_grid.h"
#include "capture/line.h"
#include "support/line_models.h"

namespace kestrovin {
namespace {

// Bytes with runs of every length, byte 1 = 5 among them (runs of one cell).
const FrameBytes kSent{5, 113, 96, 45, 4, 228, 0, 60, 128, 255, 0, 146};

// The list of a clean line of `cell_ms` cells carrying kSent.
CapturedList CleanList(double cell_ms = kCellMs) {
    CapturedList list(PackEdgeList(EncodeEdgeList(MakeFrame(kSent))));
    list.frequency = 1'000'000'000;
    std::int64_t cells = 0;
    list.times.push_back(0);
    for (const EdgeRecord& run : UnpackEdgeList(list.block))
        list.times.push_back(static_cast<std::int64_t>(static_cast<double>(cells += run.cells) * cell_ms * 1e6));
    return list;
}

testing::ReadingTally ReadOne(FrameReader& reader, const CapturedList& list, const FrameBytes& sent = kSent) {
    testing::ReadingTally tally;
    Frame frame;
    tally.Count(reader.Read(list, frame), frame, sent);
    return tally;
}

// The edges of a list as the grids take them: ms, and whether each is rising.
struct Edges {
    std::vector<double> ms;
    std::vector<std::uint8_t> rising;
};
Edges EdgesOf(const CapturedList& list) {
    Edges edges;
    const std::vector<EdgeRecord> runs = UnpackEdgeList(list.block);
    for (std::size_t k = 0; k < list.times.size(); ++k) {
        edges.ms.push_back(static_cast<double>(list.times[k]) / 1e6);
        edges.rising.push_back(k == 0 ? runs[0].level : runs[k - 1].level == 0);
    }
    return edges;
}

TEST(FrameFit, ListsWhoseCellsNoEngineUnitHasAreTooLongOrShort) {
    for (double cell : {7.0, 9.5}) {
        const Edges edges = EdgesOf(CleanList(cell));
        EXPECT_EQ(PlaceFrame({edges.ms, {}, edges.rising}, std::nullopt, {}, {}).failure, FitFailure::Length) << cell;
    }
    for (double cell : {7.0, 9.5}) {
        FrameReader reader;
        EXPECT_EQ(ReadOne(reader, CleanList(cell)).bad, 1) << cell;
        EXPECT_EQ(reader.last_reason(), BadReason::Length) << cell;
    }
    for (double cell : {7.5, 8.9}) {
        FrameReader reader;
        EXPECT_EQ(ReadOne(reader, CleanList(cell)).right, 1) << cell;
    }
}

// A list whose closing edge comes a cell and a half late is no frame of 163
// cells, though every other edge sits on its boundary.
TEST(FrameFit, AClosingEdgeFarFromBoundary163MakesTheFrameBad) {
    CapturedList list = CleanList();
    list.times.back() += 12'300'000;
    FrameReader reader;
    EXPECT_EQ(ReadOne(reader, list).bad, 1);
}

// A real pulse of one cell whose two edges both came 3.1 ms towards each other
// is 2 ms long: short, but no glitch (each edge lies within reach of its own
// boundary), and the frame reads right.
TEST(FrameFit, AShortRealPulseIsNoGlitch) {
    CapturedList list = CleanList();
    const std::vector<EdgeRecord> runs = UnpackEdgeList(list.block);
    std::size_t pulse = 1;
    while (!(runs[pulse].cells == 1 && runs[pulse].level == 1)) ++pulse;
    list.times[pulse] += 3'100'000;      // the edge that opens the pulse
    list.times[pulse + 1] -= 3'100'000;  // and the one that closes it
    FrameReader reader;
    EXPECT_EQ(ReadOne(reader, list).right, 1);
}

// A reader that has read every list of a model line but the last, and that list.
struct BeforeLast {
    FrameReader reader;
    CapturedList last;
    FrameBytes sent;
    int right = 0;  // of the lists read
};
BeforeLast ReadAllButLast(const testing::LineFaults& faults, int lists, std::uint32_t seed) {
    const testing::ModelLine line = testing::MakeModelLine(faults, testing::ModelDrive(), lists, seed);
    BeforeLast run{{}, line.lists.back(), line.sent.back()};
    for (std::size_t i = 0; i + 1 < line.lists.size(); ++i) run.right += ReadOne(run.reader, line.lists[i], line.sent[i]).right;
    return run;
}

// On a line of even jitter of ±0.5 ms (a spread with a sharp end), an edge
// nearly halfway between two boundaries could belong to either: bad, whichever
// side it lies on.
TEST(FrameFit, OnAFlatSpreadAnEdgeNearTheMiddleIsInDoubt) {
    for (double shift : {4.0, 4.25, -4.0, -4.25}) {
        BeforeLast run = ReadAllButLast({.jitter_ms = 0.5}, 26, 5);
        ASSERT_EQ(run.right, 25);
        CapturedList moved = run.last;
        moved.times[20] += static_cast<std::int64_t>(shift * 1e6);
        EXPECT_EQ(ReadOne(run.reader, moved, run.sent).bad, 1) << shift;
        EXPECT_EQ(run.reader.last_reason(), BadReason::Between) << shift;
    }
}

// On a line whose edges spread widely (Gaussian, σ 0.7 ms: five σ reach 3.5 ms),
// a pulse of one cell could shrink to a millisecond: a pair of changes that
// close is no glitch to drop there, and the frame is bad, not read without it.
TEST(FrameFit, OnAWideSpreadAShortPulseIsNotDroppedAsAGlitch) {
    BeforeLast run = ReadAllButLast({.gauss_ms = 0.7}, 21, 8);
    CapturedList squeezed = run.last;
    const std::vector<EdgeRecord> runs = UnpackEdgeList(squeezed.block);
    std::size_t pulse = 2;
    while (!(runs[pulse].cells == 1 && runs[pulse].level == 1)) ++pulse;
    const std::int64_t middle = (squeezed.times[pulse] + squeezed.times[pulse + 1]) / 2;
    squeezed.times[pulse] = middle - 500'000;
    squeezed.times[pulse + 1] = middle + 500'000;
    const testing::ReadingTally tally = ReadOne(run.reader, squeezed, run.sent);
    EXPECT_EQ(tally.wrong, 0);
    EXPECT_EQ(tally.bad, 1);
}

// A line that slips by a whole cell between two frames (an engine unit that
// started its frame a cell later): the run's grid puts the opening edge on
// boundary 1, which no frame has; the frame's own grid reads it.
TEST(FrameFit, AFrameThatSlipsByACellIsReadOnItsOwnGrid) {
    BeforeLast run = ReadAllButLast({.jitter_ms = 0.3}, 22, 9);
    CapturedList slipped = run.last;
    for (std::int64_t& t : slipped.times) t += 8'200'000;
    EXPECT_EQ(ReadOne(run.reader, slipped, run.sent).right, 1);
}

// Two runs of one level in a row: a change the driver did not count was lost.
TEST(FrameFit, TwoRunsOfOneLevelInARowAreMissedChanges) {
    CapturedList list = CleanList();
    std::vector<EdgeRecord> runs = UnpackEdgeList(list.block);
    runs[3].level = runs[2].level;
    list.block = PackEdgeList(runs);
    FrameReader reader;
    EXPECT_EQ(ReadOne(reader, list).bad, 1);
    EXPECT_EQ(reader.last_reason(), BadReason::Missed);
}

}  // namespace
}  // namespace kestrovin
