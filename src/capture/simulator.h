// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in engine simulator: a serial line whose DSR input carries the
// frames of a drive as the engine control unit sends them, 163 cells of 8.2 ms
// per frame, in real time on the system clock or instantly on a manual clock.
// It can replay a raw-frame table, shake every edge by a random jitter,
// deliver edges late in steps of a USB adapter's latency timer, and spoil a
// share of the frames, run its cells long or short, model a thread that now
// and then comes back late (missing the changes meanwhile) and send without
// waiting on a virtual clock. Faults of the line itself: edges scattered
// normally, rising edges late, one edge a frame out of place, cells that
// stretch across the frame, short glitches and edges lost without a trace.
// Instead of frames it can replay a change file: exactly the changes a reading
// once saw, with the changes it missed counted.
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "capture/edge_file.h"
#include "capture/frame.h"
#include "platform/counter.h"
#include "platform/serial_line.h"

namespace kestrovin {

struct SimulatorOptions {
    std::vector<FrameBytes> replay;  // empty: the synthetic drive
    // Non-empty: these changes of a change file instead of frames, each at its
    // time after a lead-in change (the line shows LEVEL, its MISSED raising the
    // driver's count first); the shaping options below do not apply to them.
    std::vector<LineChange> edges;
    double jitter_ms = 0;            // each edge moves by a uniform amount in [-jitter, +jitter], 0..50
    double latency_ms = 0;           // edges are seen only at multiples of this (0: at once), 0..1000
    double bad_share = 0;            // share of frames whose framing is spoilt, 0..1
    bool loop = true;                // replay from the start after the last frame
    std::uint32_t seed = 1;
    double period_percent = 0;       // the engine unit's cell period off the nominal 8.2 ms by this
    double late_share = 0;           // share of wakes that come back late (a busy machine)
    double late_burst = 0.15;        // chance that the wake after a late one is late too
    bool virtual_clock = false;      // send at once on a clock of the line's own
    double gauss_ms = 0;             // each edge moves by a normal amount of this standard deviation, 0..5
    double rise_ms = 0;              // rising edges (line 0 to 1) come this much later than falling ones, 0..5
    // In one frame in five (drawn for each frame), one of its edges other than
    // the first comes early or late by a uniform amount up to this, 0..8.
    double shift_ms = 0;
    // The cell period ramps linearly across each frame from -drift % to
    // +drift % of the cell period (negative: from +|drift| to -|drift|); the
    // frame keeps its length, so the next one starts where it would. -10..10.
    double drift_percent = 0;
    // Share of frames with one glitch: the line flips and flips back 0.1 to
    // 0.5 ms later at a random place inside the frame, both changes seen. 0..1.
    double glitch_share = 0;
    // Share of frames that lose one edge: the change is neither seen nor
    // counted by the driver, as if the line had not made it. 0..1.
    double lose_share = 0;
};

// Parses "replay=FILE.csv,jitter=1.5,latency=16,bad=0.05,loop=0,seed=7,
// period=-3,late=0.025,burst=0.15,clock=virtual,gauss=0.5,rise=1,shift=4,
// drift=3,glitch=0.1,lose=0.05" or "edges=FILE.edges,...". A time in ms is
// 0 or at least 0.001 (a microsecond).
// Throws std::invalid_argument with a message naming the bad part and, for a
// number, its range; a malformed file is named with its line.
SimulatorOptions ParseSimulatorOptions(const std::string& text);

class SimulatorLine final : public SerialLine {
public:
    SimulatorLine(SimulatorOptions options, const WaitableClock& clock);
    ~SimulatorLine() override;

    WaitResult WaitForDsrChange() override;
    std::optional<bool> ReadDsr() override { return dsr_; }
    void CancelWait() override;
    WaitMethod wait_method() const override { return WaitMethod::Simulated; }
    std::optional<int> latency_ms() const override;
    std::optional<std::uint64_t> DsrChangeCount() override { return changes_; }
    // From the change (as the thread should have seen it) to now: the modelled
    // lateness and whatever this process really overslept since.
    std::optional<std::int64_t> WakeLateness() override {
        if (!started_) return std::nullopt;
        return std::max<std::int64_t>(0, clock_.Now() - due_);
    }
    const PerformanceCounter* OwnClock() const override { return options_.virtual_clock ? &own_clock_ : nullptr; }
    // A replayed change file already holds the levels as the reading saw them.
    bool ShowsReadingLevels() const override { return !options_.edges.empty(); }
    std::string hint() const override;
    std::string Description() const override;

