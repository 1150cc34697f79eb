// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window of frames the graph shows: columns of points and marker, the
// window length chosen in the length list, its entries, the click on the plot,
// the title. Plain C++; the graph window applies the results.
#include <optional>
#include <string>
#include <vector>

namespace kestrovin {

// Column of the window's frame q (0..n-1): ceil(600 q / (n - 1)); n >= 2.
int PointColumn(int q, int n);
// Column of the marker at offset p: floor(600 p / (n - 1)); n >= 2.
int MarkerColumn(int p, int n);
// Marker offset of a click at column x: x / 600 x (n - 1) to the nearest whole
// number, halves to the even one, kept within 0..n-1.
int ClickOffset(int x, int n);

// "Графики  с a по a+n-1 кадр".
std::string GraphTitle(int start, int length);

// The window after a length was chosen with current frame k of m frames.
struct GraphRangeChange {
    int length;      // also the list's text
    int start;       // scroll bar position
    int start_max;   // scroll bar range 1 .. start_max
    int large_step;  // scroll bar page step
    int marker;      // track bar position
    int marker_max;  // track bar range 0 .. marker_max
};
// `length` >= 1; above m it is cut to m. The marker lands on k unless the
// track bar's range cannot hold it (length 1: the marker frame is the start).
GraphRangeChange ChooseGraphLength(int k, int m, int length);

// The length list's text as a window length: a whole number of at least 1.
// Otherwise the error text for the standard error box.
struct LengthEntry {
    std::optional<int> length;
    std::string error;
};
LengthEntry ReadGraphLength(const std::string& text);

// The length list's entries when the window is shown with m frames.
std::vector<std::string> LengthListAtShow(int m);

}  // namespace kestrovin
