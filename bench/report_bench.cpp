// SPDX-License-Identifier: GPL-3.0-or-later
// The drive report of a full recording (2000 frames of the synthetic drive) on
// the offscreen platform: the analysis with the HTML file, and with the PDF.
#include <benchmark/benchmark.h>

#include "capture/frame_encoder.h"
#include "capture/synthetic_drive.h"
#include "report/report_pages.h"

namespace kestrovin {
namespace {

struct FullDrive {
    FrameStore store;
    DriveInput input;

    FullDrive() {
        for (int k = 1; k <= kStoreCapacity; ++k) store.StoreFrame(k, MakeFrame(SyntheticDriveFrame(k - 1)), 0);
        store.SetFrameCount(kStoreCapacity);
        input.frames = store.frames();
        input.source = "поездка.kvr";
    }

    // A byte of every frame as a series over the whole drive.
    ReportSeries Series(const char* name, const char* unit, int byte, double factor, double top) const {
        ReportSeries series{name, unit, {}, 0, top, false, "", ""};
        for (const StoredFrame& frame : input.frames)
            series.values.push_back(frame.analogue[static_cast<std::size_t>(byte - 1)] * factor);
        return series;
    }
    ReportSeries Flag(const char* name, int bit) const {
        ReportSeries series{name, "", {}, 0, 1, true, "Вкл", "Выкл"};
        for (const StoredFrame& frame : input.frames) series.values.push_back(frame.flags11[static_cast<std::size_t>(bit)]);
        return series;
    }
};

// What a full analysis draws: the strip and seven observations with plots over
// the whole drive, three series each (the rendering's cost, whatever the
// analysis finds). Added when the analysis gives no plot of its own.
void AddPlots(const FullDrive& drive, DriveReport& report) {
    bool plotted = false;
    for (const ReportObservation& observation : report.observations) plotted = plotted || observation.plot.has_value();
    if (plotted) return;
    report.strip.series = {drive.Series("Частота вращения", "об/м", 4, 25, 6375), drive.Series("Температура ОЖ", "байт", 6, 1, 255),
                           drive.Series("Скорость", "км/ч", 8, 1, 255)};
    for (int k = 0; k < 7; ++k) {
        ReportPlot plot{1,
                        {drive.Series("Частота вращения", "об/м", 4, 25, 6375), drive.Flag("Обратн.связь", 5),
                         drive.Series("Впрыск", "мс", 1, 0.1, 25.5)},
                        {{100 + 200 * k, 180 + 200 * k}}};
        report.observations.push_back({"Наблюдение", "Что было видно.", "", "", std::move(plot)});
    }
}

void AnalyseDriveAndHtml(benchmark::State& state) {
    const FullDrive drive;
    for (auto _ : state) {
        DriveReport report = AnalyseDrive(drive.input);
        AddPlots(drive, report);
        benchmark::DoNotOptimize(ReportHtml(report));
    }
}
BENCHMARK(AnalyseDriveAndHtml)->Unit(benchmark::kMillisecond);

void AnalyseDriveAndPdf(benchmark::State& state) {
    const FullDrive drive;
    for (auto _ : state) {
        DriveReport report = AnalyseDrive(drive.input);
        AddPlots(drive, report);
        benchmark::DoNotOptimize(ReportPdf(report));
    }
}
BENCHMARK(AnalyseDriveAndPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrovin
