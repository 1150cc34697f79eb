// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edge capture: a worker thread sleeps until the DSR line changes, measures how
// long the line stayed at its previous level and collects these runs as edge
// records. At each frame boundary (a run of level 1 of at least 17 ticks once
// 154 ticks or more have passed since the previous boundary) it hands the
// records collected since the previous boundary over as one edge list. The
// boundary run is 18 to 26 cells and a frame 163 cells; the margins let an
// engine unit whose cells run a few per cent short still end each frame. The
// time since the boundary is measured on the counter, not summed from the
// rounded runs: over a frame of short cells their rounding errors add up.
//
// Threads: CaptureLoop runs on the capture thread and owns the edge buffer and
// its state. It shares with the user-interface thread only atomics: the stop
// flag (written by the user-interface thread), the inverted-adapter setting
// (read) and the count of changes seen (written by the capture thread). Edge
// lists leave by value through the sink, each with the counter value of every
// edge, so that the reading side can judge the timing. Right after handing a
// list over, the thread tells its owner through the list-handed-over callback.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "capture/edge_list.h"
#include "capture/line.h"
#include "capture/line_watch.h"
#include "platform/counter.h"
#include "platform/serial_line.h"
#include "platform/translation.h"

namespace kestrovin {

inline constexpr int kEdgeSlots = 328;
// A cell short of the shortest boundary run, and nine cells short of a frame.
inline constexpr std::int64_t kBoundaryTicks = kBoundaryRunMinCells - 1;  // 17
inline constexpr std::int64_t kListTicks = kFrameCells - 9;               // 154
// Posted translated (Tr with the context "Reading").
inline constexpr const char* kOldComputerText = KV_TEXT("Reading", "Замените компьютер, он древний :)");

// What the capture thread hands to the user-interface thread. Called on the
// capture thread; implementations post and return at once.
class CaptureSink {
public:
    virtual ~CaptureSink() = default;
    virtual void PostEdgeList(CapturedList list) = 0;
    virtual void PostInfo(const std::string& text) = 0;
    // The line failed while reading (adapter pulled): the thread has ended.
    virtual void PostLineLost() = 0;
    // A finite source (a replay without loop) has sent its last frame: the thread has ended.
    virtual void PostLineEnded() {}
};

// Called on the capture thread right after each list went to the sink; it may
// touch only atomics. Empty: nobody is told.
using ListHandedOver = std::function<void()>;

struct CaptureShared {
    std::atomic<bool> stop{false};
    const std::atomic<bool>& inverted_adapter;
    ListHandedOver list_handed_over;
    std::atomic<std::uint64_t> changes{0};  // DSR changes the thread has seen
};

// The capture thread's body, runnable on any thread (tests run it directly).
class CaptureLoop {
public:
    CaptureLoop(SerialLine& line, const PerformanceCounter& counter, CaptureShared& shared, CaptureSink& sink);
    void Run();
    // Ticks since the previous call.
    std::int64_t ElapsedTicks();

private:
    void Record(std::uint8_t level, std::int64_t ticks, std::int64_t time, std::int64_t lateness);
    void CountChanges();

    SerialLine& line_;
    const PerformanceCounter& counter_;
    CaptureShared& shared_;
    CaptureSink& sink_;
    std::array<EdgeRecord, kEdgeSlots> slots_{};
    std::array<std::int64_t, kEdgeSlots> times_{};     // counter value at the end of each slot's run
    std::array<std::int64_t, kEdgeSlots> lateness_{};  // how late that end may have been seen, in counter steps
    int slot_ = 0;
    bool armed_ = false;
    std::int64_t list_start_ = 0;  // counter value at the previous boundary
    std::int64_t previous_counter_ = 0;
    bool old_computer_reported_ = false;
    std::optional<std::uint64_t> change_count_;  // the driver's DSR count at the previous wake
    std::int64_t missed_ = 0;                     // changes missed since the list began
};

// The capture port: one line, one capture thread.
class CapturePort {
public:
    CapturePort(SerialPortOpener& opener, const PerformanceCounter& counter, CaptureSink& sink,
                const std::atomic<bool>& inverted_adapter, ListHandedOver list_handed_over = {});
    ~CapturePort();

    // Opens port n and starts the capture thread; false when the port cannot be opened.
    bool OpenCapturePort(int port_number);
    // Stops the thread (waking its wait), waits for it and closes the port.
    bool CloseCapturePort();
    bool is_open() const { return line_ != nullptr; }
    std::string Description() const;
    // The open line's warning for the user (a slow USB adapter), or empty.
    std::string Hint() const { return line_ ? line_->hint() : std::string(); }
    // The changes seen on the lines this port opened, and the time on the
    // counter they are timed with, for the watch on a silent line.
    LineActivity Activity() const;

private:
    SerialPortOpener& opener_;
    const PerformanceCounter& counter_;
    CaptureSink& sink_;
    CaptureShared shared_;
    std::unique_ptr<SerialLine> line_;
    std::unique_ptr<CaptureLoop> loop_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
};

}  // namespace kestrovin
