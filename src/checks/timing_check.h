// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timing check: how punctually this computer wakes a thread at the
// capture thread's priority. The worker acts at 1000 successive millisecond
// marks and notes how late it acted each time; the result gives the average
// and the largest lateness in ms.
//
// Threads: MeasureTiming runs on the timing worker; it reads only the stop
// flag (written by the user-interface thread) and returns its samples by value.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/counter.h"
#include "platform/serial_line.h"
#include "platform/translation.h"

namespace kestrovin {

inline constexpr int kTimingMarks = 1000;
// Shown as Tr("Checks", text).
inline constexpr const char* kTimingCheckCaption = KV_TEXT("Checks", "Проверка производительности");
inline constexpr const char* kChoosePortText = KV_TEXT("Checks", "Необходимо выбрать порт");
inline constexpr const char* kNoCounterText = KV_TEXT("Checks", "Однако не хотит:)");

struct TimingRun {
    enum class End { Measured, NoFrequency, Stopped };
    End end = End::Measured;
    std::int64_t frequency = 0;          // counts per second
    std::vector<std::int64_t> samples;   // lateness per mark in counts, never negative
};

// Gives the processor away until about the counter value `mark`; the worker
// checks the counter afterwards and waits again while it is not yet past.
using MarkWait = std::function<void(std::int64_t mark)>;

// The program's wait: the thread sleeps until just past the mark and the
// lateness is how late the system wakes it, as it wakes the capture thread at
// a line change. (Spinning on a yield instead would keep a real-time thread
// busy for the whole second, and the kernel's real-time throttling would then
// stop it for 50 ms: a lateness the capture never meets.)
MarkWait SleepingMarkWait(const WaitableClock& clock);

// For i = 1..1000: waits until the counter is past mark i (t0 + f x 0.001 x i),
// reads the line's modem status and keeps how late it was.
TimingRun MeasureTiming(const PerformanceCounter& counter, SerialLine& line, const MarkWait& wait,
                        const std::atomic<bool>& stop);

struct TimingSummary {
    double average_ms = 0;
    double largest_ms = 0;
    double median_ms = 0;
    double p99_ms = 0;  // nearest rank
};

TimingSummary SummariseTiming(const std::vector<std::int64_t>& samples, std::int64_t frequency);

// The result in the language set (both texts):
// "Средняя неточность отсчёта - 0,0123мс. Мах - 0,0456мс. При неточности 2 мс. и более возможны сбои"
std::string TimingResultText(const TimingSummary& summary, const std::string& decimal_separator);

// "медиана 0,0100 мс, 99 % 0,0300 мс, максимум 0,0456 мс"
std::string TimingDistributionText(const TimingSummary& summary, const std::string& decimal_separator);

}  // namespace kestrovin
