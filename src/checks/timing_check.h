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

namespace kestrovin {

inline constexpr int kTimingMarks = 1000;
inline constexpr const char* kTimingCheckCaption = "Проверка производительности";
inline constexpr const char* kChoosePortText = "Необходимо выбрать порт";
inline constexpr const char* kNoCounterText = "Однако не хотит:)";

struct TimingRun {
    enum class End { Measured, NoFrequency, Stopped };
    End end = End::Measured;
    std::int64_t frequency = 0;          // counts per second
    std::vector<std::int64_t> samples;   // lateness per mark in counts, never negative
};

// For i = 1..1000: waits, yielding, until the counter is past mark i
// (t0 + f x 0.001 x i), reads the line's modem status and keeps how late it
// was. `yield` lets other threads run (the system's yield; tests move their clock).
TimingRun MeasureTiming(const PerformanceCounter& counter, SerialLine& line, const std::function<void()>& yield,
                        const std::atomic<bool>& stop);

struct TimingSummary {
    double average_ms = 0;
    double largest_ms = 0;
    double median_ms = 0;
    double p99_ms = 0;  // nearest rank
};

TimingSummary SummariseTiming(const std::vector<std::int64_t>& samples, std::int64_t frequency);

// "Средняя неточность отсчёта - 0,0123мс. Мах - 0,0456мс. При неточности 2 мс. и более возможны сбои"
std::string TimingResultText(const TimingSummary& summary, const std::string& decimal_separator);

// "медиана 0,0100 мс, 99 % 0,0300 мс, максимум 0,0456 мс"
std::string TimingDistributionText(const TimingSummary& summary, const std::string& decimal_separator);

}  // namespace kestrovin
