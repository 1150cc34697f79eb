// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/frame_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "capture/line.h"

namespace kestrovin {
namespace {

constexpr double kMiddleCell = kFrameCells / 2.0;

// The constants below are in cells of the line's period.
// Two changes closer than this are no cell of the line but a glitch: the
// shortest run a line carries is a cell less twice the spread of its edges.
constexpr double kGlitchCells = 0.15;
// An edge this near the middle between two boundaries is not placed, however
// narrow the spread: no line is known well enough to split a cell there.
constexpr double kMiddleMarginCells = 0.03;
// On a line without a sharp end to its spread, an edge further than this from
// its boundary is an outlier that could as well be the neighbouring one's.
constexpr double kOutlierCells = 0.42;
// Room left between the farthest an edge of a neighbouring boundary may stray
// and an edge placed on this one.
constexpr double kNeighbourMarginCells = 0.03;
// Rising edges may come later or earlier than falling ones by at most this:
// further, a rising edge would lie nearer to another boundary than its own.
constexpr double kRiseLimitCells = 0.4;
// The closing edge lies within this of boundary 163 of the frame's grid: the
// next frame's header may already drift the other way.
constexpr double kClosingReachCells = 1.2;
// A spread flat to a sharp end ends within this of the largest distance seen,
// beyond the shortfall of a finite sample (about a share 1/n of the width).
constexpr double kHardEndSlackCells = 0.01;
constexpr double kHardEndShortfalls = 3;

// Dimensionless.
// A spread without a sharp end is taken to reach this many standard
// deviations; a Gaussian strays further once in 1.7 million edges.
constexpr double kTailSigmas = 5;
// A sample's standard deviation is raised by this many standard errors.
constexpr double kSampleErrors = 2;
// A grid is taken to be off at a cell by up to this many of its standard errors there.
constexpr double kGridErrors = 3;
// Kurtosis of a flat spread is 1.8, of a triangular one 2.4, of a Gaussian 3;
// a Gaussian sample of one frame's 60 edges falls below 2.1 about once in a
// hundred, a flat one nearly never above it.
constexpr double kHardEndedKurtosis = 2.1;
// The own grid bends, or gives rising edges an offset of their own, only where
// that narrows the frame's spread this many times more than chance would.
constexpr double kSignificance = 25;
// Fewer punctual edges than this say too little of the spread to place any.
constexpr double kFewestEdges = 12;
// The spread of the latest frames: some thousand edges give its deviation to
// within a few per cent and tell a flat spread from a Gaussian one.
constexpr std::size_t kRecentFrames = 16;
// The run's grid rests on the latest frames: 40 of them (under a minute) pin a
// steady line's period and phase down to a tenth of a millisecond even where
// its edges jitter by nearly half a cell.
constexpr std::size_t kRunFrames = 40;
// Frames of the run's grid older than this many frame periods are no guide.
constexpr double kRunReachFrames = 20;
// A placement that still moves after this many rounds does not settle.
constexpr int kMostRounds = 12;

double U(double cell) { return cell / kMiddleCell - 1; }

struct Fitted {
    FrameGrid grid;
    double rss = 0;  // residual sum of squares of the list's own edges
    int unknowns = 0;
    int columns[4] = {0, 1, 0, 0};
    double inverse[4][4] = {};  // of the equations, for how well the grid is known at a cell
};

// Least squares of the list's punctual edges on their cells, with the sums of
// earlier frames where given; with or without a bend and an offset for rising
// edges. Empty where the equations are singular.
std::optional<Fitted> FitGrid(std::span<const double> t, std::span<const std::int64_t> cells,
                              std::span<const std::uint8_t> use, std::span<const std::uint8_t> rising, bool bend,
                              bool rise, const GridSums* prior) {
    GridSums sums = prior ? *prior : GridSums();
    for (std::size_t k = 0; k < t.size(); ++k)
        if (use[k]) sums.Add(U(static_cast<double>(cells[k])), rising[k] != 0, t[k]);
    Fitted fitted;
    fitted.unknowns = 2;
    if (bend) fitted.columns[fitted.unknowns++] = 2;
    if (rise) fitted.columns[fitted.unknowns++] = 3;
    const int n = fitted.unknowns;
    double m[4][9] = {};  // the equations, their right side, then the identity for the inverse
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) m[i][j] = sums.m[fitted.columns[i]][fitted.columns[j]];
        m[i][4] = sums.m[fitted.columns[i]][4];
        m[i][5 + i] = 1;
    }
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::abs(m[row][col]) > std::abs(m[pivot][col])) pivot = row;
        if (std::abs(m[pivot][col]) < 1e-9) return std::nullopt;
        for (int j = 0; j < 9; ++j) std::swap(m[col][j], m[pivot][j]);
        const double scale = m[col][col];
        for (int j = 0; j < 9; ++j) m[col][j] /= scale;
        for (int row = 0; row < n; ++row) {
            if (row == col) continue;
            const double f = m[row][col];
            for (int j = 0; j < 9; ++j) m[row][j] -= f * m[col][j];
        }
    }
    double value[4] = {};
    for (int i = 0; i < n; ++i) {
        value[fitted.columns[i]] = m[i][4];
        for (int j = 0; j < n; ++j) fitted.inverse[i][j] = m[i][5 + j];
    }
    fitted.grid = {value[0], value[1], value[2], value[3]};
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!use[k]) continue;
        const double r = t[k] - fitted.grid.At(static_cast<double>(cells[k]), rising[k]);
        fitted.rss += r * r;
    }
    return fitted;
}

