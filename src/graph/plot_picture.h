// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graph's plot bitmap, 601 x 201 pixels, drawn pixel by pixel the same way
// wherever it is needed (the graph window, kestrovin-cli plot, tests): no
// antialiasing, dotted lines lit on every second pixel from their start.
// Needs QtGui only, no display.
#include <QImage>
#include <array>
#include <optional>
#include <vector>

#include "graph/graph_series.h"

namespace kestrovin {

struct PlotColours {
    WindowsColour background = kStandardBackground;
    WindowsColour axes = kStandardAxes;
    WindowsColour marker = kStandardMarker;
};

struct PlotCurve {
    WindowsColour colour = 0;
    std::vector<int> rows;  // the row of every frame of the window, in order
};

// A series of a second recording drawn for comparison, in its series' colour.
struct ComparedCurve {
    WindowsColour colour = 0;
    // The row of every frame of the window; none where the other recording has
    // no frame there: no segment leads to or from it.
    std::vector<std::optional<int>> rows;
};

// The compared curve's dashes: counted along the line, pixel by pixel.
inline constexpr int kDashLit = 4;
inline constexpr int kDashDark = 3;

QRgb RgbOf(WindowsColour colour);

QImage NewPlotImage();

// Background, a one-pixel frame on columns 0 and 600 and rows 0 and 200, and
// the dotted grid on rows 99, 49 and 149 (columns 0..598).
void ClearPlot(QImage& plot, const PlotColours& colours);

// A series 2 pixels wide through its points, frame q on column ceil(600 q / (n - 1));
// points off the bitmap are drawn towards and cut at its edge. Fewer than two points: nothing.
void DrawCurve(QImage& plot, const PlotCurve& curve);

// A compared series 1 pixel wide and dashed: along the Bresenham lines through
// its points, frame q on column ceil(600 q / (n - 1)), kDashLit pixels lit, then
// kDashDark dark, the count running on from segment to segment (a point shared
// by two segments counts once) and over pixels cut off at the edge. A point
// without a row breaks the line, and the count starts again after the break.
void DrawComparedCurve(QImage& plot, const ComparedCurve& curve);

// The 201 pixels a marker line covers, kept so a marker move repaints only them.
struct KeptColumn {
    int x = -1;  // -1: nothing kept
    std::array<QRgb, kPlotHeight> pixels{};
};

// Keeps column x, then draws the dotted marker line on rows 0..198 of it.
void DrawMarkerLine(QImage& plot, int x, WindowsColour colour, KeptColumn& kept);
// Puts the kept pixels back.
void RestoreMarkerColumn(QImage& plot, const KeptColumn& kept);

// The bitmap as the graph window shows it after a complete redraw: cleared, the
// compared curves, the curves in order on top of them, the marker at offset p
// of a window of n frames (none below 2).
QImage RenderPlot(const PlotColours& colours, const std::vector<PlotCurve>& curves, int n, int p);
QImage RenderPlot(const PlotColours& colours, const std::vector<ComparedCurve>& compared,
                  const std::vector<PlotCurve>& curves, int n, int p);

}  // namespace kestrovin
