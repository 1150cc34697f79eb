// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the settings file lives: the program's own name with ".ini", beside
// the program, unless the program runs from one of the system's program
// folders (/usr/bin and the like, which belong to the packages) or its folder
// is not writable; then in $XDG_CONFIG_HOME/kestrovin/ (by default
// ~/.config/kestrovin/).
#include <string>

namespace kestrovin {

// Whether `folder` is one of the system's program folders (/usr/bin, /bin,
// /usr/local/sbin, ...), also when reached through a link. Nothing of the
// program's own is kept there: no settings, no plug-ins.
bool IsSystemProgramFolder(const std::string& folder);

// Pure rule: `program` is the program's full path.
std::string SettingsPathFor(const std::string& program, bool program_folder_writable, const std::string& config_home);

// For the running program, without touching anything.
std::string RunningProgramSettingsPath();
// The same; creates the configuration folder when it is used.
std::string DefaultSettingsPath();

}  // namespace kestrovin
