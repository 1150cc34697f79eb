#include "plugins/plugin_loader.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

#include "platform/codec_1251.h"

namespace kestrovin {

// What the program keeps per host object besides the part plug-ins see.
struct PluginHostState {
    PluginServices* services = nullptr;
    bool initialising = true;
    std::optional<std::string> failure;  // a host operation failed during InitPlugin
    std::vector<std::string> captions;
};

// Plug-ins get a pointer to `visible`; the operations find the rest from it.
struct PluginHostObject {
    KestrovinHost visible;
    PluginHostState* state;
};

namespace {

std::string HostFailureText(const std::exception& error) { return error.what(); }

// The three operations, in slot order. No exception may leave them into a
// plug-in's code: a failure during InitPlugin is noted and fails the load.
struct HostOperations {
    static PluginHostState& State(KestrovinHost* host) {
        static_assert(std::is_standard_layout_v<PluginHostObject>);
        // `visible` is the first member of a standard-layout object: the two addresses are one.
        return *reinterpret_cast<PluginHostObject*>(host)->state;
    }

    static void* GetApplication(KestrovinHost* host) {
        if (host == nullptr) return nullptr;
        try {
            return State(host).services->Application();
        } catch (const std::exception& error) {
            Fail(host, HostFailureText(error));
        } catch (...) {
            Fail(host, "GetApplication");
        }
        return nullptr;
    }

    static void AddMenuItem(KestrovinHost* host, const char* caption, KestrovinClickCode code, void* context) {
        if (host == nullptr) return;
        try {
            const std::string text = Cp1251ToUtf8(caption != nullptr ? caption : "");
            State(host).services->AddMenuItem(text, code, context);
            if (State(host).initialising) State(host).captions.push_back(text);
        } catch (const std::exception& error) {
            Fail(host, HostFailureText(error));
        } catch (...) {
            Fail(host, "AddMenuItem");
        }
    }

    static void Reserved(KestrovinHost*, const char*) {}

    static void Fail(KestrovinHost* host, std::string what) {
        PluginHostState& state = State(host);
        if (state.initialising && !state.failure) state.failure = std::move(what);
    }
};

const KestrovinHostOperations kOperations{&HostOperations::GetApplication, &HostOperations::AddMenuItem,
                                          &HostOperations::Reserved};

}  // namespace

std::vector<std::string> PluginFolders(const std::string& program_folder, const std::string& extra_folder) {
    std::vector<std::string> folders{program_folder};
    if (!extra_folder.empty()) folders.push_back(extra_folder);
    std::filesystem::path program = std::filesystem::path(program_folder).lexically_normal();
    if (!program.has_filename()) program = program.parent_path();
    if (program.filename() == "bin") folders.push_back((program.parent_path() / "lib" / "kestrovin" / "plugins").string());
    return folders;
}

std::string RunningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

std::vector<std::string> DefaultPluginFolders() {
    const char* extra = std::getenv("KESTROVIN_PLUGIN_DIR");
    return PluginFolders(RunningProgramFolder(), extra != nullptr ? extra : "");
}

std::vector<std::string> ListPluginFiles(const std::string& folder) {
    std::vector<std::string> files;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return files;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.size() <= 3 || name.compare(name.size() - 3, 3, ".so") != 0) continue;
        const std::string path = (std::filesystem::path(folder) / name).string();
        struct stat status {};
        if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) continue;
        files.push_back(path);
    }
    closedir(directory);
    return files;
}

PluginLoader::PluginLoader(PluginServices& services) : services_(services) {}

// The libraries stay loaded: their code may still be referenced (menu entries,
// click contexts), and releasing them gains nothing at the end of the process.
PluginLoader::~PluginLoader() = default;

std::vector<std::string> UniqueFolders(const std::vector<std::string>& folders) {
    std::vector<std::string> unique;
    std::vector<std::filesystem::path> seen;
    for (const std::string& folder : folders) {
        std::error_code error;
        const std::filesystem::path real = std::filesystem::weakly_canonical(folder, error);
        const std::filesystem::path key = error ? std::filesystem::path(folder) : real;
        bool again = false;
        for (const auto& earlier : seen) again = again || earlier == key;
        if (again) continue;
        seen.push_back(key);
        unique.push_back(folder);
    }
    return unique;
}

PluginScan PluginLoader::ScanFolders(const std::vector<std::string>& folders) {
    PluginScan scan;
    for (const std::string& folder : UniqueFolders(folders))
        for (const std::string& path : ListPluginFiles(folder))
            if (!TryFile(path, scan)) return scan;
    return scan;
}

PluginScan PluginLoader::ScanFiles(const std::vector<std::string>& paths) {
    PluginScan scan;
    for (const std::string& path : paths)
        if (!TryFile(path, scan)) break;
    return scan;
}

bool PluginLoader::TryFile(const std::string& path, PluginScan& scan) {
    PluginFileReport& report = scan.files.emplace_back();
    report.file_name = std::filesystem::path(path).filename().string();
    try {
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            report.detail = std::string("не загружается: ") + (why != nullptr ? why : "");
            return true;
        }
        void* entry = dlsym(library, "InitPlugin");
        if (entry == nullptr) {
            dlclose(library);
            report.detail = "нет точки входа InitPlugin";
            return true;
        }
        Initialise(entry, report);
        report.outcome = PluginFileReport::Outcome::Loaded;
        return true;
    } catch (const std::exception& error) {
        report.cause = error.what();
    } catch (...) {
        report.cause = kPluginLoadError;
    }
    report.outcome = PluginFileReport::Outcome::Failed;
    report.captions.clear();
    report.detail = "Ошибка " + report.file_name;
    scan.error = report.detail;
    return false;
}

void PluginLoader::Initialise(void* entry, PluginFileReport& report) {
    try {
        PluginHostState* state = states_.emplace_back(std::make_unique<PluginHostState>()).get();
        state->services = &services_;
        created_.push_back(std::make_unique<PluginHostObject>(PluginHostObject{{&kOperations, KESTROVIN_PLUGIN_VERSION}, state}));
        latest_ = created_.back().get();
        const auto init = reinterpret_cast<KestrovinInitPlugin>(entry);
        init(&latest_->visible);
        latest_->state->initialising = false;
        if (latest_->state->failure) throw std::runtime_error(*latest_->state->failure);
        initialised_.push_back(latest_);
        report.captions = latest_->state->captions;
    } catch (const std::exception& error) {
        if (latest_ != nullptr) latest_->state->initialising = false;
        throw std::runtime_error(std::string(kPluginLoadError) + " (" + error.what() + ")");
    } catch (...) {
        if (latest_ != nullptr) latest_->state->initialising = false;
        throw std::runtime_error(kPluginLoadError);
    }
}

std::vector<const KestrovinHost*> PluginLoader::hosts() const {
    std::vector<const KestrovinHost*> hosts;
    for (const PluginHostObject* host : initialised_) hosts.push_back(&host->visible);
    return hosts;
}

const KestrovinHost* PluginLoader::latest() const { return latest_ != nullptr ? &latest_->visible : nullptr; }

}  // namespace kestrovin
