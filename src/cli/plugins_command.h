// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kestrovin-cli plugins: what the program would load, file by file.
#include <iosfwd>
#include <string>
#include <vector>

namespace kestrovin::cli {

// args: plugins [DIR]. Without DIR the program's plug-in folders are scanned.
// Nothing is opened that the program would not load at its start.
// Returns 0, or 1 when a plug-in's error ended the scan; throws
// std::invalid_argument for bad arguments.
int ListPlugins(const std::vector<std::string>& args, std::ostream& out);

}  // namespace kestrovin::cli
