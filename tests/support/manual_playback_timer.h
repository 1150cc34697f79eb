// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A playback timer on the test's clock: time passes only through Advance, and
// every whole interval that passes while it runs is one step.
#include "record/playback_timer.h"

namespace kestrovin::testing {

class ManualPlaybackTimer final : public PlaybackTimer {
public:
    void Start(int interval_ms) override {
        interval_ = interval_ms;
        since_step_ = 0;
        active_ = true;
    }
    void Stop() override { active_ = false; }
    bool Active() const override { return active_; }
    int Interval() const override { return interval_; }

    // Lets `ms` milliseconds pass; a step may stop the timer or start it anew.
    void Advance(int ms) {
        while (active_ && interval_ > 0 && since_step_ + ms >= interval_) {
            ms -= interval_ - since_step_;
            since_step_ = 0;
            RunStep();
        }
        if (active_) since_step_ += ms;
    }

private:
    int interval_ = 0;
    int since_step_ = 0;
    bool active_ = false;
};

}  // namespace kestrovin::testing
