// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/playback.h"

#include "platform/translation.h"

namespace kestrovin {

void Playback::Toggle() {
    if (playing_) {
        host_.SetInfo(Tr("Playback", "Воспроизведение остановлено"));
        Stop();
    } else if (host_.CurrentFrame() == host_.FrameCount()) {
        host_.SetInfo(Tr("Playback", "Воспроизведение закончено"));
    } else {
        host_.SetInfo(Tr("Playback", "Воспроизведение записи"));
        playing_ = true;
        host_.ShowPlaying(true);
        host_.StartTimer();
    }
}

void Playback::Step() {
    // Each timer step checks for the end first, so the last frame stays shown and playback stops
    // on the step after it.
    if (host_.CurrentFrame() == host_.FrameCount()) {
        host_.SetInfo(Tr("Playback", "Воспроизведение закончено"));
        Stop();
        return;
    }
    host_.StepForward();
}

void Playback::Stop() {
    // Toggle and Step stop through here too, so every way of stopping resets the timer and the
    // buttons alike.
    playing_ = false;
    host_.StopTimer();
    host_.ShowPlaying(false);
}

}  // namespace kestrovin
