// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_range.h"

#include <gtest/gtest.h>

#include "graph/graph_follow.h"

namespace kestrovin {
namespace {

// Checks the arithmetic behind the graph window: how a frame offset maps to a plot column from 0
// to 600, how a clicked column maps back to an offset, how a chosen length places the window and
// marker around the current frame, how typed lengths are read or rejected, and how live following
// picks the newest frames. The expected columns fit offset × 600 / (length − 1), rounded up for
// points and down for the marker.
TEST(GraphRange, Columns) {
    EXPECT_EQ(PointColumn(0, 2), 0);
    EXPECT_EQ(PointColumn(1, 2), 600);
    EXPECT_EQ(PointColumn(1, 50), 13);  // 12.24 up
    EXPECT_EQ(MarkerColumn(1, 50), 12);  // and down: one column apart
    EXPECT_EQ(PointColumn(49, 50), 600);
    EXPECT_EQ(PointColumn(1, 2000), 1);
    EXPECT_EQ(MarkerColumn(1999, 2000), 600);
}

// Offsets fit column × (length − 1) / 600 with halves going to even: column 300 of 50 frames is
// 24.5 and gives 24, while 301 is about 24.58 and gives 25.
TEST(GraphRange, ClickOffsetHalvesToEven) {
    EXPECT_EQ(ClickOffset(300, 50), 24);  // 24.5
    EXPECT_EQ(ClickOffset(0, 50), 0);
    EXPECT_EQ(ClickOffset(600, 50), 49);
    EXPECT_EQ(ClickOffset(300, 4), 2);    // 1.5 goes up to the even 2
    EXPECT_EQ(ClickOffset(301, 50), 25);
    EXPECT_EQ(ClickOffset(700, 50), 49);  // kept within the track bar
}

TEST(GraphRange, ChoosingALength) {
    struct Case {
        int k, m, length;
        GraphRangeChange expected;
    };
    // Fields in order are length, start, start_max, large_step, marker, marker_max. For frame 120
    // of 300 at length 50, start is 120 − 25 = 95, start_max is 300 − 50 + 1 = 251, the large step
    // is 50 / 5 = 10 and the marker is 120 − 95 = 25. Starts are clamped to 1..start_max.
    const Case cases[] = {
        {120, 300, 50, {50, 95, 251, 10, 25, 49}},
        {10, 300, 50, {50, 1, 251, 10, 9, 49}},
        {290, 300, 50, {50, 251, 251, 10, 39, 49}},
        {120, 300, 5000, {300, 1, 1, 60, 119, 299}},
        {120, 300, 1, {1, 119, 300, 1, 0, 0}},  // the marker frame moves back one
        {1, 1, 1, {1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        const GraphRangeChange got = ChooseGraphLength(c.k, c.m, c.length);
        EXPECT_EQ(got.length, c.expected.length) << c.k << "/" << c.m << "/" << c.length;
        EXPECT_EQ(got.start, c.expected.start) << c.k << "/" << c.m << "/" << c.length;
        EXPECT_EQ(got.start_max, c.expected.start_max);
        EXPECT_EQ(got.large_step, c.expected.large_step);
        EXPECT_EQ(got.marker, c.expected.marker);
        EXPECT_EQ(got.marker_max, c.expected.marker_max);
    }
}

TEST(GraphRange, LengthText) {
    EXPECT_EQ(ReadGraphLength("50").length, 50);
    EXPECT_EQ(ReadGraphLength(" 7 ").length, 7);
    // A number too large for an int gets the same message as plain text.
    for (const char* bad : {"", "abc", "5x", "99999999999"}) {
        const LengthEntry entry = ReadGraphLength(bad);
        EXPECT_FALSE(entry.length) << bad;
        EXPECT_EQ(entry.error, std::string("'") + bad + "' is not a valid integer value");
    }
    for (const char* too_short : {"0", "-3"}) {
        const LengthEntry entry = ReadGraphLength(too_short);
        EXPECT_FALSE(entry.length) << too_short;
        EXPECT_NE(entry.error.find("меньше 1"), std::string::npos) << entry.error;
    }
}

TEST(GraphRange, LengthListAndTitle) {
    using List = std::vector<std::string>;
    // With 50 frames, 50 appears twice in the list.
    EXPECT_EQ(LengthListAtShow(300), (List{"5", "10", "20", "50", "100", "200", "300"}));
    EXPECT_EQ(LengthListAtShow(50), (List{"5", "10", "20", "50", "50"}));
    EXPECT_EQ(LengthListAtShow(5), (List{"5"}));
    EXPECT_EQ(LengthListAtShow(3), List{});
    EXPECT_EQ(LengthListAtShow(2000).back(), "2000");
    EXPECT_EQ(GraphTitle(1, 300), "Графики  с 1 по 300 кадр");
}

TEST(GraphRange, LiveFollowShowsTheNewest50Frames) {
    // 120 − 50 + 1 = 71, so the newest frame sits on the last offset.
    const GraphFollow late = ComputeGraphFollow(120);
    EXPECT_EQ(late.start, 71);
    EXPECT_EQ(late.marker, 49);
    EXPECT_EQ(late.length, 50);
    const GraphFollow early = ComputeGraphFollow(30);
    EXPECT_EQ(early.start, 1);
    EXPECT_EQ(early.marker, 29);
    EXPECT_EQ(early.length, 30);
}

}  // namespace
}  // namespace kestrovin
