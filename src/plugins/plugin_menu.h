// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plug-in entries in a menu: the desktop program's side of the host
// operations. Entries belong to `owner` (the main window) and carry the
// plug-in image; choosing one calls the plug-in's click code on the
// user-interface thread.
#include <QIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugins/plugin_loader.h"

class QMenu;
class QObject;

namespace kestrovin {

class PluginMenu final : public PluginServices {
public:
    // `show_error` shows the text of an exception that a click handler let out.
    PluginMenu(QMenu& menu, QIcon image, QObject& owner, std::function<void(const std::string&)> show_error);
    ~PluginMenu() override;

    // Scans the folders and adds the plug-ins' entries; the error, if any, ended the scan.
    PluginScan Load(const std::vector<std::string>& folders);

    void* Application() override;
    void AddMenuItem(const std::string& caption, KestrovinClickCode code, void* context) override;

private:
    QMenu& menu_;
    QIcon image_;
    QObject& owner_;
    std::function<void(const std::string&)> show_error_;
    std::unique_ptr<PluginLoader> loader_;
};

}  // namespace kestrovin
