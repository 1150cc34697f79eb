// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/playback_speed.h"

#include "platform/translation.h"

namespace kestrovin {

// For the six multiples, the stored percent times the interval is always 100,000 (25 × 4000, 1000
// × 100); the real-time row is stored as 0.
const std::array<PlaybackSpeedEntry, 7> kPlaybackSpeeds{{
    {PlaybackSpeed::Quarter, 25, 4000, KV_TEXT("PlaybackSpeed", "×0,25")},
    {PlaybackSpeed::Half, 50, 2000, KV_TEXT("PlaybackSpeed", "×0,5")},
    {PlaybackSpeed::Normal, 100, 1000, KV_TEXT("PlaybackSpeed", "×1")},
    {PlaybackSpeed::Double, 200, 500, KV_TEXT("PlaybackSpeed", "×2")},
    {PlaybackSpeed::Five, 500, 200, KV_TEXT("PlaybackSpeed", "×5")},
    {PlaybackSpeed::Ten, 1000, 100, KV_TEXT("PlaybackSpeed", "×10")},
    {PlaybackSpeed::RealTime, 0, kRealTimeStepMs, KV_TEXT("PlaybackSpeed", "в реальном времени")},
}};

// A linear search of the seven rows, returning the first row whose speed matches.
const PlaybackSpeedEntry& PlaybackSpeedOf(PlaybackSpeed speed) {
    for (const PlaybackSpeedEntry& entry : kPlaybackSpeeds)
        if (entry.speed == speed) return entry;
    return kPlaybackSpeeds[2];  // ×1; not reached, every speed has its row
}

// A value not in the table, such as 150 or a negative one, yields nothing, so the caller must pick
// a default; 0 yields RealTime.
std::optional<PlaybackSpeed> StoredPlaybackSpeed(int stored) {
    for (const PlaybackSpeedEntry& entry : kPlaybackSpeeds)
        if (entry.stored == stored) return entry.speed;
    return std::nullopt;
}

}  // namespace kestrovin
