// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/frame_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/translation.h"

namespace kestrovin {
namespace {

// Lengths that scale with the line are shares of its cell, in 328ths (25 us at
// the nominal cell); the others in ms are the timing of the machine and of the
// adapters' timers, whatever the line's cell.
// How far an edge may lie outside the band of recent frames and still be in it.
constexpr double kSlackMs = CellShareMs(10, 328);  // 0.25 ms
constexpr double kShortfalls = 16;
// A band's ends are thin where the outer part of kEndParts at either end holds
// less than kThinEnds of an even share of its edges; such a band needs room.
constexpr double kEndParts = 10;
constexpr double kThinEnds = 0.6;
constexpr double kThinEndsRoomMs = CellShareMs(60, 328);  // 1.5 ms
// A late edge this near the band of the next boundary could belong to either.
constexpr double kGuardMs = CellShareMs(32, 328);  // 0.8 ms
// The empty stretch before the band must be this wide, and this many times the
// widest gap inside the band, for the band's place to be plain.
constexpr double kClearGapMs = CellShareMs(12, 328);  // 0.3 ms
constexpr double kClearRatio = 1.6;
// Where n residues are scattered, the empty stretch must also be wider than
// chance leaves among them: a gap of period / n * (ln n + m) turns up with a
// chance of e^-m, and the search over periods tries some 60 independent ones.
constexpr double kChanceMargin = 18;
// Residues this close are one; most edges on a few residues are no scatter.
constexpr double kSameResidueMs = 0.001;
// Times this close to a whole number of timer steps are on the timer's steps.
constexpr double kStepToleranceMs = 0.002;
// Residues closer than this, or than chance spaces n residues over their span
// (span / n * (ln n + m)), belong to one bunch.
constexpr double kBunchGapMs = CellShareMs(10, 328);  // 0.25 ms
constexpr double kBunchMargin = 5;
// A timer's step this far from a frame's own cell is an adapter's.
constexpr double kOwnStepMs = 0.01;
// A timer's step must leave at least this much of the cell between the ticks
// of two boundaries.
constexpr double kStepRoomMs = CellShareMs(4, 328);  // 0.1 ms
// The bands of two neighbouring boundaries must leave this much between them.
constexpr double kBandRoomMs = CellShareMs(4, 328);  // 0.1 ms
// How far lateness at either end of a list may move its span, about a cell.
constexpr double kSpanReachMs = CellShareMs(360, 328);  // 9 ms
// A timer's step up to this share of the cell is read as jitter of half a step.
constexpr double kShortStepCells = 0.5;
constexpr std::size_t kHistoryFrames = 20;
constexpr std::size_t kRecentLists = 6;
constexpr int kBadBeforeRefit = 3;

using Point = GridPoint;

double Residue(double t, double origin, double period) {
    const double x = t - origin;
    const double r = x - std::floor(x / period) * period;
    return r < 0 ? r + period : (r >= period ? r - period : r);
}

// Width of the band that holds every point on a grid of `period`.
double BandWidth(const std::vector<Point>& points, double period, double* low = nullptr) {
    double lo = points.front().ms - points.front().cell * period, hi = lo;
    for (const Point& p : points) {
        const double r = p.ms - p.cell * period;
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    if (low) *low = lo;
    return hi - lo;
}

// The period within [low, high] whose band holds the points most narrowly (the
// width is convex in the period), with the band's start and width.
CellGrid NarrowestBand(const std::vector<Point>& points, double low, double high) {
    for (int i = 0; i < 60; ++i) {
        const double a = low + (high - low) / 3, b = high - (high - low) / 3;
        if (BandWidth(points, a) <= BandWidth(points, b)) high = b;
        else low = a;
    }
    CellGrid grid{(low + high) / 2, 0, 0, static_cast<int>(points.size())};
    grid.width_ms = BandWidth(points, grid.period_ms, &grid.anchor_ms);
    int low_end = 0, high_end = 0;
    for (const Point& p : points) {
        const double r = p.ms - p.cell * grid.period_ms - grid.anchor_ms;
        if (r <= grid.width_ms / kEndParts) ++low_end;
        if (r >= grid.width_ms * (kEndParts - 1) / kEndParts) ++high_end;
    }
    grid.end_edges = std::min(low_end, high_end);
    return grid;
}

// How far outside the band an edge may come: the band of n edges falls short of
// the spread that made it by about width / n at either end, more for few edges.
double Slack(const CellGrid& grid) {
    const double shortfall = grid.edges > 0 ? kShortfalls * grid.width_ms / grid.edges : 0;
    return std::min(std::max(kSlackMs, shortfall), 0.45 * (grid.period_ms - grid.width_ms));
}

// The cell period of a list that spans one frame.
double OwnPeriod(std::span<const double> edge_ms) {
    return (edge_ms.back() - edge_ms.front()) / static_cast<double>(kFrameCells);
}

// The step of the timer every edge came on (an adapter that reports changes at
// its latency timer's ticks): the shortest interval or a half, third or
// quarter of it, where all edges lie a whole number of such steps apart.
std::optional<double> TimerStep(std::span<const double> edge_ms) {
    double shortest = edge_ms[1] - edge_ms[0];
    for (std::size_t k = 2; k < edge_ms.size(); ++k) shortest = std::min(shortest, edge_ms[k] - edge_ms[k - 1]);
    for (int parts = 1; parts <= 4; ++parts) {
        const double step = shortest / parts;
        if (step < 0.5) break;
        bool on_steps = true;
        for (std::size_t k = 1; k < edge_ms.size() && on_steps; ++k) {
            const double steps = (edge_ms[k] - edge_ms[0]) / step;
            on_steps = std::abs(steps - std::round(steps)) * step < kStepToleranceMs;
        }
        if (on_steps) return step;
    }
    return std::nullopt;
}

// The step of the timer a frame's edges came on, where that timer is not the
// line's own cells: an adapter's. Edges on whole cells are the line's own.
std::optional<double> AdapterStep(std::span<const double> edge_ms) {
    const std::optional<double> step = TimerStep(edge_ms);
    if (!step) return std::nullopt;
    // An adapter's latency timer ticks in whole milliseconds; a list that spans
    // whole ticks of it looks like a line of such cells, but no engine unit's
    // edges come through a port on the microsecond of a whole millisecond.
    if (std::abs(*step - OwnPeriod(edge_ms)) > kOwnStepMs || std::abs(*step - std::round(*step)) < kStepToleranceMs)
        return step;
    return std::nullopt;
}

// The edges the line reports as seen on time.
std::vector<double> PunctualEdges(std::span<const double> edge_ms, std::span<const double> late_ms) {
    std::vector<double> punctual;
    for (std::size_t k = 0; k < edge_ms.size(); ++k)
        if (late_ms.empty() || late_ms[k] < kPunctualMs) punctual.push_back(edge_ms[k]);
    return punctual;
}

// The widest empty stretch between the residues of some times on a grid of
// `period`: how wide it is and the residue where it ends.
struct Stretch {
    double period = 0;
    double width = -1;
    double end = 0;
};

// The widest empty stretch between residues, the wrap-around one first, and
// where it ends. With n residues in n equal buckets a stretch at least one
// bucket wide exists, so the widest lies between buckets: no sorting needed.
class StretchFinder {
public:
    explicit StretchFinder(const std::vector<double>& times)
        : times_(times), bucket_low_(times.size()), bucket_high_(times.size()) {}

    double Widest(double period, double* gap_end) {
        const std::size_t buckets = times_.size();
        std::fill(bucket_low_.begin(), bucket_low_.end(), period);
        std::fill(bucket_high_.begin(), bucket_high_.end(), -1.0);
        for (double t : times_) {
            const double r = Residue(t, times_.front(), period);
            const std::size_t b =
                std::min(buckets - 1, static_cast<std::size_t>(r / period * static_cast<double>(buckets)));
            bucket_low_[b] = std::min(bucket_low_[b], r);
            bucket_high_[b] = std::max(bucket_high_[b], r);
        }
        double first = -1, previous = 0, widest = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            if (bucket_high_[b] < 0) continue;
            if (first < 0) {
                first = bucket_low_[b];
            } else if (bucket_low_[b] - previous > widest) {
                widest = bucket_low_[b] - previous;
                *gap_end = bucket_low_[b];
            }
            previous = bucket_high_[b];
        }
        // The wrap-around stretch comes first where two are equally wide.
        if (first + period - previous >= widest) {
            widest = first + period - previous;
            *gap_end = first;
        }
        return widest;
    }

private:
    const std::vector<double>& times_;
    std::vector<double> bucket_low_, bucket_high_;
};

// Of the periods from `rough` - `reach` to `rough` + `reach` in steps of
// `step`, the one at which the residues of `times` leave the widest empty stretch.
Stretch WidestStretch(const std::vector<double>& times, double rough, double reach, double step) {
    StretchFinder finder(times);
    Stretch best{rough, -1, 0};
    for (double period = rough - reach; period <= rough + reach; period += step) {
        double end = 0;
        const double gap = finder.Widest(period, &end);
        if (gap > best.width) best = {period, gap, end};
    }
    return best;
}

// The residues of `times` from the stretch's end on, in order, and the gaps between them.
struct Residues {
    std::vector<double> ordered;
    std::vector<double> gaps;
};

Residues OrderedResidues(const std::vector<double>& times, const Stretch& stretch) {
    Residues residues;
    for (double t : times) {
        const double r = Residue(t, times.front() + stretch.end, stretch.period);
        residues.ordered.push_back(r > stretch.period - 1e-6 ? r - stretch.period : r);  // the gap's end itself, rounded
    }
    std::sort(residues.ordered.begin(), residues.ordered.end());
    for (std::size_t i = 1; i < residues.ordered.size(); ++i)
        residues.gaps.push_back(residues.ordered[i] - residues.ordered[i - 1]);
    return residues;
}

// The ordered residues from..to() that lie closer together than chance spaces them.
struct Bunch {
    std::size_t from = 0;
    std::size_t size = 0;
    std::size_t to() const { return from + size - 1; }
};

// The bunch of the most residues; a gap wider than n residues spread evenly
// over their span would leave splits them.
Bunch LargestBunch(const Residues& residues) {
    const std::vector<double>& ordered = residues.ordered;
    const std::vector<double>& gaps = residues.gaps;
    const double count = static_cast<double>(ordered.size());
    const double bunch_gap =
        std::max(kBunchGapMs, (ordered.back() - ordered.front()) / count * (std::log(count) + kBunchMargin));
    Bunch best;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= gaps.size(); ++i) {
        if (i == gaps.size() || gaps[i] >= bunch_gap) {
            if (i + 1 - from > best.size) best = {from, i + 1 - from};
            from = i + 1;
        }
    }
    return best;
}

// Whether the empty stretch before the bunch leaves the band's place plain:
// wide enough, and wider than any gap inside the bunch.
bool PlainBefore(const Residues& residues, const Bunch& bunch, double period, std::span<const double> edge_ms) {
    const std::vector<double>& ordered = residues.ordered;
    const std::vector<double>& gaps = residues.gaps;
    const double before = bunch.from == 0 ? ordered.front() + period - ordered.back() : gaps[bunch.from - 1];
    double inside = 0;
    for (std::size_t i = bunch.from; i < bunch.to(); ++i) inside = std::max(inside, gaps[i]);
    if (before < kClearGapMs || before < kClearRatio * inside) return false;
    // Edges that a jittered line scatters at random leave a gap this wide by
    // chance somewhere; punctual edges share a few residues, and edges that an
    // adapter's timer reports in steps leave even gaps that show the empty one.
    std::size_t distinct = 1;
    for (double gap : gaps)
        if (gap > kSameResidueMs) ++distinct;
    if (2 * distinct > ordered.size() && !TimerStep(edge_ms)) {
        const double n = static_cast<double>(distinct);
        if (before < period / n * (std::log(n) + kChanceMargin)) return false;
    }
    return true;
}

// The times of the bunch's residues, each on its boundary.
std::vector<Point> BunchPoints(const std::vector<double>& times, const Stretch& stretch, const Residues& residues,
                               const Bunch& bunch) {
    const std::vector<double>& ordered = residues.ordered;
    const double period = stretch.period;
    const double origin = times.front() + stretch.end + ordered[bunch.from];
    std::vector<Point> points;
    for (double t : times) {
        const double span = ordered[bunch.to()] - ordered[bunch.from];
        double r = Residue(t, origin, period);
        if (r > (span + period) / 2) r -= period;  // just before the origin: rounding
        if (r < -1e-6 || r > span + 1e-6) continue;
        points.push_back({std::round((t - origin - r) / period), t});
    }
    return points;
}

// The grid that the punctual edges of `cells` cells show by themselves: the
// period at which their residues leave the widest empty stretch, the band the
// bunch after it (edges apart from the main bunch are late ones). Empty when
// another stretch comes near the widest, so that the band's place is in doubt.
std::optional<CellGrid> GridFromEdges(std::span<const double> edge_ms, std::span<const double> late_ms,
                                      std::int64_t cells) {
    const std::vector<double> punctual = PunctualEdges(edge_ms, late_ms);
    if (punctual.size() < 3) return std::nullopt;
    const double rough = (edge_ms.back() - edge_ms.front()) / static_cast<double>(cells);
    if (!(rough >= kPeriodLowMs && rough <= kPeriodHighMs)) return std::nullopt;

    // Lateness of up to a cell at either end moves the rough period by this much.
    const double reach = kSpanReachMs / static_cast<double>(cells);
    const double step = 0.04 / static_cast<double>(cells);
    const Stretch stretch = WidestStretch(punctual, rough, reach, step);
    if (!(stretch.period >= kPeriodLowMs && stretch.period <= kPeriodHighMs)) return std::nullopt;

    const Residues residues = OrderedResidues(punctual, stretch);
    const Bunch bunch = LargestBunch(residues);
    if (2 * bunch.size < residues.ordered.size()) return std::nullopt;  // no bunch holds most edges
    if (!PlainBefore(residues, bunch, stretch.period, edge_ms)) return std::nullopt;

    // The bunch's edges on their boundaries, and the narrowest band through them.
    const std::vector<Point> points = BunchPoints(punctual, stretch, residues, bunch);
    if (points.size() < 2) return std::nullopt;
    CellGrid grid = NarrowestBand(points, stretch.period - step, stretch.period + step);
    if (!(grid.period_ms >= kPeriodLowMs && grid.period_ms <= kPeriodHighMs)) return std::nullopt;
    return grid;
}

// Each edge's boundary number on `grid`, or empty when an edge fits none or two.
std::optional<std::vector<std::int64_t>> Boundaries(std::span<const double> edge_ms, std::span<const double> late_ms,
                                                    const CellGrid& grid) {
    const double period = grid.period_ms;
    if (period - grid.width_ms < kBandRoomMs) return std::nullopt;  // the bands of two boundaries touch
    // A band whose ends thin out (two spreads together, such as jitter before an
    // adapter's timer) reaches further than its edges show; with little room
    // before the next boundary's band, an edge at its end could belong to either.
    if (grid.end_edges < kThinEnds * grid.edges / kEndParts && period - grid.width_ms < kThinEndsRoomMs)
        return std::nullopt;
    const double slack = Slack(grid);
    std::vector<std::int64_t> cells(edge_ms.size());
    double low = 0, high = 0;
    bool first = true;
    for (std::size_t k = 0; k < edge_ms.size(); ++k) {
        const double x = edge_ms[k] - grid.anchor_ms;
        const double j = std::floor((x + slack) / period);
        const double r = x - j * period;  // within [-slack, period - slack)
        // Later than the band: the boundary at or before it, unless near the next one.
        if (r > grid.width_ms + slack && r > period - slack - kGuardMs) return std::nullopt;
        // An edge the line reports late could belong to an earlier boundary.
        if (!late_ms.empty() && late_ms[k] >= kPunctualMs && r - late_ms[k] < -slack - kGuardMs) return std::nullopt;
        cells[k] = static_cast<std::int64_t>(j);
        if (k > 0 && cells[k] <= cells[k - 1]) return std::nullopt;
        if (r <= grid.width_ms + slack && (late_ms.empty() || late_ms[k] < kPunctualMs)) {
            low = first ? r : std::min(low, r);
            high = first ? r : std::max(high, r);
            first = false;
        }
    }
    // The frame's own edges spread no wider than the band: an edge taken for
    // the far end of one boundary's band while it opens the next one's widens it.
    if (high - low > grid.width_ms + std::min(slack, (period - grid.width_ms - slack) / 2)) return std::nullopt;
    return cells;
}

// Whether every punctual edge lies in the band of its boundary and the list
// spans a frame.
bool Holds(std::span<const double> edge_ms, std::span<const double> late_ms, const CellGrid& grid) {
    const double slack = Slack(grid);
    for (std::size_t k = 0; k < edge_ms.size(); ++k) {
        if (!late_ms.empty() && late_ms[k] >= kPunctualMs) continue;
        const double x = edge_ms[k] - grid.anchor_ms;
        if (x - std::floor((x + slack) / grid.period_ms) * grid.period_ms > grid.width_ms + slack) return false;
    }
    const std::optional<std::vector<std::int64_t>> cells = Boundaries(edge_ms, late_ms, grid);
    return cells && cells->back() - cells->front() == kFrameCells;
}

bool Valid(std::span<const double> edge_ms, std::span<const double> late_ms) {
    if (edge_ms.size() < 3 || (!late_ms.empty() && late_ms.size() != edge_ms.size())) return false;
    for (std::size_t k = 0; k < edge_ms.size(); ++k)
        if (!std::isfinite(edge_ms[k]) || (k > 0 && !(edge_ms[k] > edge_ms[k - 1]))) return false;
    for (double late : late_ms)
        if (!std::isfinite(late)) return false;
    const double own_period = OwnPeriod(edge_ms);
    return own_period >= kPeriodLowMs && own_period <= kPeriodHighMs;
}

}  // namespace

