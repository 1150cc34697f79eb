#pragma once
// The relay of views: the one implementation of RecordingHost and PlaybackHost.
// The recording and the playback speak only to it; it finishes the frame to
// show once and hands it to every registered view that is showing,
// puts the frame position on every view's scroll bar and the play state on
// every play button, and passes the program-wide requests (idle controls,
// save, timers) to the functions the program object set.
//
// How a view joins: derive from FrameView, then, where the program object
// wires the windows,
//     relay.Register(window);
// Nothing else changes. Views are called on the user-interface thread only.
#include <functional>
#include <string>
#include <vector>

#include "record/frame_store.h"
#include "record/playback.h"
#include "record/recording.h"
#include "views/frame_sheet.h"

namespace kestrovin {

class FrameView {
public:
    virtual ~FrameView() = default;
    // Only a showing view receives frames (a hidden one is brought up to date
    // by the next frame after it shows).
    virtual bool Showing() const = 0;
    // Frame k (1..frame count), finished: sheet, bytes, flags, fuel, coolant temperature.
    virtual void ShowFrame(const ShownFrame& frame) = 0;
    // The frame scroll bar: `count` frames, at `position`. Every view, showing or not.
    virtual void ShowFramePosition(int /*count*/, int /*position*/) {}
    // ">" while stopped, "||" while playing. Every view.
    virtual void ShowPlaying(bool /*playing*/) {}
};

// The graph window's part in following the recording.
class GraphFollower {
public:
    virtual ~GraphFollower() = default;
    virtual bool Showing() const = 0;
    // After an append: starts the 10 ms follow of the newest frame.
    virtual void StartFollow() = 0;
    // Keeps frame p visible and puts the marker on it.
    virtual void KeepOnFrame(int p) = 0;
    // A deletion left `frame_count` of `old_count` frames.
    virtual void FramesDeleted(int old_count, int frame_count) = 0;
    // One playback step while showing: the marker one frame on, or the window
    // at the marker's last offset; the graph moves the current frame with it.
    virtual void StepPlayback() = 0;
};

// What the program object does for the relay. Every function must be set.
struct RelayRequests {
    std::function<ShownFrame(int k)> shown_frame;  // finishes frame k for the views
    std::function<bool()> is_idle;
    std::function<void(bool idle)> set_idle;  // the flag and the controls that follow it
    std::function<void(const std::string&)> set_info;
    std::function<void()> stop_initial_timer;
    std::function<void()> end_reading_run;  // port closed, controls idle
    std::function<void()> save;
    std::function<void()> views_cleared;
    std::function<void()> start_playback_timer;
    std::function<void()> stop_playback_timer;
};

class ViewRelay final : public RecordingHost, public PlaybackHost {
public:
    ViewRelay(const FrameStore& store, RelayRequests requests);

    // Views are not owned and must outlive the relay's use of them.
    void Register(FrameView& view);
    void RegisterGraph(GraphFollower& graph);
    // The recording that playback steps through (set once, after construction).
    void SetRecording(Recording& recording) { recording_ = &recording; }

    // RecordingHost
    bool IsIdle() const override;
    void DrawFrame(int k) override;
    void ShowFramePosition(int count, int position) override;
    bool GraphVisible() const override;
    void StartGraphFollow() override;
    void KeepGraphOnFrame(int p) override;
    void GraphFramesDeleted(int old_count, int frame_count) override;
    void StopInitialTimer() override;
    void EndReadingRun() override;
    void EnableIdleControls(bool idle) override;
    void SaveRecording() override;
    void ViewsCleared() override;
    // PlaybackHost
    int CurrentFrame() const override;
    int FrameCount() const override;
    void SetInfo(const std::string& text) override;
    void ShowPlaying(bool playing) override;
    void StartTimer() override;
    void StopTimer() override;
    void StepForward() override;

private:
    const FrameStore& store_;
    RelayRequests requests_;
    std::vector<FrameView*> views_;
    GraphFollower* graph_ = nullptr;
    Recording* recording_ = nullptr;
};

}  // namespace kestrovin
