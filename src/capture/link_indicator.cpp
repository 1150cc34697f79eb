// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/link_indicator.h"

namespace kestrovin {

void LinkIndicator::Show(int state) {
    switch (state) {
        case -1: state_ = LedState::Err; break;
        case 0: state_ = LedState::Off; break;
        case 1: state_ = LedState::On; break;
        default: break;
    }
}

// Lowering then raising the flag within one call leaves it true, which the window takes as a fresh
// 600 ms count even when one was already running.
void LinkIndicator::FrameDecoded(bool good) {
    timer_running_ = false;
    Show(good ? 1 : -1);
    timer_running_ = true;
}

void LinkIndicator::TimedOut() {
    timer_running_ = false;
    Show(0);
}

}  // namespace kestrovin
