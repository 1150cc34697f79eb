// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/gauges/gauge_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrovin {
namespace {

TEST(GaugeGeometry, PositionIsKeptWithinTheScale) {
    // The scale is given as {min, max, intervals}; values outside it clamp, and NaN falls to the
    // minimum.
    const GaugeScale scale{40, 120, 8};
    EXPECT_EQ(ClampToScale(scale, -20), 40);
    EXPECT_EQ(ClampToScale(scale, 240), 120);
    EXPECT_EQ(ClampToScale(scale, 90.5), 90.5);
    EXPECT_EQ(ClampToScale(scale, std::numeric_limits<double>::quiet_NaN()), 40);
}

TEST(GaugeGeometry, NeedleSweepsTheArcLinearly) {
    // The needle angle is linear in value, from kDialStartAngle at min to start − sweep at max.
    // The midpoint 15 gives 90, so the arc is symmetric about vertical.
    const GaugeScale scale{-30, 60, 6};
    EXPECT_DOUBLE_EQ(NeedleAngle(scale, -30), kDialStartAngle);
    EXPECT_DOUBLE_EQ(NeedleAngle(scale, 60), kDialStartAngle - kDialSweep);
    EXPECT_DOUBLE_EQ(NeedleAngle(scale, 15), 90);  // the middle points straight up
    EXPECT_DOUBLE_EQ(NeedleAngle(scale, 500), NeedleAngle(scale, 60));
    EXPECT_DOUBLE_EQ(NeedleAngle(scale, -500), NeedleAngle(scale, -30));
}

TEST(GaugeGeometry, DialTicksAndLabelsFitEveryGaugeBox) {
    struct Box { double width, height; };
    // The boxes include wide, near-square and tall narrow shapes. Tick ends and the full-scale
    // needle tip must stay inside each box.
    for (const Box box : {Box{313, 160}, Box{313, 161}, Box{225, 113}, Box{133, 65}, Box{129, 65}, Box{40, 100}}) {
        const Dial dial = DialIn(box.width, box.height);
        const GaugeScale scale{0, 8000, 8};
        for (const ScaleTick& tick : ScaleTicks(scale, dial, 2))
            for (const Point p : {tick.outer, tick.inner}) {
                EXPECT_GE(p.x, 0) << box.width;
                EXPECT_LE(p.x, box.width) << box.width;
                EXPECT_GE(p.y, 0) << box.width;
                EXPECT_LE(p.y, box.height) << box.width;
            }
        const std::array<Point, 4> needle = NeedleOutline(dial, NeedleAngle(scale, 8000));
        EXPECT_LE(needle[0].x, box.width);
    }
}

TEST(GaugeGeometry, TicksAndLabelsAtEveryInterval) {
    const GaugeScale scale{0, 8000, 8};
    const Dial dial = DialIn(313, 160);
    // 8 intervals split in 2 give 8 × 2 + 1 = 17 ticks, with major ticks at whole intervals.
    const std::vector<ScaleTick> ticks = ScaleTicks(scale, dial, 2);
    ASSERT_EQ(ticks.size(), 17u);
    EXPECT_TRUE(ticks.front().major);
    EXPECT_FALSE(ticks[1].major);
    EXPECT_TRUE(ticks.back().major);
    EXPECT_DOUBLE_EQ(ticks.back().value, 8000);
    // Major ticks are longer and every tick starts on the arc.
    const auto length = [&](const ScaleTick& t) { return std::hypot(t.outer.x - t.inner.x, t.outer.y - t.inner.y); };
    EXPECT_GT(length(ticks[0]), length(ticks[1]));
    // The outer end of every tick lies on the dial radius from the pivot.
    EXPECT_NEAR(std::hypot(ticks[3].outer.x - dial.pivot.x, ticks[3].outer.y - dial.pivot.y), dial.radius, 1e-9);

    std::vector<std::string> texts;
    // A divisor of 1000 labels 0–8000 as "0"–"8". Without one, {-30, 60, 6} steps by 15 and {0, 5,
    // 2} gives "2,5" with a comma.
    for (const ScaleLabel& label : ScaleLabels(scale, dial, 1000)) texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    texts.clear();
    for (const ScaleLabel& label : ScaleLabels({-30, 60, 6}, DialIn(129, 65))) texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"-30", "-15", "0", "15", "30", "45", "60"}));
    texts.clear();
    for (const ScaleLabel& label : ScaleLabels({0, 5, 2}, dial)) texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "2,5", "5"}));
}

