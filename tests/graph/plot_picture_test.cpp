// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/plot_picture.h"

#include <gtest/gtest.h>

#include "graph/graph_compare.h"

namespace kestrovin {
namespace {

constexpr WindowsColour kRed = 255;
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

TEST(PlotPicture, FrameAndDottedGrid) {
    const QImage plot = RenderPlot({}, {}, 1, 0);  // length 1: no marker
    ASSERT_EQ(plot.size(), QSize(601, 201));
    for (int x : {0, 300, 600}) {
        EXPECT_EQ(plot.pixel(x, 0), kBlack);
        EXPECT_EQ(plot.pixel(x, 200), kBlack);
    }
    for (int y : {49, 99, 149}) {
        EXPECT_EQ(plot.pixel(0, y), kBlack);
        EXPECT_EQ(plot.pixel(1, y), kWhite);
        EXPECT_EQ(plot.pixel(598, y), kBlack);
        EXPECT_EQ(plot.pixel(599, y), kWhite) << "the grid ends before column 599";
    }
    EXPECT_EQ(plot.pixel(300, 50), kWhite);
    EXPECT_EQ(plot.pixel(300, 100), kWhite);
}

TEST(PlotPicture, CurvesAreTwoPixelsWideAndCutAtTheEdge) {
    // Frames on columns 0, 300 and 600: flat on row 10, then far below the bitmap.
    const QImage plot = RenderPlot({}, {{kRed, {10, 10, 400}}}, 3, 0);
    const QRgb red = qRgb(255, 0, 0);
    for (int x : {1, 150, 299}) {
        EXPECT_EQ(plot.pixel(x, 9), red) << x;
        EXPECT_EQ(plot.pixel(x, 10), red) << x;
        EXPECT_EQ(plot.pixel(x, 8), kWhite) << x;
        EXPECT_EQ(plot.pixel(x, 11), kWhite) << x;
    }
    // The steep part leaves through the bottom edge between columns 300 and 600.
    int lit_in_bottom_row = 0;
    for (int x = 300; x <= 600; ++x) lit_in_bottom_row += plot.pixel(x, 199) == red;
    EXPECT_GE(lit_in_bottom_row, 1);
    EXPECT_LE(lit_in_bottom_row, 3);
}

TEST(PlotPicture, MarkerColumnIsKeptAndRestored) {
    QImage plot = RenderPlot({}, {{kRed, {150, 20}}}, 2, 0);
    const QImage clean = plot.copy();
    KeptColumn kept;
    DrawMarkerLine(plot, 300, 0x00FF00, kept);
    EXPECT_EQ(plot.pixel(300, 0), qRgb(0, 255, 0));
    EXPECT_EQ(plot.pixel(300, 198), qRgb(0, 255, 0));
    EXPECT_EQ(plot.pixel(300, 199), clean.pixel(300, 199)) << "dotted, row 199 excluded";
    EXPECT_EQ(plot.pixel(300, 1), clean.pixel(300, 1));
    RestoreMarkerColumn(plot, kept);
    EXPECT_EQ(plot, clean);
}

// The columns of row y lit in `rgb` within x0..x1.
std::vector<int> LitColumns(const QImage& plot, int y, QRgb rgb, int x0 = 0, int x1 = 600) {
    std::vector<int> columns;
    for (int x = x0; x <= x1; ++x)
        if (plot.pixel(x, y) == rgb) columns.push_back(x);
    return columns;
}

TEST(PlotPicture, ComparedCurveIsDashedOnePixelWideAndBelowTheCurves) {
    const QRgb red = qRgb(255, 0, 0);
    // Flat on row 30, then on row 60 where the first recording's curve runs too.
    const ComparedCurve compared{kRed, {30, 30, 60, 60}};
    const QImage plot = RenderPlot({}, {compared}, {{0x00FF00, {60, 60, 60, 60}}}, 4, 3);
    // 4 lit, 3 dark, counted from column 0 along row 30 up to column 200.
    for (int x = 0; x <= 200; ++x) {
        const bool lit = x % (kDashLit + kDashDark) < kDashLit;
        EXPECT_EQ(plot.pixel(x, 30), lit ? red : kWhite) << x;
        EXPECT_EQ(plot.pixel(x, 29), x == 0 ? kBlack : kWhite) << x;
        EXPECT_EQ(plot.pixel(x, 31), x == 0 ? kBlack : kWhite) << x;
    }
    // Row 60 belongs to the first recording: not one pixel of the dashes shows on it.
    EXPECT_TRUE(LitColumns(plot, 60, red, 400, 599).empty());
    EXPECT_EQ(LitColumns(plot, 60, qRgb(0, 255, 0), 400, 599).size(), 200u);
}

TEST(PlotPicture, ComparedRecordingLiesWhereTheShiftPutsIt) {
    // A window of 7 frames of the first recording (columns 0, 100, ..., 600);
    // the other recording's 3 frames at engine speed 1200 rpm, row 139.
    std::vector<StoredFrame> other(3);
    for (StoredFrame& frame : other) frame.analogue[3] = 120;
    const QRgb red = qRgb(255, 0, 0);
    const QImage plain = RenderPlot({}, {}, 7, 0);
    const auto drawn = [&](int shift) {
        return RenderPlot({}, {{kRed, *ComparedRows(4, other, 1, 7, shift, {})}}, {}, 7, 0);
    };
    // Later by 2: frames 3..5, columns 200..400, the dashes counted from column 200.
    const std::vector<int> forward = LitColumns(drawn(2), 139, red);
    ASSERT_FALSE(forward.empty());
    EXPECT_EQ(forward.front(), 200);
    EXPECT_EQ(forward.back(), 399);  // column 400 is the line's 201st pixel: dark
    EXPECT_EQ(forward[4], 207);
    // Earlier by 1: its frames 2 and 3 on frames 1 and 2, columns 0..100.
    const std::vector<int> backward = LitColumns(drawn(-1), 139, red);
    ASSERT_FALSE(backward.empty());
    EXPECT_EQ(backward.front(), 0);
    EXPECT_EQ(backward.back(), 100);
    // Only its last frame left on frame 1: a point without a neighbour draws no segment.
    EXPECT_EQ(drawn(-2), plain);
    // Beyond either end: nothing.
    EXPECT_EQ(drawn(7), plain);
    EXPECT_EQ(drawn(-3), plain);
}

}  // namespace
}  // namespace kestrovin
