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

    bool Showing() const override { return showing; }
    void ShowFrame(const ShownFrame& frame) override {
        frames.push_back(frame.k);
        EXPECT_EQ(frame.sheet[0].value, std::to_string(frame.k)) << "the relay's sheet of frame k";
    }
    void ShowFramePosition(int count, int at) override { position = std::to_string(at) + "/" + std::to_string(count); }
    void ShowPlaying(bool value) override { playing = value; }
};

class RecordedGraph final : public GraphFollower {
public:
    bool showing = true;
    std::vector<std::string> calls;

    bool Showing() const override { return showing; }
    void StartFollow() override { calls.push_back("follow"); }
    void KeepOnFrame(int p) override { calls.push_back("keep " + std::to_string(p)); }
    void FramesDeleted(int old_count, int frame_count) override {
        calls.push_back("deleted " + std::to_string(old_count) + "/" + std::to_string(frame_count));
    }
    void StepPlayback() override { calls.push_back("step"); }
};

RelayRequests QuietRequests(const bool& idle) {
    RelayRequests requests{};
    requests.shown_frame = [](int) { return ShownFrame{}; };
    requests.is_idle = [&idle] { return idle; };
    requests.set_idle = [](bool) {};
    requests.stop_initial_timer = [] {};
    requests.views_cleared = [] {};
    return requests;
}

// The graph's steps reach it through the relay, and only while it shows.
TEST(ViewRelay, TheGraphFollowsAppendsBrowsingDeletionAndPlaybackWhileItShows) {
    FrameStore store;
    bool idle = false;
    ViewRelay relay(store, QuietRequests(idle));
    RecordedGraph graph;
    relay.RegisterGraph(graph);
    testing::ScriptedDialogs dialogs;
    Frame current;
    Recording recording(store, current, relay, dialogs);
    relay.SetRecording(recording);
    recording.ClearRecording();
    idle = false;  // reading
    for (int k = 1; k <= 4; ++k) recording.AppendFrame();
    EXPECT_EQ(graph.calls, std::vector<std::string>(4, "follow")) << "no browsing step while reading";

    graph.calls.clear();
    idle = true;
    recording.MoveToFrame(2);
    recording.DeleteCurrentFrame();
    relay.StepForward();
    EXPECT_EQ(graph.calls, (std::vector<std::string>{"keep 2", "deleted 4/3", "step"}));
    EXPECT_EQ(store.current_frame(), 2) << "the graph's step moves the current frame, not the relay";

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
    RelayRequests requests{};
    requests.shown_frame = [&](int k) {
        ++frames_built;
        ShownFrame frame;
        frame.k = k;
        frame.sheet[0].value = std::to_string(k);
        return frame;
    };
    requests.is_idle = [] { return true; };
    ViewRelay relay(store, requests);
    RecordedView main_view;
    RecordedView hidden;
    hidden.showing = false;
    relay.Register(main_view);
    relay.Register(hidden);

    relay.DrawFrame(4);
    EXPECT_EQ(frames_built, 1) << "one finished frame for all views";
    EXPECT_EQ(main_view.frames, std::vector<int>{4});
    EXPECT_TRUE(hidden.frames.empty());
    relay.ShowFramePosition(9, 4);
    relay.ShowPlaying(true);
    for (const RecordedView* view : {&main_view, &hidden}) {
        EXPECT_EQ(view->position, "4/9");
        EXPECT_EQ(view->playing, true);
    }
    EXPECT_FALSE(relay.GraphVisible()) << "no graph registered";

    // Playback steps through the recording, which draws through the relay again.
    testing::ScriptedDialogs dialogs;
    Frame current;
    Recording recording(store, current, relay, dialogs);
    relay.SetRecording(recording);
    store.SetFrameCount(3);
    store.SetCurrentFrame(1);
    relay.StepForward();
    EXPECT_EQ(store.current_frame(), 2);
    EXPECT_EQ(main_view.frames.back(), 2);
    EXPECT_EQ(main_view.position, "2/3");
}

}  // namespace
}  // namespace kestrovin
