// SPDX-License-Identifier: GPL-3.0-or-later
// Reading quality and cost of the capture path.
//  - Yield/OPTIONS: 10000 simulated frames a row (the simulator shaped by
//    OPTIONS, as KESTROVIN_SIMULATOR takes them), each list read twice from one
//    run: by rounding every run to whole cells on its own (the tick list as
//    captured) and by the program's reader. Each reading reports right (decoded
//    and equal to the frame sent), bad, and wrong (accepted but not the frame
//    sent). Then 1000 fresh starts: runs of three lists (eight on a timer of
//    8 ms or more) read from nothing, with the wrong frames among them and the
//    share of runs whose first right frame came among those lists.
//    YieldRealTime reads the simulator in real time on this machine instead, as
//    many frames as fit.
//  - RealTimeReadingCpu: CPU time the program spends while reading the
//    simulator in real time (capture thread, simulator and decoding).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <string>
#include <thread>

#include "capture/capture_thread.h"
#include "capture/frame_decoder.h"
#include "capture/frame_encoder.h"
#include "capture/frame_grid.h"
#include "capture/line.h"
#include "capture/port_opener.h"
#include "capture/simulator.h"
#include "platform/thread_priority.h"
#include "support/line_models.h"

namespace kestrovin {
namespace {

constexpr std::int64_t kSimulatorStart = 1'000'000'000;  // the manual clock's start
constexpr int kFirstListCell = 3 + kHeaderCells;           // lead-in of 3 cells, then the header

using Tally = testing::ReadingTally;

// What the capture loop shares with the window, for one reading.
struct Reading {
    std::atomic<bool> inverted{false};
    CaptureShared shared{{false}, inverted, {}};
};

class ComparingSink final : public CaptureSink {
public:
    ComparingSink(std::atomic<bool>& stop, const SimulatorLine& line, double cell_ns, int wanted,
                  std::int64_t start = kSimulatorStart)
        : stop_(stop), line_(line), cell_ns_(cell_ns), wanted_(wanted), start_(start) {}
    int lists = 0;
    int first_right = -1;  // the first list read right
    Tally per_run, program;

