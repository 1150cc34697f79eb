#include "report/report_pages.h"

namespace kestrovin {

std::optional<ReportFormat> ReportFormatOf(const std::string&) { return std::nullopt; }
QImage DrawReportPlot(const ReportPlot&, int width, int height) { return QImage(width, height, QImage::Format_RGB32); }
std::string ReportHtml(const DriveReport&) { return {}; }
std::string ReportPdf(const DriveReport&) { return {}; }
std::string ReportBytes(const DriveReport& report, ReportFormat format) {
    return format == ReportFormat::Html ? ReportHtml(report) : ReportPdf(report);
}
QImage ReportFirstPage(const DriveReport&, int) { return {}; }

}  // namespace kestrovin
