// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the documentation's sample drive report: the simulator's synthetic
// drive (start, warm-up, idle, town, main road, standing, again), 2000 frames
// stamped from 10:00:00 one frame period apart as a reading would stamp them,
// saved as a record file and reported as HTML, as PDF and as a picture of the
// first page.
//   report_sample OUTPUT_FOLDER
#include <QDir>
#include <QGuiApplication>

#include "capture/synthetic_drive.h"
#include "files/record_file.h"
#include "platform/atomic_file.h"
#include "record/date_time.h"
#include "report/report_pages.h"
#include "report/report_thresholds.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc < 2) return 2;
    const std::string folder = argv[1];
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));

    using namespace kestrovin;
    const DateTime start = ToDateTime(CivilTime{2026, 12, 13, 10, 0, 0, 0});
    FrameStore store;
    for (int k = 1; k <= kStoreCapacity; ++k)
        store.StoreFrame(k, MakeFrame(SyntheticDriveFrame(k - 1)), start + (k - 1) * kFramePeriodSeconds / 86400);
    store.SetFrameCount(kStoreCapacity);
    RecordingExtras extras;
    extras.description = DefaultDescription();
    extras.description.reasons = "Пример: синтетическая поездка встроенного симулятора";
    const LocaleFormat locale{",", "H:mm:ss"};
    WriteFileAtomically(folder + "/synthetic-drive.kvr", WriteRecordFile(store, extras, locale));

    const DriveReport report =
        AnalyseDrive({store.frames(), extras.description, UnitSettings{}, locale, std::nullopt, "synthetic-drive.kvr"});
    WriteFileAtomically(folder + "/drive-report.html", ReportHtml(report));
    WriteFileAtomically(folder + "/drive-report.pdf", ReportPdf(report));
    return ReportFirstPage(report, 80).save(QString::fromStdString(folder + "/drive-report.png")) ? 0 : 1;
}
