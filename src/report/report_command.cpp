// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_command.h"

#include <QAction>
#include <QMenu>
#include <exception>

#include "files/file_commands.h"
#include "platform/atomic_file.h"
#include "platform/translation.h"
#include "report/report_pages.h"

namespace kestrovin {
namespace {

// HTML first, PDF second: the filter's index picks the kind.
std::vector<FileFilter> ReportFilters() {
    // Run relies on this order: filter index 1 means PDF, anything else HTML.
    return {{Tr("Report", "Отчёт, страница HTML"), "*.html"}, {Tr("Report", "Отчёт, документ PDF"), "*.pdf"}};
}

// Where the recording of the report comes from, as the report names it.
std::string SourceText(const ReportMaterial& material) {
    // No file means the recording exists only in memory; the unsaved flag only matters when there
    // is a file.
    if (material.file.empty()) return Tr("Report", "запись в памяти программы, не сохранена");
    if (material.unsaved) return Fill(Tr("Report", "%1, с несохранёнными изменениями"), {ShortFileName(material.file)});
    return ShortFileName(material.file);
}

// The name the dialog offers: the recording's own, as a page.
std::string SuggestedPath(const std::string& file) { return file.empty() ? std::string() : ReplaceExtension(file, ".html"); }

}  // namespace

// Keeps references to the dialogs and the locale, so both must outlive the command.
ReportCommand::ReportCommand(Dialogs& dialogs, const LocaleFormat& locale, ReportRequests requests)
    : dialogs_(dialogs), locale_(locale), requests_(std::move(requests)) {}

void ReportCommand::Run() {
    // Does nothing while a reading is going on, and also does nothing for an empty recording,
    // since AnalyseDrive needs at least one frame.
    if (!requests_.is_idle()) return;
    const ReportMaterial material = requests_.material();
    if (material.frames.empty()) return;
    const std::optional<FileChoice> choice = dialogs_.SaveFile(ReportFilters(), 0, SuggestedPath(material.file));
    // A cancelled dialog or an empty name ends the command without a message.
    if (!choice || choice->path.empty()) return;
    // The kind the name says, else the filter's, whose extension the name then gets.
    const std::optional<ReportFormat> named = ReportFormatOf(choice->path);
    // An extension in the name beats the chosen filter: "trip.pdf" is written as PDF even when the
    // HTML filter was chosen, while "trip" with the PDF filter becomes "trip.pdf".
    const ReportFormat format = named.value_or(choice->filter_index == 1 ? ReportFormat::Pdf : ReportFormat::Html);
    const std::string path = named ? choice->path : choice->path + (format == ReportFormat::Pdf ? ".pdf" : ".html");
    // The replace question is asked about the final path, after any extension has been added, so
    // it names the file that is actually written.
    if (!MayReplace(dialogs_, path)) return;
    const DriveInput input{material.frames,
                           material.description,
                           material.units,
                           locale_,
                           material.run,
                           SourceText(material)};
    try {
        // The whole report is built and turned into bytes before writing, so a failure at any step
        // arrives here as an exception.
        WriteFileAtomically(path, ReportBytes(AnalyseDrive(input), format, locale_.decimal_separator));
        requests_.set_info(Fill(Tr("Report", "Отчёт о поездке: %1"), {ShortFileName(path)}));
    } catch (const std::exception& error) {
        dialogs_.Error(Fill(Tr("Report", "Отчёт %1 не записан: %2"), {ShortFileName(path), error.what()}));
    }
}

QAction* AddReportEntry(QMenu& file_menu, QAction* before, std::function<void()> run) {
    // The menu owns the action, and the connection uses the menu as its context, so both go away
    // together with the menu.
    auto* action = new QAction(QString::fromStdString(Tr("Report", kReportMenuText)), &file_menu);
    action->setObjectName(QStringLiteral("driveReport"));
    QObject::connect(action, &QAction::triggered, &file_menu, [run = std::move(run)] { run(); });
    file_menu.insertAction(before, action);
    return action;
}

}  // namespace kestrovin
