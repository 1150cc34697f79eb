// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record files' place in the desktop. A copy of the program that is not
// installed writes five class keys at every start into a per-user class
// registry file, and from them the desktop's own files under $XDG_DATA_HOME: a
// MIME package that names "*.kvr", a desktop entry that opens such a file with
// the program, and its icon. Nothing is written where the file already says
// the same; an installed program leaves the association to the system's files.
#include <functional>
#include <string>
#include <vector>

namespace kestrovin {

struct ClassKey {
    std::string key;    // e.g. "kestrovin_file\shell\open\command"
    std::string value;  // the key's default value
};

inline constexpr const char* kRecordFileClass = "kestrovin_file";
inline constexpr const char* kRecordMimeType = "application/x-kestrovin-record";
inline constexpr const char* kDesktopEntryName = "kestrovin.desktop";

// The program's path as a command line names it: quoted where it has blanks.
std::string CommandPath(const std::string& program_path);

// The five keys, in the order they are written.
std::vector<ClassKey> AssociationKeys(const std::string& program_path);

// The texts of the files made from the keys.
std::string ClassRegistryText(const std::vector<ClassKey>& keys);
std::string MimePackageText(const std::vector<ClassKey>& keys);
std::string DesktopEntryText(const std::string& program_path, const std::vector<ClassKey>& keys);
// The program's icon as SVG.
const std::string& ProgramIconSvg();

// Runs a tool by name with its arguments; false where it does not exist or fails.
using ToolRunner = std::function<bool(const std::vector<std::string>& command)>;
bool RunToolQuietly(const std::vector<std::string>& command);

// The program a desktop entry's text starts (its Exec line's first word,
// unquoted); empty when it names none.
std::string DesktopEntryProgram(const std::string& entry_text);

// Whether one of the system's data folders (`data_dirs`, as $XDG_DATA_DIRS
// lists them) holds the program's desktop entry and MIME package: an
// installed program, whose association is the system's.
bool SystemAssociationExists(const std::vector<std::string>& data_dirs);

// Makes the per-user association below `data_home` fit the program at
// `program_path`, then asks the desktop's tools to refresh their caches, and
// returns the files written or removed (empty: nothing changed):
// - where the system has the association (SystemAssociationExists), nothing is
//   written per user, and the per-user files are removed when their entry
//   starts this program or one that no longer exists (an earlier start wrote
//   them, and the same entry name hides the system's);
// - where a per-user entry starts another copy that still exists, nothing is
//   touched: that copy keeps the double click;
// - otherwise the registry file, MIME package, desktop entry and icon are
//   written where they differ from what is there.
// Throws FileWriteError when a file cannot be written or removed.
std::vector<std::string> WriteFileAssociation(const std::string& program_path, const std::string& data_home,
                                              const ToolRunner& run_tool = RunToolQuietly,
                                              const std::vector<std::string>& data_dirs = {});

// The folders of $XDG_DATA_DIRS (absolute ones), by default /usr/local/share and /usr/share.
std::vector<std::string> SystemDataDirs();

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string DataHome();

}  // namespace kestrovin
