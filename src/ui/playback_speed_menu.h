// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playback speeds as exclusive check entries: a submenu at the end of a
// window's menu, or the context menu of a play button. Picking an entry calls
// `chosen`; which entry is checked is set from outside, by ShowPlaybackSpeed.
#include <QString>
#include <functional>

#include "platform/translation.h"
#include "record/playback_speed.h"

class QActionGroup;
class QMenu;
class QWidget;

namespace kestrovin {

using PlaybackSpeedChosen = std::function<void(PlaybackSpeed)>;

// The title of the submenu, kept in Russian in the entry's source-text property.
inline constexpr const char* kPlaybackSpeedTitle = KV_TEXT("PlaybackSpeedMenu", "Скорость воспроизведения");

// A separator and the submenu at the end of `menu`; the entries belong to it.
QActionGroup* AddPlaybackSpeedSubmenu(QMenu& menu, PlaybackSpeedChosen chosen);
// The entries as the context menu of `button` (its right click).
QActionGroup* AddPlaybackSpeedContextMenu(QWidget& button, PlaybackSpeedChosen chosen);
// Checks the entry of `speed` in `entries`.
void ShowPlaybackSpeed(QActionGroup& entries, PlaybackSpeed speed);

}  // namespace kestrovin
