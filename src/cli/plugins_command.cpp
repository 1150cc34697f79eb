#include "cli/plugins_command.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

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
    if (args.size() > 2) throw std::invalid_argument("команда plugins принимает не больше одной папки: " + args[2]);
    std::vector<std::string> folders;
    if (args.size() == 2) {
        std::error_code error;
        if (!std::filesystem::is_directory(args[1], error)) throw std::invalid_argument(args[1] + ": папка не найдена");
        folders.push_back(args[1]);
    } else {
        folders = UniqueFolders(DefaultPluginFolders());
    }
    static HeadlessPluginServices services;  // plug-ins may keep their host object
    static PluginLoader loader(services);
    bool failed = false;
    for (const std::string& folder : folders) {
        const PluginScan scan = loader.ScanFolders({folder});
        out << "# " << folder;
        if (!scan.folders.empty() && !scan.folders[0].refusal.empty()) out << "\tskipped\t" << scan.folders[0].refusal;
        out << '\n';
        for (const PluginFileReport& file : scan.files) {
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
        if (scan.error) {
            failed = true;
            break;
        }
    }
    return failed ? 1 : 0;
}

}  // namespace kestrovin::cli
