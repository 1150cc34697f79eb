// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graph window: up to six parameters over a window of frames, a marker on
// the current frame, following browsing, playback and reading.
//
// It reads the recording and the settings it is given and reaches the rest of
// the program only through the requests below. It is a view of the relay: the
// relay tells it where the recording went and which coolant temperature the
// frame shown last has.
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/settings.h"
#include "graph/plot_picture.h"
#include "platform/dialogs.h"
#include "platform/locale_format.h"
#include "record/frame_store.h"
#include "views/view_relay.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kestrovin {

class PlotArea;

class TForm3 final : public QWidget, public FrameView {
    Q_OBJECT
public:
    TForm3(const FrameStore& store, Settings& settings, Dialogs& dialogs, LocaleFormat locale, QWidget* parent = nullptr);
    ~TForm3() override;

    // Requests to the rest of the program.
    std::function<void(int)> move_to_frame;        // the main window's current frame becomes k
    std::function<void()> delete_current_frame;    // the main window's "Удал.кадр"
    std::function<void()> save_settings;           // writes all settings at once
    // "Сравнить с записью…": asks for a record file and, when it is one, hands
    // its frames over by StartComparison.
    std::function<void()> compare_with;

    // Handlers.
    void FormRefresh(int a);
    void ScrollBar1Change();
    void ComboBox1Change();
    void ComboBox4Change();
    void TrackBar1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Image1MouseUp(Qt::MouseButton button, int x);
    void SpeedButtonClick(int n);  // series n = 1..6
    void N1Click();                // "Цвет фона"
    void N2Click();                // "Цвет осей"
    void N3Click();                // "Цвет маркера"
    void N4Click();                // "Вернуть стандартные цвета"

    // A second recording, read-only, drawn dashed under the curves in their
    // colours and valued beside them; a comparison before it is replaced. The
    // shift starts at 0, the starts together (graph/graph_compare.h).
    void StartComparison(const std::string& file_name, std::vector<StoredFrame> frames);
    // "Убрать сравнение": the plain graph again.
    void EndComparison();
    // The shift control changed: redrawn, the current frame stays.
    void ShiftChange();

    // Fills the six lists with the row captions under the current units, keeping the selections.
    void ComboADD();
    // ComboADD, then the six choices applied and the plot redrawn.
    void RefreshSeriesLists();
    void ApplySeriesColours();

    // FrameView, called by the relay of views.
    bool Showing() const override { return isVisible(); }
    // The graph draws its own window of frames, not the frame shown.
    void ShowFrame(const ShownFrame&) override {}
    // The trim marks judge by the coolant temperature of the frame shown last.
    void FrameDrawn(const ShownFrame& frame) override { last_coolant_temperature_ = frame.coolant_temperature; }
    // Reading starts: a comparison ends, its recording would not follow the new one.
    void ShowIdle(bool idle) override;
    // Starts Timer5: 10 ms on, the window shows the newest frames (LiveFollow).
    void FollowNewest() override;
    // The current frame moved to p while idle: keeps p inside the window by moving
    // the start as little as needed and puts the marker on p.
    void KeepOnFrame(int p) override;
    // The current frame was deleted, leaving `frame_count` frames.
    void FramesDeleted(int old_count, int frame_count) override;
    // One playback step: the marker one frame right, or the window one frame on
    // at the right end; the current frame moves with it. Always taken.
    bool StepPlayback() override;

    // Timer5: while reading, after an append, the newest 50 frames (or all), marker on the newest.
    void LiveFollow();
    // The length list, track bar, scroll bar, "-1", "+1" and "Удал.кадр" work only while idle.
    void EnableIdleControls(bool idle);
    // Closed and shown again: rebuilt for the recording as it is now.
    void Reopen();
    QTimer& follow_timer() { return Timer5; }

    // State, for tests.
    int window_start() const;
    int window_length() const { return length_; }
    int marker_offset() const;
    int marker_max() const;
    int start_max() const;
    int scroll_large_step() const;
    const QImage& plot() const { return plot_; }
    QComboBox* series_list(int n) const { return lists_[static_cast<std::size_t>(n - 1)]; }
    QLabel* value_label(int n) const { return value_labels_[static_cast<std::size_t>(n - 1)]; }
    QLabel* scale_label(int n, int which) const;  // which: 0 top, 1 middle, 2 bottom
    QLabel* marker_frame_label() const { return Label1; }
    QComboBox* length_list() const { return ComboBox8; }
    QScrollBar* scroll_bar() const { return ScrollBar1; }
    QSlider* track_bar() const { return TrackBar1; }
    QPushButton* delete_button() const { return Button3; }
    QWidget* picture() const;
    bool comparing() const { return comparison_.has_value(); }
    int compare_shift() const;
    QSpinBox* shift_box() const { return SpinBox1; }
    QPushButton* compare_button() const { return Button4; }
    QAction* compare_entry() const { return N5; }
    QAction* end_compare_entry() const { return N6; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's steps, in the order the controls are made.
    void BuildSeriesRows(const QFont& small, const QFont& labels);
    void BuildMarkerRow(const QFont& small);
    void BuildPlot();
    void BuildScaleAndFrame(const QFont& small, const QFont& labels);
    void BuildCompareControls(const QFont& small);
    void FormShow();
    void FormClose();
    void ClearPlot();
    void DrawSeries(int a, int n);
    void ShowSeriesValue(int k, int n);
    void DrawMarker();
    void CopyToPicture();
    void SetTitle(int a);
    void SetCurrentFrame(int k);
    int ParameterOf(int n) const;
    // Sets start, marker and their ranges without their handlers, then redraws once.
    void PlaceWindow(int start_max, int start, int marker_max, int marker);
    void ChooseColour(WindowsColour& colour);
    // The compared recording's curves of the series that are on, before the curves.
    void DrawCompared(int a);
    // The value label with the other recording's value too; its tooltip holds
    // the whole text where the label's room takes only the numbers.
    void ShowBothValues(int n, int parameter, int k, const std::string& first);
    // The shift's range for the recordings as they are now.
    void FitShiftRange();

    const FrameStore& store_;
    Settings& settings_;
    Dialogs& dialogs_;
    double last_coolant_temperature_ = 0;
    LocaleFormat locale_;

    int length_ = 1;
    QImage plot_;
    KeptColumn kept_;
    WindowsColour last_chosen_colour_ = 0;

    std::array<QToolButton*, kSeriesCount> colour_buttons_{};
    std::array<WindowsColour, kSeriesCount> button_colours_{};
    std::array<QComboBox*, kSeriesCount> lists_{};
    std::array<QLabel*, kSeriesCount> value_labels_{};
    std::array<std::array<QLabel*, 3>, kSeriesCount> scale_labels_{};
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QSlider* TrackBar1 = nullptr;
    PlotArea* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QTimer Timer5;

    struct Comparison {
        std::string file_name;
        std::vector<StoredFrame> frames;
    };
    std::optional<Comparison> comparison_;
    QPushButton* Button4 = nullptr;  // "Сравнить с записью…", short
    QSpinBox* SpinBox1 = nullptr;    // the shift, shown while comparing
    QAction* N5 = nullptr;           // "Сравнить с записью…"
    QAction* N6 = nullptr;           // "Убрать сравнение"
};

}  // namespace kestrovin
