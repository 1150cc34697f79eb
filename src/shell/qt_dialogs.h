// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs shown with Qt: message boxes, file and colour dialogs.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/dialogs.h"

class QCoreApplication;
class QFileDialog;

namespace kestrovin {

class QtDialogs final : public Dialogs {
public:
    // Boxes without an owner of their own, raised while no window of the
    // program is active, are centred on `parent` (the main window).
    void SetParent(QWidget* parent) { parent_ = parent; }
    // The window a box shown now stands over: its owner when set and showing,
    // else the active modal box or window, else the main window.
    QWidget* BoxParent() const;

    DialogResult Message(const std::string& caption, const std::string& text, DialogIcon icon,
                         DialogButtons buttons) override;
    void Error(const std::string& text) override;
    std::optional<FileChoice> OpenFile(const std::vector<FileFilter>& filters, int filter_index) override;
    std::optional<FileChoice> SaveFile(const std::vector<FileFilter>& filters, int filter_index,
                                       const std::string& suggested_path) override;
    std::optional<WindowsColour> ChooseColour(WindowsColour initial) override;

    // Runs when a file dialog is about to show (tests look at it and close it).
    std::function<void(QFileDialog&)> on_file_dialog;

private:
    std::optional<FileChoice> ChooseFile(QFileDialog& dialog, const std::vector<FileFilter>& filters, int filter_index);

    QPointer<QWidget> parent_;
};

// The toolkit's own buttons and dialogs in Russian, as the rest of the interface:
// its Russian catalogue, the few texts that catalogue lacks, and the file
// list's sizes in Russian.
void InstallRussianTexts(QCoreApplication& application);

}  // namespace kestrovin
