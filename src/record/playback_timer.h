// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock of playback: one step every interval while it runs. The program
// runs it on a Qt timer; tests run it on a clock they move themselves.
#include <functional>
#include <utility>

namespace kestrovin {

class PlaybackTimer {
public:
    virtual ~PlaybackTimer() = default;
    // A step every `interval_ms` from now on; a running timer starts over with
    // the new interval and goes on running.
    virtual void Start(int interval_ms) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
    // The interval of the last start.
    virtual int Interval() const = 0;
    // What each step runs (set once, before the first start).
    void OnStep(std::function<void()> step) { step_ = std::move(step); }

protected:
    void RunStep() {
        if (step_) step_();
    }

private:
    std::function<void()> step_;
};

}  // namespace kestrovin
