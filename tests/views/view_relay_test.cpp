// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/view_relay.h"

#include <gtest/gtest.h>

#include "support/scripted_dialogs.h"

namespace kestrovin {
namespace {

class RecordedView final : public FrameView {
public:
    bool showing = true;
    std::vector<int> frames;
    std::string position;
    std::optional<bool> playing;
    std::optional<bool> idle;
    std::string info;
    std::vector<int> drawn;  // every frame the showing views drew, heard showing or not

    bool Showing() const override { return showing; }
    void ShowFrame(const ShownFrame& frame) override {
        frames.push_back(frame.k);
        // QuietRequests puts k's text into the first sheet entry, so this check fails if the relay
        // hands a view a frame other than the one it asked to draw.
        EXPECT_EQ(frame.sheet[0].value, std::to_string(frame.k)) << "the relay's sheet of frame k";
    }
    void FrameDrawn(const ShownFrame& frame) override { drawn.push_back(frame.k); }
    void ShowFramePosition(int count, int at) override { position = std::to_string(at) + "/" + std::to_string(count); }
    void ShowPlaying(bool value) override { playing = value; }
    void ShowIdle(bool value) override { idle = value; }
    void ShowInfo(const std::string& text) override { info = text; }
};

// A view like the graph: it follows appends, browsing, deletions and takes playback steps.
class RecordedGraph final : public FrameView {
public:
    bool showing = true;
    std::vector<std::string> calls;

    bool Showing() const override { return showing; }
    void ShowFrame(const ShownFrame&) override {}
    void FollowNewest() override { calls.push_back("follow"); }
    void KeepOnFrame(int p) override { calls.push_back("keep " + std::to_string(p)); }
    void FramesDeleted(int old_count, int frame_count) override {
        calls.push_back("deleted " + std::to_string(old_count) + "/" + std::to_string(frame_count));
    }
    bool StepPlayback() override {
        calls.push_back("step");
        return true;
    }
};

// Holds a reference to the test's own bool, so setting idle in the test body changes IsIdle at
// once; that bool must outlive the object, and the other overrides do nothing.
class ScriptedRun final : public RunControl {
public:
    explicit ScriptedRun(const bool& idle) : idle_(idle) {}
    bool IsIdle() const override { return idle_; }
    void SetIdle(bool) override {}
    void StopInitialTimer() override {}
    void StoreFilled() override {}
    void SaveRecording() override {}
    void RecordingCleared() override {}

private:
    const bool& idle_;
};

// Only shown_frame is filled; every other request stays value-initialised. Each built frame
// carries k and its decimal text in the first sheet entry.
RelayRequests QuietRequests() {
    RelayRequests requests{};
    requests.shown_frame = [](int k) {
        ShownFrame frame;
        frame.k = k;
        frame.sheet[0].value = std::to_string(k);
        return frame;
    };
    return requests;
}

// The graph's steps reach it through the relay, and only while it shows.
TEST(ViewRelay, TheGraphFollowsAppendsBrowsingDeletionAndPlaybackWhileItShows) {
    FrameStore store;
    bool idle = false;
    ViewRelay relay(store, QuietRequests());
    RecordedGraph graph;
    relay.Register(graph);
    ScriptedRun run(idle);
    testing::ScriptedDialogs dialogs;
    Frame current;
    Recording recording(store, current, dialogs);
    recording.Attach(relay, run);
    relay.SetRecording(recording);
    recording.ClearRecording();
    idle = false;  // reading
    // The test's idle flag is false here, so each of the four appends is expected to reach the
    // graph as a plain follow, with no keep step.
    for (int k = 1; k <= 4; ++k) recording.AppendFrame();
    EXPECT_EQ(graph.calls, std::vector<std::string>(4, "follow")) << "no browsing step while reading";

    graph.calls.clear();
    idle = true;
    // With four frames, moving to 2 should give "keep 2" and deleting it "deleted 4/3";
    // StepForward then goes to the showing graph, whose StepPlayback returns true without touching
    // the store.
    recording.MoveToFrame(2);
    recording.DeleteCurrentFrame();
    relay.StepForward();
    EXPECT_EQ(graph.calls, (std::vector<std::string>{"keep 2", "deleted 4/3", "step"}));
    EXPECT_EQ(store.current_frame(), 2) << "the graph's step moves the current frame, not the relay";

    // Once the graph stops showing, none of its hooks may fire; the expected current frame of 2
    // after deleting frame 1 and stepping comes from the relay stepping the recording itself.
    graph.showing = false;
    graph.calls.clear();
    recording.MoveToFrame(1);
    recording.DeleteCurrentFrame();
    relay.StepForward();
    EXPECT_TRUE(graph.calls.empty());
    EXPECT_EQ(store.current_frame(), 2) << "without the graph the relay steps the recording";
}

TEST(ViewRelay, EveryShowingViewGetsTheFrameEveryViewThePositionAndPlayState) {
    FrameStore store;
    int frames_built = 0;
    RelayRequests requests = QuietRequests();
    // The init-capture keeps a copy of the first builder, so the wrapper can count each call and
    // then hand k to it; frames_built is captured by reference.
    requests.shown_frame = [&, build = requests.shown_frame](int k) {
        ++frames_built;
        return build(k);
    };
    ViewRelay relay(store, requests);
    RecordedView main_view;
    RecordedView hidden;
    hidden.showing = false;
    relay.Register(main_view);
    relay.Register(hidden);

    // One build feeds every showing view: the hidden view gets no ShowFrame, yet both views get
    // FrameDrawn, as the loop below checks.
    relay.DrawFrame(4);
    EXPECT_EQ(frames_built, 1) << "one finished frame for all views";
    EXPECT_EQ(main_view.frames, std::vector<int>{4});
    EXPECT_TRUE(hidden.frames.empty());
    relay.ShowFramePosition(9, 4);
    relay.ShowPlaying(true);
    relay.ShowIdle(false);
    relay.ShowInfo("Чтение");
    // Position, play state, idle state and info reach hidden views too, unlike the frame itself;
    // position is written as at/count, so (9, 4) reads "4/9".
    for (const RecordedView* view : {&main_view, &hidden}) {
        EXPECT_EQ(view->drawn, std::vector<int>{4});
        EXPECT_EQ(view->position, "4/9");
        EXPECT_EQ(view->playing, true);
        EXPECT_EQ(view->idle, false);
        EXPECT_EQ(view->info, "Чтение");
    }

    // Playback steps through the recording, which draws through the relay again.
    bool idle = true;
    ScriptedRun run(idle);
    testing::ScriptedDialogs dialogs;
    Frame current;
    Recording recording(store, current, dialogs);
    recording.Attach(relay, run);
    relay.SetRecording(recording);
    // No graph is registered here, so with three frames and current frame 1 the relay steps the
    // recording to 2, whose draw goes back through the relay and gives the main view frame 2 and
    // "2/3".
    store.SetFrameCount(3);
    store.SetCurrentFrame(1);
    relay.StepForward();
    EXPECT_EQ(store.current_frame(), 2);
    EXPECT_EQ(main_view.frames.back(), 2);
    EXPECT_EQ(main_view.position, "2/3");
}

}  // namespace
}  // namespace kestrovin