// How well the grid is known at a cell: the variance of its time there, in
// units of the variance of one edge.
double Leverage(const Fitted& fitted, double cell, bool rising) {
    const double u = U(cell);
    const double all[4] = {1, u, u * u, rising ? 1.0 : 0.0};
    double h = 0;
    for (int i = 0; i < fitted.unknowns; ++i)
        for (int j = 0; j < fitted.unknowns; ++j)
            h += all[fitted.columns[i]] * fitted.inverse[i][j] * all[fitted.columns[j]];
    return std::max(0.0, h);
}

// Whether the richer fit narrows the spread more than chance would.
bool Better(const Fitted& simple, const Fitted& rich, double edges) {
    const double freedom = edges - rich.unknowns;
    return freedom > 0 && simple.rss - rich.rss > kSignificance * rich.rss / freedom + 1e-9;
}

// The frame's own grid: straight, bent where the cells drift within the frame,
// with an offset for rising edges where the line shows one. The run's grid:
// straight through the earlier frames and this one, always with the offset.
std::optional<Fitted> FitListGrid(std::span<const double> t, std::span<const std::int64_t> cells,
                                  std::span<const std::uint8_t> use, std::span<const std::uint8_t> rising,
                                  double edges, const GridSums* prior) {
    if (prior) return FitGrid(t, cells, use, rising, false, true, prior);
    std::optional<Fitted> plain = FitGrid(t, cells, use, rising, false, false, nullptr);
    if (!plain) return std::nullopt;
    bool bend = false;
    if (auto bent = FitGrid(t, cells, use, rising, true, false, nullptr); bent && Better(*plain, *bent, edges)) {
        bend = true;
        plain = std::move(bent);
    }
    if (auto risen = FitGrid(t, cells, use, rising, bend, true, nullptr); risen && Better(*plain, *risen, edges))
        plain = std::move(risen);
    return plain;
}

