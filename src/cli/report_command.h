// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kestrovin-cli report: the drive report of a recording as an HTML or a PDF file.
#include <span>
#include <string>

#include "report/drive_report.h"
#include "report/report_pages.h"

namespace kestrovin::cli {

// Analyses the frames (1..N, at least one) and writes the report to `out_path`
// in `format`, atomically. Draws on the offscreen platform, with a
// QGuiApplication of its own for the time it draws when the process has none.
// Throws std::runtime_error (FileWriteError) when the file cannot be written.
void WriteDriveReport(const DriveInput& input, ReportFormat format, const std::string& out_path);

}  // namespace kestrovin::cli
