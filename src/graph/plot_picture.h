#pragma once
// The graph's plot bitmap, 601 x 201 pixels, drawn pixel by pixel the same way
// wherever it is needed (the graph window, kestrovin-cli plot, tests): no
// antialiasing, dotted lines lit on every second pixel from their start.
// Needs QtGui only, no display.
#include <QImage>
#include <array>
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

QRgb RgbOf(WindowsColour colour);

QImage NewPlotImage();

// Background, a one-pixel frame on columns 0 and 600 and rows 0 and 200, and
// the dotted grid on rows 99, 49 and 149 (columns 0..598).
void ClearPlot(QImage& plot, const PlotColours& colours);

// A series 2 pixels wide through its points, frame q on column ceil(600 q / (n - 1));
// points off the bitmap are drawn towards and cut at its edge. Fewer than two points: nothing.
void DrawCurve(QImage& plot, const PlotCurve& curve);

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
// curves in order, the marker at offset p of a window of n frames (none below 2).
QImage RenderPlot(const PlotColours& colours, const std::vector<PlotCurve>& curves, int n, int p);

}  // namespace kestrovin
