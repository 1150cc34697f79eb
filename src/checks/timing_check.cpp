// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/timing_check.h"

#include <algorithm>
#include <numeric>

#include "params/number_format.h"

namespace kestrovin {
namespace {

// f x 0.001 x i rounded to whole counts, exactly for any integer frequency.
std::int64_t MarkOffset(std::int64_t frequency, int i) { return (frequency * i + 500) / 1000; }

// Counts to milliseconds, for example 4 counts at f = 10 000 000 give 0.0004 ms. Callers pass only
// a positive frequency.
double Milliseconds(double counts, std::int64_t frequency) { return counts / static_cast<double>(frequency) * 1000.0; }

std::string Ms(double value, const std::string& separator) { return FormatPD(value, 5, 4, separator); }

}  // namespace

MarkWait SleepingMarkWait(const WaitableClock& clock) {
    // Sleeps until one count past the mark. MeasureTiming's loop needs the counter strictly past
    // the mark, so a wake on time ends it after one wait.
    return [&clock](std::int64_t mark) { clock.SleepUntil(mark + 1, -1); };
}

TimingRun MeasureTiming(const PerformanceCounter& counter, SerialLine& line, const MarkWait& wait,
                        const std::atomic<bool>& stop) {
    TimingRun run;
    const std::optional<std::int64_t> frequency = counter.Frequency();
    // Without a usable counter frequency there is nothing to measure: the run comes back as
    // NoFrequency with no samples.
    if (!frequency || *frequency <= 0) {
        run.end = TimingRun::End::NoFrequency;
        return run;
    }
    run.frequency = *frequency;
    run.samples.reserve(kTimingMarks);
    // Every mark is measured from this one t0, so lateness at one mark does not push the later
    // marks back. With f = 10 000 000, mark i is t0 + 10 000 i.
    const std::int64_t t0 = counter.Now();
    for (int i = 1; i <= kTimingMarks; ++i) {
        const std::int64_t mark = t0 + MarkOffset(run.frequency, i);
        std::int64_t t = 0;
        // Waits again after an early wake. The stop flag is read after every wait, so a stop cut
        // into a long sleep by CancelWait ends the run with the samples so far.
        do {
            wait(mark);
            if (stop.load()) {
                run.end = TimingRun::End::Stopped;
                return run;
            }
            t = counter.Now();
        } while (t <= mark);
        line.ReadDsr();  // unused: the same load as the capture thread's status read
        // t - (f x 0.001 x i + t0), rounded half up; t > mark keeps it at 0 or more.
        run.samples.push_back((1000 * (t - t0) - run.frequency * i + 500) / 1000);
    }
    return run;
}

TimingSummary SummariseTiming(const std::vector<std::int64_t>& samples, std::int64_t frequency) {
    TimingSummary summary;
    // Empty samples or a non-positive frequency give all four figures as 0.
    if (samples.empty() || frequency <= 0) return summary;
    const std::int64_t sum = std::accumulate(samples.begin(), samples.end(), std::int64_t{0});
    std::vector<std::int64_t> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    summary.average_ms = Milliseconds(static_cast<double>(sum) / static_cast<double>(n), frequency);
    summary.largest_ms = Milliseconds(static_cast<double>(sorted.back()), frequency);
    // For an even count the two middle samples are averaged: samples 1, 2, 5, 9 give 3.5 counts.
    summary.median_ms = Milliseconds(n % 2 == 1 ? static_cast<double>(sorted[n / 2])
                                                : (static_cast<double>(sorted[n / 2 - 1]) + static_cast<double>(sorted[n / 2])) / 2,
                                     frequency);
    // Nearest rank is ceil(0.99 n), written in integers. With n = 1000 it is (99 000 + 99) / 100 =
    // 990, so index 989. A single sample gives rank 1, index 0.
    summary.p99_ms = Milliseconds(static_cast<double>(sorted[(99 * n + 99) / 100 - 1]), frequency);
    return summary;
}

std::string TimingResultText(const TimingSummary& summary, const std::string& decimal_separator) {
    // %1 is the average and %2 the largest lateness, each formatted with the locale's decimal
    // separator.
    return Fill(Tr("Checks", "Средняя неточность отсчёта - %1мс. Мах - %2мс. При неточности 2 мс. и более возможны сбои"),
                {Ms(summary.average_ms, decimal_separator), Ms(summary.largest_ms, decimal_separator)});
}

std::string TimingDistributionText(const TimingSummary& summary, const std::string& decimal_separator) {
    return Fill(Tr("Checks", "медиана %1 мс, 99 % %2 мс, максимум %3 мс"),
                {Ms(summary.median_ms, decimal_separator), Ms(summary.p99_ms, decimal_separator),
                 Ms(summary.largest_ms, decimal_separator)});
}

}  // namespace kestrovin
