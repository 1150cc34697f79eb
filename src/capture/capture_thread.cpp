// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/capture_thread.h"

#include <algorithm>
#include <chrono>

#include "capture/ticks.h"
#include "platform/thread_priority.h"

namespace kestrovin {

// A line that carries its own clock times its edges by that clock instead of the given counter, so
// every tick, list time and frequency below comes from one source.
CaptureLoop::CaptureLoop(SerialLine& line, const PerformanceCounter& counter, CaptureShared& shared, CaptureSink& sink)
    : line_(line), counter_(line.OwnClock() ? *line.OwnClock() : counter), shared_(shared), sink_(sink) {}

// Returns the ticks since the previous call and advances previous_counter_. Without a usable
// frequency it returns 0 on every call, and the info text is posted only once for each loop
// object.
std::int64_t CaptureLoop::ElapsedTicks() {
    const std::optional<std::int64_t> frequency = counter_.Frequency();
    if (!frequency || *frequency <= 0) {
        if (!old_computer_reported_) sink_.PostInfo(kOldComputerText);  // translated where it is shown
        old_computer_reported_ = true;
        return 0;
    }
    const std::int64_t now = counter_.Now();
    const std::int64_t elapsed = now - previous_counter_;
    previous_counter_ = now;
    return TicksFromCounts(elapsed, *frequency);
}

void CaptureLoop::Run() {
    previous_counter_ = 0;
    armed_ = false;
    slot_ = 0;
    missed_ = 0;
    // Reading DSR and taking the change count first gives CountChanges a baseline, so changes from
    // before the run are not counted as missed.
    line_.ReadDsr();
    change_count_ = line_.DsrChangeCount();
    while (!shared_.stop.load()) {
        const WaitResult result = line_.WaitForDsrChange();
        // CloseCapturePort sets stop before it cancels the wait, so a change that arrives together
        // with the stop is not recorded.
        if (shared_.stop.load()) break;
        if (result == WaitResult::Cancelled || result == WaitResult::OtherEvent) continue;
        if (result == WaitResult::Ended) {
            sink_.PostLineEnded();
            return;
        }
        const std::optional<bool> dsr = result == WaitResult::DsrChanged ? line_.ReadDsr() : std::nullopt;
        if (!dsr) {
            // The line is gone. Waiting again would fail at once, forever: end
            // the thread and let the window return to idle with the frames kept.
            sink_.PostLineLost();
            return;
        }
        shared_.changes.fetch_add(1);
        // DSR high becomes level 0 and low becomes level 1. An inverted adapter flips the level,
        // unless the line already reports reading levels.
        std::uint8_t level = *dsr ? 0 : 1;
        if (shared_.inverted_adapter.load() && !line_.ShowsReadingLevels()) level = static_cast<std::uint8_t>(1 - level);
        CountChanges();
        // On the first change the counter starts from now, so the first elapsed value is about 0
        // ticks rather than the counter's whole value.
        if (previous_counter_ == 0) previous_counter_ = counter_.Now();
        const std::int64_t ticks = ElapsedTicks();
        std::int64_t lateness = 0;
        if (const std::optional<std::int64_t> ns = line_.WakeLateness(); ns && *ns > 0)
            lateness = static_cast<std::int64_t>(static_cast<double>(*ns) * static_cast<double>(counter_.Frequency().value_or(0)) / 1e9);
        Record(level, ticks, previous_counter_, lateness);
    }
}

void CaptureLoop::CountChanges() {
    const std::optional<std::uint64_t> count = line_.DsrChangeCount();
    // A driver count that jumped by more than one means changes the loop never saw: from 10 to 13
    // adds 2. Each step adds at most 1<<20, and nothing is added if either count is absent.
    if (count && change_count_ && *count - *change_count_ > 1)
        missed_ += static_cast<std::int64_t>(std::min<std::uint64_t>(*count - *change_count_ - 1, 1u << 20));
    change_count_ = count;
}

void CaptureLoop::Record(std::uint8_t level, std::int64_t ticks, std::int64_t time, std::int64_t lateness) {
    slots_[static_cast<std::size_t>(slot_)] = {level, ticks};
    times_[static_cast<std::size_t>(slot_)] = time;
    lateness_[static_cast<std::size_t>(slot_)] = lateness;
    // This boundary opens the next list: it moves to slot 0.
    auto open_list_here = [&] {
        slots_[0] = slots_[static_cast<std::size_t>(slot_)];
        times_[0] = times_[static_cast<std::size_t>(slot_)];
        lateness_[0] = lateness_[static_cast<std::size_t>(slot_)];
        slot_ = 0;
        list_start_ = time;
        missed_ = 0;
    };
    // A boundary is a level 1 edge after at least kBoundaryTicks. The first one only arms the
    // loop. Later ones close a list once kListTicks have passed since list_start_; otherwise they
    // are kept as ordinary edges.
    if (level == 1 && ticks >= kBoundaryTicks) {
        if (!armed_) {
            armed_ = true;
            open_list_here();
        } else if (TicksFromCounts(time - list_start_, counter_.Frequency().value_or(0)) >= kListTicks) {
            // Slot 0 holds the opening boundary, so the records are slots 1 to slot_, while times
            // and lateness take slots 0 to slot_. With slot_ = 5 that is five records and six
            // times.
            CapturedList list(PackEdgeList(std::span<const EdgeRecord>(slots_.data() + 1, static_cast<std::size_t>(slot_))));
            list.times.assign(times_.begin(), times_.begin() + slot_ + 1);
            list.lateness.assign(lateness_.begin(), lateness_.begin() + slot_ + 1);
            list.frequency = counter_.Frequency().value_or(0);
            list.missed_changes = missed_;
            // The closing boundary moves to slot 0 and opens the next list.
            open_list_here();
            sink_.PostEdgeList(std::move(list));
            if (shared_.list_handed_over) shared_.list_handed_over();
        }
    }
    // After a list opens, slot_ is 0 here, so the next edge lands in slot 1.
    if (++slot_ == kEdgeSlots) slot_ = 0;
}

CapturePort::CapturePort(SerialPortOpener& opener, const PerformanceCounter& counter, CaptureSink& sink,
                         const std::atomic<bool>& inverted_adapter, ListHandedOver list_handed_over)
    : opener_(opener), counter_(counter), sink_(sink),
      shared_{{false}, inverted_adapter, std::move(list_handed_over), {0}} {}

CapturePort::~CapturePort() { CloseCapturePort(); }

// Returns false if the port cannot be opened or the thread cannot start; line and loop are then
// left empty.
bool CapturePort::OpenCapturePort(int port_number) {
    CloseCapturePort();
    line_ = opener_.Open(port_number);
    if (!line_) return false;
    // Clears the previous close's stop, so the new loop does not end at once.
    shared_.stop.store(false);
    finished_.store(false);
    loop_ = std::make_unique<CaptureLoop>(*line_, counter_, shared_, sink_);
    try {
        thread_ = std::thread([this] {
            RaiseCurrentThreadPriority();
            loop_->Run();
            finished_.store(true);
        });
    } catch (const std::system_error&) {
        loop_.reset();
        line_.reset();
        return false;
    }
    return true;
}

bool CapturePort::CloseCapturePort() {
    shared_.stop.store(true);
    if (thread_.joinable()) {
        // A wake can fall just before the thread enters its wait; repeat it
        // until the thread has seen the stop flag.
        while (!finished_.load()) {
            line_->CancelWait();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        thread_.join();
    }
    loop_.reset();
    line_.reset();
    return true;
}

LineActivity CapturePort::Activity() const { return {shared_.changes.load(), counter_.Now(), counter_.Frequency()}; }

std::string CapturePort::Description() const { return line_ ? line_->Description() : std::string(); }

}  // namespace kestrovin
