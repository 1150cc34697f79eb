// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Файл" → "Отчёт о поездке…": the recording in memory, saved or not, written
// as a drive report where the user chooses, as HTML or PDF. Only while idle.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/translation.h"
#include "report/drive_report.h"

class QAction;
class QMenu;

namespace kestrovin {

// As written; the menu shows it in the language set.
inline constexpr const char* kReportMenuText = KV_TEXT("Report", "Отчёт о поездке…");

// What the report is made of, as the program holds it at the moment of the command.
struct ReportMaterial {
    std::vector<StoredFrame> frames;  // frames 1..N of the store
    Description description;
    UnitSettings units;
    std::optional<RunCounts> run;  // the reading run's counts when the recording comes from one
    std::string file;              // the recording's file, "" when it has none
    bool unsaved = false;          // the recording has changes its file does not hold
};

struct ReportRequests {
    std::function<bool()> is_idle;
    std::function<ReportMaterial()> material;
    std::function<void(const std::string& text)> set_info;
};

class ReportCommand {
public:
    ReportCommand(Dialogs& dialogs, const LocaleFormat& locale, ReportRequests requests);
    // Asks for the file, then writes it; a failure is a message and leaves any
    // earlier file of that name as it was. Does nothing while reading.
    void Run();

private:
    Dialogs& dialogs_;
    const LocaleFormat& locale_;
    ReportRequests requests_;
};

// Puts the menu entry into the file menu before `before` (at the end when null).
QAction* AddReportEntry(QMenu& file_menu, QAction* before, std::function<void()> run);

}  // namespace kestrovin
