// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scratch paths for tests, unique to the running process: the same test program
// may run at the same time from another build tree on a shared machine.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kestrovin::testing {

inline std::filesystem::path ProcessTempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("kestrovin-" + std::to_string(getpid()) + "-" + name);
}

}  // namespace kestrovin::testing
