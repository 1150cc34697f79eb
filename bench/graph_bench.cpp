// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window's redraws on the offscreen platform: a full redraw of six
// series over the whole store, a marker move, and the live follow's redraw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>

#include "capture/frame_encoder.h"
#include "graph/graph_window.h"
#include "platform/dialogs.h"

namespace kestrovin {
namespace {

struct GraphBench {
    FrameStore store;
    Settings settings;
    SilentDialogs dialogs;
    TForm3 graph{store, settings, dialogs, LocaleFormat{",", "H:mm:ss"}};

    explicit GraphBench(int frames) {
        ShownFrame warm;  // the trim marks judge a warm engine
        warm.coolant_temperature = 80;
        graph.FrameDrawn(warm);
        for (int k = 1; k <= frames; ++k) {
            const auto b = [k](int factor) { return static_cast<std::uint8_t>((k * factor) % 256); };
            store.StoreFrame(k, MakeFrame({b(1), b(3), b(5), b(7), b(11), b(13), b(17), b(19), b(23), b(29), 0, 0}), 0);
        }
        store.SetFrameCount(frames);
        store.SetCurrentFrame(frames / 2);
        graph.show();  // the default six series over all frames
        QCoreApplication::processEvents();
    }
};

// Arg 1: with the repaint of the window that follows.
void FormRefreshSixSeries2000Frames(benchmark::State& state) {
    GraphBench bench(2000);
    for (auto _ : state) {
        bench.graph.FormRefresh(1);
        if (state.range(0) != 0) QCoreApplication::processEvents();
    }
}
BENCHMARK(FormRefreshSixSeries2000Frames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same redraw while comparing with a second recording of 2000 frames,
// shifted by 100: six dashed series more under the six curves.
void FormRefreshComparing2000Frames(benchmark::State& state) {
    GraphBench bench(2000);
    std::vector<StoredFrame> other(bench.store.frames().begin(), bench.store.frames().end());
    bench.graph.StartComparison("other.kvr", std::move(other));
    bench.graph.shift_box()->setValue(100);
    for (auto _ : state) bench.graph.FormRefresh(1);
}
BENCHMARK(FormRefreshComparing2000Frames)->Unit(benchmark::kMillisecond);

// Arg 1: with the repaint of the window that follows (picture, track bar, frame number).
void MarkerMove(benchmark::State& state) {
    GraphBench bench(2000);
    int step = 1;
    for (auto _ : state) {
        if (bench.graph.marker_offset() == 0 || bench.graph.marker_offset() == bench.graph.marker_max()) step = -step;
        if (step > 0)
            bench.graph.Button2Click();
        else
            bench.graph.Button1Click();
        if (state.range(0) != 0) QCoreApplication::processEvents();
    }
}
BENCHMARK(MarkerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 1: with the repaint of the window that follows.
void LiveFollowRedraw50Frames(benchmark::State& state) {
    GraphBench bench(2000);
    int k = 51;
    for (auto _ : state) {
        bench.store.SetCurrentFrame(k);
        bench.graph.LiveFollow();
        if (state.range(0) != 0) QCoreApplication::processEvents();
        k = k == 2000 ? 51 : k + 1;
    }
}
BENCHMARK(LiveFollowRedraw50Frames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrovin
