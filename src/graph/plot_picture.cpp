#include "graph/plot_picture.h"

#include <QPainter>
#include <QPolygon>

#include "graph/graph_range.h"

namespace kestrovin {
namespace {

void SetPixel(QImage& plot, int x, int y, QRgb rgb) {
    reinterpret_cast<QRgb*>(plot.scanLine(y))[x] = rgb;
}

}  // namespace

QRgb RgbOf(WindowsColour colour) {
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

QImage NewPlotImage() { return QImage(kPlotWidth, kPlotHeight, QImage::Format_RGB32); }

void ClearPlot(QImage& plot, const PlotColours& colours) {
    plot.fill(RgbOf(colours.background));
    const QRgb axes = RgbOf(colours.axes);
    for (int x = 0; x < kPlotWidth; ++x) {
        SetPixel(plot, x, 0, axes);
        SetPixel(plot, x, kPlotHeight - 1, axes);
    }
    for (int y = 0; y < kPlotHeight; ++y) {
        SetPixel(plot, 0, y, axes);
        SetPixel(plot, kPlotWidth - 1, y, axes);
    }
    for (int y : {99, 49, 149})
        for (int x = 0; x < 599; x += 2) SetPixel(plot, x, y, axes);
}

void DrawCurve(QImage& plot, const PlotCurve& curve) {
    const int n = static_cast<int>(curve.rows.size());
    if (n < 2) return;
    QPolygon points(n);
    for (int q = 0; q < n; ++q) points[q] = QPoint(PointColumn(q, n), curve.rows[static_cast<std::size_t>(q)]);
    QPainter painter(&plot);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(RgbOf(curve.colour)), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(points);
}

void DrawMarkerLine(QImage& plot, int x, WindowsColour colour, KeptColumn& kept) {
    kept.x = x;
    for (int y = 0; y < kPlotHeight; ++y) kept.pixels[static_cast<std::size_t>(y)] = plot.pixel(x, y);
    const QRgb rgb = RgbOf(colour);
    for (int y = 0; y < kPlotHeight - 1; y += 2) SetPixel(plot, x, y, rgb);
}

void RestoreMarkerColumn(QImage& plot, const KeptColumn& kept) {
    if (kept.x < 0) return;
    for (int y = 0; y < kPlotHeight; ++y) SetPixel(plot, kept.x, y, kept.pixels[static_cast<std::size_t>(y)]);
}

QImage RenderPlot(const PlotColours& colours, const std::vector<PlotCurve>& curves, int n, int p) {
    QImage plot = NewPlotImage();
    ClearPlot(plot, colours);
    for (const PlotCurve& curve : curves) DrawCurve(plot, curve);
    if (n >= 2) {
        KeptColumn kept;
        DrawMarkerLine(plot, MarkerColumn(p, n), colours.marker, kept);
    }
    return plot;
}

}  // namespace kestrovin
