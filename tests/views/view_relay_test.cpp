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
    void ShowFrame(int k, const FrameSheet& sheet) override {
        frames.push_back(k);
        EXPECT_EQ(sheet[0].value, std::to_string(k)) << "the relay's sheet of frame k";
    }
    void ShowFramePosition(int count, int at) override { position = std::to_string(at) + "/" + std::to_string(count); }
    void ShowPlaying(bool value) override { playing = value; }
};

TEST(ViewRelay, EveryShowingViewGetsTheFrameEveryViewThePositionAndPlayState) {
    FrameStore store;
    int sheets_built = 0;
    RelayRequests requests{};
    requests.sheet = [&](int k) {
        ++sheets_built;
        FrameSheet sheet{};
        sheet[0].value = std::to_string(k);
        return sheet;
    };
    requests.is_idle = [] { return true; };
    ViewRelay relay(store, requests);
    RecordedView main_view;
    RecordedView hidden;
    hidden.showing = false;
    relay.Register(main_view);
    relay.Register(hidden);

    relay.MemoDraw(4);
    EXPECT_EQ(sheets_built, 1) << "one sheet for all views";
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
