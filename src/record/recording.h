// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame store's operations: append, clear, the unsaved-data question,
// navigation and deletion. What they show goes to RecordingViews (the relay of
// views); what they ask of the reading run and the program goes to RunControl
// (the program object). Both may be left out: a recording without them, as the
// command line keeps one, draws nothing and counts as idle.
#include <functional>
#include <string>

#include "capture/frame.h"
#include "platform/dialogs.h"
#include "record/frame_store.h"

namespace kestrovin {

class RecordingViews {
public:
    virtual ~RecordingViews() = default;
    // Frame k in every showing view.
    virtual void DrawFrame(int k) = 0;
    // Every frame scroll bar shows count and position.
    virtual void ShowFramePosition(int count, int position) = 0;
    // A frame was appended: the showing views that follow the newest frame start to.
    virtual void FollowNewest() = 0;
    // The current frame moved to p while idle.
    virtual void KeepOnFrame(int p) = 0;
    // A deletion left `frame_count` of `old_count` frames.
    virtual void FramesDeleted(int old_count, int frame_count) = 0;
};

class RunControl {
public:
    virtual ~RunControl() = default;
    virtual bool IsIdle() const = 0;
    // The idle flag and every control that follows it.
    virtual void SetIdle(bool idle) = 0;
    // Stops the start-up timer that stores frame 1.
    virtual void StopInitialTimer() = 0;
    // The store took its last frame: the reading run ends (port closed,
    // controls idle) and the save command runs.
    virtual void StoreFilled() = 0;
    // The save command; clears the unsaved flag when it saved.
    virtual void SaveRecording() = 0;
    // Info field "Нет данных", samples and protocol column emptied, status-bar
    // file name and the description texts emptied, graph window rebuilt.
    virtual void RecordingCleared() = 0;
};

class Recording {
public:
    Recording(FrameStore& store, Frame& current_frame, Dialogs& dialogs, std::function<DateTime()> now = LocalNow);

    // Where the recording shows itself and whom it asks; set once, before use.
    void Attach(RecordingViews& views, RunControl& run) {
        views_ = &views;
        run_ = &run;
    }

    FrameStore& store() { return store_; }

    // Stores the current frame as frame "next frame number".
    void AppendFrame();
    void ClearRecording();
    // Asks about unsaved data, then clears. Callers read the unsaved flag afterwards:
    // still set means the user kept the recording.
    void ConfirmDiscard();
    // The current frame becomes p (the frame scroll bar moved, by the user or by
    // the program); while idle the views show it.
    void MoveTo(int p);
    // Moves the frame scroll bar by program; the change handler runs only when it really moves.
    void MoveToFrame(int p);
    // "Удал.кадр".
    void DeleteCurrentFrame();

    // For the program's autosave: a frame has been stored (before a full store
    // ends the run), a frame has been deleted, the recording has been cleared.
    std::function<void()> on_appended;
    std::function<void()> on_deleted;
    std::function<void()> on_cleared;

private:
    bool IsIdle() const { return run_ == nullptr || run_->IsIdle(); }

    FrameStore& store_;
    Frame& current_frame_;
    RecordingViews* views_ = nullptr;
    RunControl* run_ = nullptr;
    Dialogs& dialogs_;
    std::function<DateTime()> now_;
};

}  // namespace kestrovin
