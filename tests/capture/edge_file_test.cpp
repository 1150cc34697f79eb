// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/edge_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kestrovin {
namespace {

// The times are read as exact nanoseconds with no floating rounding: "12.5" gives 12'500'000'000
// and "12.500000001" gives 12'500'000'001. Fields may be separated by spaces or tabs, and a CR
// before the newline is accepted. Two lines may share a time. The last line has no newline, and
// its time is exactly INT64_MAX nanoseconds.
TEST(ChangeFile, ReadsTimesExactlyAndSkipsCommentsAndBlankLines) {
    const std::vector<LineChange> changes = ParseChangeFile(
        "# COM50, 2026-12-13 05:00:00\n"
        "\n"
        "12.5 0\n"
        "12.500000001\t1   3\r\n"
        "  # an indented comment\n"
        "12.500000001 0 0\n"
        "9223372036.854775807 1");
    // Each entry is {time_ns, level, missed}; a line with no third column reads as missed 0.
    const std::vector<LineChange> expected{{12'500'000'000, 0, 0},
                                           {12'500'000'001, 1, 3},
                                           {12'500'000'001, 0, 0},
                                           {std::numeric_limits<std::int64_t>::max(), 1, 0}};
    EXPECT_EQ(changes, expected);
    // Text holding only comments gives an empty list, not an error.
    EXPECT_TRUE(ParseChangeFile("# nothing but a comment\n").empty());
}

TEST(ChangeFile, MalformedLinesAreRefusedNamingTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    for (const Case& c : {Case{"-1.5 0", 1, "без знака"}, Case{"+1.5 0", 1, "без знака"}, Case{".5 0", 1, "без знака"},
                          Case{"1. 0", 1, "без знака"}, Case{"1e3 0", 1, "без знака"}, Case{"1,5 0", 1, "без знака"},
                          Case{"1.0000000001 0", 1, "девяти"}, Case{"9223372036.854775808 0", 1, "велико"},
                          Case{"99999999999999999999 0", 1, "велико"}, Case{"# c\n1.0 0\n2.0", 3, "уровень"},
                          Case{"1.0 2", 1, "0 или 1"}, Case{"1.0 01", 1, "0 или 1"}, Case{"1.0 0 -1", 1, "неотрицательным"},
                          Case{"1.0 0 x", 1, "неотрицательным"}, Case{"1.0 0 99999999999999999999", 1, "неотрицательным"},
                          Case{"1.0 0 1 1", 1, "лишнее"}, Case{"2.0 0\n\n1.999999999 1", 3, "раньше"}}) {
        try {
            ParseChangeFile(c.text);
            // Reaching this line means the text parsed without throwing, which is the failure.
            ADD_FAILURE() << c.text << " accepted";
        } catch (const ChangeFileError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text;
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.text << ": " << error.what();
        }
    }
}

TEST(ChangeFile, LinesAreWrittenAsTheyAreReadBack) {
    // The time is always written with nine fraction digits (7 ns is "0.000000007"), and the missed
    // column appears only when it is non-zero.
    EXPECT_EQ(ChangeLine({1'500'000'000, 1, 0}), "1.500000000 1\n");
    EXPECT_EQ(ChangeLine({7, 0, 2}), "0.000000007 0 2\n");
    const std::vector<LineChange> changes{{0, 1, 0}, {999'999'999, 0, 5}, {std::numeric_limits<std::int64_t>::max(), 1, 0}};
    std::string text;
    for (const LineChange& change : changes) text += ChangeLine(change);
    // The written lines, INT64_MAX included, parse back to the same list.
    EXPECT_EQ(ParseChangeFile(text), changes);
}

// Takes edge times in counter units at `frequency` Hz; times[k] opens run k and the last time
// closes the last run.
CapturedList ListOf(std::vector<EdgeRecord> records, std::vector<std::int64_t> times, std::int64_t frequency,
                    std::int64_t missed) {
    CapturedList list(PackEdgeList(records));
    list.times = std::move(times);
    list.frequency = frequency;
    list.missed_changes = missed;
    return list;
}

// At 1000 Hz, 100 counts is 100'000'000 ns. Each edge after the first gives the inverse of the
// level of the run it closes, so 150 ms reads 0 although the next run is again 1. The missed count
// appears only on the first change, never on the opening entry. With false, the opening entry is
// left out.
TEST(ChangeFile, AListGivesTheLevelAfterEveryChangeAndItsMissedCountOnce) {
    // Runs of 0, 1 and again 1: the reading saw the line 1 twice in a row
    // because it missed a change in between.
    const CapturedList list = ListOf({{0, 2}, {1, 3}, {1, 9}}, {100, 120, 150, 240}, 1'000, 4);
    const std::vector<LineChange> opening{{100'000'000, 0, 0}, {120'000'000, 1, 4}, {150'000'000, 0, 0}, {240'000'000, 0, 0}};
    EXPECT_EQ(ChangesOfList(list, true), opening);
    const std::vector<LineChange> later{{120'000'000, 1, 4}, {150'000'000, 0, 0}, {240'000'000, 0, 0}};
    EXPECT_EQ(ChangesOfList(list, false), later);
    EXPECT_TRUE(ChangesOfList(CapturedList(list.block), true).empty()) << "a list without times";
}

// 9e15 counts at 1 MHz is 9e18 ns, but multiplying the counts by 1e9 first would need 9e24.
// Results round to the nearest value: 1/3 s gives 333'333'333 and 2/3 s gives 666'666'667.
// 3579545·3600+1 counts is one hour plus one count, about 279.36 ns, which gives 279.
TEST(ChangeFile, CounterValuesBecomeNanosecondsWithoutOverflowOrDrift) {
    struct Case {
        std::int64_t counts, frequency, ns;
    };
    for (const Case& c : {Case{9'000'000'000'000'000, 1'000'000, 9'000'000'000'000'000'000},  // counts·10⁹ overflows 64 bits
                          Case{1, 3, 333'333'333}, Case{2, 3, 666'666'667}, Case{std::int64_t{3'579'545} * 3'600 + 1, 3'579'545, 3'600'000'000'279},
                          Case{123'456'789'012, 1'000'000'000, 123'456'789'012}}) {
        // A single run has two equal times, so the list holds exactly two entries; only the first
        // time is checked.
        const std::vector<LineChange> changes = ChangesOfList(ListOf({{0, 1}}, {c.counts, c.counts}, c.frequency, 0), true);
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0].time_ns, c.ns) << c.counts << " at " << c.frequency;
    }
}

}  // namespace
}  // namespace kestrovin
