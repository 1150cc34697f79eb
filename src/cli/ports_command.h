// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kestrovin-cli ports, and the exit status every command gives for a port
// that cannot be opened.
#include <ostream>
#include <string>
#include <vector>

#include "platform/serial_line.h"

namespace kestrovin::cli {

// record, timing-check: the port would not open (no permission, busy, missing).
inline constexpr int kExitCannotOpenPort = 3;

// Prints the port list as the window has it, one port a line:
// "COM33<TAB>/dev/ttyUSB0<TAB>PRODUCT<TAB>ok|no-permission|missing". Nothing is opened.
int ListPortsCommand(const std::vector<std::string>& args, std::ostream& out, const SerialPortOpener& opener);

}  // namespace kestrovin::cli
