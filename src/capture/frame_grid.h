// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a frame on its cell grid.
//
// Rounding each run to whole cells on its own lets one late edge lengthen one
// run and shorten the next; inside a byte that flips a data bit while the
// framing still checks. Instead the edges of a whole frame are placed on one
// grid: a frame boundary to the next is exactly 163 cells. FrameReader, the
// reading object of a run, takes each captured list and gives a frame or the
// reason it has none. A line whose edges come when they happen is read on the
// grids of capture/frame_fit.h, nearest boundary with margin; an adapter's
// timer of up to half a cell is such a line, jittered by half a step. A slower
// timer reports edges only late, by up to a step: there the grid is the
// narrowest band that holds the edges of the recent frames, an edge inside the
// band goes to its boundary and an edge later than the band to the boundary at
// or before it, unless it comes near the next boundary's band (PlaceOnGrid). An
// edge that fits no boundary, or fits two, makes the frame bad rather than
// guessed; so does a frame whose own edges leave the band's place in doubt.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "capture/edge_list.h"
#include "capture/frame.h"
#include "capture/frame_decoder.h"
#include "capture/frame_fit.h"
#include "capture/line.h"

namespace kestrovin {

// A cell grid: boundaries at anchor_ms + j * period_ms for every whole j; the
// punctual edges of recent frames came width_ms or less after their boundary.
struct CellGrid {
    double period_ms = kCellMs;
    double anchor_ms = 0;
    double width_ms = 0;
    int edges = 0;  // how many edges the band rests on (0: not known)
    int end_edges = 0;  // the fewer of them in the outer tenth of the band at either end
};

// An edge on the grid: its boundary's number and its time.
struct GridPoint {
    double cell;
    double ms;
};

// Places edges on a grid of one frame. `edge_ms` holds the time of the edge
// that opened the list, then the end of each run (all on one clock, in ms);
// `late_ms`, empty or one per edge, how late the line knows each edge to have
// been seen; `prior` is the grid of earlier frames, if any (without one, the
// grid comes from this frame's edges alone). Returns each run's length in
// cells, or empty when the edges cannot be placed without doubt; `fitted`
// receives the grid used, also then (period 0: none could be fitted).
std::optional<std::vector<std::int64_t>> PlaceOnGrid(std::span<const double> edge_ms, std::span<const double> late_ms,
                                                     const std::optional<CellGrid>& prior, CellGrid* fitted = nullptr);

// Why a list did not give a frame.
enum class BadReason {
    Framing,  // placed on whole cells, but the groups or their start and stop cells do not check
    Between,  // an edge lies between two boundaries, or could belong to either of two
    Missed,   // changes the driver counted but the program never saw (or two runs of one level)
    NoGrid,   // the cell grid of the line is not known yet
    Length,   // the list is too short or too long for one frame
};
inline constexpr int kBadReasons = 5;
using BadReasonCounts = std::array<int, kBadReasons>;
// The short key `record` prints ("framing", "between", "missed", "no-grid", "length").
const char* BadReasonKey(BadReason reason);
// The user's text for the status bar's tooltip, as written (Russian): shown
// through Tr("BadFrames", text).
const char* BadReasonText(BadReason reason);

// The reading side of one run: places each captured list's edges on a grid of
// cells, decodes the runs between them with the frame decoder, and counts the run's
// frames, the bad ones by reason. A list without times is decoded as captured.
// The main window's handler and `kestrovin-cli record` both read through it.
class FrameReader {
public:
    // As DecodeEdgeList: only Good writes `frame`.
    DecodeOutcome Read(const CapturedList& list, Frame& frame);
    // The runs to decode, each as many cells long as the grid puts between its
    // edges (a list without times as captured), or empty for a frame that
    // cannot be placed.
    std::optional<std::vector<EdgeRecord>> Place(const CapturedList& list);
    // A new reading run: forgets the grid and the counts.
    void Reset() { *this = FrameReader(); }

    int frames() const { return frames_; }  // decoded lists, good or bad
    int bad() const { return bad_; }
    // The bad frames of the run by reason; they add up to bad().
    const BadReasonCounts& bad_reasons() const { return reasons_; }
    // Why the latest bad list was bad.
    BadReason last_reason() const { return last_reason_; }

private:
    using TimedList = std::pair<std::vector<double>, std::vector<double>>;  // edge and lateness ms of a list
    struct Pending {  // the lists the grid just used rests on, learnt from once it decodes
        std::vector<TimedList> lists;
        CellGrid grid;
    };
    // The grid of the latest lists together, when their edges leave no doubt.
    std::optional<CellGrid> GridFromRecentLists() const;
    void Learn(const std::vector<TimedList>& lists, const CellGrid& grid);
    // Forgets the recent lists and says why the list is bad.
    std::nullopt_t Refuse(BadReason reason);
    // The list's edge times and lateness in ms since the run's first edge.
    TimedList TimedInMs(const CapturedList& list);
    // A line whose edges come as they happen: on the run's or the frame's own
    // grid, else on the band of the recent frames.
    std::optional<std::vector<EdgeRecord>> PlaceOffTimer(const std::vector<EdgeRecord>& records,
                                                         const std::vector<double>& edge_ms,
                                                         const std::vector<double>& late_ms);
    // A line whose edges come on an adapter's timer ticks: a short step read as
    // jitter, a long one on the band.
    std::optional<std::vector<EdgeRecord>> PlaceThroughTimer(const std::vector<EdgeRecord>& records,
                                                             std::vector<double> edge_ms,
                                                             const std::vector<double>& late_ms);
    // The latest lists, for the band.
    void KeepRecent(const std::vector<double>& edge_ms, const std::vector<double>& late_ms);
    // The band of the recent frames: an edge within it goes to its boundary, one
    // later than it to the boundary at or before it (edges that come only late).
    std::optional<std::vector<EdgeRecord>> PlaceOnBand(const std::vector<EdgeRecord>& records,
                                                       std::vector<double> edge_ms, std::vector<double> late_ms);
    // The run's grid and the frame's own, nearest boundary first: a line not on
    // an adapter's ticks, or on a step short enough to read as jitter.
    std::optional<std::vector<EdgeRecord>> PlaceOnOwnGrid(const std::vector<EdgeRecord>& records,
                                                          const std::vector<double>& edge_ms,
                                                          const std::vector<double>& late_ms);

    // The edges of the latest lists that could be placed, for the run's grid, and
    // how far the recent frames' edges lay from their boundaries on it and on
    // their own grids.
    RunGrid run_grid_;
    RecentSpread own_spread_, run_spread_;
    std::optional<CellGrid> grid_;
    std::vector<std::vector<GridPoint>> history_;  // punctual edges of the latest good frames
    std::optional<Pending> pending_;
    std::vector<TimedList> recent_;  // the latest lists
    int bad_in_row_ = 0;
    bool through_timer_ = false;  // the line's edges came on an adapter's timer ticks
    double timer_step_ = 0;       // the longest step of that timer seen, ms
    bool missed_changes_ = false;  // the list just placed lacks changes the thread never saw
    std::int64_t epoch_ = 0;  // counter value taken as time 0
    bool has_epoch_ = false;
    int frames_ = 0;
    int bad_ = 0;
    BadReasonCounts reasons_{};
    BadReason last_reason_ = BadReason::Framing;
};

}  // namespace kestrovin
