// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_series.h"

#include <gtest/gtest.h>

#include "params/conversions.h"

namespace kestrovin {
namespace {

// Checks how the stored bytes of one frame become a point row, a scale and a value text for each
// selectable graph parameter under the unit choices in UnitSettings. It also checks how the series
// list maps entries to parameters and how unset choices are filled in at close. Units builds unit
// settings with every field defaulting to 1. WithByte makes a frame whose only nonzero analogue
// byte belongs to the given parameter, stored at index parameter − 1. Flag parameters read flags11
// and flags12 instead.
UnitSettings Units(int vozduh = 1, int temperature = 1, int khh = 1, int dz = 1, int korr = 1) {
    UnitSettings units;
    units.Vozduh = vozduh;
    units.Temperature = temperature;
    units.KHH = khh;
    units.DZ = dz;
    units.Korr = korr;
    return units;
}

StoredFrame WithByte(int parameter, int value) {
    StoredFrame frame;
    frame.analogue[static_cast<std::size_t>(parameter - 1)] = static_cast<std::uint8_t>(value);
    return frame;
}

TEST(GraphSeries, RowsOfPoints) {
    struct Case {
        int parameter, byte;
        UnitSettings units;
        int row;
    };
    // Larger values get smaller rows, and rows are not clamped to the plot: parameter 1 at 255
    // gives −13. A temperature unit of 2 reverses parameter 6, putting byte 0 at −91 and byte 255
    // at 219.
    const Case cases[] = {
        {1, 240, Units(), -1},   {1, 120, Units(), 99},   {1, 255, Units(), -13},
        {1, 100, Units(), 116},  // 83 exactly: no binary rounding pushes it a row up
        {2, 0, Units(), 129},    {2, 255, Units(), 9},    {2, 100, Units(), 82},
        {3, 128, Units(1, 1, 1), 99}, {3, 128, Units(1, 1, 2), 99}, {3, 255, Units(), -0},
        {4, 255, Units(), 72},   {4, 0, Units(), 199},
        {5, 255, Units(1), -56}, {5, 255, Units(5), -56}, {5, 255, Units(6), 0},
        {6, 0, Units(1, 1), 219}, {6, 82, Units(1, 1), 149}, {6, 228, Units(1, 1), 69}, {6, 255, Units(1, 1), -91},
        {6, 255, Units(1, 2), 219}, {6, 173, Units(1, 2), 149}, {6, 27, Units(1, 2), 69}, {6, 0, Units(1, 2), -91},
        {7, 180, Units(1, 1, 1, 2), -1}, {7, 0, Units(1, 1, 1, 2), 199}, {7, 50, Units(1, 1, 1, 2), 144},
        {7, 150, Units(1, 1, 1, 2), 32},  // 32.5 goes to the even row
        {7, 200, Units(1, 1, 1, 1), -1},
        {8, 60, Units(), 139},
        {9, 128, Units(), 99},   {9, 0, Units(), 199},    {9, 255, Units(), -1},
        {10, 128, Units(1, 1, 1, 1, 2), 99}, {10, 255, Units(1, 1, 1, 1, 2), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointRow(c.parameter, WithByte(c.parameter, c.byte), c.units), c.row)
            << "parameter " << c.parameter << " byte " << c.byte;
}

TEST(GraphSeries, FlagsLieOnRowTwoOrRow198) {
    StoredFrame frame;
    frame.flags12[1] = 1;  // 12.1, parameter 17
    EXPECT_EQ(PointRow(17, frame, Units()), 2);
    // Parameter 16's flag is clear in this frame, so its point lies on the lower flag row.
    EXPECT_EQ(PointRow(16, frame, Units()), 198);
    EXPECT_EQ(*SeriesValueText(17, frame, Units(), 0, ","), "Закр.");
    EXPECT_EQ(*SeriesValueText(16, frame, Units(), 0, ","), "Откл.");
    EXPECT_EQ(*SeriesValueText(22, frame, Units(), 0, ","), "Плохо");
    frame.flags11[4] = 1;  // 11.4, parameter 13
    EXPECT_EQ(*SeriesValueText(13, frame, Units(), 0, ","), "Да");
}

TEST(GraphSeries, Scales) {
    struct Case {
        int parameter;
        UnitSettings units;
        const char *top, *middle, *bottom;
    };
    // Flag parameters 20 and 22 show words at the top and bottom and leave the middle empty.
    const Case cases[] = {
        {1, Units(), "30мс", "15мс", "0мс"},
        {3, Units(1, 1, 2), "255", "127", "0"},
        {5, Units(2), "1000мм", "500мм", "0мм"},
        {5, Units(6), "5", "2,5", "0"},
        {6, Units(1, 2), "150С", "50С", "-50С"},
        {7, Units(1, 1, 1, 2), "100%", "50%", "0%"},
        {10, Units(1, 1, 1, 1, 2), "20%", "0%", "-20%"},
        {20, Units(), "Богат", "", "Бедн"},
        {22, Units(), "Хор", "", "Плохо"},
    };
    for (const Case& c : cases) {
        const auto scale = ScaleOf(c.parameter, c.units);
        ASSERT_TRUE(scale) << c.parameter;
        EXPECT_EQ(scale->top, c.top);
        EXPECT_EQ(scale->middle, c.middle);
        EXPECT_EQ(scale->bottom, c.bottom);
    }
    // A hand-edited unit field outside its values: no scale, no value text.
    for (const auto& [parameter, units] : {std::pair{5, Units(7)}, {3, Units(1, 1, 3)}, {7, Units(1, 1, 1, 0)},
                                           {9, Units(1, 1, 1, 1, 3)}}) {
        // Every lookup comes back empty for these out-of-range units: the scale, the value text,
        // and the rows over frames 1..1.
        EXPECT_FALSE(ScaleOf(parameter, units)) << parameter;
        EXPECT_FALSE(SeriesValueText(parameter, WithByte(parameter, 10), units, 0, ",")) << parameter;
        FrameStore store;
        EXPECT_FALSE(SeriesRows(parameter, store, 1, 1, units));
    }
}

TEST(GraphSeries, ValueTexts) {
    struct Case {
        int parameter, byte;
        UnitSettings units;
        const char* text;
    };
    // The last argument replaces the decimal point in every number. The zero before it is the
    // temperature argument that the next test varies.
    const Case cases[] = {
        {1, 120, Units(), "15,000 мс."},
        {2, 0, Units(), "-30,0 град."},
        {3, 255, Units(1, 1, 1), "100,0 %"},
        {3, 127, Units(1, 1, 2), "127 шаг"},
        {4, 255, Units(), "6375 об/м"},
        {5, 255, Units(1), "166,0 kPa"},
        {5, 255, Units(3), "247,0 kPa"},
        {5, 100, Units(2), "489 мм.рт.ст."},
        {5, 255, Units(5), "510,0 г/сек"},
        {5, 255, Units(6), "5,0 В"},
        {5, 100, Units(6), "2,0 В"},  // 1.96 V at 3/1 in the graph (3/2 in the table)
        {6, 228, Units(1, 1), "80,0 град.С"},
        {7, 180, Units(1, 1, 1, 2), "100,0 %"},
        {7, 100, Units(1, 1, 1, 1), "50,0 град."},
        {8, 60, Units(), "60 км/ч"},
        {9, 128, Units(), "2,50В"},
        {9, 20, Units(), "0,39В - плохо"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(*SeriesValueText(c.parameter, WithByte(c.parameter, c.byte), c.units, 0, ","), c.text)
            << "parameter " << c.parameter << " byte " << c.byte;
}

TEST(GraphSeries, TrimMarkReadsTheLastDrawnCoolantTemperature) {
    StoredFrame frame = WithByte(9, 255);  // +19.84 %, 19,80 at 3/2
    frame.analogue[3] = 30;                // engine turning
    // The same frame gains the warning suffix when the temperature argument is 85 and not when it
    // is 70, so the mark depends on that argument and not on the frame alone.
    EXPECT_EQ(*SeriesValueText(9, frame, Units(1, 1, 1, 1, 2), 85, ","), "19,80% - плохо");
    EXPECT_EQ(*SeriesValueText(9, frame, Units(1, 1, 1, 1, 2), 70, ","), "19,80%");
}

TEST(GraphSeries, ListsAndChoices) {
    // Units(1, 1, 2) selects the step unit for parameter 3, and that choice shows in the third
    // entry's text.
    const auto entries = SeriesListEntries(Units(1, 1, 2));
    ASSERT_EQ(entries.size(), 23u);
    EXPECT_EQ(entries[0], "1.А  Форсунки:");
    EXPECT_EQ(entries[2], "3.А  Клапан ХХ(шаг):");
    EXPECT_EQ(entries[21], "12.7  Диагностика?:");
    EXPECT_EQ(entries[22], "");
    // Entries map to parameters by adding one. The trailing empty entry and −1 both map to 0,
    // which means no parameter.
    EXPECT_EQ(ParameterOfEntry(0), 1);
    EXPECT_EQ(ParameterOfEntry(21), 22);
    EXPECT_EQ(ParameterOfEntry(22), 0);
    EXPECT_EQ(ParameterOfEntry(-1), 0);
    EXPECT_EQ(SelectionOfChoice(22), 22);
    EXPECT_EQ(SelectionOfChoice(23), -1);
    // Each −1 is replaced by the default at the same position, so positions 0, 2 and 5 take 3, 1
    // and 8. The other positions keep their choices.
    EXPECT_EQ(ChoicesAtClose({-1, 5, -1, 22, 0, -1}), (std::array<int, 6>{3, 5, 1, 22, 0, 8}));
    EXPECT_EQ(kDefaultSeriesChoices, (std::array<int, 6>{3, 0, 1, 4, 2, 8}));
    // Colours pack red in the low byte and green in the next, so this default is red 255 with
    // green 128.
    EXPECT_EQ(kDefaultSeriesColours[3], 255u + 256u * 128u);
}

}  // namespace
}  // namespace kestrovin