std::optional<std::vector<std::int64_t>> PlaceOnGrid(std::span<const double> edge_ms, std::span<const double> late_ms,
                                                     const std::optional<CellGrid>& prior, CellGrid* fitted) {
    if (fitted) *fitted = CellGrid{0, 0, 0, 0};
    if (!Valid(edge_ms, late_ms)) return std::nullopt;
    std::optional<CellGrid> grid;
    if (prior && prior->period_ms >= kPeriodLowMs && prior->period_ms <= kPeriodHighMs && prior->width_ms >= 0)
        grid = prior;
    else
        grid = GridFromEdges(edge_ms, late_ms, kFrameCells);
    if (!grid) return std::nullopt;
    if (fitted) *fitted = *grid;
    const std::optional<std::vector<std::int64_t>> cells = Boundaries(edge_ms, late_ms, *grid);
    if (!cells || cells->back() - cells->front() != kFrameCells) return std::nullopt;
    std::vector<std::int64_t> runs(cells->size() - 1);
    for (std::size_t k = 1; k < cells->size(); ++k) runs[k - 1] = (*cells)[k] - (*cells)[k - 1];
    return runs;
}

std::optional<CellGrid> FrameReader::GridFromRecentLists() const {
    // All the latest lists first: a latency that spreads the edges over most of a
    // cell leaves gaps in one frame's residues that several frames fill.
    // All the latest lists, then the last two, then this one alone.
    std::vector<std::size_t> uses{recent_.size()};
    for (std::size_t use : {std::size_t{2}, std::size_t{1}})
        if (use < recent_.size()) uses.push_back(use);
    // Edges on a timer's ticks take few residues, so a few frames leave empty
    // stretches between them even where the line's edges spread over the whole
    // cell (a line that jitters before the timer): only the whole set of recent
    // lists can show a stretch that stays empty. Once the line has shown such
    // a timer, a list whose span happens to be whole ticks of it, one tick a
    // cell, is no clean line either.
    if (through_timer_ && TimerStep(recent_.back().first)) {
        if (recent_.size() < kRecentLists) return std::nullopt;
        uses = {recent_.size()};
    }
    for (std::size_t use : uses) {
        std::vector<double> edge_ms, late_ms;
        bool with_lateness = true;
        for (std::size_t i = recent_.size() - use; i < recent_.size(); ++i) {
            const auto& [times, lates] = recent_[i];
            const std::size_t skip = edge_ms.empty() ? 0 : 1;  // a list opens at the previous one's last edge
            edge_ms.insert(edge_ms.end(), times.begin() + static_cast<std::ptrdiff_t>(skip), times.end());
            if (lates.empty()) with_lateness = false;
            late_ms.insert(late_ms.end(), lates.begin() + static_cast<std::ptrdiff_t>(std::min(skip, lates.size())),
                           lates.end());
        }
        if (!with_lateness) late_ms.clear();
        const std::optional<CellGrid> grid =
            GridFromEdges(edge_ms, late_ms, kFrameCells * static_cast<std::int64_t>(use));
        // Edges that happen to leave a stretch empty in some lists fill it in others.
        if (grid && std::all_of(recent_.begin(), recent_.end(),
                                [&](const auto& list) { return Holds(list.first, list.second, *grid); }))
            return grid;
    }
    return std::nullopt;
}