// The boundary nearest to time `t` on the grid, from a guess.
std::int64_t Nearest(const FrameGrid& grid, double t, bool rising, double guess) {
    double c = guess;
    for (int i = 0; i < 3; ++i) {
        const double period = grid.PeriodAt(c);
        if (!(period > 0)) break;
        c += (t - grid.At(c, rising)) / period;
    }
    auto best = static_cast<std::int64_t>(std::llround(std::clamp(c, -1e6, 1e6)));
    for (std::int64_t other : {best - 1, best + 1})
        if (std::abs(t - grid.At(static_cast<double>(other), rising)) <
            std::abs(t - grid.At(static_cast<double>(best), rising)))
            best = other;
    return best;
}

// From a first guess of the cells, fits the grid and moves each punctual edge
// to its nearest boundary until nothing moves; the opening edge is cell 0.
std::optional<std::pair<std::vector<std::int64_t>, Fitted>> Settle(std::span<const double> t,
                                                                   std::vector<std::int64_t> cells,
                                                                   std::span<const std::uint8_t> use,
                                                                   std::span<const std::uint8_t> rising, double edges,
                                                                   const GridSums* prior, double opening_ms) {
    for (int round = 0; round < kMostRounds; ++round) {
        std::optional<Fitted> fitted = FitListGrid(t, cells, use, rising, edges, prior);
        if (!fitted) return std::nullopt;
        std::vector<std::int64_t> moved(cells);
        for (std::size_t k = 0; k < t.size(); ++k)
            if (use[k]) moved[k] = Nearest(fitted->grid, t[k], rising[k], static_cast<double>(cells[k]));
        // On the frame's own grid the opening edge is cell 0 by its definition;
        // on the run's grid it must come out so.
        const std::int64_t origin =
            prior ? 0 : (use[0] ? moved[0] : Nearest(fitted->grid, opening_ms, rising[0], static_cast<double>(cells[0])));
        for (std::size_t k = 0; k < t.size(); ++k)
            if (use[k]) moved[k] -= origin;
        if (moved == cells) return std::make_pair(std::move(cells), std::move(*fitted));
        cells = std::move(moved);
    }
    return std::nullopt;
}

// A grid judged on a list.
struct Judged {
    std::vector<std::int64_t> cells;
    SpreadSums spread;
    bool spans = false;  // the edges span 163 cells on it
    bool holds = false;  // every edge has one boundary with margin
};

struct Prepared {
    ListEdges edges;
    std::vector<std::uint8_t> use, late, dropped;
    std::vector<double> late_ms;  // how late each edge may have come, a glitch's spread included
    double punctual = 0;
    bool glitches = false;
};

// How far the list's punctual edges lie from their boundaries on a grid.
SpreadSums Distances(const Prepared& list, const FrameGrid& grid, const std::vector<std::int64_t>& cells,
                     double fitted_values, std::vector<double>& distance) {
    SpreadSums sums;
    distance.assign(cells.size(), 0);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!list.use[k]) continue;
        distance[k] = list.edges.ms[k] - grid.At(static_cast<double>(cells[k]), list.edges.rising[k]);
        const double d2 = distance[k] * distance[k];
        sums.sum2 += d2;
        sums.sum4 += d2 * d2;
        sums.largest = std::max(sums.largest, std::abs(distance[k]));
    }
    sums.edges = list.punctual;
    sums.freedom = list.punctual - fitted_values;
    return sums;
}

// Whether every punctual edge lies near enough to its boundary on the grid: an
// edge is placed where an edge of the neighbouring boundary, strayed as far as
// the line's edges do, would still lie further off, with a margin, also where
// the grid itself is off by as much as it may be at that cell.
bool PunctualEdgesPlaced(const Prepared& list, const Fitted& fitted, const std::vector<std::int64_t>& cells,
                         const std::vector<double>& distance, const LineSpread& spread, double period) {
    // A line of tight edges with an outlier now and then cannot say how far its
    // outliers go: beyond kOutlierCells an edge could as well be an outlier of
    // the neighbouring boundary.
    const double nearest = period * (spread.hard_ended ? 0.5 - kMiddleMarginCells : kOutlierCells);
    auto within = [&](std::size_t k) {
        const double unsure = kGridErrors * spread.sigma_ms *
                              std::sqrt(Leverage(fitted, static_cast<double>(cells[k]), list.edges.rising[k]));
        return std::min(nearest, period * (1 - kNeighbourMarginCells) - spread.reach_ms - unsure);
    };
    for (std::size_t k = 0; k < cells.size(); ++k)
        if (list.use[k] && std::abs(distance[k]) > within(k)) return false;
    return true;
}