    // With loop off: true once the last frame (or change) has left the line.
    bool finished() const { return finished_; }
    // The frame bytes sent as frame `index`, spoilt or not.
    FrameBytes FrameAt(long index) const;

private:
    std::uint8_t CellAt(long cell);
    void LoadFrame(long index);
    // When the cell begins on the line's clock, in ns (the cells of a frame
    // drift as drift_percent says).
    double CellStart(long cell) const;
    bool IsLost(long cell) const;
    // How late the thread comes back from this wake, in ns.
    double DrawLateness();
    // Replay of a change file: the next change on this line's clock, passing
    // on to the next round when looping; false after the last without loop.
    bool NextReplayed(std::int64_t& when, std::uint8_t& level, std::int64_t& missed);
    void TakeReplayed();
    WaitResult WaitForReplayedChange();

    // The next change of the synthetic line somebody sees: the cell it begins
    // and the line's level before it.
    struct NextChange {
        long cell;
        std::uint8_t before;
    };
    void StartSynthetic();
    // Empty where the line does not change within four frames.
    std::optional<NextChange> FindNextChange();
    // With loop off after the last frame the line ends; else it rests.
    WaitResult RestAfterLastChange();
    // False (the wake taken) where CancelWait cut the sleep short.
    bool SleepUnlessCancelled(std::int64_t when);
    // `time` on the adapter's latency steps, where it has them.
    double OnAdapterSteps(double time) const;
    // Whether a glitch flips the line within the present run, or is to flip it back.
    bool GlitchBefore(long next) const;
    WaitResult DeliverGlitchChange();
    // When the line makes the change (an edge moved, a rising edge late).
    double ChangeTime(const NextChange& next) const;
    // When the change is delivered: jittered, then on the adapter's steps.
    double ShakenDelivery(double change);
    // Counts the changes from the next one up to cell `seen`, seen or not.
    void CountPassedChanges(const NextChange& next, long seen);
    WaitResult DeliverChange(const NextChange& next);

    SimulatorOptions options_;
    ManualClock own_clock_;
    const WaitableClock& clock_;
    double cell_ns_;
    int wake_fd_;
    std::atomic<bool> cancel_{false};
    std::mt19937 random_;
    bool started_ = false;
    std::int64_t start_time_ = 0;
    std::int64_t last_delivery_ = 0;
    long cell_ = 0;  // position on the line, counted from the start of the lead-in
    bool dsr_ = false;
    long frame_ = -1;
    std::vector<std::uint8_t> frame_cells_;
    long previous_frame_ = -1;
    std::vector<std::uint8_t> previous_frame_cells_;
    bool finished_ = false;
    std::uint64_t changes_ = 0;  // changes of the line so far, seen or not
    bool late_before_ = false;
    std::int64_t due_ = 0;  // when the thread should have seen the last change
    // The faults drawn for the frames on the line, by line cell, dropped once passed.
    struct Glitch {
        long cell;        // the glitch lies inside this cell
        double start_ns;  // when the line flips
        double width_ns;  // and how long until it flips back
        std::uint8_t level;  // the line's level around it
    };
    std::vector<Glitch> glitches_;
    bool in_glitch_ = false;  // the line has flipped and is to flip back
    std::vector<std::pair<long, double>> shifted_;  // an edge's cell, how much later it comes (ns)
    std::vector<long> lost_;                        // cells whose edge nobody sees
    // Change file replay: the next change (after the round's lead-in change)
    // and where the round's first change falls on the clock.
    bool lead_in_pending_ = true;
    std::size_t next_change_ = 0;
    std::int64_t round_start_ = 0;
};

}  // namespace kestrovin
