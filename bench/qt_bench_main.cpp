// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the window benchmarks: a QApplication on the offscreen platform
// around Google Benchmark's usual run.
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