void FrameReader::Learn(const std::vector<TimedList>& lists, const CellGrid& grid) {
    // Every punctual edge of the frames that decoded, as placed.
    const double slack = Slack(grid);
    for (const auto& [edge_ms, late_ms] : lists) {
        std::vector<Point> points;
        for (std::size_t k = 0; k < edge_ms.size(); ++k) {
            if (!late_ms.empty() && late_ms[k] >= kPunctualMs) continue;
            points.push_back({std::floor((edge_ms[k] - grid.anchor_ms + slack) / grid.period_ms), edge_ms[k]});
        }
        history_.push_back(std::move(points));
        if (history_.size() > kHistoryFrames) history_.erase(history_.begin());
    }
    std::vector<Point> all;
    for (const std::vector<Point>& frame : history_) all.insert(all.end(), frame.begin(), frame.end());
    if (all.size() < 2) return;
    const double reach = 2.0 / static_cast<double>(kFrameCells);
    const CellGrid refit = NarrowestBand(all, grid.period_ms - reach, grid.period_ms + reach);
    if (refit.period_ms >= kPeriodLowMs && refit.period_ms <= kPeriodHighMs) grid_ = refit;
}

std::nullopt_t FrameReader::Refuse(BadReason reason) {
    recent_.clear();
    last_reason_ = reason;
    return std::nullopt;
}

