// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial line that the test drives from its own thread: each Change() is one
// DSR change the waiting worker sees, Vanish() pulls the adapter. It notes a
// line closed while a worker still waited on it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/serial_line.h"

namespace kestrovin::testing {

// ManualLineControl is shared by the test and every ManualLine opened from it. The mutex guards
// the queue and the plain flags. The three atomics are counters and a marker the test reads
// without taking the lock.
class ManualLineControl {
public:
    // Each queued entry is taken by exactly one WaitForDsrChange, in push order. A nullopt entry
    // from Vanish turns into WaitResult::Failed.
    void Change(bool dsr_on) { Push(dsr_on); }
    void Vanish() { Push(std::nullopt); }

    // opened counts every line ever constructed; open_now drops again in each destructor, so a
    // test can see a reopen and that every line was closed.
    std::atomic<int> opened{0};
    std::atomic<int> open_now{0};
    std::atomic<bool> closed_under_waiter{false};

private:
    friend class ManualLine;
    // Entries stay queued when no worker waits and are delivered to later waits. The notify
    // happens after the lock is released.
    void Push(std::optional<bool> change) {
        {
            std::lock_guard lock(mutex_);
            changes_.push_back(change);
        }
        wake_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::optional<bool>> changes_;
    // cancel_ is set by CancelWait and consumed by the next wait. waiting_ is true only while a
    // wait blocks. failed_ makes ReadDsr return nullopt. dsr_ is the last delivered value.
    bool cancel_ = false;
    bool waiting_ = false;
    bool failed_ = false;
    bool dsr_ = false;
};

class ManualLine final : public SerialLine {
public:
    // The constructor clears failed_ and cancel_ but not changes_, so entries pushed before or
    // between opens reach the new line's waits.
    explicit ManualLine(std::shared_ptr<ManualLineControl> control) : control_(std::move(control)) {
        ++control_->opened;
        ++control_->open_now;
        std::lock_guard lock(control_->mutex_);
        control_->failed_ = false;
        control_->cancel_ = false;
    }
    // The destructor runs under the same mutex the waiter sleeps on, so it records a worker caught
    // blocked in WaitForDsrChange.
    ~ManualLine() override {
        std::lock_guard lock(control_->mutex_);
        if (control_->waiting_) control_->closed_under_waiter = true;
        --control_->open_now;
    }
    WaitResult WaitForDsrChange() override {
        std::unique_lock lock(control_->mutex_);
        control_->waiting_ = true;
        // The predicate is checked before sleeping, so a CancelWait or a Push made before the wait
        // starts returns at once.
        control_->wake_.wait(lock, [&] { return control_->cancel_ || !control_->changes_.empty(); });
        control_->waiting_ = false;
        // A cancel wins over queued changes; it is cleared here while the queue is left intact for
        // the next wait.
        if (control_->cancel_) {
            control_->cancel_ = false;
            return WaitResult::Cancelled;
        }
        const std::optional<bool> change = control_->changes_.front();
        control_->changes_.pop_front();
        // On a vanish, dsr_ keeps its old value, but ReadDsr hides it behind failed_ until a new
        // line is constructed.
        if (!change) {
            control_->failed_ = true;
            return WaitResult::Failed;
        }
        control_->dsr_ = *change;
        return WaitResult::DsrChanged;
    }
    std::optional<bool> ReadDsr() override {
        std::lock_guard lock(control_->mutex_);
        if (control_->failed_) return std::nullopt;
        return control_->dsr_;
    }
    // The flag is set under the lock before notifying, so a waiter between its check and its sleep
    // cannot miss it.
    void CancelWait() override {
        {
            std::lock_guard lock(control_->mutex_);
            control_->cancel_ = true;
        }
        control_->wake_.notify_all();
    }
    WaitMethod wait_method() const override { return WaitMethod::Simulated; }
    std::string Description() const override { return "manual"; }

private:
    std::shared_ptr<ManualLineControl> control_;
};

// Port `port` is a manual line; every other port cannot be opened.
class ManualLineOpener final : public SerialPortOpener {
public:
    explicit ManualLineOpener(int port, std::shared_ptr<ManualLineControl> control)
        : port_(port), control_(std::move(control)) {}
    // Every matching Open builds a fresh ManualLine on the same control, so counters and queued
    // changes carry over across reopens.
    std::unique_ptr<SerialLine> Open(int port_number) override {
        if (port_number != port_) return nullptr;
        return std::make_unique<ManualLine>(control_);
    }

private:
    int port_;
    std::shared_ptr<ManualLineControl> control_;
};

}  // namespace kestrovin::testing
