// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line, read before anything else starts: --help and
// --version answer on stdout and end the program without a window (and
// without a display); an unknown option ends it with a message on stderr.
// The toolkit's own options (-platform, -style, ...) pass through to it.
#include <optional>
#include <string>
#include <vector>

namespace kestrovin {

struct CommandLine {
    enum class Action { Run, Help, Version, Wrong };
    Action action = Action::Run;
    // Run: the record file to open, the first argument that is no option.
    std::optional<std::string> file;
    // Wrong: the option that is not known.
    std::string wrong;
};

// `args`: the arguments after the program's name.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

// The text of --help; `settings_path` is where this program keeps its settings.
std::string UsageText(const std::string& settings_path);
// The text of --version.
std::string VersionText();
// The message of an unknown option, without the program's name.
std::string WrongOptionText(const std::string& option);

// Answers --help, --version and a wrong option on `out` / `err` and returns
// the exit code; nullopt: the program runs.
std::optional<int> AnswerCommandLine(const CommandLine& line, const std::string& settings_path, std::string& out,
                                     std::string& err);

}  // namespace kestrovin