// Places each edge seen late on the one boundary within reach of when it may
// have come; false at the first with none or more than one.
bool PlaceLateEdges(const Prepared& list, const FrameGrid& grid, const LineSpread& spread, double period,
                    std::vector<std::int64_t>& cells) {
    const std::span<const double> t = list.edges.ms;
    const double reach = spread.reach_ms + kNeighbourMarginCells * period;
    bool holds = true;
    for (std::size_t k = 0; k < t.size() && holds; ++k) {
        if (!list.late[k] || list.dropped[k]) continue;
        const double late = list.late_ms[k];
        const std::int64_t near = Nearest(grid, t[k] - late / 2, list.edges.rising[k], (t[k] - t[0]) / period);
        int fitting = 0;
        for (std::int64_t c = near - 3; c <= near + 3; ++c) {
            const double at = grid.At(static_cast<double>(c), list.edges.rising[k]);
            if (at >= t[k] - late - reach && at <= t[k] + reach) {
                ++fitting;
                cells[k] = c;
            }
        }
        holds = fitting == 1;
    }
    return holds;
}

// The closing edge's cell: boundary 163 where it lies near enough to it, else -1.
std::int64_t ClosingCell(const Prepared& list, const FrameGrid& grid, double period) {
    const std::span<const double> t = list.edges.ms;
    const std::size_t n = t.size();
    const bool closes = std::abs(t[n - 1] - grid.At(kFrameCells, list.edges.rising[n - 1])) <= kClosingReachCells * period;
    return closes ? kFrameCells : -1;
}

// Judges a settled grid on the list.
Judged Judge(const Prepared& list, const Fitted& fitted, std::vector<std::int64_t> cells, double fitted_values,
             const SpreadSums& recent) {
    const FrameGrid& grid = fitted.grid;
    Judged judged;
    const double period = grid.PeriodAt(kMiddleCell);
    if (!(period >= kPeriodLowMs && period <= kPeriodHighMs)) return judged;
    std::vector<double> distance;
    judged.spread = Distances(list, grid, cells, fitted_values, distance);
    SpreadSums sums = recent;
    sums.Add(judged.spread);
    const LineSpread spread = SpreadOf(sums);
    bool holds = cells[0] == 0 && std::abs(grid.d) <= kRiseLimitCells * period;
    holds = holds && PunctualEdgesPlaced(list, fitted, cells, distance, spread, period);
    holds = holds && PlaceLateEdges(list, grid, spread, period, cells);
    cells.back() = ClosingCell(list, grid, period);
    // A glitch is one only where no run of a whole cell could shrink so far.
    if (list.glitches && 2 * spread.reach_ms > period * (1 - kGlitchCells - kNeighbourMarginCells)) holds = false;
    // Dropped edges lie on no boundary; the others come boundary after boundary.
    std::int64_t last = -1;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (list.dropped[k]) {
            cells[k] = -1;
            continue;
        }
        if (cells[k] <= last) holds = false;
        last = cells[k];
    }
    judged.spans = last == kFrameCells;
    judged.holds = holds && judged.spans;
    judged.cells = std::move(cells);
    return judged;
}

// Whether edge k was seen too late to take part in a fit.
bool SeenLate(const Prepared& list, std::size_t k) { return list.late_ms[k] >= kPunctualMs; }

