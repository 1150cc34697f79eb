// The autosave of a reading run at its largest (2000 frames): what the user-
// interface thread pays per frame (the snapshot), and what the writer thread
// pays (the text, and the whole write with its flush to disk). A frame comes
// every 1.34 s; the sum of the CPU times over 1340 ms is the share of a core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "files/autosave.h"
#include "platform/atomic_file.h"

namespace kestrovin {
namespace {

void FillStore(FrameStore& store, RecordingExtras& extras) {
    std::mt19937 random(1);
    for (int k = 1; k <= kStoreCapacity; ++k) {
        StoredFrame& f = store.frame(k);
        for (auto& b : f.analogue) b = static_cast<std::uint8_t>(random() % 256);
        for (auto& b : f.identifier_bits) b = random() % 2;
        for (auto& b : f.flags11) b = random() % 2;
        for (auto& b : f.flags12) b = random() % 2;
        f.time_stamp = 46000.25 + k * 1.34 / 86400;
    }
    store.SetFrameCount(kStoreCapacity);
    extras.samples[0] = std::vector<std::string>(28, "12,500 мс.");
    extras.description = DefaultDescription();
    extras.description.additional = "Запись поездки\nвторая строка";
}

void AutosaveSnapshotOnTheUserInterfaceThread(benchmark::State& state) {
    FrameStore store;
    RecordingExtras extras;
    FillStore(store, extras);
    for (auto _ : state) benchmark::DoNotOptimize(TakeSnapshot(store, extras));
}
BENCHMARK(AutosaveSnapshotOnTheUserInterfaceThread)->Unit(benchmark::kMicrosecond);

void AutosaveText(benchmark::State& state) {
    FrameStore store;
    RecordingExtras extras;
    FillStore(store, extras);
    const RecordingSnapshot snapshot = TakeSnapshot(store, extras);
    for (auto _ : state) benchmark::DoNotOptimize(WriteAutosave(snapshot));
    state.counters["bytes"] = static_cast<double>(WriteAutosave(snapshot).size());
}
BENCHMARK(AutosaveText)->Unit(benchmark::kMicrosecond);

void AutosaveWrittenToDisk(benchmark::State& state) {
    FrameStore store;
    RecordingExtras extras;
    FillStore(store, extras);
    const RecordingSnapshot snapshot = TakeSnapshot(store, extras);
    const std::string path = "/tmp/kestrovin-bench-autosave";
    for (auto _ : state) WriteFileAtomically(path, WriteAutosave(snapshot));
    std::remove(path.c_str());
}
BENCHMARK(AutosaveWrittenToDisk)->Unit(benchmark::kMillisecond);

void AutosaveReadBack(benchmark::State& state) {
    FrameStore store;
    RecordingExtras extras;
    FillStore(store, extras);
    const std::string bytes = WriteAutosave(TakeSnapshot(store, extras));
    for (auto _ : state) benchmark::DoNotOptimize(ReadAutosave(bytes));
}
BENCHMARK(AutosaveReadBack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrovin

BENCHMARK_MAIN();