FrameReader::TimedList FrameReader::TimedInMs(const CapturedList& list) {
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
    return {std::move(edge_ms), std::move(late_ms)};
}

std::optional<std::vector<EdgeRecord>> FrameReader::Place(const CapturedList& list) {
    pending_.reset();
    missed_changes_ = false;
    std::vector<EdgeRecord> records = UnpackEdgeList(list.block);
    if (list.times.empty() || list.frequency <= 0) return records;
    if (list.times.size() != records.size() + 1) return Refuse(BadReason::Length);
    // A list with changes the thread never saw says nothing of the grid: it is
    // bad, but the grid stands. A missed change shows as two runs of one level
    // in a row, where the driver keeps no count.
    missed_changes_ = list.missed_changes != 0;
    for (std::size_t k = 1; k < records.size(); ++k)
        if ((records[k].level != 0) == (records[k - 1].level != 0)) missed_changes_ = true;
    if (missed_changes_) return Refuse(BadReason::Missed);
    auto [edge_ms, late_ms] = TimedInMs(list);
    if (!Valid(edge_ms, late_ms)) return Refuse(BadReason::Length);

    // Edges that come on an adapter's timer ticks come only late, by up to a
    // step: their grid is the band of recent frames. Any other line is read on
    // each frame's own grid, nearest boundary first.
    if (const std::optional<double> step = AdapterStep(edge_ms)) {
        through_timer_ = true;
        timer_step_ = std::max(timer_step_, *step);
    }
    if (!through_timer_) return PlaceOffTimer(records, edge_ms, late_ms);
    return PlaceThroughTimer(records, std::move(edge_ms), late_ms);
}

