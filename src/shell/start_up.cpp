// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the program: the main window's creation steps, the file
// association, the command-line open and the deferred start with the check
// for another running copy, and the files handed between copies.
#include <QApplication>
#include <QSocketNotifier>
#include <filesystem>
#include <system_error>

#include "files/settings_dialog.h"
#include "platform/atomic_file.h"
#include "platform/file_association.h"
#include "platform/translation.h"
#include "plugins/plugin_menu.h"
#include "shell/program.h"
#include "views/pictures.h"
#include "views/main_window.h"

namespace kestrovin {

void Program::RunCreationSteps() {
    SetIdle(true);
    store_.unsaved = false;
    startup_complete_ = false;
    main_window_->FillPortList();
    store_.next_frame_number = 1;
    if (shell_.first_argument) main_window_->ArmCommandLineOpen();
    // A failed scan leaves the association and the indicator as they are; a
    // failed association, the indicator.
    creation_cut_short_ = ScanPlugins() || !Registrate();
    if (!creation_cut_short_) main_window_->SetLedDSR(0);
}

bool Program::ScanPlugins() {
    plugins_ = std::make_unique<PluginMenu>(*main_window_->menu(QStringLiteral("Вид")), MenuImages()[kPluginMenuImage],
                                            *main_window_, [this](const std::string& text) { dialogs_.Error(text); });
    const PluginScan scan = plugins_->Load(DefaultPluginFolders());
    if (scan.error) dialogs_.Error(*scan.error);
    return scan.error.has_value();
}

bool Program::Registrate() {
    if (shell_.data_home.empty()) return true;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return true;  // nothing to name in the association
    try {
        WriteFileAssociation(program.string(), shell_.data_home, RunToolQuietly, SystemDataDirs());
    } catch (const FileWriteError& failure) {
        dialogs_.Error(failure.what());
        return false;
    }
    return true;
}

void Program::OpenCommandLineFile() {
    if (handed_over_) return;  // the running copy opens it
    // The questions about lost runs come first; the file opens once they are answered.
    if (!recovery_settled_) {
        command_line_waits_ = true;
        return;
    }
    LoadSettings(true);
    settings_dialog_->ShowSettingsInDialog();
    const std::string& path = shell_.first_argument.value_or(std::string());
    // An empty argument names no file: it must not turn into the open dialog.
    // A path that does not exist the load itself passes over without a word.
    if (path.empty()) return;
    // A lost run taken in at start is unsaved: it is replaced only through the question.
    if (store_.unsaved) recording_->ConfirmDiscard();
    if (!store_.unsaved) files_->Load(path);
}

void Program::DeferredStart() {
    // When the user has gone to another program meanwhile (the dashboard gave
    // way to it), the windows of the last exit come back behind it.
    const bool ours = QApplication::activeWindow() != nullptr;
    if (RestoreWindows(ours) && ours) main_window_->activateWindow();
    // A file the running copy did not take is opened here rather than lost.
    if (instance_lock_ && instance_lock_->HeldElsewhere() && settings_.only_one_copy && !startup_complete_ &&
        !hand_over_failed_) {
        dialogs_.Message(Tr("Program", "Внимание!"),
                         Tr("Program", "Разрешён запуск только одной копии приложения. Приложение уже было запущено ранее!"),
                         DialogIcon::Information, DialogButtons::Ok);
        main_window_->close();
    }
    // A marker released by the close sequence is not taken again.
    if (instance_lock_ && !main_window_->closing()) {
        instance_lock_->Hold();
        ListenForHandedFiles();
    }
    startup_complete_ = true;
    // Once, after the first start-up: a lost run's autosave is offered (not when
    // this copy is closing because another one runs).
    if (!main_window_->closing()) OfferRecovery();
}

bool Program::HandFileToRunningCopy() {
    const std::string file = shell_.first_argument.value_or(std::string());
    if (file.empty() || !settings_.only_one_copy || !instance_lock_ || !instance_lock_->HeldElsewhere()) return false;
    // The running copy has another working folder: the file goes by its full path.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    handed_over_ = !error && HandFileOver(HandOverSocketPath(shell_.lock_folder, "Kestrovin"), full.string());
    hand_over_failed_ = !handed_over_;
    return handed_over_;
}

void Program::ListenForHandedFiles() {
    if (file_receiver_ || shell_.lock_folder.empty()) return;
    file_receiver_ = std::make_unique<FileReceiver>(HandOverSocketPath(shell_.lock_folder, "Kestrovin"));
    if (!file_receiver_->listening()) return;  // another copy listens: files go there
    file_notifier_ = std::make_unique<QSocketNotifier>(file_receiver_->fd(), QSocketNotifier::Read);
    QObject::connect(file_notifier_.get(), &QSocketNotifier::activated, main_window_.get(), [this] { TakeHandedFiles(); });
}

void Program::TakeHandedFiles() {
    if (!file_receiver_) return;
    for (std::string& file : file_receiver_->Receive()) handed_files_.push_back(std::move(file));
    OpenHandedFiles();
}

void Program::OpenHandedFiles() {
    // One at a time: a file that comes during another one's question waits for it.
    if (opening_handed_ || !recovery_settled_) return;
    opening_handed_ = true;
    while (!handed_files_.empty() && !main_window_->closing()) {
        const std::string path = handed_files_.front();
        handed_files_.erase(handed_files_.begin());
        if (main_window_->isVisible()) {
            if (main_window_->isMinimized()) main_window_->showNormal();
            main_window_->raise();
            main_window_->activateWindow();
        }
        if (store_.unsaved) recording_->ConfirmDiscard();
        if (!store_.unsaved) files_->Load(path);
    }
    opening_handed_ = false;
}

}  // namespace kestrovin
