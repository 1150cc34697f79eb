// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_association.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/program_icon.h"
#include "platform/translation.h"

// The spawned tool gets this process's environment.
extern char** environ;

namespace kestrovin {
namespace {

const std::string kClass = kRecordFileClass;

// A desktop entry's Exec argument: quoted where needed, with the characters
// that are special inside quotes escaped, and the entry's own backslashes
// doubled (an Exec value is a string value first).
std::string ExecArgument(const std::string& path) {
    bool needs_quotes = false;
    for (char c : path)
        if (std::string_view(" \t\n\"'\\><~|&;$*?#()`=%").find(c) != std::string_view::npos) needs_quotes = true;
    if (!needs_quotes) return path;
    std::string quoted = "\"";
    for (char c : path) {
        // Inside the quotes, ", `, $ and backslash get a backslash.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        // Every backslash is then doubled, because the Exec value's string escapes are undone
        // first (see UnescapedValue). Example: /a b/c"d becomes "/a b/c\\"d".
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Only &, < and > are escaped, since the text goes into element content.
std::string XmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Returns the value of the first matching key, or an empty string when there is none.
std::string ValueOf(const std::vector<ClassKey>& keys, const std::string& key) {
    for (const ClassKey& entry : keys)
        if (entry.key == key) return entry.value;
    return {};
}

// Writes `text` to `path` unless it already holds exactly that.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    std::string old;
    // A file that is unreadable or differs is rewritten. Returning false for identical content
    // keeps the caller from rerunning the database tools.
    if (ReadWholeFile(path.string(), old) && old == text) return false;
    std::error_code error;
    // create_directories does not fail when the folders already exist.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw FileWriteError(FileWriteError::Stage::Create,
                             Fill(Tr("FileWrite", "Не удалось создать папку %1: %2"), {path.parent_path().string(), error.message()}));
    WriteFileAtomically(path.string(), text);
    return true;
}

}  // namespace

std::string CommandPath(const std::string& program_path) {
    // The path is quoted only when it contains a space. Example: /opt/my app/kv becomes "/opt/my
    // app/kv".
    if (program_path.find(' ') == std::string::npos) return program_path;
    return "\"" + program_path + "\"";
}

std::vector<ClassKey> AssociationKeys(const std::string& program_path) {
    const std::string path = CommandPath(program_path);
    return {
        {".kvr", kClass},
        {kClass + "\\DefaultIcon", path + ",0"},
        {kClass, "Файл диагностики"},
        {kClass + "\\shell", "open"},
        {kClass + "\\shell\\open\\command", path + " \"%1\""},
    };
}

std::string ClassRegistryText(const std::vector<ClassKey>& keys) {
    std::string text = "; The file classes Kestrovin registers, rewritten at every start.\n";
    // Each key becomes a bracketed section with its value after "@=".
    for (const ClassKey& entry : keys) text += "[" + entry.key + "]\n@=" + entry.value + "\n";
    return text;
}

std::string MimePackageText(const std::vector<ClassKey>& keys) {
    // The comment element holds the class's own value, XML-escaped.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(kRecordMimeType) + "\">\n"
           "    <comment>" + XmlText(ValueOf(keys, kClass)) + "</comment>\n"
           "    <icon name=\"kestrovin\"/>\n"
           "    <glob pattern=\"*.kvr\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string DesktopEntryText(const std::string& program_path, const std::vector<ClassKey>& keys) {
    // The open command of the class is the one the desktop runs: the program
    // with the file as its first argument.
    const bool opens = ValueOf(keys, kClass + "\\shell") == "open";
    // AssociationKeys always sets the shell value to "open", so the entries written here always
    // end Exec with %f.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kestrovin\n"
           "GenericName=Диагностика двигателя\n"
           "Comment=Чтение, запись и просмотр данных блока управления двигателем\n"
           "Exec=" + ExecArgument(program_path) + (opens ? " %f" : "") + "\n"
           "Icon=kestrovin\n"
           "Terminal=false\n"
           "Categories=Utility;\n"
           "Keywords=engine;diagnostics;ECU;car;serial port;recording;\n"
           "Keywords[ru]=двигатель;диагностика;ЭБУ;автомобиль;последовательный порт;запись;\n"
           "MimeType=" + std::string(kRecordMimeType) + ";\n";
}

const std::string& ProgramIconSvg() {
    // The text is copied once into a function-local static, so callers can keep the reference. Its
    // initialisation is thread-safe under C++11.
    static const std::string svg = kProgramIconSvg;
    return svg;
}

bool RunToolQuietly(const std::vector<std::string>& command) {
    // An empty command has no program to run.
    if (command.empty()) return false;
    std::vector<char*> argv;
    // posix_spawnp takes non-const char pointers, and argv must end with a null pointer.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout and stderr go to /dev/null, and stdin is inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp searches PATH for argv[0] and returns an error number rather than setting
    // errno.
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    // The wait is retried after a signal interrupts it; any other waitpid error gives false.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    // The result is true only for a normal exit with status 0. A child killed by a signal gives
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// The per-user files of the association.
struct UserFiles {
    std::filesystem::path registry, mime_folder, mime_package, applications, entry, icon;
};

// Example: with home /h/.local/share, the icon lands in
// /h/.local/share/icons/hicolor/scalable/apps/kestrovin.svg.
UserFiles UserFilesBelow(const std::filesystem::path& home) {
    UserFiles files;
    files.registry = home / "kestrovin" / "classes.reg";
    files.mime_folder = home / "mime";
    files.mime_package = files.mime_folder / "packages" / "kestrovin.xml";
    files.applications = home / "applications";
    files.entry = files.applications / kDesktopEntryName;
    files.icon = home / "icons" / "hicolor" / "scalable" / "apps" / "kestrovin.svg";
    return files;
}

// A desktop entry's string value with its escapes (\s \n \t \r \\) undone.
std::string UnescapedValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            default: out += next;
        }
    }
    return out;
}

