#include "views/view_relay.h"

namespace kestrovin {

ViewRelay::ViewRelay(const FrameStore& store, RelayRequests requests) : store_(store), requests_(std::move(requests)) {}

void ViewRelay::Register(FrameView& view) { views_.push_back(&view); }
void ViewRelay::RegisterGraph(GraphFollower& graph) { graph_ = &graph; }

bool ViewRelay::IsIdle() const { return requests_.is_idle(); }

void ViewRelay::DrawFrame(int k) {
    // Finished even when no view shows: the program notes the coolant temperature shown last.
    const ShownFrame frame = requests_.shown_frame(k);
    for (FrameView* view : views_)
        if (view->Showing()) view->ShowFrame(frame);
}

void ViewRelay::ShowFramePosition(int count, int position) {
    for (FrameView* view : views_) view->ShowFramePosition(count, position);
}

bool ViewRelay::GraphVisible() const { return graph_ != nullptr && graph_->Showing(); }
void ViewRelay::StartGraphFollow() {
    if (graph_ != nullptr) graph_->StartFollow();
}
void ViewRelay::KeepGraphOnFrame(int p) {
    if (graph_ != nullptr) graph_->KeepOnFrame(p);
}
void ViewRelay::GraphFramesDeleted(int old_count, int frame_count) {
    if (graph_ != nullptr) graph_->FramesDeleted(old_count, frame_count);
}

void ViewRelay::StopInitialTimer() { requests_.stop_initial_timer(); }
void ViewRelay::EndReadingRun() { requests_.end_reading_run(); }
void ViewRelay::EnableIdleControls(bool idle) { requests_.set_idle(idle); }
void ViewRelay::SaveRecording() { requests_.save(); }
void ViewRelay::ViewsCleared() { requests_.views_cleared(); }

int ViewRelay::CurrentFrame() const { return store_.current_frame(); }
int ViewRelay::FrameCount() const { return store_.frame_count(); }
void ViewRelay::SetInfo(const std::string& text) { requests_.set_info(text); }

void ViewRelay::ShowPlaying(bool playing) {
    for (FrameView* view : views_) view->ShowPlaying(playing);
}

void ViewRelay::StartTimer() { requests_.start_playback_timer(); }
void ViewRelay::StopTimer() { requests_.stop_playback_timer(); }

void ViewRelay::StepForward() {
    if (GraphVisible())
        graph_->StepPlayback();
    else if (recording_ != nullptr)
        recording_->MoveToFrame(store_.current_frame() + 1);
}

}  // namespace kestrovin
