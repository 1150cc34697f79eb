// SPDX-License-Identifier: GPL-3.0-or-later
// One DrawFrame of the visible main window (the sheet, the two lists and the
// protocol column), and one with the big display or the dashboard in its
// place, each with the repaint it asks for, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>

#include "capture/edge_list.h"
#include "capture/frame_encoder.h"
#include "platform/dialogs.h"
#include "shell/program.h"
#include "views/big_display.h"
#include "views/dashboard.h"
#include "views/main_window.h"

namespace kestrovin {
namespace {

// One redraw of frame k of the 100 stored, and the repaint it asks for, per iteration.
void TimeRedraws(benchmark::State& state, Program& program) {
    int k = 1;
    for (auto _ : state) {
        program.relay().DrawFrame(k);
        QCoreApplication::processEvents();
        k = k % 100 + 1;
    }
}

void MemoDrawVisibleMainWindow(benchmark::State& state) {
    SilentDialogs dialogs;
    Program program(dialogs, LocaleFormat{",", "H:mm:ss"});
    program.Start();
    TForm1& main = program.main_window();
    for (int i = 0; i < 100; ++i) {
        program.current_frame() = MakeFrame({static_cast<std::uint8_t>(i), 113, 96, 45, 4, 228, 0, 60, 128, 0, 0, 146});
        program.recording().AppendFrame();
    }
    if (state.range(0) != 0) main.action(QStringLiteral("Байты протокола"))->trigger();
    QCoreApplication::processEvents();
    TimeRedraws(state, program);
}
BENCHMARK(MemoDrawVisibleMainWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Frames of a drive that move every needle, lamp and digit from one to the next.
FrameBytes DrivingFrame(int i) {
    const auto b = [i](int base, int step) { return static_cast<std::uint8_t>((base + step * i) % 256); };
    return {b(10, 7), b(60, 11), b(40, 3), b(30, 13), b(20, 17), b(200, 1), b(0, 9), b(0, 5), b(100, 3), b(0, 1),
            static_cast<std::uint8_t>(i % 2 == 0 ? 0x71 : 0x00), 146};
}

// Arg 0: the big display in front, 1: the dashboard.
void MemoDrawVisibleLiveView(benchmark::State& state) {
    SilentDialogs dialogs;
    Program program(dialogs, LocaleFormat{",", "H:mm:ss"});
    program.Start();
    for (int i = 0; i < 100; ++i) {
        program.current_frame() = MakeFrame(DrivingFrame(i));
        program.recording().AppendFrame();
    }
    QWidget& view = state.range(0) == 0 ? static_cast<QWidget&>(program.big_display())
                                        : static_cast<QWidget&>(program.dashboard());
    program.ShowWindow(view);  // takes the main window's place
    QCoreApplication::processEvents();
    TimeRedraws(state, program);
}
BENCHMARK(MemoDrawVisibleLiveView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrovin
