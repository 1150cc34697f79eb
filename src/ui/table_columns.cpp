// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/table_columns.h"

#include <QHeaderView>
#include <QTableWidget>

namespace kestrovin {

QTableWidget* MakeColumn(QWidget* parent, const QString& header, int column_width, QRect geometry) {
    // The table starts with no rows. FillColumn adds them.
    auto* list = new QTableWidget(0, 1, parent);
    list->setHorizontalHeaderLabels({header});
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The single column keeps `column_width`; Fixed mode stops it from being resized.
    list->horizontalHeader()->resizeSection(0, column_width);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setFixedHeight(18);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Minimum and default are both kColumnRowHeight, and the mode is Fixed, so every row is
    // exactly that high whatever the font.
    list->verticalHeader()->setMinimumSectionSize(kColumnRowHeight);
    list->verticalHeader()->setDefaultSectionSize(kColumnRowHeight);
    list->setShowGrid(true);
    // No editing, selection or focus: the column only displays what FillColumn puts in.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWordWrap(false);
    list->setGeometry(geometry);
    return list;
}

void FillColumn(QTableWidget* list, const QStringList& texts) {
    // Painting is off while rows are rewritten, so the table is redrawn once at the end rather
    // than per item.
    list->setUpdatesEnabled(false);
    // Rows beyond `texts` are dropped, and new rows come without items. An empty list leaves zero
    // rows.
    list->setRowCount(static_cast<int>(texts.size()));
    for (int row = 0; row < texts.size(); ++row) {
        QTableWidgetItem* item = list->item(row, 0);
        // Existing items are reused, and only rows that have none get a new item.
        if (item == nullptr) {
            item = new QTableWidgetItem;
            list->setItem(row, 0, item);
        }
        item->setText(texts[row]);
    }
    list->setUpdatesEnabled(true);
    list->viewport()->update();
}

// Returns one entry per row, so the count always equals rowCount. For example, after FillColumn
// with {"a", "b"} it returns {"a", "b"}.
QStringList ColumnTexts(const QTableWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << (list->item(row, 0) != nullptr ? list->item(row, 0)->text() : QString());
    return texts;
}

}  // namespace kestrovin