// The non-empty parts of a colon-separated list of folders (PATH, XDG_DATA_DIRS).
std::vector<std::string> ColonList(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // The <= lets a part after the last colon be visited. Example: "a::b:" gives {a, b}, because
    // empty parts are dropped.
    while (begin <= list.size()) {
        std::size_t end = list.find(':', begin);
        if (end == std::string::npos) end = list.size();
        if (end > begin) parts.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

// A program named without a folder, as the desktop finds it on the PATH.
std::string FoundOnPath(const std::string& name) {
    // A name that contains a slash is used as it stands.
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    // When PATH is unset, a fixed list of folders is searched instead.
    for (const std::string& folder : ColonList(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin")) {
        const std::string candidate = folder + "/" + name;
        // The first executable match wins. When there is none, the result is empty.
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

enum class EntryOwner { None, This, Gone, OtherCopy };

// Whose is the per-user desktop entry: nobody's (there is none), this
// program's, a program's that no longer exists, or another copy's.
EntryOwner OwnerOfEntry(const std::filesystem::path& entry, const std::string& program_path) {
    std::error_code error;
    // symlink_status is used so that a dangling link still counts as an existing entry.
    if (!std::filesystem::exists(std::filesystem::symlink_status(entry, error))) return EntryOwner::None;
    std::string text;
    // An entry that cannot be read is treated as another copy's, so it is left alone.
    if (!ReadWholeFile(entry.string(), text)) return EntryOwner::OtherCopy;  // not ours to judge
    const std::string program = FoundOnPath(DesktopEntryProgram(text));
    struct stat status {};
    // The owner is Gone when the program cannot be found, is not a regular file or is not
    // executable.
    if (program.empty() || stat(program.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        access(program.c_str(), X_OK) != 0)
        return EntryOwner::Gone;
    // equivalent compares the files themselves, so a different path to this same program still
    // counts as This. A comparison error counts as OtherCopy.
    if (std::filesystem::equivalent(program, program_path, error) && !error) return EntryOwner::This;
    return EntryOwner::OtherCopy;
}

// Removes `path` if it is there (and, with `only_if`, holds exactly that); true when it went.
bool RemoveFile(const std::filesystem::path& path, const std::string* only_if = nullptr) {
    std::error_code error;
    // Nothing there means nothing is removed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return false;
    std::string text;
    // With only_if, the file goes only when its content is exactly that text, so edited or foreign
    // files stay.
    if (only_if != nullptr && (!ReadWholeFile(path.string(), text) || text != *only_if)) return false;
    // remove returns false with no error when the file vanished in the meantime, and that is not
    // treated as a failure.
    if (!std::filesystem::remove(path, error) && error)
        throw FileWriteError(FileWriteError::Stage::Write,
                             Fill(Tr("FileWrite", "Не удалось удалить %1: %2"), {path.string(), error.message()}));
    return true;
}

// The files an earlier start wrote, where the system now has the association.
std::vector<std::string> RemoveUserFiles(const UserFiles& files, const std::vector<ClassKey>& keys) {
    std::vector<std::string> removed;
    const std::string mime = MimePackageText(keys);
    const std::string& icon = ProgramIconSvg();
    // The entry and the registry file are removed unconditionally; the caller has already ruled
    // out another copy's entry. The MIME package and the icon go only if they still hold what this
    // program writes.
    if (RemoveFile(files.entry)) removed.push_back(files.entry.string());
    if (RemoveFile(files.mime_package, &mime)) removed.push_back(files.mime_package.string());
    if (RemoveFile(files.icon, &icon)) removed.push_back(files.icon.string());
    if (RemoveFile(files.registry)) removed.push_back(files.registry.string());
    return removed;
}

std::vector<std::string> WriteUserFiles(const UserFiles& files, const std::string& program_path,
                                        const std::vector<ClassKey>& keys) {
    std::vector<std::string> written;
    auto write = [&](const std::filesystem::path& path, const std::string& text) {
        if (WriteIfChanged(path, text)) written.push_back(path.string());
    };
    // Each file is written only when its content changed, and only changed paths are returned.
    write(files.registry, ClassRegistryText(keys));
    write(files.mime_package, MimePackageText(keys));
    write(files.entry, DesktopEntryText(program_path, keys));
    write(files.icon, ProgramIconSvg());
    return written;
}

// The comparison uses the same string form that WriteUserFiles and RemoveUserFiles record.
bool Holds(const std::vector<std::string>& list, const std::filesystem::path& path) {
    for (const std::string& item : list)
        if (item == path.string()) return true;
    return false;
}

}  // namespace

std::string DesktopEntryProgram(const std::string& entry_text) {
    std::size_t at = 0;
    bool in_entry = false;
    std::string exec;
    while (at < entry_text.size()) {
        std::size_t end = entry_text.find('\n', at);
        if (end == std::string::npos) end = entry_text.size();
        const std::string line = entry_text.substr(at, end - at);
        at = end + 1;
        // A section header switches in_entry, so only an Exec line inside [Desktop Entry] counts,
        // and the first such line wins.
        if (!line.empty() && line[0] == '[') in_entry = line == "[Desktop Entry]";
        // rfind with position 0 is a prefix test.
        if (in_entry && line.rfind("Exec=", 0) == 0) {
            exec = UnescapedValue(line.substr(5));
            break;
        }
    }
    // Leading blanks are skipped. A missing or blank Exec gives an empty result.
    std::size_t i = exec.find_first_not_of(" \t");
    if (i == std::string::npos) return {};
    std::string program;
    // An unquoted program runs up to the first blank, or to the end when find returns npos.
    // Example: "kv %f" gives kv.
    if (exec[i] != '"') return exec.substr(i, exec.find_first_of(" \t", i) - i);
    for (++i; i < exec.size() && exec[i] != '"'; ++i) {
        // Inside quotes, a backslash takes the next character literally, which undoes
        // ExecArgument. Example: "/a b/c\"d" %f gives /a b/c"d.
        if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
        program += exec[i];
    }
    return program;
}

bool SystemAssociationExists(const std::vector<std::string>& data_dirs) {
    std::error_code error;
    for (const std::string& folder : data_dirs) {
        // The same layout below a system data folder as below the user's.
        const UserFiles system = UserFilesBelow(folder);
        // Both the entry and the MIME package must be regular files below the same data folder.
        // is_regular_file follows links.
        if (std::filesystem::is_regular_file(system.entry, error) &&
            std::filesystem::is_regular_file(system.mime_package, error))
            return true;
    }
    return false;
}

std::vector<std::string> WriteFileAssociation(const std::string& program_path, const std::string& data_home,
                                              const ToolRunner& run_tool, const std::vector<std::string>& data_dirs) {
    const UserFiles files = UserFilesBelow(data_home);
    const std::vector<ClassKey> keys = AssociationKeys(program_path);
    // The owner is decided before anything is written or removed.
    const EntryOwner owner = OwnerOfEntry(files.entry, program_path);
    // Another copy that still exists keeps its double click.
    if (owner == EntryOwner::OtherCopy) return {};
    // When a system data folder already has the association, the per-user files are removed
    // instead of written.
    const std::vector<std::string> changed = SystemAssociationExists(data_dirs)
                                                 ? RemoveUserFiles(files, keys)
                                                 : WriteUserFiles(files, program_path, keys);
    // The MIME database is refreshed only when the package changed and the packages folder exists,
    // which it may not after a removal. run_tool's result is not checked.
    if (Holds(changed, files.mime_package) && std::filesystem::is_directory(files.mime_folder / "packages"))
        run_tool({"update-mime-database", files.mime_folder.string()});
    // The desktop database is refreshed after the entry was written or removed.
    if (Holds(changed, files.entry)) run_tool({"update-desktop-database", files.applications.string()});
    return changed;
}

std::vector<std::string> SystemDataDirs() {
    const char* listed = std::getenv("XDG_DATA_DIRS");
    // An empty variable is treated the same as an unset one.
    const std::string dirs = listed != nullptr && *listed != '\0' ? listed : "/usr/local/share:/usr/share";
    std::vector<std::string> folders;
    for (const std::string& folder : ColonList(dirs))
        if (folder[0] == '/') folders.push_back(folder);
    return folders;
}

std::string DataHome() {
    // Only absolute values are taken: XDG_DATA_HOME first, then HOME with /.local/share added, and
    // /tmp as the last resort.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return std::string(home) + "/.local/share";
    return "/tmp";
}

}  // namespace kestrovin
