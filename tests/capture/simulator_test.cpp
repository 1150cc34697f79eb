// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "capture/capture_thread.h"
#include "capture/edge_file.h"
#include "capture/frame_decoder.h"
#include "capture/frame_encoder.h"
#include "capture/frame_grid.h"
#include "capture/line.h"
#include "capture/port_opener.h"
#include "capture/synthetic_drive.h"
#include "record/frame_store.h"
#include "support/shared_data.h"
#include "support/temp_path.h"

namespace kestrovin {
namespace {

// The tests that place frames or wakes by their time count from this value: the closing-edge
// arithmetic and the expected wakes of a change file.
constexpr std::int64_t kClockStart = 1'000'000'000;  // where a manual clock starts

// Decodes every list as the window would and stops the loop after `wanted` lists.
class DecodingSink final : public CaptureSink {
public:
    // The stop flag is the one in the CaptureShared that the loop reads, so reaching `wanted`
    // lists ends Run from inside the sink.
    DecodingSink(std::atomic<bool>& stop, std::size_t wanted) : stop_(stop), wanted_(wanted) {}
    // `good` and `closing` grow together, so closing[i] is the closing-edge time of good[i].
    std::vector<FrameBytes> good;
    std::vector<std::int64_t> closing;  // counter value at the closing edge of each good frame
    int bad = 0;
    // These are atomic because the CapturePort tests poll them from the test thread while the
    // port's thread posts. `good`, `closing` and `bad` are read only after Run returns.
    std::atomic<int> lists{0};
    std::atomic<int> lost{0};
    // One reader serves the whole run, so what it took from earlier lists carries into later ones.
    FrameReader reader;