std::optional<std::vector<EdgeRecord>> FrameReader::PlaceOffTimer(const std::vector<EdgeRecord>& records,
                                                                  const std::vector<double>& edge_ms,
                                                                  const std::vector<double>& late_ms) {
    // The band of the recent frames follows every list, and places what the
    // run's and the frame's own grid cannot yet on a line whose spread has a
    // sharp end (jitter of nearly half a cell, before many frames have come).
    KeepRecent(edge_ms, late_ms);
    std::optional<std::vector<EdgeRecord>> placed = PlaceOnOwnGrid(records, edge_ms, late_ms);
    if (placed || !SpreadOf(own_spread_.sums()).hard_ended || last_reason_ == BadReason::Length) {
        if (placed && grid_) pending_ = Pending{{{edge_ms, late_ms}}, *grid_};
        return placed;
    }
    const BadReason own_reason = last_reason_;
    placed = PlaceOnBand(records, edge_ms, late_ms);
    if (!placed) last_reason_ = own_reason;
    return placed;
}

std::optional<std::vector<EdgeRecord>> FrameReader::PlaceThroughTimer(const std::vector<EdgeRecord>& records,
                                                                      std::vector<double> edge_ms,
                                                                      const std::vector<double>& late_ms) {
    // A short step spreads each edge evenly over the step after its change: from
    // the middle of the step it is a line that jitters by half a step either way.
    if (timer_step_ <= kShortStepCells * OwnPeriod(edge_ms)) {
        for (double& ms : edge_ms) ms -= timer_step_ / 2;
        return PlaceOnOwnGrid(records, edge_ms, late_ms);
    }
    // A timer whose step is no shorter than the line's cell may report the
    // edges of two boundaries at one tick: no grid can tell them apart.
    if (timer_step_ > OwnPeriod(edge_ms) - kStepRoomMs) {
        last_reason_ = BadReason::Between;
        return std::nullopt;
    }
    KeepRecent(edge_ms, late_ms);
    return PlaceOnBand(records, edge_ms, late_ms);
}

