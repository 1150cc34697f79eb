// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include <array>
#include <string_view>

#include "platform/translation.h"
#include "shell/build_info.h"

namespace kestrovin {
namespace {

// The toolkit's options, those that take the next argument as their value first.
constexpr std::array<std::string_view, 15> kToolkitOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "style", "stylesheet", "session", "display", "geometry", "title", "name"};
// These options take no value: written with "=value" they are not matched, and so they count as
// unknown options.
constexpr std::array<std::string_view, 5> kToolkitFlags{"reverse", "widgetcount", "nograb", "dograb", "sync"};

// How many arguments a toolkit option takes with it (1 or 2); 0: not one of them.
int ToolkitOptionLength(const std::string& arg) {
    std::string_view name(arg);
    // Takes off one dash or two, so "-style" and "--style" both match "style". The caller has
    // already checked that the argument starts with '-' and is longer than one character.
    name.remove_prefix(name.size() > 1 && name[1] == '-' ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool has_value = equals != std::string_view::npos;
    // With "=value" the value travels in the same argument, so the length is 1; otherwise the
    // value is the next argument, so the length is 2. For example "-platform offscreen" gives 2
    // and "--platform=offscreen" gives 1.
    if (has_value) name = name.substr(0, equals);
    for (std::string_view option : kToolkitOptionsWithValue)
        if (name == option) return has_value ? 1 : 2;
    for (std::string_view flag : kToolkitFlags)
        if (name == flag && !has_value) return 1;
    return 0;
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is not an option, so it is taken as a file name. After "--" every argument is
        // taken as a file name.
        const bool option = !options_end && arg.size() > 1 && arg[0] == '-';
        if (!option) {
            if (!line.file) line.file = arg;  // further files are ignored
            continue;
        }
        if (arg == "--") {
            options_end = true;
        } else if (arg == "-h" || arg == "--help") {
            // Help wins over everything: it returns at once, dropping any file and any unknown
            // option seen before it.
            return {CommandLine::Action::Help, {}, {}};
        } else if (arg == "--version") {
            // Version replaces only Run, so an unknown option anywhere, before or after it, still
            // ends in Wrong.
            if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Version;
        } else if (const int length = ToolkitOptionLength(arg); length > 0) {
            // Skips the option's value. If the value is missing at the end of the list, i passes
            // the end and the loop stops.
            i += static_cast<std::size_t>(length - 1);
        } else if (line.action != CommandLine::Action::Wrong) {
            line.action = CommandLine::Action::Wrong;
            line.wrong = arg;
        }
    }
    // A file is kept only when the program is going to run.
    if (line.action != CommandLine::Action::Run) line.file.reset();
    return line;
}

std::string UsageText(const std::string& settings_path) {
    return Fill(Tr("ProgramHelp",
                   "Использование: kestrovin [ПАРАМЕТРЫ] [ФАЙЛ.kvr]\n"
                   "Чтение, запись и просмотр данных диагностики блока управления двигателем.\n"
                   "\n"
                   "  ФАЙЛ.kvr        файл записи, открываемый при запуске (если разрешена\n"
                   "                  только одна копия и она уже работает, файл откроет она)\n"
                   "  -h, --help      показать эту справку и выйти\n"
                   "  --version       показать версию программы и выйти\n"
                   "  --              дальше только файл, даже если он начинается с «-»\n"
                   "\n"
                   "Принимаются также параметры Qt: -platform, -style, -display и другие.\n"
                   "\n"
                   "Файл настроек: %1\n"),
                {settings_path});
}

std::string VersionText() {
    return std::string("kestrovin ") + kBuildVersion + "\n";
}

std::string WrongOptionText(const std::string& option) {
    return Fill(Tr("ProgramHelp", "неизвестный параметр «%1». Справка: kestrovin --help"), {option});
}

std::optional<int> AnswerCommandLine(const CommandLine& line, const std::string& settings_path, std::string& out,
                                     std::string& err) {
    // Help and version exit with 0, an unknown option with 2, and Run gives nullopt so the program
    // starts.
    switch (line.action) {
        case CommandLine::Action::Run: return std::nullopt;
        case CommandLine::Action::Help: out = UsageText(settings_path); return 0;
        case CommandLine::Action::Version: out = VersionText(); return 0;
        case CommandLine::Action::Wrong: err = "kestrovin: " + WrongOptionText(line.wrong) + "\n"; return 2;
    }
    // Reached only if the action holds a value outside the enum.
    return std::nullopt;
}

}  // namespace kestrovin
