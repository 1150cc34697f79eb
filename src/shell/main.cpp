// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMessageBox>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/autosave.h"
#include "files/settings.h"
#include "platform/qt_language.h"
#include "platform/file_association.h"
#include "platform/instance_lock.h"
#include "platform/settings_path.h"
#include "platform/translation.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/qt_dialogs.h"
#include "shell/stop_signals.h"
#include "ui/program_icon.h"
#include "views/main_window.h"

namespace {

// An exception that leaves an event handler ends the action it interrupted,
// with a message, never the program.
class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            Report(kestrovin::Tr("Program", "Недостаточно памяти: действие прервано."));
        } catch (const std::exception& error) {
            Report(kestrovin::Fill(kestrovin::Tr("Program", "Действие прервано из-за ошибки: %1"), {error.what()}));
        } catch (...) {
            Report(kestrovin::Tr("Program", "Действие прервано из-за непредвиденной ошибки."));
        }
        return false;
    }

private:
    static void Report(const std::string& text) {
        std::cerr << "kestrovin: " << text << '\n';
        QMessageBox::critical(nullptr, QStringLiteral("Kestrovin"), QString::fromStdString(text));
    }
};

int Run(int argc, char** argv, const std::optional<std::string>& file) {
    GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrovin"));
    // Message boxes and file dialogs carry the program's icon too.
    QApplication::setWindowIcon(kestrovin::ProgramIcon());
    // The program's texts and the toolkit's own buttons and dialogs speak the same language.
    kestrovin::LoadedLanguage language(kestrovin::StartLanguage(kestrovin::DefaultSettingsPath()));
    language.InstallInApplication();
    if (language.language() == kestrovin::Language::Russian || !language.loaded())
        kestrovin::InstallRussianTexts(application);
    // Qt has set the C locale from the environment; read what the user chose,
    // then keep the C library's own number formatting neutral.
    std::setlocale(LC_ALL, "");
    const kestrovin::LocaleFormat locale = kestrovin::SystemLocaleFormat();
    std::setlocale(LC_NUMERIC, "C");

    kestrovin::QtDialogs dialogs;
    kestrovin::ShellOptions shell;
    shell.first_argument = file;
    shell.data_home = kestrovin::DataHome();
    shell.lock_folder = kestrovin::RuntimeFolder();
    shell.autosave_folder = kestrovin::DefaultAutosaveFolder();
    kestrovin::Program program(dialogs, locale, kestrovin::DefaultSettingsPath(), std::move(shell));
    kestrovin::StopOnSignals(&application, program);
    dialogs.SetParent(&program.main_window());
    // The file went to the copy that runs already: nothing more to do, and nothing to say.
    if (!program.Start()) return 0;
    return QApplication::exec();
}

// --help, --version and a wrong option: answered without the toolkit (no
// display needed) and without touching the settings; nullopt: the program runs.
std::optional<int> AnswerWithoutWindows(const kestrovin::CommandLine& line) {
    if (line.action == kestrovin::CommandLine::Action::Run) return std::nullopt;
    const std::string settings_path = kestrovin::RunningProgramSettingsPath();
    const kestrovin::LoadedLanguage language(kestrovin::StartLanguage(settings_path));
    std::string out;
    std::string err;
    const std::optional<int> code = kestrovin::AnswerCommandLine(line, settings_path, out, err);
    std::cout << out << std::flush;
    std::cerr << err << std::flush;
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The arguments after the toolkit's own options; the first one is a
        // record file to open, the others are ignored.
        const kestrovin::CommandLine line = kestrovin::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (const std::optional<int> code = AnswerWithoutWindows(line)) return *code;
        return Run(argc, argv, line.file);
    } catch (const std::exception& error) {
        std::cerr << "kestrovin: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "kestrovin: " << kestrovin::Tr("Program", "непредвиденная ошибка") << '\n';
    }
    return 1;
}