// Glitches: changes closer than any cell, inside the list. An even number of
// them leaves the line as it was; with an odd number one of them is the
// line's own edge, which came somewhere between the first and the last of
// them. (A change seen late may come just before the next one: it is placed
// by when it may have come.) Drops them; false where a glitch lies at the
// list's ends, with no frame boundary to trust.
bool DropGlitches(Prepared& list, double rough) {
    const std::span<const double> t = list.edges.ms;
    const std::size_t n = t.size();
    for (std::size_t k = 0; k + 1 < n;) {
        if (t[k + 1] - t[k] >= kGlitchCells * rough || SeenLate(list, k) || SeenLate(list, k + 1)) {
            ++k;
            continue;
        }
        std::size_t last = k + 1;
        while (last + 1 < n && t[last + 1] - t[last] < kGlitchCells * rough && !SeenLate(list, last + 1)) ++last;
        if (k == 0 || last + 1 == n) return false;
        const bool one_edge = (last - k) % 2 == 0;
        for (std::size_t j = k; j <= last; ++j) list.dropped[j] = 1;
        if (one_edge) {
            list.dropped[last] = 0;
            list.late_ms[last] += t[last] - t[k];
        }
        list.glitches = true;
        k = last + 1;
    }
    return true;
}

// The edges a fit rests on: neither dropped nor seen late, nor the closing one.
void MarkPunctualEdges(Prepared& list) {
    const std::size_t n = list.edges.ms.size();
    for (std::size_t k = 0; k < n; ++k) list.late[k] = SeenLate(list, k);
    for (std::size_t k = 0; k < n; ++k) {
        // The closing edge ends the next frame's header: it is boundary 163 by
        // the frame's length, and where an engine unit's cells drift within a
        // frame, that header already follows the next frame's drift.
        list.use[k] = !list.dropped[k] && !list.late[k] && k + 1 < n;
        list.punctual += list.use[k];
    }
}

// The list ready for fitting, at the rough period of its cells; empty where
// glitches at its ends leave it without a frame boundary to trust.
std::optional<Prepared> Prepare(const ListEdges& edges, double rough) {
    const std::size_t n = edges.ms.size();
    Prepared list{edges, std::vector<std::uint8_t>(n), std::vector<std::uint8_t>(n), std::vector<std::uint8_t>(n, 0),
                  std::vector<double>(n, 0)};
    if (!edges.late_ms.empty()) list.late_ms.assign(edges.late_ms.begin(), edges.late_ms.end());
    if (!DropGlitches(list, rough)) return std::nullopt;
    MarkPunctualEdges(list);
    return list;
}

// The run's grid on this list, its edges first placed by the earlier frames alone.
std::optional<Judged> JudgeOnRunGrid(const Prepared& list, const GridSums& run_sums, double opening_ms,
                                     const SpreadSums& run_recent) {
    const std::span<const double> t = list.edges.ms;
    const std::size_t n = t.size();
    std::optional<Fitted> prior = FitGrid(t, std::vector<std::int64_t>(n, 0), std::vector<std::uint8_t>(n, 0),
                                          list.edges.rising, false, true, &run_sums);
    if (!prior) return std::nullopt;
    std::vector<std::int64_t> cells(n, 0);
    const double period = prior->grid.PeriodAt(kMiddleCell);
    for (std::size_t k = 0; k < n; ++k)
        if (list.use[k]) cells[k] = Nearest(prior->grid, t[k], list.edges.rising[k], (t[k] - t[0]) / period);
    auto settled = Settle(t, std::move(cells), list.use, list.edges.rising, list.punctual, &run_sums, opening_ms);
    if (!settled) return std::nullopt;
    return Judge(list, settled->second, std::move(settled->first), 1, run_recent);
}