    void PostEdgeList(CapturedList list) override {
        Frame frame;
        if (reader.Read(list, frame) == DecodeOutcome::Good) {
            good.push_back(AllFrameBytes(frame));
            // A list with no times records 0, which the frame-index arithmetic would place before
            // the line began.
            closing.push_back(list.times.empty() ? 0 : list.times.back());
        } else {
            ++bad;
        }
        // Good and bad lists both count towards `wanted`, so the loop stops after exactly that
        // many posted lists.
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
    // `shared` is built from a reference to `inverted`, so `inverted` must stay declared first.
    // Tests set `inverted` before the loop runs to choose the setting.
    CaptureShared shared{{false}, inverted, {}};
};

// This copies the results out of the sink, which lives only inside ReadSimulator.
struct Outcome {
    std::vector<FrameBytes> good;
    int bad = 0;
};

// The simulator and the loop share one manual clock. Run returns once the sink has set stop after
// `frames` lists.
Outcome ReadSimulator(Reading& reading, const SimulatorOptions& options, std::size_t frames) {
    ManualClock clock;
    SimulatorLine line(options, clock);
    DecodingSink sink(reading.shared.stop, frames);
    CaptureLoop(line, clock, reading.shared, sink).Run();
    return {sink.good, sink.bad};
}

// The recorded drive is played once. Each good frame, stored under 1-based numbers, must come back
// out of FrameStore byte for byte as the row that was sent.
TEST(Simulator, RealDriveArrivesWholeAndUnchanged) {
    SimulatorOptions options;
    options.replay = testing::RealDriveFrames();
    // This first makes sure the shared data file was found and read in full.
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

// With default options, every list from the first on is good, and good[i] equals
// SyntheticDriveFrame(i).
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
    // The options are given as text so that ParseSimulatorOptions is run on every case.
    struct Case {
        const char* options;
        double least_right;  // share of the frames read right
    };
    // A least_right of 0 leaves only the rule that no good frame differs from the frame sent.
    for (const Case& c : {Case{"jitter=1", 0.98}, Case{"jitter=3", 0.6}, Case{"jitter=4", 0}, Case{"latency=4", 0.95}, Case{"latency=8", 0.95},
                          Case{"latency=16", 0}, Case{"period=-3,jitter=2", 0.8}, Case{"period=3", 1},
                          Case{"period=3,latency=8", 0}, Case{"period=-3,latency=8", 0},
                          Case{"late=0.05", 0.1}, Case{"late=0.2,burst=0.5", 0}, Case{"gauss=0.5", 0.98},
                          Case{"gauss=1", 0.3}, Case{"gauss=1.5", 0}, Case{"rise=3,jitter=0.5", 0.98}, Case{"rise=4", 0},
                          Case{"drift=2", 0.98}, Case{"drift=-2", 0.98}, Case{"drift=6,jitter=1", 0},
                          Case{"shift=3", 0.98}, Case{"shift=4.5", 0.9},
                          Case{"glitch=0.2", 0.9}, Case{"lose=0.1", 0.85},
                          Case{"gauss=0.3,rise=0.2,drift=0.3,jitter=0.5,glitch=0.05,lose=0.05", 0.85}}) {
        SimulatorOptions options = ParseSimulatorOptions(c.options);
        // A fixed seed makes every case's faults the same on each run.
        options.seed = 11;
        ManualClock clock;
        SimulatorLine line(options, clock);
        Reading reading;
        DecodingSink sink(reading.shared.stop, 400);
        CaptureLoop(line, clock, reading.shared, sink).Run();
        // The simulated cell length: for example, period=-3 gives 0.97 of kCellNs.
        const double cell_ns = static_cast<double>(kCellNs) * (1 + options.period_percent / 100);
        int right = 0;
        for (std::size_t i = 0; i < sink.good.size(); ++i) {
            // The frame a list closes follows from the time of its closing edge: the
            // line starts with 3 lead-in cells and a 16-cell header.
            const double cells = static_cast<double>(sink.closing[i] - kClockStart) / cell_ns - 19;
            const long index = std::lround(cells / kFrameCells) - 1;
            // A good frame that is not the frame sent at that time fails the test, whatever
            // least_right is.
            EXPECT_EQ(sink.good[i], line.FrameAt(index)) << c.options << ", list " << i;
            right += sink.good[i] == line.FrameAt(index);
        }
        // The share is of the 400 lists, so bad lists and misplaced frames both lower it.
        EXPECT_GE(right, c.least_right * 400) << c.options;
    }
}

// A clock on which the thread comes back `oversleep_ns` late from sleep number
// `late_sleep`, as the system now and then wakes a thread.
class OversleepingClock final : public WaitableClock {
public:
    OversleepingClock(int late_sleep, std::int64_t oversleep_ns) : late_sleep_(late_sleep), oversleep_ns_(oversleep_ns) {}
    // A 1 GHz frequency makes counter values plain nanoseconds.
    std::optional<std::int64_t> Frequency() const override { return 1'000'000'000; }
    std::int64_t Now() const override { return now_; }
    // Sleeping does not wait: it jumps now_ to `when`, or oversleep_ns_ later on sleep number
    // late_sleep_ (counted from 1). It never moves the time back.
    bool SleepUntil(std::int64_t when, int) const override {
        if (++sleeps_ == late_sleep_) when += oversleep_ns_;
        now_ = std::max(now_, when);
        return true;
    }

private:
    int late_sleep_;
    std::int64_t oversleep_ns_;
    // These are mutable because the interface declares Now and SleepUntil const.
    mutable int sleeps_ = 0;
    mutable std::int64_t now_ = kClockStart;
};

// Changes that come while the thread waits for the processor are lost to it,
// as on a real port, and the driver's count shows them.
TEST(Simulator, AThreadWokenLateMissesTheChangesMeanwhileAndTheyAreCounted) {
    constexpr int kLateWait = 40;
    // With a wake 140 ms late, more than one change must pass during the oversleep.
    OversleepingClock clock(kLateWait, 140'000'000);  // longer than any run of the line
    SimulatorLine line({}, clock);
    for (int wait = 1; wait <= 60; ++wait) {
        // Every wait except the late one sees exactly one counted change. The late one sees at
        // least two, and WakeLateness reports the oversleep.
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
    // With 30 % of 200 frames spoilt, about 60 are expected, and 31 to 89 are accepted.
    options.bad_share = 0.3;
    Reading reading;
    const Outcome sink = ReadSimulator(reading, options, 200);
    EXPECT_GT(sink.bad, 30);
    EXPECT_LT(sink.bad, 90);
    // Every posted list is either good or bad; none is dropped.
    EXPECT_EQ(sink.bad + static_cast<int>(sink.good.size()), 200);
}

TEST(Simulator, OptionsAreParsedAndBadOnesNamed) {
    const SimulatorOptions options = ParseSimulatorOptions("jitter=1.5,latency=16,bad=0.05,loop=0,seed=7");
    EXPECT_DOUBLE_EQ(options.jitter_ms, 1.5);
    EXPECT_DOUBLE_EQ(options.latency_ms, 16);
    EXPECT_DOUBLE_EQ(options.bad_share, 0.05);
    EXPECT_FALSE(options.loop);
    EXPECT_EQ(options.seed, 7u);
    // A replay= path loads the same rows as RealDriveFrames.
    EXPECT_EQ(ParseSimulatorOptions("replay=" + testing::SharedDataPath("real-drive.csv")).replay.size(),
              testing::RealDriveFrames().size());
    const SimulatorOptions more = ParseSimulatorOptions("period=-3,late=0.025,burst=0.3,clock=virtual");
    EXPECT_DOUBLE_EQ(more.period_percent, -3);
    EXPECT_DOUBLE_EQ(more.late_share, 0.025);
    EXPECT_DOUBLE_EQ(more.late_burst, 0.3);
    EXPECT_TRUE(more.virtual_clock);
    const SimulatorOptions faults = ParseSimulatorOptions("gauss=0.5,rise=1.25,shift=8,drift=-2.5,glitch=0.1,lose=1");
    EXPECT_DOUBLE_EQ(faults.gauss_ms, 0.5);
    EXPECT_DOUBLE_EQ(faults.rise_ms, 1.25);
    EXPECT_DOUBLE_EQ(faults.shift_ms, 8);
    EXPECT_DOUBLE_EQ(faults.drift_percent, -2.5);
    EXPECT_DOUBLE_EQ(faults.glitch_share, 0.1);
    EXPECT_DOUBLE_EQ(faults.lose_share, 1);
    // 0.001 ms is accepted as the smallest nonzero rise, while 0.0009 is refused below.
    EXPECT_DOUBLE_EQ(ParseSimulatorOptions("gauss=0,rise=0.001").rise_ms, 0.001);
    struct Refused {
        const char* text;
        // The refusal must name the simulator and contain this text.
        const char* named;  // the option and, for a number, its range
    };
    for (const Refused& bad : {Refused{"jitter=abc", "jitter"}, Refused{"speed=3", "speed"}, Refused{"jitter=-1", "от 0 до 50"},
                               Refused{"jitter=inf", "jitter"}, Refused{"jitter=1e300", "от 0 до 50"},
                               Refused{"bad=nan", "bad должно быть числом от 0 до 1"}, Refused{"latency=nan", "latency"},
                               Refused{"seed=1e30", "seed"}, Refused{"seed=4294967296", "до 4294967295"},
                               Refused{"period=20", "period"}, Refused{"late=2", "late"}, Refused{"burst=1", "burst"},
                               Refused{"clock=fast", "virtual"}, Refused{"loop=2", "loop"},
                               Refused{"replay=/nonexistent.csv", "/nonexistent.csv"}, Refused{"gauss=5.1", "gauss должно быть числом от 0 до 5"},
                               Refused{"rise=-0.5", "rise должно быть числом от 0 до 5"}, Refused{"shift=9", "shift должно быть числом от 0 до 8"},
                               Refused{"drift=-10.5", "drift должно быть числом от -10 до 10"}, Refused{"drift=nan", "drift"},
                               Refused{"glitch=1.01", "glitch должно быть числом от 0 до 1"}, Refused{"lose=-0.1", "lose должно быть числом от 0 до 1"},
                               // Under a microsecond but not 0: nothing on any clock, and a step of it would overflow.
                               Refused{"gauss=1e-320", "gauss"}, Refused{"rise=0.0009", "0,001"}, Refused{"shift=1e-9", "shift"},
                               Refused{"jitter=1e-320", "jitter"}, Refused{"latency=1e-320", "latency"}}) {
        // A text that is parsed without an invalid_argument is marked as accepted in error.
        try {
            ParseSimulatorOptions(bad.text);
            ADD_FAILURE() << bad.text << " accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("симулятор"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(bad.named), std::string::npos) << error.what();
        }
    }
}

// A file in the temporary folder, removed again at the end of the test.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& text) : path_(testing::ProcessTempPath(name)) {
        // The temporary ofstream is flushed and closed at the end of this statement, so the file
        // is complete before anything parses it.
        std::ofstream(path_) << text;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    // Copying is deleted so that two objects never remove the same file.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

TEST(Simulator, AChangeFileIsTakenOrRefusedNamingFileAndLine) {
    // Each row gives seconds with a fraction, the level and an optional missed count, and lines
    // starting with '#' are skipped. For example, "5.1 1 2" becomes {5'100'000'000, 1, 2}.
    const TempFile good("good.edges", "# run\n5.000000000 0\n5.1 1 2\n");
    const SimulatorOptions options = ParseSimulatorOptions("edges=" + good.path() + ",loop=0");
    const std::vector<LineChange> expected{{5'000'000'000, 0, 0}, {5'100'000'000, 1, 2}};
    EXPECT_EQ(options.edges, expected);
    const TempFile malformed("malformed.edges", "5.0 0\n\n5.1 3\n");
    const TempFile empty("empty.edges", "# nothing\n");
    struct Refused {
        std::string text;
        std::string named;
    };
    for (const Refused& bad : {Refused{"edges=" + malformed.path(), malformed.path() + ":3: уровень"},
                               Refused{"edges=" + empty.path(), empty.path()},
                               Refused{"edges=/nonexistent.edges", "/nonexistent.edges"},
                               Refused{"edges=" + good.path() + ",replay=" + testing::SharedDataPath("real-drive.csv"), "edges"}}) {
        try {
            ParseSimulatorOptions(bad.text);
            ADD_FAILURE() << bad.text << " accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(bad.named), std::string::npos) << error.what();
        }
    }
}

// What a reading sees of each wake: when, the level, the driver's count.
struct Wake {
    // The time on the simulator's own clock.
    std::int64_t time;
    bool dsr;
    // The driver's running count of changes, including missed ones.
    std::uint64_t count;
    bool operator==(const Wake&) const = default;
};

TEST(Simulator, AChangeFileIsSentChangeForChangeAndAgainWhenLooping) {
    SimulatorOptions options;
    // Two changes fall at the same instant, and the third carries 3 missed changes. The file's own
    // start of 7 s is not kept: the line begins shortly after kClockStart.
    options.edges = {{7'000'000'000, 0, 0}, {7'000'000'000, 1, 0}, {7'010'000'001, 0, 3}, {7'500'000'000, 1, 0}};
    options.virtual_clock = true;
    options.loop = false;
    ManualClock unused;
    SimulatorLine line(options, unused);
    // The line rests at the first change's level before any wait.
    EXPECT_EQ(line.ReadDsr(), false) << "the line rests at the first change's level";
    std::vector<Wake> wakes;
    while (line.WaitForDsrChange() == WaitResult::DsrChanged) wakes.push_back({line.OwnClock()->Now(), *line.ReadDsr(), *line.DsrChangeCount()});
    // The first change of the file falls 19 steps of 8.2 ms after the clock start.
    const std::int64_t first = kClockStart + 19 * 8'200'000;  // shortly after the start
    // Example: the third change keeps its offset of 10'000'001 ns to the nanosecond. Its 3 missed
    // changes raise the count from 3 to 7, not 4. Both same-instant changes are seen, each on its
    // own wake.
    const std::vector<Wake> once{{first - 18 * 8'200'000, true, 1},  // the lead-in the reading measures the first change against
                                 {first, false, 2}, {first, true, 3}, {first + 10'000'001, false, 7}, {first + 500'000'000, true, 8}};
    EXPECT_EQ(wakes, once);
    // Once the last change is sent, a line that does not loop reports Ended.
    EXPECT_TRUE(line.finished());
    EXPECT_EQ(line.WaitForDsrChange(), WaitResult::Ended);

    options.loop = true;
    SimulatorLine looping(options, unused);
    std::vector<Wake> rounds;
    for (int i = 0; i < 15 && looping.WaitForDsrChange() == WaitResult::DsrChanged; ++i)
        rounds.push_back({looping.OwnClock()->Now(), *looping.ReadDsr(), *looping.DsrChangeCount()});
    ASSERT_EQ(rounds.size(), 15u);
    // This gives the count added by wake i; for the first wake, its whole count.
    auto counted = [](const std::vector<Wake>& wakes, std::size_t i) { return wakes[i].count - (i == 0 ? 0 : wakes[i - 1].count); };
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        // The 15 wakes are three rounds of the five wakes of one run.
        const std::size_t in_round = i % once.size();
        const std::size_t round_start = i - in_round;
        EXPECT_EQ(rounds[i].dsr, once[in_round].dsr) << i;
        EXPECT_EQ(counted(rounds, i), counted(once, in_round)) << i;
        // Each round keeps the spacing of the file, and time goes on.
        EXPECT_EQ(rounds[i].time - rounds[round_start].time, once[in_round].time - once[0].time) << i;
        if (i > 0) {
            // Each round starts at least 163 steps of 8.2 ms after the last wake of the previous
            // round.
            EXPECT_GE(rounds[i].time, rounds[i - 1].time + (in_round == 0 ? 163 * 8'200'000 : 0)) << i;
        }
    }
    // The first round starts exactly where a one-shot run starts.
    EXPECT_EQ(rounds[0].time, once[0].time);
}

// A line that shows the simulator's DSR the other way round, as an inverted adapter does.
class InvertingLine final : public SerialLine {
public:
    InvertingLine(const SimulatorOptions& options, const WaitableClock& clock) : inner_(options, clock) {}
    WaitResult WaitForDsrChange() override { return inner_.WaitForDsrChange(); }
    // The level is inverted. The inner line's value is dereferenced without a check.
    std::optional<bool> ReadDsr() override { return !*inner_.ReadDsr(); }
    void CancelWait() override { inner_.CancelWait(); }
    WaitMethod wait_method() const override { return WaitMethod::Simulated; }
    std::optional<std::uint64_t> DsrChangeCount() override { return inner_.DsrChangeCount(); }
    const PerformanceCounter* OwnClock() const override { return inner_.OwnClock(); }
    std::string Description() const override { return "inverted"; }

private:
    SimulatorLine inner_;
};

// ListSink keeps the raw lists for comparison. It sets stop after `wanted` lists and notes
// PostLineEnded.
class ListSink final : public CaptureSink {
public:
    ListSink(std::atomic<bool>& stop, std::size_t wanted) : stop_(stop), wanted_(wanted) {}
    std::vector<CapturedList> lists;
    bool ended = false;
    void PostEdgeList(CapturedList list) override {
        lists.push_back(std::move(list));
        if (lists.size() >= wanted_) stop_.store(true);
    }
    void PostInfo(const std::string&) override {}
    void PostLineLost() override {}
    void PostLineEnded() override { ended = true; }

private:
    std::atomic<bool>& stop_;
    std::size_t wanted_;
};

// The inverted setting is written before the loop runs. Run returns after `wanted` lists, or when
// the line ends first.
std::vector<CapturedList> CaptureLists(SerialLine& line, bool inverted_setting, std::size_t wanted) {
    Reading reading;
    reading.inverted = inverted_setting;
    ListSink sink(reading.shared.stop, wanted);
    ManualClock unused;
    CaptureLoop(line, unused, reading.shared, sink).Run();
    return sink.lists;
}

// A run written as a change file and replayed gives the reading the very same
// lists: records, missed counts and times (shifted as a whole), whether the
// run was read through an inverted adapter and whatever the setting on replay.
TEST(Simulator, AReplayedChangeFileGivesTheReadingTheSameLists) {
    // Late wakes on a fixed seed make the run miss changes, so the missed counts can be checked on
    // replay.
    SimulatorOptions source = ParseSimulatorOptions("clock=virtual,jitter=1,late=0.05,seed=5");
    for (const bool inverted_adapter : {false, true}) {
        std::vector<CapturedList> original;
        ManualClock unused;
        if (inverted_adapter) {
            InvertingLine line(source, unused);
            // An inverting adapter is read with the setting on, so the two inversions cancel.
            original = CaptureLists(line, true, 60);
        } else {
            SimulatorLine line(source, unused);
            original = CaptureLists(line, false, 60);
        }
        ASSERT_EQ(original.size(), 60u);
        std::string text = "# a run\n";
        std::int64_t missed = 0;
        for (std::size_t i = 0; i < original.size(); ++i) {
            missed += original[i].missed_changes;
            // Only the first list writes its opening change. Each later list starts with the
            // change that closed the one before.
            for (const LineChange& change : ChangesOfList(original[i], i == 0)) text += ChangeLine(change);
        }
        EXPECT_GT(missed, 0) << "the run must have missed changes to show they come back";
        SimulatorOptions replay = ParseSimulatorOptions("clock=virtual,loop=0");
        replay.edges = ParseChangeFile(text);
        for (const bool inverted_setting : {false, true}) {
            SimulatorLine line(replay, unused);
            // Asking for 1000 lists lets the replay run until the file is used up.
            const std::vector<CapturedList> again = CaptureLists(line, inverted_setting, 1000);
            ASSERT_EQ(again.size(), original.size()) << inverted_adapter << inverted_setting;
            // The replay starts at another time, so every time is compared after this single
            // offset.
            const std::int64_t shift = again[0].times[0] - original[0].times[0];
            for (std::size_t i = 0; i < original.size(); ++i) {
                EXPECT_EQ(again[i].block, original[i].block) << "list " << i;
                EXPECT_EQ(again[i].missed_changes, original[i].missed_changes) << "list " << i;
                std::vector<std::int64_t> shifted = original[i].times;
                for (std::int64_t& time : shifted) time += shift;
                EXPECT_EQ(again[i].times, shifted) << "list " << i;
            }
        }
    }
}

// The first `count` wakes of the simulator on its own clock with these options.
std::vector<Wake> Wakes(const std::string& options, std::size_t count) {
    ManualClock unused;
    SimulatorLine line(ParseSimulatorOptions("clock=virtual,seed=3," + options), unused);
    std::vector<Wake> wakes;
    while (wakes.size() < count && line.WaitForDsrChange() == WaitResult::DsrChanged)
        wakes.push_back({line.OwnClock()->Now(), *line.ReadDsr(), *line.DsrChangeCount()});
    return wakes;
}

constexpr std::size_t kWakes = 12'000;  // about 200 frames
constexpr double kCell = static_cast<double>(kCellNs);

// The frame each wake of a clean line belongs to: a frame begins with the fall
// that ends the boundary run (16 header and 2 stop cells of level 1).
std::vector<int> FrameOfEachWake(const std::vector<Wake>& clean) {
    std::vector<int> frames(clean.size(), -1);
    int frame = -1;
    for (std::size_t i = 1; i < clean.size(); ++i) {
        // The gap from the previous wake is the length of the run that ended with this fall.
        if (!clean[i].dsr && static_cast<double>(clean[i].time - clean[i - 1].time) > 15 * kCell) ++frame;
        frames[i] = frame;
    }
    return frames;
}

TEST(SimulatorFaults, GaussianJitterScattersEveryEdgeBySigma) {
    const std::vector<Wake> clean = Wakes("", kWakes);
    const std::vector<Wake> jittered = Wakes("gauss=1", kWakes);
    ASSERT_EQ(jittered.size(), clean.size());
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        // Gaussian jitter moves edges but never reorders levels.
        ASSERT_EQ(jittered[i].dsr, clean[i].dsr) << i;
        const double ms = static_cast<double>(jittered[i].time - clean[i].time) / 1e6;
        sum += ms;
        squares += ms * ms;
    }
    const double n = static_cast<double>(clean.size());
    EXPECT_NEAR(sum / n, 0, 0.05);
    // The standard deviation is sqrt(mean of squares - mean squared), in ms. It must be within
    // 0.05 ms of the 1 ms sigma.
    EXPECT_NEAR(std::sqrt(squares / n - (sum / n) * (sum / n)), 1, 0.05);
}

TEST(SimulatorFaults, RisingEdgesComeLaterFallingOnesOnTime) {
    const std::vector<Wake> clean = Wakes("", kWakes);
    const std::vector<Wake> rising = Wakes("rise=2.5", kWakes);
    ASSERT_EQ(rising.size(), clean.size());
    for (std::size_t i = 0; i < clean.size(); ++i) {
        ASSERT_EQ(rising[i].dsr, clean[i].dsr) << i;
        // Each rising edge comes 2.5 ms late, within 1 ns; each falling edge comes exactly on
        // time.
        EXPECT_NEAR(static_cast<double>(rising[i].time - clean[i].time), rising[i].dsr ? 2.5e6 : 0, 1) << i;
    }
}

TEST(SimulatorFaults, OneFrameInFiveHasOneEdgeOutOfPlaceNeverItsFirst) {
    const std::vector<Wake> clean = Wakes("", kWakes);
    const std::vector<Wake> shifted = Wakes("shift=8", kWakes);
    ASSERT_EQ(shifted.size(), clean.size());
    const std::vector<int> frame_of = FrameOfEachWake(clean);
    std::vector<int> moved(static_cast<std::size_t>(frame_of.back() + 1), 0);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        // Only a moved edge differs from the clean time; every other edge matches exactly.
        const std::int64_t by = shifted[i].time - clean[i].time;
        if (by == 0) continue;
        EXPECT_LE(std::abs(by), 8'000'000) << i;
        ASSERT_GE(frame_of[i], 0) << i;
        // Wake i belonging to the same frame as wake i-1 means it is not that frame's first edge.
        EXPECT_EQ(frame_of[i], frame_of[i - 1]) << "the first edge of a frame moved: " << i;
        ++moved[static_cast<std::size_t>(frame_of[i])];
    }
    EXPECT_LE(*std::max_element(moved.begin(), moved.end()), 1);
    const auto frames_moved = std::count(moved.begin(), moved.end(), 1);
    // Between a tenth and three tenths of the frames have a moved edge, around the one in five
    // expected.
    EXPECT_GT(frames_moved, static_cast<long>(moved.size()) / 10);
    EXPECT_LT(frames_moved, static_cast<long>(moved.size()) * 3 / 10);
}

// A ramp of the cell period bends each frame: its edges fall behind (or run
// ahead of) the nominal grid towards the middle, up to a quarter of the frame
// times the ramp, and catch up by its end, so every frame keeps its length.
TEST(SimulatorFaults, DriftBendsEachFrameAndKeepsItsLength) {
    const std::vector<Wake> clean = Wakes("", kWakes);
    for (const double percent : {4.0, -4.0}) {
        const std::vector<Wake> bent = Wakes("drift=" + std::to_string(percent), kWakes);
        ASSERT_EQ(bent.size(), clean.size());
        const std::vector<int> frame_of = FrameOfEachWake(clean);
        double furthest = 0;
        std::int64_t first_edge_offset = 0;
        for (std::size_t i = 1; i < clean.size(); ++i) {
            const double by = static_cast<double>(bent[i].time - clean[i].time);
            // The sign of the move is fixed: a positive ramp moves edges only earlier, a negative
            // one only later.
            EXPECT_LE(by * percent, 0) << percent << ": edge " << i << " bent the wrong way";
            furthest = std::max(furthest, std::abs(by));
            if (frame_of[i] >= 0 && frame_of[i] != frame_of[i - 1]) {
                // The frame's first edge sits at the same place in every frame.
                if (frame_of[i] > 0) {
                    // Every frame after the first starts with the same offset from the clean line
                    // as the frame before it.
                    EXPECT_EQ(bent[i].time - clean[i].time, first_edge_offset) << i;
                }
                first_edge_offset = bent[i].time - clean[i].time;
            }
        }
        // For example, at 4 % the bound is 0.04 × 163 / 4 = 1.63 cells. The largest bend must lie
        // between 95 % and 100 % of that.
        const double quarter = std::abs(percent) / 100 * 163 / 4 * kCell;
        EXPECT_LE(furthest, quarter + 1);
        EXPECT_GT(furthest, 0.95 * quarter);
    }
}

TEST(SimulatorFaults, AGlitchIsTwoChangesCloseTogetherInsideAFrame) {
    const std::vector<Wake> clean = Wakes("", kWakes);
    // Extra wakes are taken so that the glitches' added changes still leave all clean wakes
    // covered.
    const std::vector<Wake> glitchy = Wakes("glitch=0.5", kWakes + 1'000);
    std::size_t at = 0;  // in the clean wakes
    int glitches = 0;
    for (std::size_t i = 0; i < glitchy.size() && at < clean.size(); ++i) {
        // A wake matching the next clean one in time and level is a clean change, not a glitch.
        if (glitchy[i].time == clean[at].time && glitchy[i].dsr == clean[at].dsr) {
            ++at;
            continue;
        }
        // The line flips away from where it was and back within 0.1 to 0.5 ms,
        // both changes seen and counted.
        ASSERT_LT(i + 1, glitchy.size());
        ASSERT_GT(i, 0u);
        EXPECT_NE(glitchy[i].dsr, glitchy[i - 1].dsr) << i;
        EXPECT_EQ(glitchy[i + 1].dsr, glitchy[i - 1].dsr) << i;
        const std::int64_t width = glitchy[i + 1].time - glitchy[i].time;
        EXPECT_GE(width, 100'000) << i;
        EXPECT_LE(width, 500'000) << i;
        // Both changes of a glitch reach the driver's count.
        EXPECT_EQ(glitchy[i + 1].count, glitchy[i - 1].count + 2) << i;
        ++glitches;
        // This skips the glitch's second change, which was already checked.
        ++i;
    }
    ASSERT_EQ(at, clean.size()) << "the clean changes all came, in order and on time";
    const int frames = FrameOfEachWake(clean).back() + 1;
    // Between 30 % and 70 % of frames have a glitch, around the half expected.
    EXPECT_GT(glitches, frames * 3 / 10);
    EXPECT_LT(glitches, frames * 7 / 10);
}

TEST(SimulatorFaults, ALostEdgeIsNeitherSeenNorCounted) {
    const std::vector<Wake> clean = Wakes("", kWakes);
    const std::vector<Wake> losing = Wakes("lose=0.3", kWakes);
    const std::vector<int> frame_of = FrameOfEachWake(clean);
    std::vector<int> lost(static_cast<std::size_t>(frame_of.back() + 1), 0);
    std::size_t at = 0;  // in the clean wakes
    for (std::size_t i = 0; i < losing.size(); ++i, ++at) {
        // Clean wakes missing from the faulty run are lost edges, each charged to its frame.
        while (at < clean.size() && clean[at].time != losing[i].time) {
            ASSERT_GE(frame_of[at], 0) << at;
            ++lost[static_cast<std::size_t>(frame_of[at++])];
        }
        // The losing run has taken as many wakes as the clean one, so its last wakes lie beyond
        // the clean ones.
        if (at == clean.size()) break;  // past the clean wakes taken
        // The count equals the number of wakes seen, so lost edges are never counted.
        EXPECT_EQ(losing[i].count, i + 1) << "the driver counted no more changes than were seen";
    }
    EXPECT_LE(*std::max_element(lost.begin(), lost.end()), 1);
    const auto frames_losing = std::count(lost.begin(), lost.end(), 1);
    // Between a fifth and two fifths of frames lose an edge, around the 30 % asked for.
    EXPECT_GT(frames_losing, static_cast<long>(lost.size()) / 5);
    EXPECT_LT(frames_losing, static_cast<long>(lost.size()) * 2 / 5);
}

// A line that serves the simulator for a while and then fails like a pulled adapter.
class VanishingLine final : public SerialLine {
public:
    VanishingLine(const WaitableClock& clock, int changes) : inner_({}, clock), changes_left_(changes) {}
    WaitResult WaitForDsrChange() override {
        // With the post-decrement, the first `changes` waits are served, and every wait after that
        // fails.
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
        // Every other port number fails to open, which is why port 3 is refused.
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
    CapturePort port(opener, clock, sink, reading.inverted);
    EXPECT_FALSE(port.OpenCapturePort(3));
    ASSERT_TRUE(port.OpenCapturePort(7));
    // On the manual clock the 200 changes pass at once; the real clock only
    // bounds the wait for a thread that a busy machine may start late.
    const auto start = std::chrono::steady_clock::now();
    // The wait polls every millisecond for up to 60 seconds.
    while (sink.lost.load() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loss is reported exactly once, even though every later wait would fail too.
    EXPECT_EQ(sink.lost.load(), 1);
    EXPECT_GT(sink.lists.load(), 0) << "frames before the loss were handed over";
    EXPECT_TRUE(port.CloseCapturePort());
}

// On the system clock, with the next change an hour away: closing must wake
// the sleeping wait, not wait for the change.
TEST(CapturePort, RealTimeSimulatorStopsWithoutWaitingForTheNextChange) {
    SystemCounter clock;
    SimulatorOptions options;
    // An hour's latency keeps the next change out of reach for the whole test.
    options.latency_ms = 3'600'000;
    PortOpener opener(clock, {}, options);
    Reading reading;
    DecodingSink sink(reading.shared.stop, 1000);
    CapturePort port(opener, clock, sink, reading.inverted);
    ASSERT_TRUE(port.OpenCapturePort(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // most likely asleep by now; either way it must stop
    const auto start = std::chrono::steady_clock::now();
    port.CloseCapturePort();
    // Closing must return well within the hour the line would otherwise sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(port.is_open());
    // No change came before closing, so no list was posted.
    EXPECT_EQ(sink.lists.load(), 0);
}

}  // namespace
}  // namespace kestrovin
