// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/plot_picture.h"

#include <cstdlib>

#include "graph/graph_range.h"

namespace kestrovin {
namespace {

void SetPixel(QImage& plot, int x, int y, QRgb rgb) {
    reinterpret_cast<QRgb*>(plot.scanLine(y))[x] = rgb;
}

// The bitmap's pixels, reached without a detach check per pixel.
struct Pixels {
    QRgb* first;
    qsizetype stride;  // pixels per row
    void SetClipped(int x, int y, QRgb rgb) const {
        if (x >= 0 && x < kPlotWidth && y >= 0 && y < kPlotHeight) first[y * stride + x] = rgb;
    }
};

// Every pixel of the Bresenham line from (x0, y0) to (x1, y1), both ends
// included, in order from the start: visit(x, y, i) with i counting from 0.
template <typename Visit>
void WalkLine(int x0, int y0, int x1, int y1, Visit visit) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (int x = x0, y = y0, i = 0;; ++i) {
        visit(x, y, i);
        if (x == x1 && y == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A segment 2 pixels wide: the line from (x0, y0) to (x1, y1), both ends
// included, doubled one pixel above where it runs mostly across and one
// pixel to the left where it runs mostly up or down, as a 2-pixel pen covers
// the pixel before its centre line too. Pixels off the bitmap are cut.
void DrawWideSegment(const Pixels& plot, int x0, int y0, int x1, int y1, QRgb rgb) {
    const bool across = std::abs(x1 - x0) >= std::abs(y1 - y0);
    WalkLine(x0, y0, x1, y1, [&](int x, int y, int) {
        plot.SetClipped(x, y, rgb);
        if (across)
            plot.SetClipped(x, y - 1, rgb);
        else
            plot.SetClipped(x - 1, y, rgb);
    });
}

// A 1-pixel segment lit in dashes; `step` counts the pixels of the line so
// far. The start pixel is skipped where the previous segment ended on it.
void DrawDashedSegment(const Pixels& plot, int x0, int y0, int x1, int y1, QRgb rgb, bool skip_start, int& step) {
    WalkLine(x0, y0, x1, y1, [&](int x, int y, int i) {
        if (i == 0 && skip_start) return;
        if (step % (kDashLit + kDashDark) < kDashLit) plot.SetClipped(x, y, rgb);
        ++step;
    });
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
    const QRgb rgb = RgbOf(curve.colour);
    const Pixels pixels{reinterpret_cast<QRgb*>(plot.bits()), plot.bytesPerLine() / 4};
    for (int q = 0; q + 1 < n; ++q)
        DrawWideSegment(pixels, PointColumn(q, n), curve.rows[static_cast<std::size_t>(q)], PointColumn(q + 1, n),
                        curve.rows[static_cast<std::size_t>(q + 1)], rgb);
}

void DrawComparedCurve(QImage& plot, const ComparedCurve& curve) {
    const int n = static_cast<int>(curve.rows.size());
    if (n < 2) return;
    const QRgb rgb = RgbOf(curve.colour);
    const Pixels pixels{reinterpret_cast<QRgb*>(plot.bits()), plot.bytesPerLine() / 4};
    int step = 0;
    bool joined = false;  // the previous segment ended on this segment's start
    for (int q = 0; q + 1 < n; ++q) {
        const std::optional<int>& from = curve.rows[static_cast<std::size_t>(q)];
        const std::optional<int>& to = curve.rows[static_cast<std::size_t>(q + 1)];
        if (!from || !to) {
            step = 0;
            joined = false;
            continue;
        }
        DrawDashedSegment(pixels, PointColumn(q, n), *from, PointColumn(q + 1, n), *to, rgb, joined, step);
        joined = true;
    }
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
    return RenderPlot(colours, {}, curves, n, p);
}

QImage RenderPlot(const PlotColours& colours, const std::vector<ComparedCurve>& compared,
                  const std::vector<PlotCurve>& curves, int n, int p) {
    QImage plot = NewPlotImage();
    ClearPlot(plot, colours);
    for (const ComparedCurve& curve : compared) DrawComparedCurve(plot, curve);
    for (const PlotCurve& curve : curves) DrawCurve(plot, curve);
    if (n >= 2) {
        KeptColumn kept;
        DrawMarkerLine(plot, MarkerColumn(p, n), colours.marker, kept);
    }
    return plot;
}

}  // namespace kestrovin
