#include "report/report_command.h"

#include <QAction>
#include <QMenu>
#include <exception>

#include "files/file_commands.h"
#include "platform/atomic_file.h"
#include "report/report_pages.h"

namespace kestrovin {
namespace {

const std::vector<FileFilter> kReportFilters{{"Отчёт, страница HTML", "*.html"}, {"Отчёт, документ PDF", "*.pdf"}};

// Where the recording of the report comes from, as the report names it.
std::string SourceText(const ReportMaterial& material) {
    if (material.file.empty()) return "запись в памяти программы, не сохранена";
    return ShortFileName(material.file) + (material.unsaved ? ", с несохранёнными изменениями" : "");
}

// The name the dialog offers: the recording's own, as a page.
std::string SuggestedPath(const std::string& file) { return file.empty() ? std::string() : ReplaceExtension(file, ".html"); }

}  // namespace

ReportCommand::ReportCommand(Dialogs& dialogs, const LocaleFormat& locale, ReportRequests requests)
    : dialogs_(dialogs), locale_(locale), requests_(std::move(requests)) {}

void ReportCommand::Run() {
    if (!requests_.is_idle()) return;
    const ReportMaterial material = requests_.material();
    if (material.frames.empty()) return;
    const std::optional<FileChoice> choice = dialogs_.SaveFile(kReportFilters, 0, SuggestedPath(material.file));
    if (!choice || choice->path.empty()) return;
    // The kind the name says, else the filter's, whose extension the name then gets.
    const std::optional<ReportFormat> named = ReportFormatOf(choice->path);
    const ReportFormat format = named.value_or(choice->filter_index == 1 ? ReportFormat::Pdf : ReportFormat::Html);
    const std::string path = named ? choice->path : choice->path + (format == ReportFormat::Pdf ? ".pdf" : ".html");
    if (!MayReplace(dialogs_, path)) return;
    const DriveInput input{material.frames,
                           material.description,
                           material.units,
                           locale_,
                           material.run,
                           SourceText(material)};
    try {
        WriteFileAtomically(path, ReportBytes(AnalyseDrive(input), format, locale_.decimal_separator));
        requests_.set_info("Отчёт о поездке: " + ShortFileName(path));
    } catch (const std::exception& error) {
        dialogs_.Error("Отчёт " + ShortFileName(path) + " не записан: " + error.what());
    }
}

QAction* AddReportEntry(QMenu& file_menu, QAction* before, std::function<void()> run) {
    auto* action = new QAction(QString::fromUtf8(kReportMenuText), &file_menu);
    QObject::connect(action, &QAction::triggered, &file_menu, [run = std::move(run)] { run(); });
    file_menu.insertAction(before, action);
    return action;
}

}  // namespace kestrovin
