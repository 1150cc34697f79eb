// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table export (".csv") for a spreadsheet: one ";"-separated row of raw
// values per frame, then the three samples and the additional description.
// Windows-1251, CR LF, nothing quoted.
#include <string>

#include "files/record_file.h"

namespace kestrovin {

inline constexpr int kExportSampleRows = 28;

// A text cell as the export writes it: one that a spreadsheet would take for a
// formula or a quoted field (it begins with "=", "+", "-", "@", a tab or a
// double quote) gets a leading "'" and so shows as text; numbers, negative ones
// too, stay as they are. Each piece of the text between ";", CR and LF counts
// as a cell of its own, as the spreadsheet splits it.
std::string SafeTableCell(const std::string& text);

// Throws CodecError when a text cannot be written in Windows-1251.
std::string WriteTableExport(const FrameStore& store, const Samples& samples, const std::string& additional_description,
                             const LocaleFormat& locale);

}  // namespace kestrovin
