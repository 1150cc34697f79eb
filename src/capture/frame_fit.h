// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a frame on a grid of cells, for a line whose edges come when they
// happen (not on an adapter's timer ticks).
//
// The edges of one list span exactly 163 cells. Two grids are tried on them:
// the run's grid, fitted to the edges of the latest good frames together (a
// steady engine unit keeps its cell period and phase from frame to frame, and
// many frames pin both down where one frame's jitter cannot), and the frame's
// own grid, fitted to its edges alone (a start, a cell period, a bend where the
// cells drift within the frame). Both fit an offset of rising against falling
// edges (a cable whose capacitor slows one kind of edge). On a grid each edge
// goes to its nearest boundary, and the grid holds only where every edge has
// one boundary with margin: the spread the line shows on that grid (this frame
// and the recent ones) must make it implausible that any edge came from a
// neighbouring boundary. Where both grids hold and place an edge differently,
// the frame is in doubt. Nothing here assumes that edges only come late.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "capture/line.h"

namespace kestrovin {

// Shared by the frame's fit and the run's reader:
// a cell period further than this from the nominal one is no engine unit's;
inline constexpr double kPeriodLowMs = kCellMs * 0.9;
inline constexpr double kPeriodHighMs = kCellMs * 1.1;
// edges the line reports as later than this take no part in fitting a grid.
inline constexpr double kPunctualMs = 0.5;

// How far the punctual edges of a frame lay from their boundaries.
struct SpreadSums {
    double edges = 0;    // punctual edges
    double freedom = 0;  // edges less the values fitted to them
    double sum2 = 0;     // sum of squared distances, ms²
    double sum4 = 0;     // sum of fourth powers, ms⁴
    double largest = 0;  // largest distance, ms

    void Add(const SpreadSums& other);
};

// What the line's edges do around their boundaries.
struct LineSpread {
    double sigma_ms = 0;      // standard deviation, raised for a small sample
    bool hard_ended = false;  // flat to a sharp end (jitter of a bounded amount)
    double reach_ms = 0;      // how far an edge may stray from its boundary
};
LineSpread SpreadOf(const SpreadSums& sums);

// The spread of the latest frames of a run on one kind of grid.
class RecentSpread {
public:
    void Add(const SpreadSums& frame);
    const SpreadSums& sums() const { return total_; }

private:
    std::deque<SpreadSums> frames_;
    SpreadSums total_;
};

// A grid on one list: boundary c (0 at the list's opening edge, 163 at its
// closing one) at a + b u + q u² (+ d for a rising edge), u = c / 81.5 - 1.
struct FrameGrid {
    double a = 0, b = 0, q = 0, d = 0;

    double At(double cell, bool rising) const;
    double PeriodAt(double cell) const;
};

// One list's edges: `ms` the change that opened it and the end of every run (one
// clock, increasing); `late_ms`, empty or one per edge, how late the system
// says each edge may have been seen; `rising`, whether the line went on there.
struct ListEdges {
    std::span<const double> ms;
    std::span<const double> late_ms;
    std::span<const std::uint8_t> rising;
};

// The sums of the least-squares equations of edges on a grid, over (1, u, u²,
// rising), u = cell / 81.5 - 1 with cell 0 at a list's opening edge.
struct GridSums {
    double m[4][5] = {};

    void Add(double u, bool rising, double ms);
};

// The edges of the latest frames of a run, from which the run's grid comes.
class RunGrid {
public:
    // A frame's edges and the cell of each (negative: none, as for a glitch).
    void Add(const ListEdges& edges, const std::vector<std::int64_t>& cells);
    // The sums of those edges on the cells of a list that opens at `opening_ms`;
    // empty without two recent frames.
    std::optional<GridSums> On(double opening_ms) const;

private:
    struct Points {
        std::vector<double> ms;
        std::vector<std::int64_t> cells;
        std::vector<std::uint8_t> rising;
    };
    std::deque<Points> frames_;
};

// The cells a list's edges take, and what they say of the line.
struct FramePlacement {
    std::vector<std::int64_t> cells;  // per edge; a glitch's two changes: -1
};

enum class FitFailure { None, Length, Between };

struct FitOutcome {
    std::optional<FramePlacement> placement;
    FitFailure failure = FitFailure::None;
    // The cells the run's grid learns from, also for a frame in doubt: the
    // placement that held, else the nearest boundaries on the frame's own grid.
    std::vector<std::int64_t> learn;
    // Each grid's spread on this list, where its edges spanned 163 cells on it.
    std::optional<SpreadSums> own_spread, run_spread;
};

// Places one list's edges on the run's grid (where there is one) and on its
// own; `own_recent` and `run_recent` are the spreads of the recent frames on
// each kind of grid.
FitOutcome PlaceFrame(const ListEdges& edges, const std::optional<GridSums>& run_sums, const SpreadSums& own_recent,
                      const SpreadSums& run_recent);

}  // namespace kestrovin
