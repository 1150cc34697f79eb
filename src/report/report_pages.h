// SPDX-License-Identifier: GPL-3.0-or-later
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

// The plot's colours: light enough behind a curve, dark enough on paper, and
// still told apart when printed in grey.
inline constexpr QRgb kReportMarkShade = qRgb(0xFB, 0xE2, 0xA9);  // the marked frames, behind everything
inline constexpr QRgb kReportCurve = qRgb(0x1B, 0x3F, 0x8B);      // a measured series
inline constexpr QRgb kReportFlag = qRgb(0x1E, 0x5E, 0x2A);       // a flag's steps

// The plot as a picture `width` x `height` pixels. The value labels use
// `decimal_separator`; the texts are sized for a picture 680 pixels wide and
// grow with it.
QImage DrawReportPlot(const ReportPlot& plot, int width, int height, const std::string& decimal_separator = ",");

// The file's bytes. Needs a QGuiApplication (fonts); any platform will do, offscreen too.
std::string ReportHtml(const DriveReport& report, const std::string& decimal_separator = ",");
std::string ReportPdf(const DriveReport& report, const std::string& decimal_separator = ",");
std::string ReportBytes(const DriveReport& report, ReportFormat format, const std::string& decimal_separator = ",");

// The first printed page as a picture, `dots_per_inch` (for the README).
QImage ReportFirstPage(const DriveReport& report, int dots_per_inch, const std::string& decimal_separator = ",");

}  // namespace kestrovin
