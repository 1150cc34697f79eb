// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's playback timer: a repeating Qt timer. Precise, so that the
// engine unit's pace of 1337 ms plays a drive back as long as it lasted.
#include <QTimer>

#include "record/playback_timer.h"

namespace kestrovin {

class QtPlaybackTimer final : public PlaybackTimer {
public:
    QtPlaybackTimer() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { RunStep(); });
    }
    void Start(int interval_ms) override { timer_.start(interval_ms); }
    void Stop() override { timer_.stop(); }
    bool Active() const override { return timer_.isActive(); }
    int Interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

}  // namespace kestrovin
