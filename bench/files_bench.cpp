// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading a full recording of 2000 frames, file system included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "files/record_file.h"
#include "files/table_export.h"
#include "platform/atomic_file.h"
#include "full_recording.h"

namespace kestrovin {
namespace {

const std::string kPath = "/tmp/kestrovin-bench.kvr";

void SaveFullRecording(benchmark::State& state) {
    FrameStore store;
    RecordingExtras extras;
    FillStore(store, extras);
    const LocaleFormat locale{",", "H:mm:ss"};
    for (auto _ : state) WriteFileAtomically(kPath, WriteRecordFile(store, extras, locale));
    std::remove(kPath.c_str());
}
BENCHMARK(SaveFullRecording)->Unit(benchmark::kMillisecond);

void LoadFullRecording(benchmark::State& state) {
    FrameStore store;
    RecordingExtras extras;
    FillStore(store, extras);
    WriteFileAtomically(kPath, WriteRecordFile(store, extras, LocaleFormat{}));
    FrameStore target;
    for (auto _ : state) {
        std::string bytes;
        ReadWholeFile(kPath, bytes);
        const RecordLoad load = ReadRecordFile(bytes);
        PutIntoStore(load.recording, target);
        benchmark::DoNotOptimize(target.frame_count());
    }
    std::remove(kPath.c_str());
}
BENCHMARK(LoadFullRecording)->Unit(benchmark::kMillisecond);

// Damaged record files of 10 MB, where a time line or a description line runs
// on: the reader must stay linear in the file's size (one of them once took
// over half an hour).
void LoadDamagedTenMegabytes(benchmark::State& state) {
    FrameStore store;
    RecordingExtras extras;
    FillStore(store, extras);
    const std::string whole = WriteRecordFile(store, extras, LocaleFormat{});
    const std::size_t padding = 10'000'000 - whole.size();
    std::string bytes = whole;
    if (state.range(0) == 0) {
        std::size_t end_of_line = 0;  // of line 43, the first frame's time
        for (int line = 1; line <= 43; ++line) end_of_line = bytes.find("\r\n", line == 1 ? 0 : end_of_line + 2);
        bytes.insert(end_of_line, padding, ' ');
    } else {
        bytes.insert(bytes.size() - 2, padding, 'x');  // the last description line
    }
    RecordLoad::Status status = RecordLoad::Status::Loaded;
    for (auto _ : state) {
        const RecordLoad load = ReadRecordFile(bytes);
        status = load.status;
        benchmark::DoNotOptimize(status);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.SetLabel(std::string(state.range(0) == 0 ? "endless time line" : "endless description line") +
                   (status == RecordLoad::Status::Loaded ? ", loaded" : ", refused"));
}
BENCHMARK(LoadDamagedTenMegabytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ExportFullRecording(benchmark::State& state) {
    FrameStore store;
    RecordingExtras extras;
    FillStore(store, extras);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteTableExport(store, extras.samples, extras.description.additional, LocaleFormat{}));
}
BENCHMARK(ExportFullRecording)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrovin

BENCHMARK_MAIN();
