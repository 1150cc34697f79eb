// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The driving dashboard: the current frame as a car's instrument panel. It
// takes the main window's place on the screen while it is open. Its play
// button and scroll bar act on the one playback and recording; what showing,
// closing and leaving it set in motion is asked of the program through the
// request functions below. The relay hands it frames, positions and play state.
#include <QWidget>
#include <array>
#include <functional>

#include "params/unit_settings.h"
#include "record/playback.h"
#include "record/recording.h"
#include "views/dashboard_reading.h"
#include "views/frame_sheet.h"
#include "views/view_relay.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace kestrovin {

class FrameKeys;
class Lamp;
class NeedleGauge;
class SegmentReadout;

class TForm10 final : public QWidget, public FrameView {
    Q_OBJECT
public:
    TForm10(const UnitSettings& units, Recording& recording, Playback& playback, QWidget* parent = nullptr);

    // --- requests, set by the program ---
    std::function<void()> on_showing;  // the window is being shown
    std::function<void()> on_closed;   // Esc or the close box
    std::function<void()> on_left;     // another window became active; the dashboard has hidden itself

    // --- FrameView ---
    bool Showing() const override { return isVisible(); }
    // The frame on the instruments: its bytes, its fuel estimate, its counter.
    void ShowFrame(const ShownFrame& frame) override;
    // The scroll bar shows count and position (nothing is moved in return).
    void ShowFramePosition(int count, int position) override;
    void ShowPlaying(bool playing) override;
    // Idle: ">" usable; reading: no playback.
    void ShowIdle(bool idle) override;

    // --- parts, for tests and the screenshots ---
    NeedleGauge& engine_speed_gauge() const { return *gauges_[0]; }
    NeedleGauge& road_speed_gauge() const { return *gauges_[1]; }
    NeedleGauge& coolant_gauge() const { return *gauges_[2]; }
    NeedleGauge& intake_gauge() const { return *gauges_[3]; }
    NeedleGauge& throttle_gauge() const { return *gauges_[4]; }
    NeedleGauge& ignition_gauge() const { return *gauges_[5]; }
    NeedleGauge& idle_valve_gauge() const { return *gauges_[6]; }
    NeedleGauge& fuel_gauge() const { return *gauges_[7]; }
    SegmentReadout& engine_speed_readout() const { return *readouts_[0]; }
    SegmentReadout& road_speed_readout() const { return *readouts_[1]; }
    SegmentReadout& coolant_readout() const { return *readouts_[2]; }
    SegmentReadout& intake_readout() const { return *readouts_[3]; }
    Lamp& lamp(DashboardLamp which) const { return *lamps_[static_cast<std::size_t>(which)]; }
    QLabel* per_hour_label() const { return per_hour_; }
    QLabel* per_100km_label() const { return per_100km_; }
    QLabel* counter_label() const { return counter_; }
    QPushButton* play_button() const { return Button6; }
    QScrollBar* scroll_bar() const { return ScrollBar1; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's steps, in the order the instruments are made.
    void BuildSpeedBand();
    void BuildCoolantAndIntake();
    void BuildSmallGauges();
    void BuildLampsAndFuel(const QFont& font);

    const UnitSettings& units_;
    Recording& recording_;
    Playback& playback_;
    std::array<NeedleGauge*, 8> gauges_{};
    std::array<SegmentReadout*, 4> readouts_{};
    std::array<Lamp*, kLampCount> lamps_{};
    QLabel* per_hour_ = nullptr;
    QLabel* per_100km_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* Button6 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    FrameKeys* frame_keys_ = nullptr;
};

}  // namespace kestrovin
