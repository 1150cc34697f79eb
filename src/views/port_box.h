// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's port selector. An item's text is "COM" + n, which the
// closed box shows and reading takes; the open list shows each port's line
// «COM33 — /dev/ttyUSB0, <product>», marked when the user may not open it.
#include <QComboBox>
#include <functional>
#include <vector>

#include "platform/port_list.h"

namespace kestrovin {

inline constexpr int kPortLineRole = Qt::UserRole + 1;

class PortBox final : public QComboBox {
public:
    explicit PortBox(QWidget* parent);
    // Runs before the list opens (the list is read again then).
    std::function<void()> before_popup;
    void showPopup() override;
};

// The line of a port in the open list.
QString PortLine(const PortEntry& port);

// Replaces the items with `ports`; the simulator's item carries `simulator_tip`.
// The open list is made wide enough for the longest line.
void FillPortBox(QComboBox& box, const std::vector<PortEntry>& ports, const QString& simulator_tip);

}  // namespace kestrovin
