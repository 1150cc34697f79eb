// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program_icon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>

namespace kestrovin {
namespace {

// Round caps and joins make the short tick marks and the corners of the signal strip end rounded
// instead of square.
QPen RoundPen(const char* colour, double width) {
    QPen pen{QColor(QString::fromLatin1(colour))};
    pen.setWidthF(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// kestrovin.svg on its 64 x 64 view box: a gauge with its needle in the red
// and a strip of the data signal below.
void PaintIcon(QPainter& painter) {
    const QColor dark(QStringLiteral("#1d2733"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    // Dark background square from 2 to 62 on both axes, leaving a margin of 2 inside the 64 box.
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.setPen(RoundPen("#8a98a8", 2));
    painter.setBrush(QColor(QStringLiteral("#f4f1e8")));
    // The dial is a light disc of radius 23 about (32, 36) with a grey rim.
    painter.drawEllipse(QPointF(32, 36), 23, 23);
    painter.setPen(RoundPen("#1d2733", 2.5));
    // Four dark ticks on the dial's edge: lower left, upper left, top and upper right. The fifth,
    // lower right, is drawn in red below.
    painter.drawLine(QLineF(13.6, 46.6, 17.9, 44.1));
    painter.drawLine(QLineF(13.6, 25.4, 17.9, 27.9));
    painter.drawLine(QLineF(32, 14.8, 32, 19.8));
    painter.drawLine(QLineF(50.4, 25.4, 46.1, 27.9));
    painter.setPen(RoundPen("#c62828", 2.5));
    painter.drawLine(QLineF(50.4, 46.6, 46.1, 44.1));
    painter.setPen(RoundPen("#c62828", 3.5));
    // The needle runs from the dial's centre to (46, 22), thicker than the ticks. The hub disc
    // drawn after it covers its root.
    painter.drawLine(QLineF(32, 36, 46, 22));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    painter.drawEllipse(QPointF(32, 36), 4, 4);
    // Each step is added to the current end, so the path is relative: five-unit runs with 4-unit
    // rises and falls (y up is negative) make two pulses. The run total is 28, so the path ends at
    // (46, 54).
    QPainterPath signal(QPointF(18, 54));
    for (const QPointF step : {QPointF(5, 0), QPointF(0, -4), QPointF(5, 0), QPointF(0, 4), QPointF(5, 0), QPointF(0, -4),
                               QPointF(5, 0), QPointF(0, 4), QPointF(8, 0)})
        signal.lineTo(signal.currentPosition() + step);
    painter.setPen(RoundPen("#2e7d32", 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(signal);
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    // Every size draws the same 64-unit picture scaled down. At 16 the scale is 0.25, so the
    // 60-unit background becomes 15 pixels. The transparent fill keeps the rounded corners clear.
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 64.0, size / 64.0);
        PaintIcon(painter);
        // The painter is ended before the pixmap is handed to the icon, so the drawing is complete
        // when it is added.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace kestrovin
