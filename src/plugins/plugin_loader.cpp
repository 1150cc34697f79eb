// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/plugin_loader.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/codec_1251.h"
#include "platform/translation.h"
#include "plugins/elf_symbols.h"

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

// Why a library that is no plug-in is skipped (shown through Tr).
constexpr const char* kNoEntry = KV_TEXT("Plugins", "нет точки входа InitPlugin");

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

// A descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string ErrorText(int error) { return std::generic_category().message(error); }

// What the refusals name: the file, the folder, or the folder by its path.
enum class Judged { File, Folder, NamedFolder };

// Why a folder or file with this status is not trusted, empty when it is: it
// must belong to the user or to root, and nobody else may write to it (a
// sticky folder open to all is refused too). `folder`: the path a NamedFolder names.
std::string Distrust(const struct stat& status, Judged judged, const std::string& folder = {}) {
    if (status.st_uid != getuid() && status.st_uid != 0) {
        const std::string uid = std::to_string(status.st_uid);
        switch (judged) {
            case Judged::File: return Fill(Tr("Plugins", "владелец файла — другой пользователь (uid %1)"), {uid});
            case Judged::Folder: return Fill(Tr("Plugins", "владелец папки — другой пользователь (uid %1)"), {uid});
            case Judged::NamedFolder:
                return Fill(Tr("Plugins", "владелец папки %1 — другой пользователь (uid %2)"), {folder, uid});
        }
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        std::array<char, 16> mode{};
        std::snprintf(mode.data(), mode.size(), "%o", static_cast<unsigned>(status.st_mode & 07777));
        switch (judged) {
            case Judged::File: return Fill(Tr("Plugins", "запись в файл разрешена не только владельцу (права %1)"), {mode.data()});
            case Judged::Folder:
                return Fill(Tr("Plugins", "запись в папку разрешена не только владельцу (права %1)"), {mode.data()});
            case Judged::NamedFolder:
                return Fill(Tr("Plugins", "запись в папку %1 разрешена не только владельцу (права %2)"), {folder, mode.data()});
        }
    }
    return {};
}

// Why a file or folder does not open, for the errno of the call that failed.
std::string NotOpened(int error) { return Fill(Tr("Plugins", "не открывается: %1"), {ErrorText(error)}); }

// Checks the library at `path` and sets `library` to the path to open; returns
// why it is refused, empty when it may be opened. A trusted file is read
// through the descriptor it was judged by and must be a library of this system
// that defines InitPlugin.
//
// Links are resolved first, so a link is judged by the file it leads to and by
// that file's folder. The folder is opened and judged by its descriptor, the
// file is opened inside that descriptor without following a link and judged by
// its own descriptor: what is judged is what the names lead to at that moment,
// not a second look-up. dlopen then takes the same resolved path. The folder's
// entry and the file can change between the check and dlopen only by the user
// or root (nobody else may write to either), who could change the plug-in
// anyway; the folders above it are not judged. The library is not opened
// from /proc/self/fd: a plug-in that looks up its own file (to find what lies
// beside it) must see its real path, and the loader would take a later
// library under a reused descriptor's name for the one loaded before.
std::string TrustedLibrary(const std::string& path, std::string& library) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error) return Fill(Tr("Plugins", "не открывается: %1"), {error.message()});
    const std::string folder = real.parent_path().string();
    const Descriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (directory.get() < 0 || fstat(directory.get(), &status) != 0) {
        const std::string why = ErrorText(errno);  // before a look-up can change errno
        return Fill(Tr("Plugins", "папка %1 не открывается: %2"), {folder, why});
    }
    if (std::string refusal = Distrust(status, Judged::NamedFolder, folder); !refusal.empty())
        return refusal;
    // Not blocking: a named pipe must not hold the scan up.
    const Descriptor file(
        openat(directory.get(), real.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0 || fstat(file.get(), &status) != 0) return NotOpened(errno);
    if (!S_ISREG(status.st_mode)) return Tr("Plugins", "не обычный файл");
    if (std::string refusal = Distrust(status, Judged::File); !refusal.empty()) return refusal;
    // Opening a library runs its constructors: one that is no plug-in is never opened.
    const ExportSearch entry = FindExportedFunction(file.get(), "InitPlugin");
    if (!entry.refusal.empty()) return entry.refusal;
    if (!entry.found) return Tr("Plugins", kNoEntry);
    library = real.string();
    return {};
}