void FrameReader::KeepRecent(const std::vector<double>& edge_ms, const std::vector<double>& late_ms) {
    if (!recent_.empty() && recent_.back().first.back() != edge_ms.front()) recent_.clear();
    recent_.emplace_back(edge_ms, late_ms);
    if (recent_.size() > kRecentLists) recent_.erase(recent_.begin());
}

std::optional<std::vector<EdgeRecord>> FrameReader::PlaceOnBand(const std::vector<EdgeRecord>& records,
                                                                std::vector<double> edge_ms, std::vector<double> late_ms) {
    // A list whose late edges fit no boundary would keep every grid of the
    // recent lists from holding: it leaves them, with the lists before it.
    const bool with_late_edges =
        std::any_of(late_ms.begin(), late_ms.end(), [](double late) { return late >= kPunctualMs; });
    std::optional<CellGrid> grid = grid_;
    if (!grid) grid = GridFromRecentLists();
    const std::optional<std::vector<std::int64_t>> runs =
        grid ? PlaceOnGrid(edge_ms, late_ms, grid) : std::nullopt;
    if (!runs) {
        last_reason_ = grid ? BadReason::Between : BadReason::NoGrid;
        if (with_late_edges) recent_.clear();
        return std::nullopt;
    }
    // A grid fitted to the recent lists rests on all of them: learning it from
    // this frame alone would narrow the band to the few residues one frame takes.
    if (grid_) pending_ = Pending{{{std::move(edge_ms), std::move(late_ms)}}, *grid};
    else pending_ = Pending{recent_, *grid};
    std::vector<EdgeRecord> placed = records;
    for (std::size_t k = 0; k < placed.size(); ++k) placed[k].cells = (*runs)[k];
    return placed;
}

