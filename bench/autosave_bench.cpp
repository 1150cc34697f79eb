// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave of a reading run at its largest (2000 frames): what the user-
// interface thread pays per frame (the snapshot), and what the writer thread
// pays (the text, and the whole write with its flush to disk). A frame comes
// every 1.34 s; the sum of the CPU times over 1340 ms is the share of a core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "files/autosave.h"
#include "platform/atomic_file.h"
#include "full_recording.h"

namespace kestrovin {
namespace {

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
