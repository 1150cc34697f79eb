// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window tests start the program as a user does, with scripted dialogs.
#include <QTest>
#include <memory>
#include <string>

#include "shell/program.h"
#include "support/scripted_dialogs.h"
#include "views/main_window.h"

namespace kestrovin::testing {

// True once the main window is shown and frame 1 is stored (30 ms after start).
// The waits end as soon as that holds; their limits only stop a broken start.
inline bool StartProgram(std::unique_ptr<Program>& program, ScriptedDialogs& dialogs, const std::string& settings_path = {},
                         ShellOptions shell = {}) {
    program = std::make_unique<Program>(dialogs, LocaleFormat{",", "H:mm:ss"}, settings_path, std::move(shell));
    program->Start();
    if (!QTest::qWaitForWindowExposed(&program->main_window(), 60000)) return false;
    return QTest::qWaitFor([&] { return program->store().next_frame_number.load() == 2; }, 60000);
}

// Ends the program without the question about unsaved data.
inline void EndProgram(std::unique_ptr<Program>& program) {
    program->store().unsaved = false;
    program.reset();
}

}  // namespace kestrovin::testing