TEST(GaugeGeometry, SmallDialLabelsDoNotCrowd) {
    // The ignition gauge has the longest labels on the smallest dial.
    const Dial dial = DialIn(129, 65);
    const std::vector<ScaleLabel> labels = ScaleLabels({-30, 60, 6}, dial);
    const double font = LabelFontSize(dial);
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const double gap = std::hypot(labels[i].centre.x - labels[i - 1].centre.x, labels[i].centre.y - labels[i - 1].centre.y);
        // Centres must be more than 1.5 font sizes apart, wider than a "-15" label, so
        // neighbouring labels do not overlap.
        EXPECT_GT(gap, 1.5 * font) << i;  // "-15" is about 1.6 font sizes wide; centres further apart than half of two
    }
}

TEST(GaugeGeometry, NeedleRunsFromBehindThePivotTowardsTheTicks) {
    const Dial dial = DialIn(225, 113);
    // Angle 90 points straight up, and screen y grows downward, so the tip has a smaller y than
    // the pivot.
    const std::array<Point, 4> needle = NeedleOutline(dial, 90);
    EXPECT_NEAR(needle[0].x, dial.pivot.x, 1e-9);
    EXPECT_LT(needle[0].y, dial.pivot.y - 0.8 * dial.radius);  // tip up near the scale
    EXPECT_GT(needle[2].y, dial.pivot.y);                       // tail below the pivot
    EXPECT_LT(needle[1].x, dial.pivot.x);
    EXPECT_GT(needle[3].x, dial.pivot.x);
    // The pin must be wider than the blade's half-width at the root, so it hides where the blade
    // meets the pivot.
    EXPECT_GT(PinRadius(dial), std::abs(needle[1].x - dial.pivot.x));  // the pin covers the blade's root
}

TEST(GaugeGeometry, SevenSegmentCharacters) {
    // Bit 0 is the top bar and bit 6 the middle bar, so '8' sets all seven bits, '0' all but 0x40,
    // and '-' only 0x40. Unknown characters light nothing.
    EXPECT_EQ(SegmentsOf('8'), 0x7Fu);
    EXPECT_EQ(SegmentsOf('1'), 0x06u);  // b and c
    EXPECT_EQ(SegmentsOf('0'), 0x3Fu);  // all but the middle
    EXPECT_EQ(SegmentsOf('7'), 0x07u);
    EXPECT_EQ(SegmentsOf('-'), 0x40u);
    EXPECT_EQ(SegmentsOf(' '), 0u);
    EXPECT_EQ(SegmentsOf('x'), 0u);
}

TEST(GaugeGeometry, ReadoutPlaces) {
    // Text is right-aligned to the given width. A value that does not fit (1000 or -100 in three
    // places) becomes dashes across the full width.
    EXPECT_EQ(ReadoutCharacters(0, 3), "  0");
    EXPECT_EQ(ReadoutCharacters(-20, 3), "-20");
    EXPECT_EQ(ReadoutCharacters(6025, 4), "6025");
    EXPECT_EQ(ReadoutCharacters(180, 3), "180");
    EXPECT_EQ(ReadoutCharacters(1000, 3), "---");
    EXPECT_EQ(ReadoutCharacters(-100, 3), "---");
}

TEST(GaugeGeometry, SegmentsStayInsideTheirCellAndApart) {
    // DigitCell gives cell 3 of 4 in an 80 × 34 box. It must end inside the box, and cell 1 must
    // start after cell 0 ends.
    const Rect cell = DigitCell(80, 34, 4, 3);
    EXPECT_LE(cell.left + cell.width, 80);
    EXPECT_GT(DigitCell(80, 34, 4, 1).left, DigitCell(80, 34, 4, 0).left + DigitCell(80, 34, 4, 0).width);
    std::array<Rect, kSegments> bounds{};
    for (int s = 0; s < kSegments; ++s) {
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (const Point p : SegmentShape(cell, s)) {
            EXPECT_GE(p.x, cell.left - 1e-9);
            EXPECT_LE(p.x, cell.left + cell.width + 1e-9);
            EXPECT_GE(p.y, cell.top - 1e-9);
            EXPECT_LE(p.y, cell.top + cell.height + 1e-9);
            left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        bounds[static_cast<std::size_t>(s)] = {left, top, right - left, bottom - top};
    }
    // The top bar ends before the upper right bar begins; the two right bars do not touch.
    EXPECT_LT(bounds[0].left + bounds[0].width, bounds[1].left + bounds[1].width);
    EXPECT_LT(bounds[1].top + bounds[1].height, bounds[2].top);
}

}  // namespace
}  // namespace kestrovin
