// SPDX-License-Identifier: GPL-3.0-or-later
// The playback speed: chosen from the context menu of each window's play
// button or from "Вид" → "Скорость воспроизведения", one choice for all of
// them, kept in the settings file as soon as it is made.
#include <QMenu>
#include <QPushButton>

#include "shell/program.h"
#include "ui/playback_speed_menu.h"
#include "views/big_display.h"
#include "views/dashboard.h"
#include "views/main_window.h"

namespace kestrovin {

void Program::WirePlaybackSpeed() {
    const PlaybackSpeedChosen chosen = [this](PlaybackSpeed speed) { ChoosePlaybackSpeed(speed); };
    for (QPushButton* button : {main_window_->play_button(), big_display_->play_button(), dashboard_->play_button()})
        speed_menus_.push_back(AddPlaybackSpeedContextMenu(*button, chosen));
    speed_menus_.push_back(AddPlaybackSpeedSubmenu(*main_window_->menu(QStringLiteral("Вид")), chosen));
    ApplyPlaybackSpeed();
}

void Program::ChoosePlaybackSpeed(PlaybackSpeed speed) {
    settings_.playback_speed = speed;
    ApplyPlaybackSpeed();
    SaveSettings();
}

void Program::ApplyPlaybackSpeed() {
    for (QActionGroup* menu : speed_menus_) ShowPlaybackSpeed(*menu, settings_.playback_speed);
    // Playing, the next step comes a whole new interval after the choice.
    const int interval = PlaybackInterval(settings_.playback_speed);
    if (playback_timer_->Active() && playback_timer_->Interval() != interval) playback_timer_->Start(interval);
}

}  // namespace kestrovin
