// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_path.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kestrovin {

bool IsSystemProgramFolder(const std::string& folder) {
    static const std::array<std::filesystem::path, 8> kSystemFolders{
        "/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/local/bin", "/usr/local/sbin", "/usr/games", "/usr/local/games"};
    // lexically_normal leaves "/usr/bin/" with an empty file name. Taking its parent makes it
    // compare equal to "/usr/bin".
    std::filesystem::path plain = std::filesystem::path(folder).lexically_normal();
    if (!plain.has_filename()) plain = plain.parent_path();
    std::error_code error;
    // Resolving links lets a folder such as a link to /usr/bin count as a system folder. If
    // resolving fails, only the lexical form is compared.
    const std::filesystem::path real = std::filesystem::weakly_canonical(plain, error);
    for (const std::filesystem::path& system : kSystemFolders) {
        if (plain == system || (!error && real == system)) return true;
    }
    return false;
}

// A writable "/opt/kestrovin/kestrovin" gives "/opt/kestrovin/kestrovin.ini". "/usr/bin/kestrovin"
// gives config_home + "/kestrovin/kestrovin.ini".
std::string SettingsPathFor(const std::string& program, bool program_folder_writable, const std::string& config_home) {
    const std::filesystem::path path(program);
    const std::string name = path.filename().string() + ".ini";
    // A system program folder is the packages' (writable for root): a file
    // there would belong to no package and outlive its removal.
    if (program_folder_writable && !IsSystemProgramFolder(path.parent_path().string()))
        return (path.parent_path() / name).string();
    return (std::filesystem::path(config_home) / "kestrovin" / name).string();
}

namespace {

std::filesystem::path RunningProgram() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the program is taken as "kestrovin" in the working folder.
    if (error) program = std::filesystem::current_path(error) / "kestrovin";
    return program;
}

}  // namespace

std::string RunningProgramSettingsPath() {
    const std::filesystem::path program = RunningProgram();
    // access() checks write permission on the program's folder for the real user.
    const bool writable = access(program.parent_path().c_str(), W_OK) == 0;
    std::string config_home;
    // XDG_CONFIG_HOME is used only when it is an absolute path. Otherwise HOME + "/.config" is
    // used, and with no HOME, "/tmp".
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        config_home = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr) {
        config_home = std::string(home) + "/.config";
    } else {
        config_home = "/tmp";
    }
    return SettingsPathFor(program.string(), writable, config_home);
}

std::string DefaultSettingsPath() {
    const std::string path = RunningProgramSettingsPath();
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // The folder is created only when the file is not beside the program. Creation errors are
    // ignored here.
    if (folder != RunningProgram().parent_path()) std::filesystem::create_directories(folder, error);
    return path;
}

}  // namespace kestrovin
