// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playback: one frame per step of the playback timer, from the frame shown to
// the last one; the chosen speed sets the step's interval (one second at ×1).
// The three play buttons act as one; the program runs the timer.
#include <string>

namespace kestrovin {

class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;
    virtual int CurrentFrame() const = 0;
    virtual int FrameCount() const = 0;
    virtual void SetInfo(const std::string& text) = 0;
    // ">" while stopped, "||" while playing, on all three buttons.
    virtual void ShowPlaying(bool playing) = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    // One frame on: through the main scroll bar, or the graph window when it is open.
    virtual void StepForward() = 0;
};

class Playback {
public:
    explicit Playback(PlaybackHost& host) : host_(host) {}

    bool playing() const { return playing_; }
    // Starts playback from the frame shown, or stops it (the ">" buttons).
    void Toggle();
    // One frame on, or the end of playback at the last frame (each step of the timer).
    void Step();
    // Closing the main window stops playback.
    void Stop();

private:
    PlaybackHost& host_;
    bool playing_ = false;
};

}  // namespace kestrovin
