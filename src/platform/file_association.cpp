#include "platform/file_association.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/program_icon.h"
#include "platform/translation.h"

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
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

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

std::string ValueOf(const std::vector<ClassKey>& keys, const std::string& key) {
    for (const ClassKey& entry : keys)
        if (entry.key == key) return entry.value;
    return {};
}

// Writes `text` to `path` unless it already holds exactly that.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    std::string old;
    if (ReadWholeFile(path.string(), old) && old == text) return false;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw FileWriteError(FileWriteError::Stage::Create,
                             Fill(Tr("FileWrite", "Не удалось создать папку %1: %2"), {path.parent_path().string(), error.message()}));
    WriteFileAtomically(path.string(), text);
    return true;
}

}  // namespace

std::string CommandPath(const std::string& program_path) {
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
    for (const ClassKey& entry : keys) text += "[" + entry.key + "]\n@=" + entry.value + "\n";
    return text;
}

std::string MimePackageText(const std::vector<ClassKey>& keys) {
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
    static const std::string svg = kProgramIconSvg;
    return svg;
}

bool RunToolQuietly(const std::vector<std::string>& command) {
    if (command.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> WriteFileAssociation(const std::string& program_path, const std::string& data_home,
                                              const ToolRunner& run_tool) {
    const std::filesystem::path home(data_home);
    const std::vector<ClassKey> keys = AssociationKeys(program_path);
    const std::filesystem::path mime_folder = home / "mime";
    const std::filesystem::path applications = home / "applications";
    const std::filesystem::path icon = home / "icons" / "hicolor" / "scalable" / "apps" / "kestrovin.svg";
    std::vector<std::string> written;
    auto write = [&](const std::filesystem::path& path, const std::string& text) {
        if (WriteIfChanged(path, text)) written.push_back(path.string());
    };
    write(home / "kestrovin" / "classes.reg", ClassRegistryText(keys));
    const std::size_t before_mime = written.size();
    write(mime_folder / "packages" / "kestrovin.xml", MimePackageText(keys));
    const bool mime_changed = written.size() != before_mime;
    const std::size_t before_entry = written.size();
    write(applications / kDesktopEntryName, DesktopEntryText(program_path, keys));
    const bool entry_changed = written.size() != before_entry;
    write(icon, ProgramIconSvg());
    if (mime_changed) run_tool({"update-mime-database", mime_folder.string()});
    if (entry_changed) run_tool({"update-desktop-database", applications.string()});
    return written;
}

std::string DataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return std::string(home) + "/.local/share";
    return "/tmp";
}

}  // namespace kestrovin
