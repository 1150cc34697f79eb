// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's watch on the reading run: a silent line and a full store.
#include "platform/translation.h"
#include "ui/text.h"
#include "views/main_window.h"

#include <QLineEdit>

namespace kestrovin {

void TForm1::StartLineWatch(const QString& info) {
    reading_info_ = info;
    line_watch_.Start(requests_.line_activity());
    line_timer_.start();
}

void TForm1::WatchLine() {
    if (requests_.is_idle() || !line_watch_.Look(requests_.line_activity())) return;
    const QString silent = Q(SilentLineText());
    if (line_watch_.silent())
        Edit1->setText(silent);
    else if (Edit1->text() == silent)  // a text put there since stays
        Edit1->setText(reading_info_);
}

void TForm1::StoreFilled() {
    const std::string capacity = std::to_string(kStoreCapacity);
    StopReading(Q(Fill(Tr("MainWindow", "Память заполнена (%1 кадров): чтение остановлено"), {capacity})));
}

}  // namespace kestrovin
