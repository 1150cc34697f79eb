// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The relay of views: what the recording and the playback show goes through
// it to every registered view. It builds the finished frame to show once and
// hands it to every view that is showing, and puts the frame position, the
// play state, the idle state and the info text on every view.
//
// How a view joins: derive from FrameView, then
//     relay.Register(window);
// The program object does this for every window of its window table that is a
// FrameView. Views are called on the user-interface thread only.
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
    // Only a showing view receives frames and the notices of browsing, appends,
    // deletions and playback steps (a hidden one is brought up to date when it shows).
    virtual bool Showing() const = 0;
    // Frame k (1..frame count), finished: sheet, bytes, flags, fuel, coolant temperature.
    virtual void ShowFrame(const ShownFrame& frame) = 0;
    // Every view, showing or not, after the showing ones drew `frame`.
    virtual void FrameDrawn(const ShownFrame& /*frame*/) {}
    // The frame scroll bar: `count` frames, at `position`. Every view.
    virtual void ShowFramePosition(int /*count*/, int /*position*/) {}
    // ">" while stopped, "||" while playing. Every view.
    virtual void ShowPlaying(bool /*playing*/) {}
    // Idle: the controls that reading disables are usable again. Every view.
    virtual void ShowIdle(bool /*idle*/) {}
    // The info field's text changed. Every view.
    virtual void ShowInfo(const std::string& /*text*/) {}
    // A frame was appended while showing.
    virtual void FollowNewest() {}
    // The current frame moved to p while idle and showing.
    virtual void KeepOnFrame(int /*p*/) {}
    // A deletion left `frame_count` of `old_count` frames, while showing.
    virtual void FramesDeleted(int /*old_count*/, int /*frame_count*/) {}
    // One playback step while showing; true when the view took it (it then moves
    // the current frame itself). Otherwise the current frame moves one on.
    virtual bool StepPlayback() { return false; }
};

// What the program object does for the relay. Every function must be set.
struct RelayRequests {
    std::function<ShownFrame(int k)> shown_frame;  // finishes frame k for the views
    std::function<void(const std::string&)> set_info;
    std::function<void()> start_playback_timer;
    std::function<void()> stop_playback_timer;
};

class ViewRelay final : public RecordingViews, public PlaybackHost {
public:
    ViewRelay(const FrameStore& store, RelayRequests requests);

    // Views are not owned and must outlive the relay's use of them.
    void Register(FrameView& view);
    // The recording that playback steps through (set once, after construction).
    void SetRecording(Recording& recording) { recording_ = &recording; }

    // Every view: the idle state, the info text.
    void ShowIdle(bool idle);
    void ShowInfo(const std::string& text);

    // RecordingViews
    void DrawFrame(int k) override;
    void ShowFramePosition(int count, int position) override;
    void FollowNewest() override;
    void KeepOnFrame(int p) override;
    void FramesDeleted(int old_count, int frame_count) override;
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
    Recording* recording_ = nullptr;
};

}  // namespace kestrovin