    void PostEdgeList(CapturedList list) override {
        // The frame this list closes, found from the time of its closing edge.
        const double cells = static_cast<double>(list.times.back() - start_) / cell_ns_ - kFirstListCell;
        const long index = std::lround(cells / kFrameCells) - 1;
        const FrameBytes sent = line_.FrameAt(std::max(0L, index));
        Frame frame;
        per_run.Count(DecodeEdgeList(list.block, frame), frame, sent);
        Frame placed;
        const DecodeOutcome outcome = reader_.Read(list, placed);
        program.Count(outcome, placed, sent);
        if (first_right < 0 && outcome == DecodeOutcome::Good && AllFrameBytes(placed) == sent) first_right = lists;
        if (++lists >= wanted_) stop_.store(true);
    }
    void PostInfo(const std::string&) override {}
    void PostLineLost() override { stop_.store(true); }

private:
    std::atomic<bool>& stop_;
    const SimulatorLine& line_;
    double cell_ns_;
    int wanted_;
    std::int64_t start_;
    FrameReader reader_;
};

void CountOutcomes(benchmark::State& state, const ComparingSink& sink) {
    state.counters["per_run_right"] = sink.per_run.right;
    state.counters["per_run_bad"] = sink.per_run.bad;
    state.counters["per_run_wrong"] = sink.per_run.wrong;
    state.counters["program_right"] = sink.program.right;
    state.counters["program_bad"] = sink.program.bad;
    state.counters["program_wrong"] = sink.program.wrong;
}

// Reads `lists` lists of the simulator shaped by `options` from its start.
ComparingSink ReadFromStart(const SimulatorOptions& options, int lists) {
    ManualClock clock;
    SimulatorLine line(options, clock);
    Reading reading;
    ComparingSink sink(reading.shared.stop, line, static_cast<double>(kCellNs) * (1 + options.period_percent / 100), lists);
    CaptureLoop(line, clock, reading.shared, sink).Run();
    return sink;
}

void Yield(benchmark::State& state, const std::string& text) {
    constexpr int kFrames = 10000;
    constexpr int kStarts = 1000;
    SimulatorOptions options = ParseSimulatorOptions(text);
    options.seed = 2026;
    for (auto _ : state) {
        CountOutcomes(state, ReadFromStart(options, kFrames));
        const int lists = options.latency_ms >= 8 ? 8 : 3;
        int wrong = 0, quick = 0;
        for (int run = 0; run < kStarts; ++run) {
            options.seed = 5000 + static_cast<std::uint32_t>(run);
            const ComparingSink start = ReadFromStart(options, lists);
            wrong += start.program.wrong;
            quick += start.first_right >= 0;
        }
        state.counters["fresh_wrong"] = wrong;
        state.counters["fresh_quick_share"] = static_cast<double>(quick) / kStarts;
    }
}

// Today's rows: jitter, adapters' timers, cells long or short, a busy machine,
// jitter before a timer; then lines the simulator did not make at first:
// rising edges later than falling ones, single edges moved, Gaussian jitter,
// cells drifting within a frame, glitches and lost edges.
const char* const kRows[] = {
    "jitter=0", "jitter=1", "jitter=1.5", "jitter=2", "jitter=2.5", "jitter=3", "jitter=3.5", "jitter=4",
    "latency=1", "latency=4", "latency=8", "latency=16", "period=-3", "period=3", "period=-3,jitter=3",
    "period=3,jitter=3", "period=-3,latency=8", "period=3,latency=8", "late=0.025", "late=0.05",
    "jitter=2,latency=4", "jitter=0.5,latency=8", "jitter=0.5,latency=8,period=3", "jitter=1,latency=8,period=-3",
    "rise=0.5,jitter=0.5", "rise=1,jitter=0.5", "rise=2,jitter=0.5", "rise=3,jitter=0.5", "shift=1", "shift=2",
    "shift=3", "gauss=0.25", "gauss=0.5", "gauss=0.75", "gauss=1", "gauss=1.25", "drift=2", "drift=-2",
    "glitch=0.2", "lose=0.2"};

const bool kRegistered = [] {
    for (const char* row : kRows)
        benchmark::RegisterBenchmark((std::string("Yield/") + row).c_str(),
                                     [row](benchmark::State& state) { Yield(state, row); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// The simulator read in real time on this machine for range(0) seconds, as the
// program reads it: whatever the machine's own scheduler does to the thread.
void YieldRealTime(benchmark::State& state) {
    for (auto _ : state) {
        SystemCounter clock;
        SimulatorOptions options;
        SimulatorLine line(options, clock);
        Reading reading;
        ComparingSink sink(reading.shared.stop, line, static_cast<double>(kCellNs), 1 << 30, clock.Now());
        std::thread capture([&] {
            RaiseCurrentThreadPriority();
            CaptureLoop(line, clock, reading.shared, sink).Run();
        });
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        reading.shared.stop.store(true);
        line.CancelWait();
        capture.join();
        CountOutcomes(state, sink);
    }
}
BENCHMARK(YieldRealTime)->Arg(120)->Iterations(1)->Unit(benchmark::kSecond);

// Reads every list as the window does, for the CPU row.
class ReadingSink final : public CaptureSink {
public:
    int lists = 0;
    void PostEdgeList(CapturedList list) override {
        Frame frame;
        reader_.Read(list, frame);
        ++lists;
    }
    void PostInfo(const std::string&) override {}
    void PostLineLost() override {}

private:
    FrameReader reader_;
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void RealTimeReadingCpu(benchmark::State& state) {
    const auto seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SystemCounter clock;
        PortOpener opener(clock, {}, {});
        Reading reading;
        ReadingSink sink;
        CapturePort port(opener, clock, sink, reading.inverted);
        const double cpu_before = ProcessCpuSeconds();
        port.OpenCapturePort(50);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        port.CloseCapturePort();
        const double cpu = ProcessCpuSeconds() - cpu_before;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / seconds;
        state.counters["frames"] = sink.lists;
    }
}
BENCHMARK(RealTimeReadingCpu)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kestrovin

BENCHMARK_MAIN();
