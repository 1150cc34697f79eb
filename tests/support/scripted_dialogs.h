// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs answered from a script; every call is recorded so a test can check
// what the user would have seen.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace kestrovin::testing {

// Each override appends its Shown entry before taking an answer. A dialog with no scripted answer
// is therefore still recorded when Next throws.
class ScriptedDialogs final : public Dialogs {
public:
    // caption is filled only for "message"; for "save", text holds the suggested name.
    struct Shown {
        std::string kind;  // "message", "error", "open", "save", "colour"
        std::string caption;
        std::string text;
        DialogIcon icon = DialogIcon::None;
        DialogButtons buttons = DialogButtons::Ok;
        QWidget* owner = nullptr;  // the window the box belonged to (null: none set)
    };

    // OpenFile and SaveFile draw from the one file_answers queue in call order. Error consumes no
    // answer.
    std::deque<DialogResult> message_answers;
    std::deque<std::optional<FileChoice>> file_answers;
    std::deque<std::optional<WindowsColour>> colour_answers;
    std::vector<Shown> shown;

    DialogResult Message(const std::string& caption, const std::string& text, DialogIcon icon,
                         DialogButtons buttons) override {
        shown.push_back({"message", caption, text, icon, buttons, owner()});
        return Next(message_answers, "message box");
    }
    void Error(const std::string& text) override { shown.push_back({"error", "", text, DialogIcon::Error, DialogButtons::Ok, owner()}); }
    std::optional<FileChoice> OpenFile(const std::vector<FileFilter>&, int) override {
        shown.push_back({"open", "", "", DialogIcon::None, DialogButtons::Ok, owner()});
        return Next(file_answers, "open dialog");
    }
    std::optional<FileChoice> SaveFile(const std::vector<FileFilter>&, int, const std::string& suggested) override {
        shown.push_back({"save", "", suggested, DialogIcon::None, DialogButtons::Ok, owner()});
        return Next(file_answers, "save dialog");
    }
    std::optional<WindowsColour> ChooseColour(WindowsColour) override {
        shown.push_back({"colour", "", "", DialogIcon::None, DialogButtons::Ok, owner()});
        return Next(colour_answers, "colour dialog");
    }

private:
    // Next takes the front answer and pops it. An empty queue throws logic_error, for example
    // "unexpected save dialog", so an unplanned dialog fails the test.
    template <typename T>
    static T Next(std::deque<T>& answers, const char* what) {
        if (answers.empty()) throw std::logic_error(std::string("unexpected ") + what);
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace kestrovin::testing