// Two first guesses of the cells for the frame's own grid: the straight line
// through the list's ends (right for jitter, which spoils single runs) and run
// by run (right for cells that drift within the frame and bend the line).
std::array<std::vector<std::int64_t>, 2> FirstGuesses(const Prepared& list, double rough) {
    const std::span<const double> t = list.edges.ms;
    const std::size_t n = t.size();
    std::vector<std::int64_t> chord(n), runs(n);
    std::int64_t cell = 0;
    double previous = t[0];
    for (std::size_t k = 0; k < n; ++k) {
        chord[k] = std::llround((t[k] - t[0]) / rough);
        if (k > 0 && list.use[k]) {
            cell += std::max<std::int64_t>(1, std::llround((t[k] - previous) / rough));
            previous = t[k];
        }
        runs[k] = cell;
    }
    return {std::move(chord), std::move(runs)};
}

// Judges the frame's own grid settled from each first guess, each distinct
// placement once, and keeps in `outcome` the first spread and cells of one the
// edges span; whether the edges span 163 cells on any.
bool JudgeOnOwnGrids(const Prepared& list, double rough, double opening_ms, const SpreadSums& own_recent,
                     FitOutcome& outcome, std::vector<Judged>& judged) {
    const std::span<const double> t = list.edges.ms;
    std::vector<std::int64_t> first;
    bool own_spans = false;
    for (const std::vector<std::int64_t>& guess : FirstGuesses(list, rough)) {
        auto settled = Settle(t, guess, list.use, list.edges.rising, list.punctual, nullptr, opening_ms);
        if (!settled || settled->first == first) continue;
        first = settled->first;
        const double values = settled->second.unknowns;
        Judged own = Judge(list, settled->second, std::move(settled->first), values, own_recent);
        if (own.spans && !outcome.own_spread) outcome.own_spread = own.spread;
        if (own.spans && outcome.learn.empty()) outcome.learn = own.cells;
        own_spans = own_spans || own.spans;
        judged.push_back(std::move(own));
    }
    return own_spans;
}

// The one placement the judged grids allow: none where two that hold differ,
// where none holds, the failure says whether any grid spanned the frame.
void Choose(const std::vector<Judged>& judged, bool any_spans, FitOutcome& outcome) {
    const Judged* chosen = nullptr;
    for (const Judged& reading : judged) {
        if (!reading.holds) continue;
        if (chosen && chosen->cells != reading.cells) {
            outcome.failure = FitFailure::Between;  // two readings the evidence allows
            return;
        }
        chosen = &reading;
    }
    if (!chosen) {
        outcome.failure = judged.empty() || any_spans ? FitFailure::Between : FitFailure::Length;
        return;
    }
    outcome.failure = FitFailure::None;
    outcome.placement = FramePlacement{chosen->cells};
    outcome.learn = chosen->cells;
}

}  // namespace

double FrameGrid::At(double cell, bool rising) const {
    const double u = U(cell);
    return a + b * u + q * u * u + (rising ? d : 0);
}

double FrameGrid::PeriodAt(double cell) const { return (b + 2 * q * U(cell)) / kMiddleCell; }

void SpreadSums::Add(const SpreadSums& other) {
    edges += other.edges;
    freedom += other.freedom;
    sum2 += other.sum2;
    sum4 += other.sum4;
    largest = std::max(largest, other.largest);
}

LineSpread SpreadOf(const SpreadSums& sums) {
    LineSpread spread;
    if (sums.freedom < kFewestEdges) {
        spread.reach_ms = INFINITY;
        return spread;
    }
    spread.sigma_ms = std::sqrt(sums.sum2 / sums.freedom) * (1 + kSampleErrors / std::sqrt(2 * sums.freedom));
    const double mean2 = sums.sum2 / sums.edges;
    const double kurtosis = mean2 > 0 ? sums.sum4 / sums.edges / (mean2 * mean2) : 0;
    spread.hard_ended = kurtosis < kHardEndedKurtosis;
    spread.reach_ms = spread.hard_ended
                          ? sums.largest * (1 + kHardEndShortfalls / sums.edges) + kHardEndSlackCells * kCellMs
                          : kTailSigmas * spread.sigma_ms;
    return spread;
}

