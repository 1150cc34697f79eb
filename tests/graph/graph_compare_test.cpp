// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_compare.h"

#include <gtest/gtest.h>

#include "graph/graph_series.h"

namespace kestrovin {
namespace {

// Frames whose engine-speed byte is 10 x their number: row ceil(199 - 5 k).
std::vector<StoredFrame> SpeedFrames(int count) {
    std::vector<StoredFrame> frames(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) frames[static_cast<std::size_t>(k - 1)].analogue[3] = static_cast<std::uint8_t>(10 * k);
    return frames;
}

TEST(GraphCompare, ShiftPairsFramesAndSlidesFullyPastBothEnds) {
    struct Case {
        int frame, shift, other_count;
        std::optional<int> paired;
    };
    const Case cases[] = {
        {1, 0, 5, 1},  {5, 0, 5, 5},  {6, 0, 5, std::nullopt},
        {4, 3, 5, 1},  {3, 3, 5, std::nullopt},  // starts 3 frames later
        {1, -2, 5, 3}, {3, -2, 5, 5}, {4, -2, 5, std::nullopt},  // starts 2 frames earlier
        {1, 2147483647, 5, std::nullopt}, {2000, -2147483647, 5, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PairedFrame(c.frame, c.shift, c.other_count), c.paired) << c.frame << " " << c.shift;
    // At the range's ends nothing of the other recording lies on frames 1..first_count; one step in, one frame does.
    const ShiftRange range = ShiftRangeOf(300, 40);
    EXPECT_EQ(range.lowest, -40);
    EXPECT_EQ(range.highest, 300);
    EXPECT_EQ(PairedFrame(300, range.highest, 40), std::nullopt);
    EXPECT_EQ(PairedFrame(300, range.highest - 1, 40), 1);
    EXPECT_EQ(PairedFrame(1, range.lowest, 40), std::nullopt);
    EXPECT_EQ(PairedFrame(1, range.lowest + 1, 40), 40);
}

TEST(GraphCompare, RowsOfTheOtherRecordingFollowTheShift) {
    const std::vector<StoredFrame> other = SpeedFrames(4);
    const UnitSettings units;
    using Rows = std::vector<std::optional<int>>;
    EXPECT_EQ(*ComparedRows(4, other, 2, 4, 0, units), (Rows{189, 184, 179, std::nullopt}));
    EXPECT_EQ(*ComparedRows(4, other, 2, 4, 2, units), (Rows{std::nullopt, 194, 189, 184}));
    EXPECT_EQ(*ComparedRows(4, other, 1, 3, -3, units), (Rows{179, std::nullopt, std::nullopt}));
    // The idle valve without a known unit has no scale: no curve.
    UnitSettings unknown;
    unknown.KHH = 7;
    EXPECT_EQ(ComparedRows(3, other, 1, 3, 0, unknown), std::nullopt);
}

TEST(GraphCompare, OneLabelForBothValues) {
    struct Case {
        const char* first;
        std::optional<std::string> other;
        const char* combined;
        const char* numbers;
    };
    const Case cases[] = {
        {"1450 об/м", "1620 об/м", "1450 / 1620 об/м", "1450 / 1620"},
        {"-5,2 град.", "12,0 град.", "-5,2 / 12,0 град.", "-5,2 / 12,0"},
        {"0,52В", "0,80В - плохо", "0,52В / 0,80В - плохо", "0,52 / 0,80"},
        {"Вкл.", "Откл.", "Вкл. / Откл.", "Вкл. / Откл."},
        {"1450 об/м", std::nullopt, "1450 об/м / —", "1450 / —"},
        {"12 шаг", "12,5 %", "12 шаг / 12,5 %", "12 / 12,5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombinedValueText(c.first, c.other, ","), c.combined);
        EXPECT_EQ(CombinedNumbersText(c.first, c.other, ","), c.numbers);
    }
    // A point is a separator only where the locale has it.
    EXPECT_EQ(CombinedValueText("1.5 kPa", std::string("2.5 kPa"), "."), "1.5 / 2.5 kPa");
    EXPECT_EQ(CombinedValueText("1.5 kPa", std::string("2.5 kPa"), ","), "1.5 kPa / 2.5 kPa");
}

TEST(GraphCompare, TrimMarkOfTheOtherRecordingJudgesByItsOwnCoolant) {
    // A trim of +19.8 % with the engine turning is implausible only once the engine is warm.
    UnitSettings units;
    units.Korr = 2;
    StoredFrame cold;
    cold.analogue[3] = 40;
    cold.analogue[8] = 255;
    StoredFrame warm = cold;
    warm.analogue[5] = 233;  // 95 C; cold: byte 0, -70 C
    EXPECT_EQ(*ComparedValueText(9, warm, units, ","), "19,80% - плохо");
    EXPECT_EQ(*ComparedValueText(9, cold, units, ","), "19,80%");
}

}  // namespace
}  // namespace kestrovin
