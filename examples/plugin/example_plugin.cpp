// SPDX-License-Identifier: MIT
// An example plug-in for Kestrovin: one entry at the end of the "Вид" menu that
// shows a message box. It needs only the installed kestrovin_plugin.h and Qt.
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <kestrovin_plugin.h>

namespace {

// Texts for the host are Windows-1251: "Пример модуля".
constexpr const char kCaption[] = "\xCF\xF0\xE8\xEC\xE5\xF0 \xEC\xEE\xE4\xF3\xEB\xFF";

void ShowGreeting(void* context, KestrovinMenuItem) {
    auto* host = static_cast<KestrovinHost*>(context);
    auto* application = static_cast<QApplication*>(host->operations->GetApplication(host));
    if (application == nullptr) return;  // no windows (kestrovin-cli plugins)
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(),
                    QString::fromUtf8("Привет от модуля! Окон в программе: %1").arg(QApplication::topLevelWidgets().size()),
                    QMessageBox::Ok, application->activeWindow());
    box.exec();
}

}  // namespace

extern "C" KESTROVIN_PLUGIN_EXPORT void InitPlugin(KestrovinHost* host) {
    if (host->version < 1) return;
    host->operations->AddMenuItem(host, kCaption, &ShowGreeting, host);
}
