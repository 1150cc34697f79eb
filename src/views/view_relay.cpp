// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/view_relay.h"

namespace kestrovin {

// The store is held by reference and must outlive the relay. The request functions are moved in.
ViewRelay::ViewRelay(const FrameStore& store, RelayRequests requests) : store_(store), requests_(std::move(requests)) {}

// Only the pointer is kept. A view registered twice is called twice.
void ViewRelay::Register(FrameView& view) { views_.push_back(&view); }

void ViewRelay::ShowIdle(bool idle) {
    for (FrameView* view : views_) view->ShowIdle(idle);
}

void ViewRelay::ShowInfo(const std::string& text) {
    for (FrameView* view : views_) view->ShowInfo(text);
}

void ViewRelay::DrawFrame(int k) {
    // Finished even when no view shows: the views keep what was shown last.
    const ShownFrame frame = requests_.shown_frame(k);
    // The showing views draw first. Only then does every view get FrameDrawn, so it runs after all
    // showing views hold the new frame.
    for (FrameView* view : views_)
        if (view->Showing()) view->ShowFrame(frame);
    for (FrameView* view : views_) view->FrameDrawn(frame);
}

void ViewRelay::ShowFramePosition(int count, int position) {
    for (FrameView* view : views_) view->ShowFramePosition(count, position);
}

void ViewRelay::FollowNewest() {
    for (FrameView* view : views_)
        if (view->Showing()) view->FollowNewest();
}

void ViewRelay::KeepOnFrame(int p) {
    for (FrameView* view : views_)
        if (view->Showing()) view->KeepOnFrame(p);
}

void ViewRelay::FramesDeleted(int old_count, int frame_count) {
    for (FrameView* view : views_)
        if (view->Showing()) view->FramesDeleted(old_count, frame_count);
}

// Both values are read straight from the store, not from any view.
int ViewRelay::CurrentFrame() const { return store_.current_frame(); }
int ViewRelay::FrameCount() const { return store_.frame_count(); }
void ViewRelay::SetInfo(const std::string& text) { requests_.set_info(text); }

void ViewRelay::ShowPlaying(bool playing) {
    for (FrameView* view : views_) view->ShowPlaying(playing);
}

void ViewRelay::StartTimer() { requests_.start_playback_timer(); }
void ViewRelay::StopTimer() { requests_.stop_playback_timer(); }

void ViewRelay::StepForward() {
    for (FrameView* view : views_)
        if (view->Showing() && view->StepPlayback()) return;
    if (recording_ != nullptr) recording_->MoveToFrame(store_.current_frame() + 1);
}

}  // namespace kestrovin
