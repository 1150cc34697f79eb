#pragma once
// Reading a frame on its cell grid.
//
// Rounding each run to whole cells on its own lets one late edge lengthen one
// run and shorten the next; inside a byte that flips a data bit while the
// framing still checks. Instead the edges of a whole frame are placed on one
// grid: a frame boundary to the next is exactly 163 cells, the cell period
// follows the measured frames, and the grid's phase is anchored on the
// punctual (earliest) edges. Timing errors of a thread or an adapter are
// lateness, so an edge goes to the boundary at or before it; an edge that fits
// no boundary within the tolerance, or a list whose edges fit two grids that
// read differently, makes the frame bad rather than guessed.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "capture/edge_list.h"
#include "capture/frame.h"
#include "capture/frame_decoder.h"

namespace kestrovin {

inline constexpr double kNominalCellMs = 8.2;

// A cell grid: boundaries at anchor_ms + j * period_ms for every whole j.
struct CellGrid {
    double period_ms = kNominalCellMs;
    double anchor_ms = 0;
};

// Places edges on a grid of one frame. `edge_ms` holds the time of the edge
// that opened the list, then the end of each run (all on one clock, in ms);
// `late_ms`, empty or one per edge, how late the line knows each edge to have
// been seen at most; `prior` is the grid predicted from earlier frames, if
// any. Returns each run's length in cells, or empty when the edges cannot be
// placed without doubt; `fitted` receives the grid fitted, also then.
std::optional<std::vector<std::int64_t>> PlaceOnGrid(std::span<const double> edge_ms, std::span<const double> late_ms,
                                                     const std::optional<CellGrid>& prior, CellGrid* fitted = nullptr);

// The reading side of one run: judges each captured list on the grid of recent
// frames, then decodes the tick list with the frame decoder, and counts the
// run's frames. A list without times is decoded as captured.
class FrameReader {
public:
    // As DecodeEdgeList: only Good writes `frame`.
    DecodeOutcome Read(const CapturedList& list, Frame& frame);
    // The tick list to decode, or empty for a frame that cannot be placed.
    std::optional<EdgeBlock> Place(const CapturedList& list);
    // A new reading run: forgets the grid and the counts.
    void Reset() { *this = FrameReader(); }

    int frames() const { return frames_; }  // decoded lists, good or bad
    int bad() const { return bad_; }

private:
    std::optional<CellGrid> grid_;
    std::vector<double> periods_;  // fitted cell periods of the latest good frames
    std::int64_t epoch_ = 0;       // counter value taken as time 0
    bool has_epoch_ = false;
    int frames_ = 0;
    int bad_ = 0;
};

}  // namespace kestrovin