std::optional<std::vector<EdgeRecord>> FrameReader::PlaceOnOwnGrid(const std::vector<EdgeRecord>& records,
                                                                   const std::vector<double>& edge_ms,
                                                                   const std::vector<double>& late_ms) {
    // The edge that opened the list left the level of the list's first run;
    // every later edge, the level opposite to the run it ended.
    std::vector<std::uint8_t> rising(edge_ms.size());
    rising[0] = records[0].level != 0;
    for (std::size_t k = 1; k < edge_ms.size(); ++k) rising[k] = records[k - 1].level == 0;
    const ListEdges edges{edge_ms, late_ms, rising};
    const FitOutcome outcome =
        PlaceFrame(edges, run_grid_.On(edge_ms.front()), own_spread_.sums(), run_spread_.sums());
    if (outcome.own_spread) own_spread_.Add(*outcome.own_spread);
    if (outcome.run_spread) run_spread_.Add(*outcome.run_spread);
    // The run's grid learns from every list its edges could be placed in, also
    // from one in doubt: one misplaced edge among a thousand hardly moves a
    // least-squares grid, while a line that no single frame pins down (jitter
    // of nearly half a cell) is read only through the run's grid.
    if (!outcome.learn.empty()) run_grid_.Add(edges, outcome.learn);
    if (!outcome.placement) {
        last_reason_ = outcome.failure == FitFailure::Length ? BadReason::Length : BadReason::Between;
        return std::nullopt;
    }
    // The runs between the edges kept: a glitch's two changes leave the run
    // they interrupted whole.
    const std::vector<std::int64_t>& cells = outcome.placement->cells;
    std::vector<EdgeRecord> placed;
    std::size_t from = 0;
    for (std::size_t k = 1; k < edge_ms.size(); ++k) {
        if (cells[k] < 0) continue;
        placed.push_back({records[from].level, cells[k] - cells[from]});
        from = k;
    }
    return placed;
}

