#include "graph/plot_picture.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kestrovin
