// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The big display: the current frame in large type, for reading at a distance.
// It takes the main window's place on the screen while it is open. Its ">"
// and scroll bar act on the one playback and recording; what its "Читать" and
// showing and closing set in motion is asked of the program through the
// request functions below. The relay hands it frames, positions and play state.
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

#include "record/playback.h"
#include "record/recording.h"
#include "views/frame_sheet.h"
#include "views/view_relay.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace kestrovin {

class FrameKeys;

class TForm7 final : public QWidget, public FrameView {
    Q_OBJECT
public:
    TForm7(Recording& recording, Playback& playback, QWidget* parent = nullptr);

    // --- requests, set by the program ---
    std::function<void()> on_read;     // "Читать": the main window's start or stop of reading
    std::function<void()> on_showing;  // the window is being shown
    std::function<void()> on_closed;   // Esc or the close box

    // --- FrameView ---
    bool Showing() const override { return isVisible(); }
    // Writes the frame into the labels and tiles: the texts of its sheet, its flags.
    void ShowFrame(const ShownFrame& frame) override;
    // The scroll bar shows count and position (nothing is moved in return).
    void ShowFramePosition(int count, int position) override;
    void ShowPlaying(bool playing) override;
    // The main window's info field changed.
    void ShowInfo(const std::string& text) override;
    // Idle: "Читать" and ">" usable; reading: "Стоп", no playback.
    void ShowIdle(bool idle) override;

    // --- parts, for tests ---
    QLabel* value_label(int row) const { return values_[static_cast<std::size_t>(row)]; }
    QLabel* flag_tile(int row) const { return tiles_[static_cast<std::size_t>(row)]; }
    QLabel* counter_label() const { return counter_; }
    QLabel* per_hour_label() const { return per_hour_; }
    QLabel* per_100km_label() const { return per_100km_; }
    QLineEdit* text_line() const { return Edit1; }
    QPushButton* read_button() const { return Button2; }
    QPushButton* play_button() const { return Button3; }
    QScrollBar* scroll_bar() const { return ScrollBar1; }
    // The two tiles, made once.
    const QPixmap& set_tile() const { return set_tile_; }
    const QPixmap& clear_tile() const { return clear_tile_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's steps, in the order the parts are made.
    void BuildParameterRows();
    void BuildFlagRows(const QFont& large);
    void BuildCounterAndFuel();
    void BuildInfoLine();
    void BuildButtons();
    void BuildScrollBarAndKeys();

    Recording& recording_;
    Playback& playback_;
    QPixmap set_tile_;
    QPixmap clear_tile_;
    std::array<QLabel*, 10> values_{};
    std::array<QLabel*, 12> tiles_{};
    std::array<bool, 12> tile_set_{};
    QLabel* counter_ = nullptr;
    QLabel* per_hour_ = nullptr;
    QLabel* per_100km_ = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    FrameKeys* frame_keys_ = nullptr;
};

}  // namespace kestrovin
