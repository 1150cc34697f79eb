// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/recording.h"

#include <gtest/gtest.h>

#include "graph/graph_follow.h"
#include "support/scripted_dialogs.h"

namespace kestrovin {
namespace {

// Records what the recording shows and asks of the program.
class RecordedHost final : public RecordingViews, public RunControl {
public:
    // Starts true; tests set it false for a run in progress.
    bool idle = true;
    std::vector<int> drawn;
    // Most view and run calls are logged as text such as "graph keep 5", which Called looks up by
    // exact match.
    std::vector<std::string> calls;
    FrameStore* store = nullptr;  // a save that succeeds clears the flag
    bool save_succeeds = false;

    bool IsIdle() const override { return idle; }
    void DrawFrame(int k) override { drawn.push_back(k); }
    void ShowFramePosition(int count, int position) override {
        calls.push_back("bars " + std::to_string(count) + " " + std::to_string(position));
    }
    void FollowNewest() override { calls.push_back("graph follow"); }
    void KeepOnFrame(int p) override { calls.push_back("graph keep " + std::to_string(p)); }
    void FramesDeleted(int old_count, int count) override {
        calls.push_back("graph deleted " + std::to_string(old_count) + " " + std::to_string(count));
    }
    void StopInitialTimer() override {}
    void StoreFilled() override { calls.push_back("store filled"); }
    void SetIdle(bool value) override { idle = value; }
    void SaveRecording() override {
        calls.push_back("save");
        // Without a successful save, unsaved stays true; that is how the "yes, save cancelled"
        // case keeps its frames.
        if (save_succeeds) store->unsaved = false;
    }
    void RecordingCleared() override { calls.push_back("views cleared"); }

    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

class RecordingTest : public ::testing::Test {
protected:
    // The clock adds one on each call, so the first stamp is 40001 and clock always holds the last
    // stamp handed out, which tests compare against.
    RecordingTest() : recording(store, current, dialogs, [this] { return ++clock; }) {
        host.store = &store;
        // The host serves as both the views and the run control.
        recording.Attach(host, host);
    }

    // Appends frames whose first byte is 1, 2, 3, ...
    void AppendNumbered(int count) {
        for (int i = 0; i < count; ++i) {
            FrameBytes bytes{};
            // The first byte is the number the frame will get, modulo 256. After ClearRecording
            // that number is 1, so the bytes run 1, 2, 3 … and wrap after 255.
            bytes[0] = static_cast<std::uint8_t>(store.next_frame_number.load() % 256);
            current = MakeFrame(bytes);
            recording.AppendFrame();
        }
    }

