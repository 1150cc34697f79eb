// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_frame.h"

#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QShortcut>
#include <QWidget>
#include <string>

#include "platform/translation.h"
#include "ui/program_icon.h"
#include "ui/text.h"
#include "ui/window_table.h"

namespace kestrovin {

void SetUpWindowFrame(QWidget* window, const char* class_name, const QString& caption, QSize client_size,
                      WindowBorder border) {
    window->setObjectName(QString::fromLatin1(class_name));
    window->setWindowTitle(caption);
    window->setWindowIcon(ProgramIcon());
    // CustomizeWindowHint with only the title and close hints leaves no minimise or maximise box.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (border == WindowBorder::Dialog) flags |= Qt::Dialog;
    window->setWindowFlags(flags);
    // A main window's client area is its central widget, below the menu bar.
    auto* main_window = qobject_cast<QMainWindow*>(window);
    // For a main window, `client_size` fixes the central widget. SetFixedSize on its layout makes
    // the window's own size follow that plus the menu bar. A main window without a central widget
    // falls to the other branch, where the whole window, menu bar included, takes `client_size`.
    if (main_window != nullptr && main_window->centralWidget() != nullptr) {
        main_window->centralWidget()->setFixedSize(client_size);
        main_window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        window->setFixedSize(client_size);
    }
}

void SetUpWindowFrame(QWidget* window, int number) {
    // WindowOf throws std::out_of_range for a number not in kWindows.
    const WindowEntry& entry = WindowOf(number);
    // The string_view fields are copied into std::string for c_str, since a view need not end in a
    // zero. The temporaries last until the call returns. Only the main window gets FixedSingle;
    // all others get Dialog.
    SetUpWindowFrame(window, std::string(entry.name).c_str(),
                     Q(Tr("Windows", std::string(entry.caption).c_str())),
                     QSize(entry.width, entry.height), entry.main ? WindowBorder::FixedSingle : WindowBorder::Dialog);
}

void CloseOnEscape(QWidget* window) {
    // The shortcut is a child of the window and dies with it. WindowShortcut makes Esc fire while
    // any widget of this window has focus.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    // close goes through closeEvent, so Esc does what the close box does.
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

}  // namespace kestrovin
