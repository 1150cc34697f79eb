// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/run_changes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "capture/line.h"
#include "record/frame_store.h"

namespace kestrovin {
namespace {

constexpr std::int64_t kCellUs = kCellNs / 1000;

// A list as the capture thread hands it over, timed on a microsecond counter
// from `start_us`, each run exactly its cells long.
CapturedList Timed(const std::vector<EdgeRecord>& runs, std::int64_t start_us, std::int64_t missed = 0) {
    CapturedList list(PackEdgeList(runs));
    list.frequency = 1'000'000;
    list.missed_changes = missed;
    list.times.push_back(start_us);
    for (const EdgeRecord& run : runs) list.times.push_back(list.times.back() + run.cells * kCellUs);
    return list;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RunChanges, FileHoldsTheOpeningChangeThenEveryListInOrder) {
    RunChanges changes(kStoreCapacity);
    changes.Append(Timed({{0, 3}, {1, 16}}, 1'000'000));
    changes.Append(CapturedList(PackEdgeList(std::vector<EdgeRecord>{{0, 3}})));  // no times: nothing to keep
    changes.Append(Timed({{0, 2}, {1, 17}}, 1'155'800, 2));
    EXPECT_EQ(changes.lists(), 2u);
    // The second list opens with the change that ended the first; the changes
    // it missed go on its first change written.
    EXPECT_EQ(changes.FileText(),
              "# Kestrovin: фронты чтения, кадров: 2\n"
              "1.000000000 0\n"
              "1.024600000 1\n"
              "1.155800000 0\n"
              "1.172200000 1 2\n"
              "1.311600000 0\n");
}

TEST(RunChanges, KeepsTheLatestListsTheStoreHoldsUntilANewRun) {
    RunChanges changes(kStoreCapacity);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(changes.FileText(), "");
    for (int i = 0; i <= kStoreCapacity; ++i) changes.Append(Timed({{0, 16}}, i * 1'000'000));
    EXPECT_EQ(changes.lists(), std::size_t{kStoreCapacity});
    // List 0 is gone; list 1, now the first kept, gives the change that opened it.
    const std::vector<std::string> lines = Lines(changes.FileText());
    ASSERT_EQ(lines.size(), 1u + 1u + kStoreCapacity);
    EXPECT_EQ(lines[0], "# Kestrovin: фронты чтения, кадров: 2000");
    EXPECT_EQ(lines[1], "1.000000000 0");
    EXPECT_EQ(lines[2], "1.131200000 1");
    EXPECT_EQ(lines.back(), "2000.131200000 1");

    changes.Clear();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(changes.FileText(), "");
}

}  // namespace
}  // namespace kestrovin