    FrameStore store;
    Frame current;
    RecordedHost host;
    testing::ScriptedDialogs dialogs;
    double clock = 40000;
    // Declared last because its constructor takes store, current, dialogs and the clock, which
    // must already be built; members are built in declaration order.
    Recording recording;
};

// A fresh recording: the first append fills frame 1 from the default frame, so its analogue bytes
// are zero, and it leaves the store marked saved.
TEST_F(RecordingTest, StartUpStoresOneZeroFrameAndStaysSaved) {
    recording.AppendFrame();
    EXPECT_EQ(store.frame_count(), 1);
    EXPECT_EQ(store.current_frame(), 1);
    EXPECT_EQ(store.next_frame_number, 2);
    EXPECT_FALSE(store.unsaved);
    EXPECT_EQ(store.frame(1).analogue, (std::array<std::uint8_t, 10>{}));
    EXPECT_EQ(host.drawn, std::vector<int>{1});

    recording.ConfirmDiscard();  // "Новый" right after start: no question
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(RecordingTest, AppendStoresBytesFlagsAndTime) {
    // After ClearRecording the next number is 1, so this append overwrites frame 1 instead of
    // adding frame 2.
    recording.ClearRecording();
    current = MakeFrame({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0b1000'0001, 0b0100'0010}, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    recording.AppendFrame();
    const StoredFrame& frame = store.frame(1);
    EXPECT_EQ(BytesOf(frame), AllFrameBytes(current));
    // Byte 11 is 0b1000'0001. Bits are unpacked from bit 0 up, giving 1 at positions 0 and 7.
    EXPECT_EQ(frame.flags11, (std::array<std::uint8_t, 8>{1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(frame.identifier_bits, current.identifier_bits);
    // One clock call per append, so the stamp equals the clock's current value.
    EXPECT_DOUBLE_EQ(frame.time_stamp, clock);
}

TEST_F(RecordingTest, FullStoreEndsTheRunAndOffersToSave) {
    recording.ClearRecording();
    host.idle = false;
    AppendNumbered(kStoreCapacity);
    EXPECT_EQ(store.frame_count(), kStoreCapacity);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "store filled"), 1) << "the run ends and saves once";
    // With the run going, filling the store calls StoreFilled exactly once. This extra frame is
    // dropped, and the last slot keeps frame kStoreCapacity, whose first byte is kStoreCapacity %
    // 256.
    AppendNumbered(1);
    EXPECT_EQ(store.frame_count(), kStoreCapacity);
    EXPECT_EQ(store.frame(kStoreCapacity).analogue[0], kStoreCapacity % 256);
}

TEST_F(RecordingTest, MovingTheBarWhileReadingRedrawsNothing) {
    recording.ClearRecording();
    AppendNumbered(5);
    // Not idle: moving the bar only changes the position, and no frame is drawn.
    host.idle = false;
    host.drawn.clear();
    recording.MoveTo(2);
    EXPECT_TRUE(host.drawn.empty());
    host.idle = true;
    recording.MoveTo(3);
    EXPECT_EQ(host.drawn, std::vector<int>{3});
    recording.MoveTo(9);  // beyond the recording: the bar stops at the last frame
    EXPECT_EQ(store.current_frame(), 5);
    EXPECT_TRUE(host.Called("graph keep 5"));
}

TEST_F(RecordingTest, ConfirmDiscardOutcomes) {
    struct Case {
        const char* what;
        DialogResult answer;
        bool save_succeeds;
        bool cleared;
    };
    // Each case starts from three unsaved frames, and "cleared" means the store is back to one
    // saved frame. A Yes answer clears only when the save turned unsaved off.
    for (const Case& c : {Case{"yes, saved", DialogResult::Yes, true, true},
                          Case{"yes, save cancelled", DialogResult::Yes, false, false},
                          Case{"no", DialogResult::No, false, true},
                          Case{"cancel", DialogResult::Cancel, false, false}}) {
        recording.ClearRecording();
        AppendNumbered(3);
        store.unsaved = true;
        host.save_succeeds = c.save_succeeds;
        dialogs.message_answers = {c.answer};
        dialogs.shown.clear();
        recording.ConfirmDiscard();
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.what;
        EXPECT_EQ(dialogs.shown[0].caption, "Внимание!");
        EXPECT_EQ(dialogs.shown[0].text, "Данные не сохранены. Сохранить их в файл?");
        EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::YesNoCancel);
        EXPECT_EQ(store.frame_count(), c.cleared ? 1 : 3) << c.what;
        EXPECT_EQ(store.unsaved.load(), !c.cleared) << c.what;
    }
}

TEST_F(RecordingTest, ClearEmptiesEverythingButKeepsTheViewsInformed) {
    recording.ClearRecording();
    AppendNumbered(4);
    // A mark on a slot past the new count checks that clearing zeroes those slots. The one frame
    // left gets the clock's newest stamp, and the views are told position 1 of 1.
    store.frame(2).spare = 1;
    host.calls.clear();
    recording.ClearRecording();
    EXPECT_EQ(store.frame_count(), 1);
    EXPECT_EQ(store.next_frame_number, 1);
    EXPECT_EQ(current, Frame{});
    EXPECT_EQ(store.frame(2), StoredFrame{});
    EXPECT_DOUBLE_EQ(store.frame(1).time_stamp, clock);
    EXPECT_TRUE(host.Called("views cleared"));
    EXPECT_TRUE(host.Called("bars 1 1"));
}

TEST_F(RecordingTest, DeletionMovesLaterFramesDown) {
    recording.ClearRecording();
    AppendNumbered(5);  // first bytes 1..5
    // Frame 4's spare mark must follow its frame to slot 3 once frame 2 goes.
    store.frame(4).spare = 1;
    recording.MoveTo(2);
    // Frames 3–5 shift down one slot, and the current frame stays at 2, which now holds byte 3.
    recording.DeleteCurrentFrame();
    EXPECT_EQ(store.frame_count(), 4);
    EXPECT_EQ(store.current_frame(), 2);
    EXPECT_EQ(store.frame(1).analogue[0], 1);
    EXPECT_EQ(store.frame(2).analogue[0], 3);
    EXPECT_EQ(store.frame(3).spare, 1) << "the spare mark moves with its frame";
    EXPECT_EQ(store.frame(4).analogue[0], 5);
    EXPECT_TRUE(store.unsaved);

    recording.MoveTo(4);  // the last frame: nothing moves, the current frame steps back
    recording.DeleteCurrentFrame();
    EXPECT_EQ(store.frame_count(), 3);
    EXPECT_EQ(store.current_frame(), 3);
    EXPECT_EQ(store.frame(3).analogue[0], 4);
    // The graph is told the old and new counts.
    EXPECT_TRUE(host.Called("graph deleted 4 3"));
}

TEST_F(RecordingTest, TheOnlyFrameCannotBeDeleted) {
    recording.ClearRecording();
    AppendNumbered(2);
    // ClearRecording plus two appends leaves two frames, since the first append reuses frame 1;
    // one delete leaves one.
    recording.DeleteCurrentFrame();
    EXPECT_EQ(store.frame_count(), 1);
    store.unsaved = false;
    dialogs.message_answers = {DialogResult::Ok};
    // Deleting the last remaining frame shows one OK message instead, keeps the frame and leaves
    // the saved mark untouched.
    recording.DeleteCurrentFrame();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Что удалять то собрались? Ничего же не останется ;)");
    EXPECT_EQ(store.frame_count(), 1);
    EXPECT_FALSE(store.unsaved);
}

TEST_F(RecordingTest, AppendWithTheGraphOpenStartsItsFollow) {
    recording.ClearRecording();
    // One append is enough for the host to be told to follow the newest frame.
    AppendNumbered(1);
    EXPECT_TRUE(host.Called("graph follow"));
}

TEST(GraphFollow, NewestFiftyFramesWithTheMarkerOnTheLast) {
    // The window holds the newest 50 frames: for 120 frames it starts at 120 − 50 + 1 = 71, and
    // the marker sits on its last slot, 49.
    const GraphFollow late = ComputeGraphFollow(120);
    EXPECT_EQ(late.start, 71);
    EXPECT_EQ(late.first_frame, 71);
    EXPECT_EQ(late.marker, 49);
    EXPECT_EQ(late.start_max, 71);
    EXPECT_EQ(late.length, 50);
    // With fewer than 50 frames the window starts at 1 and is as long as the recording, so 30
    // frames put the marker at 29; 51 is the first count that moves the start.
    const GraphFollow early = ComputeGraphFollow(30);
    EXPECT_EQ(early.start, 1);
    EXPECT_EQ(early.first_frame, 1);
    EXPECT_EQ(early.marker, 29);
    EXPECT_EQ(early.length, 30);
    EXPECT_EQ(ComputeGraphFollow(50).length, 50);
    EXPECT_EQ(ComputeGraphFollow(51).start, 2);
}

TEST(GraphFollow, FrameIsKeptInsideTheVisibleRange) {
    // With start 20 and last marker 49: frame 10, before the window, moves the start to 10 with
    // marker 0; frame 100, after it, moves the start to 100 − 49 = 51 with marker 49; frame 30,
    // inside, keeps start 20 with marker 30 − 20 = 10.
    EXPECT_EQ(KeepFrameInGraph(10, 20, 49).start, 10);
    EXPECT_EQ(KeepFrameInGraph(10, 20, 49).marker, 0);
    EXPECT_EQ(KeepFrameInGraph(100, 20, 49).start, 51);
    EXPECT_EQ(KeepFrameInGraph(100, 20, 49).marker, 49);
    EXPECT_EQ(KeepFrameInGraph(30, 20, 49).start, 20);
    EXPECT_EQ(KeepFrameInGraph(30, 20, 49).marker, 10);
}

TEST(GraphFollow, WindowLengthChoicesAfterDeletion) {
    using List = std::vector<std::string>;
    // Fixed lengths not above the count come first, then the count itself, so 10 and 2000 appear
    // twice and 57 ends the list for 57; counts of 5 or less give only "5".
    EXPECT_EQ(GraphLengthChoices(4), (List{"5"}));
    EXPECT_EQ(GraphLengthChoices(5), (List{"5"}));
    EXPECT_EQ(GraphLengthChoices(10), (List{"5", "10", "10"}));
    EXPECT_EQ(GraphLengthChoices(57), (List{"5", "10", "20", "50", "57"}));
    EXPECT_EQ(GraphLengthChoices(2000), (List{"5", "10", "20", "50", "100", "200", "500", "1000", "2000", "2000"}));
}

}  // namespace
}  // namespace kestrovin
