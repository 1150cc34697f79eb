// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How fast playback steps: six multiples of one frame a second and the engine
// unit's own pace. The choice is kept in the settings file as a percentage
// (0 for the unit's pace) and used by every window's play button alike.
#include <array>
#include <optional>

namespace kestrovin {

enum class PlaybackSpeed { Quarter, Half, Normal, Double, Five, Ten, RealTime };

struct PlaybackSpeedEntry {
    PlaybackSpeed speed;
    int stored;       // the settings file's value: the speed in percent, 0 for the unit's pace
    int interval_ms;  // between two steps
    const char* caption;  // translated where shown, with Tr("PlaybackSpeed", caption)
};

// The unit sends a frame of 163 cells of 8.2 ms: 1336.6 ms, so a drive plays
// back as long as it lasted.
inline constexpr int kRealTimeStepMs = 1337;

// In the order the menus list them.
extern const std::array<PlaybackSpeedEntry, 7> kPlaybackSpeeds;

inline constexpr PlaybackSpeed kDefaultPlaybackSpeed = PlaybackSpeed::Normal;

const PlaybackSpeedEntry& PlaybackSpeedOf(PlaybackSpeed speed);
inline int PlaybackInterval(PlaybackSpeed speed) { return PlaybackSpeedOf(speed).interval_ms; }
// The speed a value of the settings file stands for; nothing for any other value.
std::optional<PlaybackSpeed> StoredPlaybackSpeed(int stored);

}  // namespace kestrovin
