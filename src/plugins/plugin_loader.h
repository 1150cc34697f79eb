// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plug-in loading: every "*.so" of the plug-in folders that exports InitPlugin
// gets a host object of its own and is initialised once; the host operations
// reach the program through PluginServices. Libraries and host objects of
// initialised plug-ins stay until the process ends.
//
// Only trusted libraries are opened: the folder scanned, the library file and,
// for a symbolic link, the folder of the file it leads to must each belong to
// the user or to root and be writable by nobody else. A trusted library is
// opened only when its dynamic symbol table, read from the file beforehand,
// defines InitPlugin. A library refused or skipped there is never opened, so
// none of its code runs.
//
// Threads: the scan, the host operations and the services run on the
// user-interface thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_path.h"  // IsSystemProgramFolder, the rule the program folder follows
#include "platform/translation.h"
#include "plugins/kestrovin_plugin.h"

namespace kestrovin {

struct PluginHostObject;
struct PluginHostState;

// What a plug-in reaches in the program through its host object.
class PluginServices {
public:
    virtual ~PluginServices() = default;
    // The application object, or nullptr without windows.
    virtual void* Application() = 0;
    // Appends a menu entry; `caption` is UTF-8. May throw.
    virtual void AddMenuItem(const std::string& caption, KestrovinClickCode code, void* context) = 0;
};

// Shown through Tr("Plugins", ...).
inline constexpr const char* kPluginLoadError = KV_TEXT("Plugins", "Ошибка загрузки !");

struct PluginFileReport {
    enum class Outcome { Loaded, Skipped, Failed };
    std::string file_name;
    Outcome outcome = Outcome::Skipped;
    std::vector<std::string> captions;  // Loaded: the entries its InitPlugin added (UTF-8)
    std::string detail;                 // Skipped: why; Failed: the error shown, naming the file
    std::string cause;                  // Failed: what went wrong inside
    std::size_t folder = 0;             // ScanFolders: the index of its folder in PluginScan::folders
};

struct PluginFolderReport {
    std::string path;
    std::string refusal;  // why none of its files was tried; empty when it was read (or does not exist)
};

struct PluginScan {
    std::vector<PluginFolderReport> folders;  // ScanFolders: in order, up to the one whose file ended the scan
    std::vector<PluginFileReport> files;      // in the order they were tried
    std::optional<std::string> error;         // the error that ended the scan
};

// The plug-in folders in scan order: the program's folder unless it is one of
// the system's program folders (/usr/bin and the like), `extra_folder` (the
// value of KESTROVIN_PLUGIN_DIR) when not empty, the user's own
// `data_home`/kestrovin/plugins when `data_home` is not empty, and, for a
// program in <prefix>/bin, <prefix>/lib/kestrovin/plugins.
std::vector<std::string> PluginFolders(const std::string& program_folder, const std::string& extra_folder,
                                       const std::string& data_home);
// The folder of the running program's file.
std::string RunningProgramFolder();
// PluginFolders for the running program and its environment ($XDG_DATA_HOME,
// else ~/.local/share, for the user's folder).
std::vector<std::string> DefaultPluginFolders();

// The folders without repeats (the same folder reached by another path counts once).
std::vector<std::string> UniqueFolders(const std::vector<std::string>& folders);

class PluginLoader {
public:
    explicit PluginLoader(PluginServices& services);
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Scans the folders in order (each folder once), each one's "*.so" files
    // (hidden ones too, no directories) in the order the file system lists
    // them; a file whose name an earlier folder had already is skipped. The
    // first error ends the whole scan.
    PluginScan ScanFolders(const std::vector<std::string>& folders);
    // Tries the files in this order; the first error ends the scan.
    PluginScan ScanFiles(const std::vector<std::string>& paths);

    // The host objects of the initialised plug-ins, in load order.
    std::vector<const KestrovinHost*> hosts() const;
    // The host object created last (also when its InitPlugin failed).
    const KestrovinHost* latest() const;

private:
    // Appends the file's report; false when the file ended the scan.
    bool TryFile(const std::string& path, PluginScan& scan, std::size_t folder);
    void Initialise(void* entry, PluginFileReport& report);

    PluginServices& services_;
    std::vector<std::unique_ptr<PluginHostState>> states_;
    std::vector<std::unique_ptr<PluginHostObject>> created_;
    std::vector<PluginHostObject*> initialised_;
    PluginHostObject* latest_ = nullptr;
};

}  // namespace kestrovin
