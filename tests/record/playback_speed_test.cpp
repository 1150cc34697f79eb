// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/playback_speed.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

// Every speed in menu order, its step, the value the settings file keeps and
// its caption; each kept value reads back as its speed.
TEST(PlaybackSpeed, TableOfSpeeds) {
    // One row per speed, in the order kPlaybackSpeeds must list them.
    struct Row {
        PlaybackSpeed speed;
        int interval_ms;
        int stored;
        const char* caption;
    };
    const Row rows[] = {{PlaybackSpeed::Quarter, 4000, 25, "×0,25"}, {PlaybackSpeed::Half, 2000, 50, "×0,5"},
                        {PlaybackSpeed::Normal, 1000, 100, "×1"},    {PlaybackSpeed::Double, 500, 200, "×2"},
                        {PlaybackSpeed::Five, 200, 500, "×5"},       {PlaybackSpeed::Ten, 100, 1000, "×10"},
                        {PlaybackSpeed::RealTime, 1337, 0, "в реальном времени"}};
    // Checked first, so the loop can index kPlaybackSpeeds by the row's position without running
    // past its end.
    ASSERT_EQ(kPlaybackSpeeds.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(kPlaybackSpeeds[i].speed, row.speed) << row.caption << ": menu order";
        EXPECT_EQ(PlaybackInterval(row.speed), row.interval_ms) << row.caption;
        EXPECT_EQ(PlaybackSpeedOf(row.speed).stored, row.stored) << row.caption;
        EXPECT_STREQ(PlaybackSpeedOf(row.speed).caption, row.caption);
        // Reading the kept value back must give the same speed: 25 gives Quarter and 0 gives
        // RealTime.
        EXPECT_EQ(StoredPlaybackSpeed(row.stored), row.speed) << row.caption;
    }
    EXPECT_EQ(kDefaultPlaybackSpeed, PlaybackSpeed::Normal);
}

TEST(PlaybackSpeed, OtherStoredValuesStandForNoSpeed) {
    // Only the table's kept values read back. 1337 and 4000 appear in the table as intervals, not
    // as kept values, and 100'000 and −100 lie outside it, so each of them gives no speed.
    for (int stored : {1, 10, 75, 100'000, -100, 1337, 4000})
        EXPECT_EQ(StoredPlaybackSpeed(stored), std::nullopt) << stored;
}

}  // namespace
}  // namespace kestrovin
