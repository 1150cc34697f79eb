// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/frame_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "capture/edge_list.h"
#include "capture/frame_encoder.h"

namespace kestrovin {
namespace {

using Runs = std::vector<EdgeRecord>;

// Tests write lists as {level, cells} runs, and this packs them into the block that DecodeEdgeList
// takes.
DecodeOutcome Decode(const Runs& runs, Frame& frame) { return DecodeEdgeList(PackEdgeList(runs), frame); }

// Gives a non-zero frame to start from, so a test can tell whether decoding overwrote it.
Frame SomeFrame() {
    return MakeFrame({17, 113, 96, 45, 4, 228, 0, 60, 128, 0, 0, 146}, {1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0});
}

// The identifier group is 13 zeros and 2 ones (15 cells). Each of the 12 byte groups is 9 zeros
// and 2 ones (11 cells). The last run adds 16 cells to the final stop cells: 15 + 12·11 + 16 =
// 163, in 26 runs.
TEST(FrameDecoder, WorkedExampleOfAnAllZeroFrame) {
    Runs runs{{0, 13}, {1, 2}};
    for (int i = 0; i < 11; ++i) runs.insert(runs.end(), {{0, 9}, {1, 2}});
    runs.insert(runs.end(), {{0, 9}, {1, 18}});
    ASSERT_EQ(runs.size(), 26u);
    EXPECT_EQ(EncodeEdgeList(Frame{}), runs) << "the encoder writes exactly the documented list";

    Frame frame = SomeFrame();
    ASSERT_EQ(Decode(runs, frame), DecodeOutcome::Good);
    EXPECT_EQ(frame, Frame{});
    std::int64_t total = 0;
    for (const EdgeRecord& run : runs) total += run.cells;
    EXPECT_EQ(total, 163);
}

// bytes[0] is FrameByte 1. 5 goes out as a start cell 0, then data bits least significant first
// (1,0,1,0,0,0,0,0), then two stop cells of 1. Runs 0 and 1 are the identifier, so these are runs
// 2 to 7.
TEST(FrameDecoder, ByteFiveArrivesAsItsDocumentedRuns) {
    FrameBytes bytes{};
    bytes[0] = 5;
    const Runs runs = EncodeEdgeList(MakeFrame(bytes));
    const Runs byte_one(runs.begin() + 2, runs.begin() + 8);
    EXPECT_EQ(byte_one, (Runs{{0, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 5}, {1, 2}}));
    Frame frame;
    ASSERT_EQ(Decode(runs, frame), DecodeOutcome::Good);
    EXPECT_EQ(FrameByte(frame, 1), 5);
}

// The fixed seed makes the 2000 random frames, identifier bits included, the same on every run.
TEST(FrameDecoder, RandomFramesRoundTrip) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> bit(0, 1);
    for (int n = 0; n < 2000; ++n) {
        FrameBytes bytes{};
        IdentifierBits id{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        for (auto& b : id) b = static_cast<std::uint8_t>(bit(random));
        const Frame sent = MakeFrame(bytes, id);
        const Runs runs = EncodeEdgeList(sent);
        std::int64_t total = 0;
        for (const EdgeRecord& run : runs) total += run.cells;
        ASSERT_EQ(total, 163);
        Frame received;
        ASSERT_EQ(Decode(runs, received), DecodeOutcome::Good);
        ASSERT_EQ(received, sent);
        ASSERT_EQ(AllFrameBytes(received), bytes);
    }
}

// The last run is the stop cells and any trailing data ones, plus 16 cells. An all-ones byte 12
// gives 8 + 2 + 16 = 26, and 27 is refused. A zero byte gives 2 + 16 = 18.
TEST(FrameDecoder, BoundaryRunSplitsOnlyBetween18And26Ticks) {
    FrameBytes top_ones{};
    top_ones[11] = 0xFF;  // byte 12 all ones: boundary run of 10 + 16 ticks
    const Runs longest = EncodeEdgeList(MakeFrame(top_ones));
    ASSERT_EQ(longest.back(), (EdgeRecord{1, 26}));
    Frame frame;
    EXPECT_EQ(Decode(longest, frame), DecodeOutcome::Good);
    EXPECT_EQ(FrameByte(frame, 12), 0xFF);

    Runs too_long = longest;
    too_long.back().cells = 27;
    EXPECT_EQ(Decode(too_long, frame), DecodeOutcome::Bad);

    Runs shortest = EncodeEdgeList(Frame{});
    ASSERT_EQ(shortest.back(), (EdgeRecord{1, 18}));
    shortest.back().cells = 17;  // 1 cell left for the two stop cells
    EXPECT_EQ(Decode(shortest, frame), DecodeOutcome::Bad);
}

// A bad list must leave the frame exactly as it was before the call.
TEST(FrameDecoder, MalformedListsAreBadAndLeaveTheFrame) {
    const Runs good = EncodeEdgeList(Frame{});
    struct Case {
        const char* what;
        Runs runs;
    };
    std::vector<Case> cases;
    cases.push_back({"empty list", {}});
    {
        Runs r = good;
        // The identifier group must total 15 cells.
        r[0] = {0, 14};  // identifier runs 14 + 2 = 16
        cases.push_back({"identifier group of 16", r});
    }
    {
        Runs r = good;
        // A byte group must total 11 cells.
        r[2] = {0, 10};  // byte 1: 10 + 2 = 12
        cases.push_back({"byte group of 12", r});
    }
    {
        Runs r = good;
        r[0] = {1, 13};  // start cell 1
        cases.push_back({"identifier start cell 1", r});
    }
    {
        Runs r = good;
        // The tenth zero falls on the first stop cell.
        r[4] = {0, 10};  // byte 2: 9 zeros then a single 1 stop cell => stop cell 0
        r[5] = {1, 1};
        cases.push_back({"stop cell 0", r});
    }
    {
        Runs r = good;
        // The list ends inside the byte groups, before byte 12.
        r.resize(20);
        cases.push_back({"list runs out", r});
    }
    {
        Runs r = good;
        // The group sum of 15 matches, so the test catches a decoder that checks only totals and
        // not each run's sign.
        r.insert(r.begin(), {0, -5});
        r[1] = {0, 18};  // -5 + 18 + 2 = 15: must not write 20 cells into 15
        cases.push_back({"negative run", r});
    }
    {
        Runs r = good;
        // Summing this run must not overflow into a length that looks valid.
        r[0] = {0, INT64_MAX};
        cases.push_back({"huge run", r});
    }
    {
        // A change lost between two runs of 1: the cells still frame a byte
        // (0 1 1 1 0 0 0 0 0 1 1), but which cell the line changed in is gone.
        Runs r = good;
        // Runs 2 and 3 are replaced with five runs that still total 11 cells, but two level-1 runs
        // sit side by side, so levels no longer alternate.
        r.erase(r.begin() + 2, r.begin() + 4);
        r.insert(r.begin() + 2, {{0, 1}, {1, 2}, {1, 1}, {0, 5}, {1, 2}});
        cases.push_back({"two runs of one level in a row", r});
    }
    const Frame before = SomeFrame();
    for (const Case& c : cases) {
        Frame frame = before;
        EXPECT_EQ(Decode(c.runs, frame), DecodeOutcome::Bad) << c.what;
        EXPECT_EQ(frame, before) << c.what;
    }
}

// The identifier and data bits are not checked against any value; all ones decodes Good.
TEST(FrameDecoder, AnyIdentifierAndDataBitsAreAccepted) {
    IdentifierBits ones;
    ones.fill(1);
    FrameBytes bytes;
    bytes.fill(0xFF);
    Frame frame;
    EXPECT_EQ(Decode(EncodeEdgeList(MakeFrame(bytes, ones)), frame), DecodeOutcome::Good);
    EXPECT_EQ(frame.identifier_bits, ones);
}

TEST(FrameDecoder, ExtraRecordsAfterByteTwelveAreIgnored) {
    Runs runs = EncodeEdgeList(SomeFrame());
    // Removing the 16 trailing cells ends the frame exactly at the stop cells; records after it
    // are not judged.
    runs.back().cells -= 16;  // no header cut: then two more runs follow
    runs.insert(runs.end(), {{0, 3}, {1, 40}});
    Frame frame;
    EXPECT_EQ(Decode(runs, frame), DecodeOutcome::Good);
    EXPECT_EQ(frame, SomeFrame());
}

TEST(FrameDecoder, LengthGuardAt2970Bytes) {
    // 330 records: the first 26 a good frame, the rest zero-length runs that follow it.
    Runs runs = EncodeEdgeList(SomeFrame());
    runs.back().cells -= 16;
    while (runs.size() < 330) runs.push_back({static_cast<std::uint8_t>(1 - runs.back().level), 0});
    // 330 records pack to 2970 bytes, 9 bytes each.
    ASSERT_EQ(PackEdgeList(runs).size(), 2970u);
    Frame frame;
    EXPECT_EQ(Decode(runs, frame), DecodeOutcome::Good);

    runs.push_back({static_cast<std::uint8_t>(1 - runs.back().level), 0});
    Frame untouched = SomeFrame();
    EXPECT_EQ(Decode(runs, untouched), DecodeOutcome::Ignored);
    EXPECT_EQ(untouched, SomeFrame());
    EdgeBlock partial = PackEdgeList(runs);
    // The length alone decides: a block of 2971 bytes, ending in part of a record, is still
    // Ignored.
    partial.resize(2971);
    EXPECT_EQ(DecodeEdgeList(partial, untouched), DecodeOutcome::Ignored);
}

TEST(FrameDecoder, DiagnosticListingShowsRecordsAsReceived) {
    // There is one line per record, showing the index, the cell count and the level, with level 1
    // shown as -1. A final line gives the total cells; an empty block gives only that line, with
    // 0.
    const auto lines = DiagnosticListing(PackEdgeList(EncodeEdgeList(Frame{})));
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[0], "0: 13 бит 0");
    EXPECT_EQ(lines[1], "1: 2 бит -1");
    EXPECT_EQ(lines[4], "4: 9 бит 0");
    EXPECT_EQ(lines[25], "25: 18 бит -1");
    EXPECT_EQ(lines[26], "=Всего: 163 бит =");
    EXPECT_EQ(DiagnosticListing({}), std::vector<std::string>{"=Всего: 0 бит ="});
}

}  // namespace
}  // namespace kestrovin
