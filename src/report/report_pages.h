#pragma once
// The drive report's pages, drawn with QtGui only (no display), the same for the
// program and kestrovin-cli: one self-contained HTML file with its pictures
// inline, or a PDF by Qt's own writer; both print on A4.
#include <QImage>
#include <optional>
#include <string>

#include "report/drive_report.h"

namespace kestrovin {

enum class ReportFormat { Html, Pdf };

// By the file name's extension: ".html"/".htm" or ".pdf", in any case; empty otherwise.
std::optional<ReportFormat> ReportFormatOf(const std::string& path);

// The plot as a picture `width` x `height` pixels.
QImage DrawReportPlot(const ReportPlot& plot, int width, int height);

// The file's bytes. Needs a QGuiApplication (fonts); any platform will do, offscreen too.
std::string ReportHtml(const DriveReport& report);
std::string ReportPdf(const DriveReport& report);
std::string ReportBytes(const DriveReport& report, ReportFormat format);

// The first printed page as a picture, `dots_per_inch` (for the README).
QImage ReportFirstPage(const DriveReport& report, int dots_per_inch);

}  // namespace kestrovin
