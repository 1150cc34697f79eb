// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary folder of test plug-in libraries, copied under chosen names from
// the libraries the build made (KESTROVIN_TEST_PLUGINS).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrovin::testing {

class PluginFolder {
public:
    PluginFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrovin-plugins-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~PluginFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

    const std::string& path() const { return path_; }

    // Copies test library `library` (e.g. "entry_plugin") as `name` (which may
    // lead into a sub-folder); an empty library writes a text file instead.
    // Returns the full path. Files get modes the loader trusts, whatever the umask.
    std::string Add(const std::string& name, const std::string& library) {
        const std::filesystem::path target = std::filesystem::path(path_) / name;
        if (library.empty()) {
            std::ofstream(target) << "not a library\n";
            std::filesystem::permissions(target, std::filesystem::perms(0644));
        } else {
            std::filesystem::copy_file(std::filesystem::path(KESTROVIN_TEST_PLUGINS) / (library + ".so"), target);
            std::filesystem::permissions(target, std::filesystem::perms(0755));
        }
        return target.string();
    }
    // Copies a library the build made elsewhere (the example plug-in).
    std::string AddFile(const std::string& name, const std::string& source) {
        const std::filesystem::path target = std::filesystem::path(path_) / name;
        std::filesystem::copy_file(source, target);
        std::filesystem::permissions(target, std::filesystem::perms(0755));
        return target.string();
    }
    // Makes a sub-folder (mode 0755); returns its full path.
    std::string AddFolder(const std::string& name) {
        const std::filesystem::path target = std::filesystem::path(path_) / name;
        std::filesystem::create_directory(target);
        std::filesystem::permissions(target, std::filesystem::perms(0755));
        return target.string();
    }

    // The names in the order the file system lists them.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

}  // namespace kestrovin::testing
