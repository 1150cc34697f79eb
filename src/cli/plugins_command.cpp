// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plugins_command.h"

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "platform/translation.h"
#include "plugins/plugin_loader.h"

namespace kestrovin::cli {
namespace {

// Without windows there is no application object and no menu; the loader
// keeps the captions for the report.
class HeadlessPluginServices final : public PluginServices {
public:
    void* Application() override { return nullptr; }
    void AddMenuItem(const std::string&, KestrovinClickCode, void*) override {}
};

}  // namespace

int ListPlugins(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() > 2) throw std::invalid_argument(Fill(Tr("Cli", "команда plugins принимает не больше одной папки: %1"), {args[2]}));
    std::vector<std::string> folders;
    if (args.size() == 2) {
        std::error_code error;
        if (!std::filesystem::is_directory(args[1], error)) throw std::invalid_argument(Fill(Tr("Cli", "%1: папка не найдена"), {args[1]}));
        folders.push_back(args[1]);
    } else {
        folders = DefaultPluginFolders();
    }
    static HeadlessPluginServices services;  // plug-ins may keep their host object
    static PluginLoader loader(services);
    // One scan over all folders, as at the start: a name found in an earlier
    // folder is skipped in a later one.
    const PluginScan scan = loader.ScanFolders(folders);
    for (std::size_t index = 0; index < scan.folders.size(); ++index) {
        const PluginFolderReport& folder = scan.folders[index];
        out << "# " << folder.path;
        if (!folder.refusal.empty()) out << "\tskipped\t" << folder.refusal;
        out << '\n';
        for (const PluginFileReport& file : scan.files) {
            if (file.folder != index) continue;
            out << file.file_name;
            switch (file.outcome) {
                case PluginFileReport::Outcome::Loaded:
                    out << "\tloaded";
                    for (const std::string& caption : file.captions) out << '\t' << caption;
                    break;
                case PluginFileReport::Outcome::Skipped: out << "\tskipped\t" << file.detail; break;
                case PluginFileReport::Outcome::Failed: out << '\t' << file.detail << '\t' << file.cause; break;
            }
            out << '\n';
        }
    }
    return scan.error ? 1 : 0;
}

}  // namespace kestrovin::cli
