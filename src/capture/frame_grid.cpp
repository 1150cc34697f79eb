#include "capture/frame_grid.h"

#include <algorithm>
#include <cmath>

namespace kestrovin {
namespace {

constexpr std::int64_t kFrameCells = 163;
// A cell period further than this from the nominal one is no engine unit's.
constexpr double kPeriodLow = kNominalCellMs * 0.9;
constexpr double kPeriodHigh = kNominalCellMs * 1.1;
// Lateness up to the next boundary less this gap still counts as lateness.
constexpr double kGuardMs = 0.5;
// An edge may come this much before the grid fitted to the others.
constexpr double kEarlyMs = 0.3;
// An empty stretch this wide among the residues shows the grid's phase by itself.
constexpr double kClearGapMs = 1.0;
// A frame's grid may sit this far from the one the earlier frames predict.
constexpr double kPhaseDriftMs = 1.5;
// Edges the line reports as later than this take no part in fitting the grid.
constexpr double kPunctualMs = 0.5;
constexpr std::size_t kPeriodHistory = 8;

double Residue(double t, double anchor, double period) {
    const double r = std::fmod(t - anchor, period);
    return r < 0 ? r + period : r;
}

std::int64_t CellOf(double t, double anchor, double period) {
    return static_cast<std::int64_t>(std::floor((t - anchor + kEarlyMs) / period));
}

// The phase the punctual edges show by themselves: their residues modulo the
// period bunch up, with a clear empty stretch before the earliest. Of several
// such stretches the one that leaves the edges least late wins: lateness is
// one-sided, so the punctual bunch comes first.
std::optional<double> PhaseFromGap(std::span<const double> x, const std::vector<std::size_t>& punctual, double period) {
    std::vector<double> residues;
    residues.reserve(punctual.size());
    for (std::size_t k : punctual) residues.push_back(Residue(x[k], x[punctual.front()], period));
    std::sort(residues.begin(), residues.end());
    std::optional<double> best;
    double least_late = 0;
    for (std::size_t k = 0; k < residues.size(); ++k) {
        const double gap = k == 0 ? residues.front() + period - residues.back() : residues[k] - residues[k - 1];
        if (gap < kClearGapMs) continue;
        double late = 0;
        for (double r : residues) late += Residue(r, residues[k], period);
        if (!best || late < least_late) {
            best = residues[k];
            least_late = late;
        }
    }
    if (!best) return std::nullopt;
    return x[punctual.front()] + *best;
}

// Fits period and phase to the punctual edges, starting from `grid`: each
// edge goes to the boundary at or before it, the line is fitted to the
// earlier half, and the grid is anchored on the earliest edge.
std::optional<CellGrid> Fit(std::span<const double> x, const std::vector<std::size_t>& punctual, CellGrid grid) {
    std::vector<std::int64_t> cells(punctual.size());
    std::vector<double> late(punctual.size());
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < punctual.size(); ++i) {
            cells[i] = CellOf(x[punctual[i]], grid.anchor_ms, grid.period_ms);
            late[i] = x[punctual[i]] - grid.anchor_ms - static_cast<double>(cells[i]) * grid.period_ms;
        }
        std::vector<double> sorted = late;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        const double median = sorted[sorted.size() / 2];
        double n = 0, sc = 0, sx = 0, scc = 0, scx = 0;
        const double c0 = static_cast<double>(cells.front());
        for (std::size_t i = 0; i < punctual.size(); ++i) {
            if (late[i] > median) continue;
            const double c = static_cast<double>(cells[i]) - c0;
            n += 1;
            sc += c;
            sx += x[punctual[i]];
            scc += c * c;
            scx += c * x[punctual[i]];
        }
        const double spread = n * scc - sc * sc;
        if (n < 2 || spread <= 0) return std::nullopt;
        const double period = (n * scx - sc * sx) / spread;
        if (!(period >= kPeriodLow && period <= kPeriodHigh)) return std::nullopt;
        grid = {period, (sx - period * sc) / n - period * c0};
        double earliest = x[punctual[0]] - grid.anchor_ms - static_cast<double>(cells[0]) * period;
        for (std::size_t i = 1; i < punctual.size(); ++i)
            earliest = std::min(earliest, x[punctual[i]] - grid.anchor_ms - static_cast<double>(cells[i]) * period);
        grid.anchor_ms += earliest;
    }
    return grid;
}

}  // namespace

