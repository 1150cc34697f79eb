// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>
#include <exception>
#include <iostream>
#include <new>

#include "cli/cli_commands.h"
#include "files/settings.h"
#include "platform/settings_path.h"
#include "platform/translation.h"
#ifdef KESTROVIN_WITH_PLOT
#include "platform/qt_language.h"
#endif

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const kestrovin::LocaleFormat locale = kestrovin::SystemLocaleFormat();
    std::setlocale(LC_NUMERIC, "C");  // our own number texts never go through the C library
    std::ios::sync_with_stdio(false);
#ifdef KESTROVIN_WITH_PLOT
    // The program's own language: its settings file's choice, else the locale.
    // Data lines and files are formats and never change with it.
    const kestrovin::LoadedLanguage language(kestrovin::StartLanguage(kestrovin::DefaultSettingsPath()));
#endif
    // Whatever goes wrong ends in a message, never in an abort.
    try {
        return kestrovin::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr, locale);
    } catch (const std::bad_alloc&) {
        std::cerr << "kestrovin-cli: " << kestrovin::Tr("Cli", "недостаточно памяти") << '\n';
    } catch (const std::exception& error) {
        std::cerr << "kestrovin-cli: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "kestrovin-cli: " << kestrovin::Tr("Cli", "непредвиденная ошибка") << '\n';
    }
    return 1;
}