void RecentSpread::Add(const SpreadSums& frame) {
    frames_.push_back(frame);
    if (frames_.size() > kRecentFrames) frames_.pop_front();
    total_ = SpreadSums();
    for (const SpreadSums& sums : frames_) total_.Add(sums);
}

void GridSums::Add(double u, bool rising, double ms) {
    const double x[4] = {1, u, u * u, rising ? 1.0 : 0.0};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) m[i][j] += x[i] * x[j];
        m[i][4] += x[i] * ms;
    }
}

void RunGrid::Add(const ListEdges& edges, const std::vector<std::int64_t>& cells) {
    Points points;
    for (std::size_t k = 0; k < edges.ms.size(); ++k) {
        if (cells[k] < 0 || (!edges.late_ms.empty() && edges.late_ms[k] >= kPunctualMs)) continue;
        points.ms.push_back(edges.ms[k]);
        points.cells.push_back(cells[k]);
        points.rising.push_back(edges.rising[k]);
    }
    if (points.ms.size() < 2) return;
    frames_.push_back(std::move(points));
    if (frames_.size() > kRunFrames) frames_.pop_front();
}

std::optional<GridSums> RunGrid::On(double opening_ms) const {
    if (frames_.size() < 2) return std::nullopt;
    const Points& latest = frames_.back();
    const double period =
        (latest.ms.back() - latest.ms.front()) / static_cast<double>(latest.cells.back() - latest.cells.front());
    const double frame_ms = period * kFrameCells;
    if ((opening_ms - latest.ms.front()) / frame_ms > kRunReachFrames) return std::nullopt;
    GridSums sums;
    for (const Points& frame : frames_) {
        // Whole frames of 163 cells before the list's opening edge.
        const double before =
            std::round((opening_ms - frame.ms.front() + static_cast<double>(frame.cells.front()) * period) / frame_ms);
        for (std::size_t k = 0; k < frame.ms.size(); ++k)
            sums.Add(U(static_cast<double>(frame.cells[k]) - before * kFrameCells), frame.rising[k] != 0, frame.ms[k]);
    }
    return sums;
}

FitOutcome PlaceFrame(const ListEdges& edges, const std::optional<GridSums>& run_sums, const SpreadSums& own_recent,
                      const SpreadSums& run_recent) {
    FitOutcome outcome;
    outcome.failure = FitFailure::Length;
    const std::span<const double> t = edges.ms;
    const std::size_t n = t.size();
    if (n < 3 || edges.rising.size() != n || (!edges.late_ms.empty() && edges.late_ms.size() != n)) return outcome;
    const double rough = (t.back() - t.front()) / static_cast<double>(kFrameCells);
    if (!(rough >= kPeriodLowMs && rough <= kPeriodHighMs)) return outcome;
    outcome.failure = FitFailure::Between;

    const std::optional<Prepared> prepared = Prepare(edges, rough);
    if (!prepared) return outcome;
    const Prepared& list = *prepared;
    // The run's grid can place a list of late edges; its own edges alone cannot.
    // The opening edge is boundary 0 by the frame's definition; seen late, it is
    // placed like any other late edge and must come out so.
    const double opening_ms = list.use[0] ? t[0] : t[0] - list.late_ms[0] / 2;
    const bool own_grid = list.punctual >= kFewestEdges;
    if (!own_grid && !run_sums) return outcome;

    std::vector<Judged> judged;
    bool run_spans = false;
    if (run_sums) {
        if (std::optional<Judged> on_run = JudgeOnRunGrid(list, *run_sums, opening_ms, run_recent)) {
            if (on_run->spans) outcome.run_spread = on_run->spread;
            run_spans = on_run->spans;
            judged.push_back(std::move(*on_run));
        }
    }
    const bool own_spans = own_grid && JudgeOnOwnGrids(list, rough, opening_ms, own_recent, outcome, judged);
    Choose(judged, run_spans || own_spans, outcome);
    return outcome;
}

}  // namespace kestrovin
