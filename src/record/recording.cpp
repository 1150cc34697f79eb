// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/recording.h"

#include "platform/translation.h"

namespace kestrovin {

Recording::Recording(FrameStore& store, Frame& current_frame, Dialogs& dialogs, std::function<DateTime()> now)
    : store_(store), current_frame_(current_frame), dialogs_(dialogs), now_(std::move(now)) {}

void Recording::AppendFrame() {
    // The capture thread also reads this number, so it is loaded once; a value past 2000 means the
    // store is full and nothing is stored.
    const int k = store_.next_frame_number.load();
    if (k < 1 || k > kStoreCapacity) return;  // a full store takes nothing more
    store_.StoreFrame(k, current_frame_, now_());
    // The new frame becomes the last one: the count becomes k, then the scroll bar moves to it.
    store_.SetFrameCount(k);
    MoveToFrame(k);
    if (views_ != nullptr) {
        views_->DrawFrame(k);
        views_->FollowNewest();
    }
    // The number advances only after the frame is stored and shown; at k = 2000 it becomes 2001,
    // so StoreFilled runs once and later appends return early.
    store_.next_frame_number.store(k + 1);
    if (run_ != nullptr) run_->StopInitialTimer();
    if (on_appended) on_appended();
    if (k + 1 > kStoreCapacity && run_ != nullptr) run_->StoreFilled();
}

void Recording::ClearRecording() {
    // The run goes idle before the store is emptied.
    if (run_ != nullptr) run_->SetIdle(true);
    current_frame_ = Frame{};
    store_.ZeroAll();
    // Frame 1 keeps the time of the clearing, while the counts and the next frame number restart
    // at 1.
    store_.frame(1).time_stamp = now_();
    store_.next_frame_number.store(1);
    if (views_ != nullptr) {
        views_->ShowFramePosition(1, 1);
        views_->DrawFrame(1);
    }
    store_.unsaved.store(false);
    if (run_ != nullptr) run_->RecordingCleared();
    if (on_cleared) on_cleared();
}

void Recording::ConfirmDiscard() {
    if (!store_.unsaved.load()) {
        ClearRecording();
        return;
    }
    switch (dialogs_.Message(Tr("Recording", "Внимание!"), Tr("Recording", "Данные не сохранены. Сохранить их в файл?"),
                             DialogIcon::Warning, DialogButtons::YesNoCancel)) {
        case DialogResult::Yes:
            if (run_ != nullptr) run_->SaveRecording();
            // Cleared only if the save really cleared the unsaved flag; a save that did not happen
            // keeps the recording.
            if (!store_.unsaved.load()) ClearRecording();
            break;
        case DialogResult::No:
            ClearRecording();
            break;
        default:
            break;  // kept
    }
}

void Recording::MoveTo(int p) {
    store_.SetCurrentFrame(p);
    // While a run is reading, only the stored position changes and the views draw nothing.
    if (!IsIdle() || views_ == nullptr) return;
    const int current = store_.current_frame();
    views_->DrawFrame(current);
    views_->ShowFramePosition(store_.frame_count(), current);
    views_->KeepOnFrame(current);
}

void Recording::MoveToFrame(int p) {
    const int before = store_.current_frame();
    store_.SetCurrentFrame(p);
    if (views_ != nullptr) views_->ShowFramePosition(store_.frame_count(), store_.current_frame());
    // MoveTo runs only when clamping left a different frame: current 3 and p 3 just refresh the
    // position shown.
    if (store_.current_frame() != before) MoveTo(store_.current_frame());
}

void Recording::DeleteCurrentFrame() {
    // The old count is kept for FramesDeleted; the last remaining frame is never removed.
    const int n = store_.frame_count();
    if (n == 1) {
        dialogs_.Message("Kestrovin", Tr("Recording", "Что удалять то собрались? Ничего же не останется ;)"), DialogIcon::None,
                         DialogButtons::Ok);
        return;
    }
    store_.RemoveFrame(store_.current_frame());
    if (views_ != nullptr) {
        views_->ShowFramePosition(store_.frame_count(), store_.current_frame());
        views_->DrawFrame(store_.current_frame());
        views_->FramesDeleted(n, store_.frame_count());
    }
    store_.unsaved.store(true);
    if (on_deleted) on_deleted();
}

}  // namespace kestrovin
