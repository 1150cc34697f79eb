// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/about_window.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/translation.h"
#include "shell/build_info.h"
#include "ui/text.h"
#include "ui/window_frame.h"

namespace kestrovin {

// The window stacks the title, purpose and version labels, each centred, above a centred OK
// button.
TForm5::TForm5(QWidget* parent) : QWidget(parent) {
    SetUpWindowFrame(this, 5);
    auto* title = new QLabel(QStringLiteral("Kestrovin"), this);
    QFont title_font = title->font();
    // The title is six points larger than the label's default font, and bold.
    title_font.setPointSize(title_font.pointSize() + 6);
    title_font.setBold(true);
    title->setFont(title_font);
    auto* purpose = new QLabel(Q(Tr("About", "Чтение, запись и просмотр данных блока управления двигателем "
                                             "автомобилей, выпущенных до OBD-II")),
                               this);
    purpose->setWordWrap(true);
    // The version label is kept in a field and given an object name, so it can be reached through
    // version_label() or found by that name.
    version_label_ = new QLabel(Q(Fill(Tr("About", "Версия %1"), {kBuildVersion})), this);
    version_label_->setObjectName(QStringLiteral("VersionLabel"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // OK only closes the window.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    ok->setDefault(true);
    // Enter presses "OK" wherever the focus is.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The window-wide context makes Return and Enter reach OK even when another child widget
        // has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, ok, &QPushButton::click);
    }
    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {title, purpose, version_label_}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addWidget(ok, 0, Qt::AlignCenter);
    CloseOnEscape(this);
}

}  // namespace kestrovin