std::optional<std::vector<std::int64_t>> PlaceOnGrid(std::span<const double> edge_ms, std::span<const double> late_ms,
                                                     const std::optional<CellGrid>& prior, CellGrid* fitted) {
    const std::size_t count = edge_ms.size();
    if (count < 3 || (!late_ms.empty() && late_ms.size() != count)) return std::nullopt;
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(edge_ms[k]) || (k > 0 && !(edge_ms[k] > edge_ms[k - 1]))) return std::nullopt;
    const double own_period = (edge_ms.back() - edge_ms.front()) / static_cast<double>(kFrameCells);
    if (!(own_period >= kPeriodLow && own_period <= kPeriodHigh)) return std::nullopt;
    const bool has_prior = prior && prior->period_ms >= kPeriodLow && prior->period_ms <= kPeriodHigh;

    std::vector<std::size_t> punctual;
    for (std::size_t k = 0; k < count; ++k)
        if (late_ms.empty() || late_ms[k] < kPunctualMs) punctual.push_back(k);
    if (punctual.size() < 3) return std::nullopt;

    // Where the phase is not plain from this frame alone, the grid of the
    // earlier frames decides.
    const double period = has_prior ? prior->period_ms : own_period;
    CellGrid start{period, 0};
    if (const std::optional<double> phase = PhaseFromGap(edge_ms, punctual, period)) {
        start.anchor_ms = *phase;
    } else if (has_prior) {
        start.anchor_ms = prior->anchor_ms;
    } else {
        return std::nullopt;
    }
    const std::optional<CellGrid> grid = Fit(edge_ms, punctual, start);
    if (!grid) return std::nullopt;
    if (fitted) *fitted = *grid;

    std::vector<std::int64_t> cells(count);
    for (std::size_t k = 0; k < count; ++k) {
        cells[k] = CellOf(edge_ms[k], grid->anchor_ms, grid->period_ms);
        const double late = edge_ms[k] - grid->anchor_ms - static_cast<double>(cells[k]) * grid->period_ms;
        // Too near the next boundary to tell lateness from earliness.
        if (late > grid->period_ms - kGuardMs - kEarlyMs) return std::nullopt;
        // An edge the line reports late could belong to an earlier boundary.
        if (!late_ms.empty() && late_ms[k] > 0 &&
            CellOf(edge_ms[k] - late_ms[k], grid->anchor_ms, grid->period_ms) != cells[k])
            return std::nullopt;
        if (k > 0 && cells[k] <= cells[k - 1]) return std::nullopt;
    }
    if (cells.back() - cells.front() != kFrameCells) return std::nullopt;
    // The grid runs on from frame to frame: one that jumped is a misplaced anchor.
    if (has_prior && std::abs(std::remainder(grid->anchor_ms - prior->anchor_ms, prior->period_ms)) > kPhaseDriftMs)
        return std::nullopt;
    std::vector<std::int64_t> runs(count - 1);
    for (std::size_t k = 1; k < count; ++k) runs[k - 1] = cells[k] - cells[k - 1];
    return runs;
}

std::optional<EdgeBlock> FrameReader::Place(const CapturedList& list) {
    const std::vector<EdgeRecord> records = UnpackEdgeList(list.block);
    if (list.times.empty() || list.frequency <= 0) return list.block;
    if (list.times.size() != records.size() + 1 || list.missed_changes != 0) return std::nullopt;
    // A missed change shows as two runs of one level in a row.
    for (std::size_t k = 1; k < records.size(); ++k)
        if ((records[k].level != 0) == (records[k - 1].level != 0)) return std::nullopt;
    if (!has_epoch_) {
        epoch_ = list.times.front();
        has_epoch_ = true;
    }
    std::vector<double> edge_ms(list.times.size());
    const double per_ms = static_cast<double>(list.frequency) / 1000.0;
    for (std::size_t k = 0; k < edge_ms.size(); ++k) edge_ms[k] = static_cast<double>(list.times[k] - epoch_) / per_ms;
    std::vector<double> late_ms;
    if (list.lateness.size() == list.times.size())
        for (std::int64_t late : list.lateness) late_ms.push_back(static_cast<double>(late) / per_ms);

    std::optional<CellGrid> prior = grid_;
    if (prior && !periods_.empty()) {
        double sum = 0;
        for (double p : periods_) sum += p;
        prior->period_ms = sum / static_cast<double>(periods_.size());
    }
    CellGrid fitted{0, 0};
    const std::optional<std::vector<std::int64_t>> runs = PlaceOnGrid(edge_ms, late_ms, prior, &fitted);
    if (!runs && fitted.period_ms == 0) return std::nullopt;
    grid_ = fitted;
    periods_.push_back(fitted.period_ms);
    if (periods_.size() > kPeriodHistory) periods_.erase(periods_.begin());
    if (!runs) return std::nullopt;  // fits, but not where the earlier frames said: the grid follows it

    std::vector<EdgeRecord> placed = records;
    for (std::size_t k = 0; k < placed.size(); ++k) placed[k].ticks = (*runs)[k];
    return PackEdgeList(placed);
}

DecodeOutcome FrameReader::Read(const CapturedList& list, Frame& frame) {
    if (list.block.size() > kMaxEdgeBlockBytes) return DecodeOutcome::Ignored;
    ++frames_;
    const std::optional<EdgeBlock> placed = Place(list);
    const DecodeOutcome outcome = placed ? DecodeEdgeList(*placed, frame) : DecodeOutcome::Bad;
    if (outcome != DecodeOutcome::Good) ++bad_;
    return outcome;
}

}  // namespace kestrovin
