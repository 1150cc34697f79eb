// SPDX-License-Identifier: GPL-3.0-or-later
// The drive report's entry in the file menu, after "Сохранить как...": the
// recording in memory with its description, the unit settings and, when it
// comes from a reading run of this session, that run's frame counts.
#include <QMenu>

#include "report/report_command.h"
#include "shell/program.h"
#include "views/main_window.h"

namespace kestrovin {

void Program::WireReport() {
    report_ = std::make_unique<ReportCommand>(
        dialogs_, locale_,
        ReportRequests{
            .is_idle = [this] { return idle_; },
            .material =
                [this] {
                    ReportMaterial material{{}, description_, settings_.units, std::nullopt, file_path_, store_.unsaved};
                    material.frames.assign(store_.frames().begin(), store_.frames().end());
                    // The reader counts the run of the recording shown; loading or clearing resets it.
                    if (frame_reader_.frames() > 0)
                        material.run = RunCounts{frame_reader_.frames() - frame_reader_.bad(), frame_reader_.bad()};
                    return material;
                },
            .set_info = [this](const std::string& text) { SetInfo(text); },
        });
    QMenu& file_menu = *main_window_->menu(QStringLiteral("Файл"));
    const QList<QAction*> entries = file_menu.actions();
    QAction* const save = main_window_->action(QStringLiteral("Сохранить как..."));
    const qsizetype after_save = entries.indexOf(save) + 1;
    AddReportEntry(file_menu, after_save < entries.size() ? entries[after_save] : nullptr, [this] { report_->Run(); });
}

}  // namespace kestrovin
