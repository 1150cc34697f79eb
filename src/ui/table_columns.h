// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-column tables as the windows use them for lists of values: fixed rows
// of 16 pixels, no editing, no selection, no scroll bars.
#include <QRect>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace kestrovin {

inline constexpr int kColumnRowHeight = 16;

QTableWidget* MakeColumn(QWidget* parent, const QString& header, int column_width, QRect geometry);
// Replaces the rows by `texts`, one row each.
void FillColumn(QTableWidget* list, const QStringList& texts);
// The text of every row, empty for a row without an item.
QStringList ColumnTexts(const QTableWidget* list);

}  // namespace kestrovin
