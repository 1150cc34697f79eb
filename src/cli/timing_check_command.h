// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kestrovin-cli timing-check: the program's timing check without windows.
#include <iosfwd>
#include <string>
#include <vector>

#include "checks/timing_check.h"
#include "platform/counter.h"
#include "platform/locale_format.h"
#include "platform/serial_line.h"

namespace kestrovin::cli {

// args: timing-check PORT. Prints the result text, then the lateness
// distribution. Returns 0, or 2 with the program's message on `err`.
int TimingCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const LocaleFormat& locale, SerialPortOpener& opener, const PerformanceCounter& counter,
                       const MarkWait& wait);

}  // namespace kestrovin::cli
