// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/counter.h"

#include <poll.h>

#include <ctime>

namespace kestrovin {

// Only whether the clock's resolution can be queried decides the result. The rate itself is fixed
// because Now reports nanoseconds.
std::optional<std::int64_t> SystemCounter::Frequency() const {
    timespec resolution{};
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) return std::nullopt;
    return 1'000'000'000;
}

std::int64_t SystemCounter::Now() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Example: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool SystemCounter::SleepUntil(std::int64_t when, int wake_fd) const {
    while (true) {
        // The remaining time is recomputed on every pass, because ppoll can end early on a signal
        // or time out a little before `when`.
        const std::int64_t left = when - Now();
        if (left <= 0) return true;
        const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        pollfd wake{wake_fd, POLLIN, 0};
        // With wake_fd negative, no descriptor is polled and only the timeout ends the wait. A
        // positive result means the eventfd became readable.
        if (ppoll(&wake, wake_fd >= 0 ? 1 : 0, &timeout, nullptr) > 0) return false;
    }
}

bool ManualClock::SleepUntil(std::int64_t when, int) const {
    std::int64_t now = now_.load();
    // Time is moved forward to `when` and never backwards. compare_exchange_weak reloads `now` on
    // failure, so the loop also ends if another thread has already passed `when`.
    while (now < when && !now_.compare_exchange_weak(now, when)) {
    }
    return true;
}

}  // namespace kestrovin
