// Reading quality and cost of the capture path.
//  - Yield*: 10000 simulated frames a row, each list read twice from one run:
//    by rounding every run to whole cells on its own (the tick list as
//    captured) and on the cell grid of the whole frame. Each reading reports
//    right (decoded and equal to the frame sent), bad, and wrong (accepted
//    but not the frame sent). Rows: uniform jitter (ms/10), adapter latency
//    steps (ms), the engine unit's cell period off by a percentage, and a busy
//    machine whose thread now and then wakes late, and a line that jitters
//    before an adapter's timer reports it. YieldRealTime reads the
//    simulator in real time on this machine instead, as many frames as fit.
//  - RealTimeReadingCpu: CPU time the program spends while reading the
//    simulator in real time (capture thread, simulator and decoding).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <thread>

#include "capture/capture_thread.h"
#include "capture/frame_decoder.h"
#include "capture/frame_encoder.h"
#include "capture/frame_grid.h"
#include "capture/port_opener.h"
#include "capture/simulator.h"
#include "platform/thread_priority.h"

namespace kestrovin {
namespace {

constexpr std::int64_t kSimulatorStart = 1'000'000'000;  // the manual clock's start
constexpr int kFirstListCell = 19;                         // lead-in of 3 cells, then a 16-cell header

struct Tally {
    int right = 0, bad = 0, wrong = 0;
    void Count(DecodeOutcome outcome, const Frame& frame, const FrameBytes& sent) {
        if (outcome != DecodeOutcome::Good) ++bad;
        else if (AllFrameBytes(frame) == sent) ++right;
        else ++wrong;
    }
};

// What the capture loop shares with the window, for one reading.
struct Reading {
    std::atomic<bool> inverted{false};
    std::atomic<std::int32_t> next{1};
    std::atomic<bool> unsaved{false};
    CaptureShared shared{{false}, inverted, next, unsaved};
};

class ComparingSink final : public CaptureSink {
public:
    ComparingSink(std::atomic<bool>& stop, const SimulatorLine& line, double cell_ns, int wanted,
                  std::int64_t start = kSimulatorStart)
        : stop_(stop), line_(line), cell_ns_(cell_ns), wanted_(wanted), start_(start) {}
    int lists = 0;
    Tally per_run, grid;

    void PostEdgeList(CapturedList list) override {
        // The frame this list closes, found from the time of its closing edge.
        const double cells = static_cast<double>(list.times.back() - start_) / cell_ns_ - kFirstListCell;
        const long index = std::lround(cells / kLineCellsPerFrame) - 1;
        const FrameBytes sent = line_.FrameAt(std::max(0L, index));
        Frame frame;
        per_run.Count(DecodeEdgeList(list.block, frame), frame, sent);
        Frame placed;
        grid.Count(reader_.Read(list, placed), placed, sent);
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
    state.counters["grid_right"] = sink.grid.right;
    state.counters["grid_bad"] = sink.grid.bad;
    state.counters["grid_wrong"] = sink.grid.wrong;
}

void Yield(benchmark::State& state, SimulatorOptions options) {
    constexpr int kFrames = 10000;
    options.seed = 2026;
    for (auto _ : state) {
        ManualClock clock;
        SimulatorLine line(options, clock);
        Reading reading;
        ComparingSink sink(reading.shared.stop, line, 8.2e6 * (1 + options.period_percent / 100), kFrames);
        CaptureLoop(line, clock, reading.shared, sink).Run();
        CountOutcomes(state, sink);
    }
}

SimulatorOptions With(double jitter_ms, double latency_ms, double period_percent = 0, double late_share = 0) {
    SimulatorOptions options;
    options.jitter_ms = jitter_ms;
    options.latency_ms = latency_ms;
    options.period_percent = period_percent;
    options.late_share = late_share;
    return options;
}

void YieldJitter(benchmark::State& state) { Yield(state, With(state.range(0) / 10.0, 0)); }
BENCHMARK(YieldJitter)->DenseRange(0, 40, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

void YieldLatency(benchmark::State& state) { Yield(state, With(0, static_cast<double>(state.range(0)))); }
BENCHMARK(YieldLatency)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

// Cell period off by range(0) per cent, alone, with ±3 ms jitter and with 8 ms latency.
void YieldPeriod(benchmark::State& state) { Yield(state, With(0, 0, static_cast<double>(state.range(0)))); }
BENCHMARK(YieldPeriod)->Arg(-3)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);
void YieldPeriodJitter3(benchmark::State& state) { Yield(state, With(3, 0, static_cast<double>(state.range(0)))); }
BENCHMARK(YieldPeriodJitter3)->Arg(-3)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);
void YieldPeriodLatency8(benchmark::State& state) { Yield(state, With(0, 8, static_cast<double>(state.range(0)))); }
BENCHMARK(YieldPeriodLatency8)->Arg(-3)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A line that jitters by range(0) ms/10 before an adapter's timer of range(1) ms
// reports it, with cells off by range(2) per cent: the ticks hide the jitter.
void YieldJitterBeforeTicks(benchmark::State& state) {
    Yield(state, With(state.range(0) / 10.0, static_cast<double>(state.range(1)), static_cast<double>(state.range(2))));
}
BENCHMARK(YieldJitterBeforeTicks)
    ->Args({20, 4, 0})
    ->Args({5, 8, 0})
    ->Args({10, 8, 0})
    ->Args({5, 8, 3})
    ->Args({10, 8, -3})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A busy machine: range(0) per thousand wakes come back 4-30 ms late, in bursts.
void YieldLateWake(benchmark::State& state) { Yield(state, With(0, 0, 0, state.range(0) / 1000.0)); }
BENCHMARK(YieldLateWake)->Arg(25)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

// The simulator read in real time on this machine for range(0) seconds, as the
// program reads it: whatever the machine's own scheduler does to the thread.
void YieldRealTime(benchmark::State& state) {
    for (auto _ : state) {
        SystemCounter clock;
        SimulatorOptions options;
        SimulatorLine line(options, clock);
        Reading reading;
        ComparingSink sink(reading.shared.stop, line, 8.2e6, 1 << 30, clock.Now());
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
        CapturePort port(opener, clock, sink, reading.inverted, reading.next, reading.unsaved);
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
