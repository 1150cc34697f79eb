#include "capture/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "capture/capture_thread.h"
#include "capture/frame_decoder.h"
#include "capture/frame_encoder.h"
#include "capture/frame_grid.h"
#include "capture/port_opener.h"
#include "capture/synthetic_drive.h"
#include "record/frame_store.h"
#include "support/shared_data.h"

namespace kestrovin {
namespace {

constexpr std::int64_t kClockStart = 1'000'000'000;  // where a manual clock starts

// Decodes every list as the window would and stops the loop after `wanted` lists.
class DecodingSink final : public CaptureSink {
public:
    DecodingSink(std::atomic<bool>& stop, std::size_t wanted) : stop_(stop), wanted_(wanted) {}
    std::vector<FrameBytes> good;
    std::vector<std::int64_t> closing;  // counter value at the closing edge of each good frame
    int bad = 0;
    std::atomic<int> lists{0};
    std::atomic<int> lost{0};
    FrameReader reader;

    void PostEdgeList(CapturedList list) override {
        Frame frame;
        if (reader.Read(list, frame) == DecodeOutcome::Good) {
            good.push_back(AllFrameBytes(frame));
            closing.push_back(list.times.empty() ? 0 : list.times.back());
        } else {
            ++bad;
        }
        if (static_cast<std::size_t>(++lists) >= wanted_) stop_.store(true);
    }
    void PostInfo(const std::string&) override {}
    void PostLineLost() override { ++lost; }

private:
    std::atomic<bool>& stop_;
    std::size_t wanted_;
};

struct Reading {
    std::atomic<bool> inverted{false};
    std::atomic<std::int32_t> next{1};
    std::atomic<bool> unsaved{false};
    CaptureShared shared{{false}, inverted, next, unsaved};
};

struct Outcome {
    std::vector<FrameBytes> good;
    int bad = 0;
};

Outcome ReadSimulator(Reading& reading, const SimulatorOptions& options, std::size_t frames) {
    ManualClock clock;
    SimulatorLine line(options, clock);
    DecodingSink sink(reading.shared.stop, frames);
    CaptureLoop(line, clock, reading.shared, sink).Run();
    return {sink.good, sink.bad};
}

TEST(Simulator, RealDriveArrivesWholeAndUnchanged) {
    SimulatorOptions options;
    options.replay = testing::RealDriveFrames();
    ASSERT_GT(options.replay.size(), 1000u);
    options.loop = false;
    Reading reading;
    const Outcome sink = ReadSimulator(reading, options, options.replay.size());
    EXPECT_EQ(sink.bad, 0);
    ASSERT_EQ(sink.good.size(), options.replay.size());
    FrameStore store;
    for (std::size_t i = 0; i < sink.good.size(); ++i) {
        store.StoreFrame(static_cast<int>(i) + 1, MakeFrame(sink.good[i]), 0);
        ASSERT_EQ(BytesOf(store.frame(static_cast<int>(i) + 1)), options.replay[i]) << "frame " << i + 1;
    }
}

TEST(Simulator, SyntheticDriveIsGoodFromTheFirstFrame) {
    Reading reading;
    const Outcome sink = ReadSimulator(reading, {}, 700);
    EXPECT_EQ(sink.bad, 0);
    ASSERT_EQ(sink.good.size(), 700u);
    for (std::size_t i = 0; i < sink.good.size(); ++i) ASSERT_EQ(sink.good[i], SyntheticDriveFrame(static_cast<long>(i))) << i;
    // The drive starts the engine, warms up and moves.
    EXPECT_TRUE(sink.good[0][11] & 1) << "starter on in the first frame";
    EXPECT_TRUE(sink.good[10][10] & 2) << "cold engine at first";
    EXPECT_FALSE(sink.good[400][10] & 2) << "warm later";
    int fastest = 0;
    for (const FrameBytes& bytes : sink.good) fastest = std::max<int>(fastest, bytes[7]);
    EXPECT_GE(fastest, 100);
}

// Timing faults of every kind: a frame is read right or reported bad, never
// stored as something it was not.
TEST(Simulator, FaultyTimingNeverGivesAWrongFrame) {
    struct Case {
        const char* options;
        double least_right;  // share of the frames read right
    };
    for (const Case& c : {Case{"jitter=1", 0.98}, Case{"jitter=3", 0.6}, Case{"jitter=4", 0}, Case{"latency=4", 0.95}, Case{"latency=8", 0.95},
                          Case{"latency=16", 0}, Case{"period=-3,jitter=2", 0.8}, Case{"period=3", 1},
                          Case{"period=3,latency=8", 0}, Case{"period=-3,latency=8", 0},
                          Case{"late=0.05", 0.1}, Case{"late=0.2,burst=0.5", 0}}) {
        SimulatorOptions options = ParseSimulatorOptions(c.options);
        options.seed = 11;
        ManualClock clock;
        SimulatorLine line(options, clock);
        Reading reading;
        DecodingSink sink(reading.shared.stop, 400);
        CaptureLoop(line, clock, reading.shared, sink).Run();
        const double cell_ns = 8.2e6 * (1 + options.period_percent / 100);
        int right = 0;
        for (std::size_t i = 0; i < sink.good.size(); ++i) {
            // The frame a list closes follows from the time of its closing edge: the
            // line starts with 3 lead-in cells and a 16-cell header.
            const double cells = static_cast<double>(sink.closing[i] - kClockStart) / cell_ns - 19;
            const long index = std::lround(cells / kLineCellsPerFrame) - 1;
            EXPECT_EQ(sink.good[i], line.FrameAt(index)) << c.options << ", list " << i;
            right += sink.good[i] == line.FrameAt(index);
        }
        EXPECT_GE(right, c.least_right * 400) << c.options;
    }
}

// A clock on which the thread comes back `oversleep_ns` late from sleep number
// `late_sleep`, as the system now and then wakes a thread.
class OversleepingClock final : public WaitableClock {
public:
    OversleepingClock(int late_sleep, std::int64_t oversleep_ns) : late_sleep_(late_sleep), oversleep_ns_(oversleep_ns) {}
    std::optional<std::int64_t> Frequency() const override { return 1'000'000'000; }
    std::int64_t Now() const override { return now_; }
    bool SleepUntil(std::int64_t when, int) const override {
        if (++sleeps_ == late_sleep_) when += oversleep_ns_;
        now_ = std::max(now_, when);
        return true;
    }

private:
    int late_sleep_;
    std::int64_t oversleep_ns_;
    mutable int sleeps_ = 0;
    mutable std::int64_t now_ = kClockStart;
};

// Changes that come while the thread waits for the processor are lost to it,
// as on a real port, and the driver's count shows them.
TEST(Simulator, AThreadWokenLateMissesTheChangesMeanwhileAndTheyAreCounted) {
    constexpr int kLateWait = 40;
    OversleepingClock clock(kLateWait, 140'000'000);  // longer than any run of the line
    SimulatorLine line({}, clock);
    for (int wait = 1; wait <= 60; ++wait) {
        const std::uint64_t before = *line.DsrChangeCount();
        ASSERT_EQ(line.WaitForDsrChange(), WaitResult::DsrChanged);
        const std::uint64_t changes = *line.DsrChangeCount() - before;
        if (wait == kLateWait) {
            EXPECT_GE(changes, 2u);
            EXPECT_GE(*line.WakeLateness(), 140'000'000);
        } else {
            EXPECT_EQ(changes, 1u) << wait;
        }
    }
}

TEST(Simulator, SpoiltFramesAreBadTheRestGood) {
    SimulatorOptions options;
    options.bad_share = 0.3;
    Reading reading;
    const Outcome sink = ReadSimulator(reading, options, 200);
    EXPECT_GT(sink.bad, 30);
    EXPECT_LT(sink.bad, 90);
    EXPECT_EQ(sink.bad + static_cast<int>(sink.good.size()), 200);
}

TEST(Simulator, OptionsAreParsedAndBadOnesNamed) {
    const SimulatorOptions options = ParseSimulatorOptions("jitter=1.5,latency=16,bad=0.05,loop=0,seed=7");
    EXPECT_DOUBLE_EQ(options.jitter_ms, 1.5);
    EXPECT_DOUBLE_EQ(options.latency_ms, 16);
    EXPECT_DOUBLE_EQ(options.bad_share, 0.05);
    EXPECT_FALSE(options.loop);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(ParseSimulatorOptions("replay=" + testing::SharedDataPath("real-drive.csv")).replay.size(),
              testing::RealDriveFrames().size());
    const SimulatorOptions more = ParseSimulatorOptions("period=-3,late=0.025,burst=0.3,clock=virtual");
    EXPECT_DOUBLE_EQ(more.period_percent, -3);
    EXPECT_DOUBLE_EQ(more.late_share, 0.025);
    EXPECT_DOUBLE_EQ(more.late_burst, 0.3);
    EXPECT_TRUE(more.virtual_clock);
    struct Refused {
        const char* text;
        const char* named;  // the option and, for a number, its range
    };
    for (const Refused& bad : {Refused{"jitter=abc", "jitter"}, Refused{"speed=3", "speed"}, Refused{"jitter=-1", "от 0 до 50"},
                               Refused{"jitter=inf", "jitter"}, Refused{"jitter=1e300", "от 0 до 50"},
                               Refused{"bad=nan", "bad должно быть числом от 0 до 1"}, Refused{"latency=nan", "latency"},
                               Refused{"seed=1e30", "seed"}, Refused{"seed=4294967296", "до 4294967295"},
                               Refused{"period=20", "period"}, Refused{"late=2", "late"}, Refused{"burst=1", "burst"},
                               Refused{"clock=fast", "virtual"}, Refused{"loop=2", "loop"},
                               Refused{"replay=/nonexistent.csv", "/nonexistent.csv"}}) {
        try {
            ParseSimulatorOptions(bad.text);
            ADD_FAILURE() << bad.text << " accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("симулятор"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(bad.named), std::string::npos) << error.what();
        }
    }
}

// A line that serves the simulator for a while and then fails like a pulled adapter.
class VanishingLine final : public SerialLine {
public:
    VanishingLine(const WaitableClock& clock, int changes) : inner_({}, clock), changes_left_(changes) {}
    WaitResult WaitForDsrChange() override {
        if (changes_left_-- <= 0) return WaitResult::Failed;
        return inner_.WaitForDsrChange();
    }
    std::optional<bool> ReadDsr() override { return inner_.ReadDsr(); }
    void CancelWait() override { inner_.CancelWait(); }
    WaitMethod wait_method() const override { return WaitMethod::Simulated; }
    std::string Description() const override { return "vanishing"; }

private:
    SimulatorLine inner_;
    int changes_left_;
};

class VanishingOpener final : public SerialPortOpener {
public:
    explicit VanishingOpener(const WaitableClock& clock) : clock_(clock) {}
    std::unique_ptr<SerialLine> Open(int port_number) override {
        if (port_number != 7) return nullptr;
        return std::make_unique<VanishingLine>(clock_, 200);
    }

private:
    const WaitableClock& clock_;
};

TEST(CapturePort, ThreadEndsByItselfWhenTheAdapterVanishes) {
    ManualClock clock;
    VanishingOpener opener(clock);
    Reading reading;
    DecodingSink sink(reading.shared.stop, 1000);
    CapturePort port(opener, clock, sink, reading.inverted, reading.next, reading.unsaved);
    EXPECT_FALSE(port.OpenCapturePort(3));
    ASSERT_TRUE(port.OpenCapturePort(7));
    // On the manual clock the 200 changes pass at once; the real clock only
    // bounds the wait for a thread that a busy machine may start late.
    const auto start = std::chrono::steady_clock::now();
    while (sink.lost.load() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(sink.lost.load(), 1);
    EXPECT_GT(sink.lists.load(), 0) << "frames before the loss were handed over";
    EXPECT_TRUE(port.CloseCapturePort());
}

// On the system clock, with the next change an hour away: closing must wake
// the sleeping wait, not wait for the change.
TEST(CapturePort, RealTimeSimulatorStopsWithoutWaitingForTheNextChange) {
    SystemCounter clock;
    SimulatorOptions options;
    options.latency_ms = 3'600'000;
    PortOpener opener(clock, {}, options);
    Reading reading;
    DecodingSink sink(reading.shared.stop, 1000);
    CapturePort port(opener, clock, sink, reading.inverted, reading.next, reading.unsaved);
    ASSERT_TRUE(port.OpenCapturePort(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // most likely asleep by now; either way it must stop
    const auto start = std::chrono::steady_clock::now();
    port.CloseCapturePort();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(sink.lists.load(), 0);
}

}  // namespace
}  // namespace kestrovin
