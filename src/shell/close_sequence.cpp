// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the program, once the main window has agreed to close and has
// stopped reading and playback: the settings written, the other windows
// closed in the order of the window table's numbers, a pause with the event
// loop running, the marker for other copies released and the autosave removed.
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include "shell/program.h"

namespace kestrovin {

void Program::ShutDown() {
    startup_complete_ = false;
    // A copy started from now on opens its file itself.
    file_notifier_.reset();
    file_receiver_.reset();
    SaveSettings();  // also notes which windows are open now; an error is shown and closing goes on
    CloseSecondaryWindows();
    QCoreApplication::processEvents();
    QEventLoop pause;
    QTimer::singleShot(shell_.closing_wait_ms, &pause, &QEventLoop::quit);
    pause.exec();
    instance_lock_.reset();
    // The close goes on only with nothing unsaved: this copy's autosave has served.
    // (An end by a signal skips this sequence and keeps it.)
    if (autosave_ && !store_.unsaved) autosave_->Remove();
}

}  // namespace kestrovin
