// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/port_box.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

#include "platform/translation.h"
#include "ui/text.h"

namespace kestrovin {
namespace {

// Draws and measures an item by its port line instead of its text.
class PortLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option first. Then, only for items that carry kPortLineRole data,
    // the text is replaced by that port line. The open list therefore draws the long line and
    // measures its size from it, while the item text stays "COM" + n.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant line = index.data(kPortLineRole);
        if (line.isValid()) option->text = line.toString();
    }
};

}  // namespace

// The delegate's parent is the box, so the box owns it.
PortBox::PortBox(QWidget* parent) : QComboBox(parent) { setItemDelegate(new PortLineDelegate(this)); }

void PortBox::showPopup() {
    // Runs first so that it can refill the items before the list opens. An empty function is
    // skipped.
    if (before_popup) before_popup();
    QComboBox::showPopup();
}

QString PortLine(const PortEntry& port) {
    QString line = QStringLiteral("COM%1 — ").arg(port.number);
    // The simulator's line ends with its fixed description and gets no product or access marks.
    if (port.device == kSimulatorDevice) return line + Q(Tr("MainWindow", "встроенный симулятор двигателя"));
    line += Q(port.device);
    if (!port.product.empty()) line += QStringLiteral(", ") + Q(port.product);
    if (port.access == PortAccess::NoPermission) line += Q(Tr("MainWindow", " — нет доступа"));
    if (port.access == PortAccess::Missing) line += Q(Tr("MainWindow", " — нет устройства"));
    return line;
}

void FillPortBox(QComboBox& box, const std::vector<PortEntry>& ports, const QString& simulator_tip) {
    box.clear();
    for (const PortEntry& port : ports) {
        box.addItem(QStringLiteral("COM%1").arg(port.number));
        const int item = box.count() - 1;
        box.setItemData(item, PortLine(port), kPortLineRole);
        if (port.device == kSimulatorDevice) box.setItemData(item, simulator_tip, Qt::ToolTipRole);
    }
    // sizeHintForColumn measures through the delegate, so the width is that of the longest port
    // line, plus the frame on both sides.
    box.view()->setMinimumWidth(box.view()->sizeHintForColumn(0) + 2 * box.view()->frameWidth());
}

}  // namespace kestrovin
