// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/plugin_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <exception>

#include "platform/translation.h"

namespace kestrovin {

// loader_ is declared last, so it is built after the menu, image, owner and error callback that it
// may reach through *this as its PluginServices, and it is destroyed before them.
PluginMenu::PluginMenu(QMenu& menu, QIcon image, QObject& owner, std::function<void(const std::string&)> show_error)
    : menu_(menu), image_(std::move(image)), owner_(owner), show_error_(std::move(show_error)),
      loader_(std::make_unique<PluginLoader>(*this)) {}

PluginMenu::~PluginMenu() = default;

PluginScan PluginMenu::Load(const std::vector<std::string>& folders) { return loader_->ScanFolders(folders); }

void* PluginMenu::Application() { return QCoreApplication::instance(); }

void PluginMenu::AddMenuItem(const std::string& caption, KestrovinClickCode code, void* context) {
    // The action's Qt parent is `owner`, so the entry stays as long as the owner does, not only as
    // long as this object.
    auto* entry = new QAction(image_, QString::fromStdString(caption), &owner_);
    menu_.addAction(entry);
    // The lambda holds its own copy of the error callback, and the action is the connection's
    // context, so the connection ends with the action.
    QObject::connect(entry, &QAction::triggered, entry, [show_error = show_error_, entry, code, context] {
        if (code == nullptr) return;
        // An exception must not unwind through the event loop; it is shown like any other error.
        try {
            code(context, entry);
        } catch (const std::exception& error) {
            show_error(error.what());
        } catch (...) {
            // An exception that is not a std::exception carries no text, so the message names the
            // entry's caption instead.
            show_error(Fill(Tr("Plugins", "Ошибка модуля: %1"), {entry->text().toStdString()}));
        }
    });
}

}  // namespace kestrovin
