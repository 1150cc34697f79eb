#pragma once
// The record files' place in the desktop. The program writes five class keys
// at every start into a per-user class registry file, and from them the
// desktop's own files under $XDG_DATA_HOME: a MIME package that names "*.kvr",
// a desktop entry that opens such a file with the program, and its icon.
// Nothing is written where the file already says the same.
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

// Writes the registry file, MIME package, desktop entry and icon below
// `data_home` where they differ from what is there, and then asks the
// desktop's tools to refresh their caches. Returns the files written (empty:
// nothing changed). Throws FileWriteError when a file cannot be written.
std::vector<std::string> WriteFileAssociation(const std::string& program_path, const std::string& data_home,
                                              const ToolRunner& run_tool = RunToolQuietly);

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string DataHome();

}  // namespace kestrovin