DecodeOutcome FrameReader::Read(const CapturedList& list, Frame& frame) {
    if (list.block.size() > kMaxEdgeBlockBytes) return DecodeOutcome::Ignored;
    ++frames_;
    const std::optional<std::vector<EdgeRecord>> placed = Place(list);
    const DecodeOutcome outcome = placed ? DecodeRuns(*placed, frame) : DecodeOutcome::Bad;
    if (outcome == DecodeOutcome::Good) {
        bad_in_row_ = 0;
        if (pending_) Learn(pending_->lists, pending_->grid);
    } else {
        ++bad_;
        if (placed) last_reason_ = BadReason::Framing;
        ++reasons_[static_cast<std::size_t>(last_reason_)];
        // A grid that keeps failing may have lost the line: fit it afresh.
        if (!missed_changes_ && ++bad_in_row_ >= kBadBeforeRefit) {
            grid_.reset();
            history_.clear();
        }
    }
    pending_.reset();
    return outcome;
}

const char* BadReasonKey(BadReason reason) {
    switch (reason) {
        case BadReason::Framing: return "framing";
        case BadReason::Between: return "between";
        case BadReason::Missed: return "missed";
        case BadReason::NoGrid: return "no-grid";
        case BadReason::Length: return "length";
    }
    return "framing";
}

const char* BadReasonText(BadReason reason) {
    switch (reason) {
        case BadReason::Framing: return KV_TEXT("BadFrames", "не сходится разметка кадра");
        case BadReason::Between: return KV_TEXT("BadFrames", "фронт между границами бит");
        case BadReason::Missed: return KV_TEXT("BadFrames", "изменения линии пропущены");
        case BadReason::NoGrid: return KV_TEXT("BadFrames", "сетка бит ещё не найдена");
        case BadReason::Length: return KV_TEXT("BadFrames", "кадр слишком короткий или длинный");
    }
    return "";
}

}  // namespace kestrovin
