// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock the test moves: time runs only as far as the test allows. A sleep ends
// when the allowed time has reached its goal, and the clock then reads exactly
// that goal (as a manual clock does), so a simulator on this clock sends every
// edge at its exact time however late the machine wakes the threads. A sleep
// also ends, with false, when its wake descriptor becomes readable.
#include <poll.h>

#include <atomic>
#include <cstdint>
#include <ctime>

#include "platform/counter.h"

namespace kestrovin::testing {

class GatedClock final : public WaitableClock {
public:
    static constexpr std::int64_t kStart = 1'000'000'000;

    std::optional<std::int64_t> Frequency() const override { return 1'000'000'000; }
    std::int64_t Now() const override { return now_.load(); }

    bool SleepUntil(std::int64_t when, int wake_fd) const override {
        while (allowed_.load() < when) {
            pollfd wake{wake_fd, POLLIN, 0};
            const timespec pause{0, 1'000'000};
            if (ppoll(&wake, wake_fd >= 0 ? 1 : 0, &pause, nullptr) > 0) return false;
        }
        std::int64_t now = now_.load();
        while (now < when && !now_.compare_exchange_weak(now, when)) {
        }
        return true;
    }

    // Lets time run up to `kStart + counts` (called by the test thread).
    void AllowUntil(std::int64_t counts) { allowed_.store(kStart + counts); }

private:
    mutable std::atomic<std::int64_t> now_{kStart};
    std::atomic<std::int64_t> allowed_{kStart};
};

}  // namespace kestrovin::testing
