#include "report/drive_report.h"

namespace kestrovin {

DriveReport AnalyseDrive(const DriveInput& input) {
    DriveReport report;
    report.title = "Отчёт о поездке";
    report.source = input.source;
    return report;
}

}  // namespace kestrovin