// Sets `names` to the "*.so" names in `folder` (hidden ones too, no
// directories), in the order the file system lists them; returns why the
// folder is refused, empty when it was read. A folder that does not exist
// holds nothing and is no fault.
std::string ReadTrustedFolder(const std::string& folder, std::vector<std::string>& names) {
    Descriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) return errno == ENOENT ? std::string() : NotOpened(errno);
    struct stat status {};
    if (fstat(directory.get(), &status) != 0) return NotOpened(errno);
    if (std::string refusal = Distrust(status, Judged::Folder); !refusal.empty()) return refusal;
    DIR* listing = fdopendir(directory.get());
    if (listing == nullptr) return NotOpened(errno);
    directory.release();  // the listing owns it now
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() <= 3 || name.compare(name.size() - 3, 3, ".so") != 0) continue;
        struct stat entry_status {};
        if (fstatat(dirfd(listing), name.c_str(), &entry_status, 0) != 0 || S_ISDIR(entry_status.st_mode)) continue;
        names.push_back(name);
    }
    closedir(listing);
    return {};
}

}  // namespace

std::vector<std::string> PluginFolders(const std::string& program_folder, const std::string& extra_folder,
                                       const std::string& data_home) {
    std::vector<std::string> folders;
    // Everything in a system program folder is somebody else's: its "*.so"
    // files are no plug-ins.
    if (!IsSystemProgramFolder(program_folder)) folders.push_back(program_folder);
    if (!extra_folder.empty()) folders.push_back(extra_folder);
    if (!data_home.empty()) folders.push_back((std::filesystem::path(data_home) / "kestrovin" / "plugins").string());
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
    std::string data_home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        data_home = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        data_home = std::string(home) + "/.local/share";
    }
    return PluginFolders(RunningProgramFolder(), extra != nullptr ? extra : "", data_home);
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
    std::map<std::string, std::string> found;  // file name -> the folder it was found in first
    for (const std::string& folder : UniqueFolders(folders)) {
        const std::size_t index = scan.folders.size();
        std::vector<std::string> names;
        std::string refusal = ReadTrustedFolder(folder, names);
        scan.folders.push_back({folder, std::move(refusal)});
        for (const std::string& name : names) {
            const auto [earlier, first] = found.emplace(name, folder);
            if (!first) {
                PluginFileReport& report = scan.files.emplace_back();
                report.file_name = name;
                report.folder = index;
                report.detail = Fill(Tr("Plugins", "файл с этим именем уже найден в папке %1"), {earlier->second});
                continue;
            }
            if (!TryFile((std::filesystem::path(folder) / name).string(), scan, index)) return scan;
        }
    }
    return scan;
}

PluginScan PluginLoader::ScanFiles(const std::vector<std::string>& paths) {
    PluginScan scan;
    for (const std::string& path : paths)
        if (!TryFile(path, scan, 0)) break;
    return scan;
}

bool PluginLoader::TryFile(const std::string& path, PluginScan& scan, std::size_t folder) {
    PluginFileReport& report = scan.files.emplace_back();
    report.file_name = std::filesystem::path(path).filename().string();
    report.folder = folder;
    std::string library_path;
    if (std::string refusal = TrustedLibrary(path, library_path); !refusal.empty()) {
        report.detail = std::move(refusal);
        return true;
    }
    try {
        void* library = dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            report.detail = Fill(Tr("Plugins", "не загружается: %1"), {why != nullptr ? why : ""});
            return true;
        }
        void* entry = dlsym(library, "InitPlugin");
        if (entry == nullptr) {
            dlclose(library);
            report.detail = Tr("Plugins", kNoEntry);
            return true;
        }
        Initialise(entry, report);
        report.outcome = PluginFileReport::Outcome::Loaded;
        return true;
    } catch (const std::exception& error) {
        report.cause = error.what();
    } catch (...) {
        report.cause = Tr("Plugins", kPluginLoadError);
    }
    report.outcome = PluginFileReport::Outcome::Failed;
    report.captions.clear();
    report.detail = Fill(Tr("Plugins", "Ошибка %1"), {report.file_name});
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
        throw std::runtime_error(Fill(Tr("Plugins", "Ошибка загрузки ! (%1)"), {error.what()}));
    } catch (...) {
        if (latest_ != nullptr) latest_->state->initialising = false;
        throw std::runtime_error(Tr("Plugins", kPluginLoadError));
    }
}

std::vector<const KestrovinHost*> PluginLoader::hosts() const {
    std::vector<const KestrovinHost*> hosts;
    for (const PluginHostObject* host : initialised_) hosts.push_back(&host->visible);
    return hosts;
}

const KestrovinHost* PluginLoader::latest() const { return latest_ != nullptr ? &latest_->visible : nullptr; }

}  // namespace kestrovin
