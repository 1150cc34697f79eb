// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace kestrovin {
namespace {

// Paints a square pixmap of `size` pixels by handing an antialiased painter to `draw`. The
// transparent fill means any pixel the drawing leaves alone shows whatever lies behind the image.
QPixmap Paint(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

// The dark grey one-pixel pen that the outlined images share.
QPen Outline() { return QPen(QColor(40, 40, 40), 1); }

// Draws a 9 x 13 sheet in `fill`, outlined. The half-pixel corner puts the one-pixel outline on
// whole pixels, so antialiasing does not spread it over two rows. Its edges lie at x 3.5..12.5 and
// y 1.5..14.5.
void Sheet(QPainter& p, QColor fill) {
    p.setPen(Outline());
    p.setBrush(fill);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
}

// Menu image 0: a blank sheet
void NewImage(QPainter& p) {
    Sheet(p, Qt::white);
}

// Menu image 1: a folder
void OpenImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
}

// Menu image 2: a diskette
void SaveImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(60, 90, 180));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
}

// Menu image 3: a sheet with lines
void DescriptionImage(QPainter& p) {
    Sheet(p, QColor(255, 255, 220));
    // Three text lines at y 5, 8 and 11, from x 5 to 11, all inside the sheet's outline.
    for (int y = 5; y <= 11; y += 3) p.drawLine(5, y, 11, y);
}

// Menu image 4: a door with an arrow
void ExitImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(150, 100, 60));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    // A red pen two pixels wide: a shaft from x 8 to 15 at y 8, then two head strokes that meet at
    // (15, 8).
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(8, 8, 15, 8);
    p.drawLine(12, 5, 15, 8);
    p.drawLine(12, 11, 15, 8);
}

// Menu image 5: a rising line on axes
void GraphsImage(QPainter& p) {
    p.setPen(Outline());
    p.drawLine(2, 1, 2, 14);
    p.drawLine(2, 14, 15, 14);
    p.setPen(QPen(QColor(0, 120, 220), 1.5));
    p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(6, 6), QPointF(9, 9), QPointF(14, 3)}));
}

// Menu image 6: a screen with a digit
void BigDisplayImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(Qt::black);
    p.drawRect(QRectF(1.5, 2.5, 13, 10));
    p.setPen(QPen(QColor(0, 220, 0), 1.5));
    p.drawLine(6, 5, 10, 5);
    p.drawLine(10, 5, 10, 10);
}

// Menu image 7: a gauge
void DashboardImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.drawLine(8, 8, 12, 4);
}

// Menu image 8: a stopwatch
void TimingCheckImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(QRectF(2.5, 3.5, 11, 11));
    p.drawRect(QRectF(6.5, 0.5, 3, 2));
    p.drawLine(8, 9, 8, 5);
}

// Menu image 9: a plug
void CableCheckImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(4.5, 5.5, 7, 6));
    p.drawLine(6, 2, 6, 5);
    p.drawLine(10, 2, 10, 5);
    p.drawLine(8, 12, 8, 15);
}

// Menu image 10: a gear
void SettingsImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(150, 150, 160));
    // Angles 0, 45, 90 and 135 give four bars 14 long that cross at the centre. That makes eight
    // teeth; 180 and beyond would only repeat them.
    for (int a = 0; a < 180; a += 45) {
        // save/restore undoes each translate and rotate, so every bar turns about (8, 8) from the
        // unrotated painter.
        p.save();
        p.translate(8, 8);
        p.rotate(a);
        p.drawRect(QRectF(-1.5, -7, 3, 14));
        p.restore();
    }
    // The disc covers the middles of the bars so only their tips stick out as teeth; the white
    // disc then cuts the hole.
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6, 6, 4, 4));
}

// Menu image 11: "i"
void AboutImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(40, 100, 200));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2));
    // With the two-pixel pen this point becomes the dot of the "i", above the stem that runs from
    // y 7 to 12.
    p.drawPoint(8, 5);
    p.drawLine(8, 7, 8, 12);
}

// Menu image 12: "?"
void HelpImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(40, 160, 80));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    // The text rectangle is the whole 16 x 16 image, so AlignCenter puts the "?" in the middle of
    // the disc.
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

// Menu image 13: a puzzle piece
void PlugInImage(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(200, 120, 40));
    QPainterPath piece;
    piece.addRect(QRectF(2.5, 4.5, 10, 10));
    piece.addEllipse(QRectF(5.5, 1.5, 4, 4));
    // simplified() merges the rectangle and the knob into one outline. Without it the odd-even
    // fill would leave their overlap empty, and the inner arcs would be stroked.
    p.drawPath(piece.simplified());
}

}  // namespace

QPixmap LinkPicture(LedState state) {
    // On gives green and Err gives red; any other state gives silver.
    const QColor fill = state == LedState::On ? QColor(0, 160, 0) : state == LedState::Err ? QColor(220, 0, 0)
                                                                                            : QColor(192, 192, 192);
    return Paint(20, [fill](QPainter& p) {
        // Turns off the antialiasing that Paint set, so both fills keep hard pixel edges.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(0, 0, 20, 20, fill);
        p.fillRect(4, 4, 5, 3, Qt::white);  // the highlight
    });
}

std::vector<QIcon> MenuImages() {
    using Draw = void (*)(QPainter&);
    // A position in this array is the menu image number (0..13, as in the comments above).
    // kMenuImageCount must equal its 14 entries, and kPluginMenuImage must stay the puzzle piece.
    // Reordering the array changes the image of every menu that uses a number.
    const Draw images[] = {NewImage, OpenImage, SaveImage, DescriptionImage, ExitImage,
                           GraphsImage, BigDisplayImage, DashboardImage, TimingCheckImage, CableCheckImage,
                           SettingsImage, AboutImage, HelpImage, PlugInImage};
    std::vector<QIcon> icons;
    for (const Draw draw : images) icons.emplace_back(Paint(16, draw));
    return icons;
}

}  // namespace kestrovin
