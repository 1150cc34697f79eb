// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "capture/simulator.h"
#include "checks/check_port.h"
#include "checks/inversion_check.h"
#include "checks/timing_check.h"
#include "support/manual_line.h"

namespace kestrovin {
namespace {

// A line whose status reads are counted; it never changes.
class QuietLine final : public SerialLine {
public:
    // Incremented on every ReadDsr call; the timing test expects exactly one read per timing mark.
    int reads = 0;
    // Returns Cancelled at once, so any code waiting on this line never blocks, and the level read
    // afterwards is always false.
    WaitResult WaitForDsrChange() override { return WaitResult::Cancelled; }
    std::optional<bool> ReadDsr() override {
        ++reads;
        return false;
    }
    void CancelWait() override {}
    WaitMethod wait_method() const override { return WaitMethod::Simulated; }
    std::string Description() const override { return "quiet"; }
};

struct TimingCase {
    std::int64_t frequency;
    std::int64_t step;  // counts the clock moves at every wait, less than a millisecond
};

// Each case advances the clock by a fixed step at every wait. Lateness past each mark must then
// stay between zero and that step, plus one count for rounding the mark.
TEST(TimingCheckTest, SamplesAreLatenessesPastEachMarkNeverNegative) {
    // At 3'579'545 counts per second, a millisecond is 3579.545 counts, so marks fall between
    // whole counts. These cases exercise the rounding that the bound allows for.
    for (const TimingCase c : {TimingCase{1'000'000'000, 300'000}, TimingCase{1'000'000'000, 999'999},
                               TimingCase{3'579'545, 1}, TimingCase{3'579'545, 3'000}, TimingCase{10'000'000, 9'999}}) {
        SCOPED_TRACE(::testing::Message() << c.frequency << " / " << c.step);
        ManualClock clock(c.frequency, 5'000'000'000);
        QuietLine line;
        const std::atomic<bool> stop{false};
        // The third argument is called at each wait with the target mark. Here it ignores the mark
        // and moves the clock by one step, so the measured wake is never more than a step late.
        const TimingRun run = MeasureTiming(clock, line, [&](std::int64_t) { clock.Advance(c.step); }, stop);
        ASSERT_EQ(run.end, TimingRun::End::Measured);
        ASSERT_EQ(run.samples.size(), static_cast<std::size_t>(kTimingMarks));
        // One status read per mark shows the line is sampled at each mark, not more or less often.
        EXPECT_EQ(line.reads, kTimingMarks);
        // Each wake is at most one step past its mark (plus the rounding of the mark).
        const std::int64_t longest = c.step + 1;
        for (const std::int64_t sample : run.samples) {
            EXPECT_GE(sample, 0);
            EXPECT_LE(sample, longest);
        }
    }
}

// Covers both early exits: a clock with no counter frequency, and a stop flag raised partway
// through.
TEST(TimingCheckTest, NoCounterOrAStopEndsWithoutResult) {
    QuietLine line;
    std::atomic<bool> stop{false};
    ManualClock no_counter(std::nullopt);
    EXPECT_EQ(MeasureTiming(no_counter, line, [](std::int64_t) {}, stop).end, TimingRun::End::NoFrequency);
    ManualClock clock;
    int yields = 0;
    // Each wait advances 100'000 counts, and the 50th wait raises stop. The run must notice it and
    // end as Stopped with only a few samples.
    const TimingRun run = MeasureTiming(clock, line, [&](std::int64_t) {
        clock.Advance(100'000);
        if (++yields == 50) stop = true;
    }, stop);
    EXPECT_EQ(run.end, TimingRun::End::Stopped);
    EXPECT_LT(run.samples.size(), 10u);
}

TEST(TimingCheckTest, ResultTextInFiveFourWithTheLocaleSeparator) {
    // Punctual to the nanosecond: below 0.00005 ms reads 0,0000, and the warning still ends the text.
    ManualClock clock;
    QuietLine line;
    const std::atomic<bool> stop{false};
    // Jumping to exactly one count past each mark makes every sample equal 1. That is far below
    // the 0.00005 ms that rounds to a shown digit.
    const TimingRun run = MeasureTiming(clock, line, [&](std::int64_t mark) {
        clock.Advance(mark + 1 - clock.Now());  // wakes one nanosecond after the mark
    }, stop);
    EXPECT_EQ(run.samples, std::vector<std::int64_t>(kTimingMarks, 1));
    EXPECT_EQ(TimingResultText(SummariseTiming(run.samples, run.frequency), ","),
              "Средняя неточность отсчёта - 0,0000мс. Мах - 0,0000мс. При неточности 2 мс. и более возможны сбои");

    // 990 marks 1 us late, 10 marks 2.5 ms late: the 99th percentile is still the short one.
    std::vector<std::int64_t> samples(990, 1'000);
    // The ten late marks sit in the middle rather than at the end, so the summary must not depend
    // on sample order. Mean: (990·1'000 + 10·2'500'000) / 1000 = 25'990 ns, shown as 0.0260 ms.
    samples.insert(samples.begin() + 400, 10, 2'500'000);
    const TimingSummary summary = SummariseTiming(samples, 1'000'000'000);
    EXPECT_EQ(TimingResultText(summary, "."),
              "Средняя неточность отсчёта - 0.0260мс. Мах - 2.5000мс. При неточности 2 мс. и более возможны сбои");
    // Sorted, the 990th of 1000 values is still 1'000 ns, so the 99 % figure stays at 0,0010 ms.
    EXPECT_EQ(TimingDistributionText(summary, ","), "медиана 0,0010 мс, 99 % 0,0010 мс, максимум 2,5000 мс");
    samples[0] = 2'000'000;  // the 11th late mark reaches the 99th percentile
    EXPECT_EQ(TimingDistributionText(SummariseTiming(samples, 1'000'000'000), ","),
              "медиана 0,0010 мс, 99 % 2,0000 мс, максимум 2,5000 мс");
}

// Records each level it is shown and raises the shared stop flag once `until` levels have arrived.
// That is how the test makes RunInversionCheck return.
class RecordingLevels final : public InversionCheckSink {
public:
    explicit RecordingLevels(std::atomic<bool>& stop, std::size_t until) : stop_(stop), until_(until) {}
    std::vector<bool> levels;
    int lost = 0;
    void ShowLevel(bool dsr_on) override {
        levels.push_back(dsr_on);
        if (levels.size() == until_) stop_ = true;
    }
    // Counts LineLost calls, so a test can check the loss is reported exactly once.
    void LineLost() override { ++lost; }

private:
    std::atomic<bool>& stop_;
    std::size_t until_;
};

TEST(InversionCheckTest, DigitFollowsTheSimulatorsLine) {
    ManualClock clock;
    SimulatorLine line({}, clock);
    std::atomic<bool> stop{false};
    RecordingLevels sink(stop, 400);
    RunInversionCheck(line, stop, sink);

    // The same drive read directly: the raw level at every change, never inverted.
    ManualClock twin_clock;
    SimulatorLine twin({}, twin_clock);
    std::vector<bool> expected;
    // Only wakes that report DsrChanged add a level, matching what the check passes to its sink.
    while (expected.size() < 400) {
        if (twin.WaitForDsrChange() == WaitResult::DsrChanged) expected.push_back(*twin.ReadDsr());
    }
    EXPECT_EQ(sink.levels, expected);
    EXPECT_EQ(sink.lost, 0);
    // Guards against a trivial pass where the drive never raised the line.
    EXPECT_NE(std::count(expected.begin(), expected.end(), true), 0);
}

TEST(InversionCheckTest, VanishingPortEndsTheCheckAndIsReportedOnce) {
    auto control = std::make_shared<testing::ManualLineControl>();
    testing::ManualLine line(control);
    std::atomic<bool> stop{false};
    RecordingLevels sink(stop, 100);
    // Both changes and the vanish are queued before the check starts. The check must deliver the
    // two levels, report the loss, and return without the stop flag.
    control->Change(true);
    control->Change(false);
    control->Vanish();
    RunInversionCheck(line, stop, sink);  // returns by itself
    EXPECT_EQ(sink.levels, (std::vector<bool>{true, false}));
    EXPECT_EQ(sink.lost, 1);
}

TEST(CheckPortTest, CloseWakesTheWaitingWorkerBeforeTheLineGoes) {
    auto control = std::make_shared<testing::ManualLineControl>();
    // The opener succeeds only for port 7, so opening port 8 below fails and leaves the port
    // closed.
    testing::ManualLineOpener opener(7, control);
    CheckPort port;
    EXPECT_FALSE(port.Open(opener, 8, [](SerialLine&, const std::atomic<bool>&) {}));
    std::atomic<int> levels{0};
    struct CountingSink final : InversionCheckSink {
        explicit CountingSink(std::atomic<int>& n) : n(n) {}
        std::atomic<int>& n;
        void ShowLevel(bool) override { ++n; }
        void LineLost() override {}
    };
    ASSERT_TRUE(port.Open(opener, 7, [&](SerialLine& line, const std::atomic<bool>& stop) {
        CountingSink sink(levels);
        RunInversionCheck(line, stop, sink);
    }));
    // While a worker runs, a further Open is refused even for the same port.
    EXPECT_FALSE(port.Open(opener, 7, [](SerialLine&, const std::atomic<bool>&) {})) << "one port per record";
    control->Change(true);
    while (levels.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    port.Close();  // the worker is waiting for the next change
    EXPECT_FALSE(port.is_open());
    EXPECT_TRUE(port.worker_finished());
    // After Close, no line stays open, the line was never closed while a wait was in progress, and
    // it was opened only once.
    EXPECT_EQ(control->open_now.load(), 0);
    EXPECT_FALSE(control->closed_under_waiter.load());
    EXPECT_EQ(control->opened.load(), 1);
}

}  // namespace
}  // namespace kestrovin
