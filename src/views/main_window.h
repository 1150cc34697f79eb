// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the current frame as a 28-row table with optional protocol
// and sample columns, the info field, the link indicator and frame scroll bar,
// ten bookmarks, the status bar and the main menu. Rules live in the core; the
// handlers here call them and paint what they return. The window knows no
// other window: what it asks of the program goes through MainWindowRequests.
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "capture/edge_list.h"
#include "capture/frame.h"
#include "capture/frame_grid.h"
#include "capture/line_watch.h"
#include "capture/link_indicator.h"
#include "capture/run_changes.h"
#include "files/file_commands.h"
#include "platform/dialogs.h"
#include "platform/port_list.h"
#include "record/frame_store.h"
#include "record/playback.h"
#include "record/recording.h"
#include "views/view_relay.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace kestrovin {

class FrameKeys;

// The state the main window shows and changes.
struct MainWindowPieces {
    Recording& recording;
    Playback& playback;
    const FrameStore& store;
    Frame& current_frame;  // the decoder's target
    FrameReader& frame_reader;  // judges each edge list; counts the run's bad frames
    RunChanges& run_changes;    // every list of the reading run, for "Сохранить фронты чтения…"
    LinkIndicator& indicator;
    RecordingMarks& marks;
    Dialogs& dialogs;
};

// What the main window asks of the program. Every function must be set.
struct MainWindowRequests {
    std::function<std::vector<PortEntry>()> list_ports;  // found without opening any
    std::function<bool(int port)> port_is_simulator;  // made-up data, never a car
    std::function<bool(int port)> open_port;  // starts reading; false: not opened
    std::function<void()> close_port;
    std::function<std::string()> port_error;  // why the last opening failed
    std::function<std::string()> port_hint;   // a slow adapter's hint, or empty
    std::function<void()> before_reading;     // the windows that close when reading starts
    std::function<bool()> is_idle;
    std::function<void(bool idle)> set_idle;
    std::function<bool()> startup_complete;
    std::function<void()> deferred_start;     // 250 ms after every showing (Timer6)
    std::function<void()> open_command_line;  // 200 ms after start when a file was named (Timer2)
    std::function<void()> stop_for_closing;   // port closed, idle, playback stopped
    std::function<void()> shut_down;  // settings written, the other windows closed, the pause, the marker released
    std::function<void()> redraw;  // the current frame again, in every view
    std::function<void()> save;
    std::function<void(const std::string& path)> load;  // empty: ask
    std::function<void()> show_description;
    std::function<void(int window)> show_window;  // by its number in the window table
    // "Дополнительно", chosen while idle; the port selector's text goes with them.
    std::function<void(const std::string& port_text)> timing_check;
    std::function<void(const std::string& port_text)> cable_check;
    std::function<void()> save_changes;  // the reading run's changes into a change file
    std::function<void(const std::string& text)> info_changed;  // every change of the info field
    std::function<LineActivity()> line_activity;  // the reading line's changes, for the silent-line watch
};

class TForm1 final : public QMainWindow, public FrameView {
    Q_OBJECT
public:
    TForm1(MainWindowPieces pieces, MainWindowRequests requests);

    // --- handlers ---
    void DecodeEdgeList(CapturedList list);
    // The status bar's second panel: bad frames of the reading run, "Ошибок: 3 из 120",
    // and in its tooltip their count by reason.
    void ShowBadFrames();
    void SetLedDSR(int state);
    void SampleButtonPressed(int column, Qt::MouseButton button);  // column 0..2
    void BookmarkPressed(int index, Qt::MouseButton button);       // index 0..9
    void ToggleViewOption(QAction* option);
    void Button5Click();
    void Button1Click();
    // ">": the one playback starts or stops.
    void Button6Click() { pieces_.playback.Toggle(); }
    // The frame scroll bar moved to p.
    void ScrollBar1Change(int p) { pieces_.recording.MoveTo(p); }
    // The port list: "COM" + n for every port 1..50 the system has (none is
    // opened); the first is chosen. The open list names each port's device.
    // The simulator's entry says what it is in its tooltip.
    void FillPortList();
    // The list read again (when it opens, or after a device came or went),
    // keeping the text of the box.
    void RefreshPortList();
    // Esc: closes the window once the start-up is complete, unless it closes a
    // drop-down list or menu instead. Left/Right, PageUp/PageDown, Home/End and
    // the wheel over the lists step through the recording while idle.
    void EscapePressed();
    // The capture thread lost its line (adapter pulled) while reading.
    void LineLost();
    // The store took its last frame: the reading run ends.
    void StoreFilled();
    // A look at the reading line (every second while reading): after a silence
    // the info field says what to check, and the reading text comes back with
    // the first change.
    void WatchLine();

    // --- what the program shows here ---
    // FrameView
    bool Showing() const override { return isVisible(); }
    void ShowFrame(const ShownFrame& frame) override;
    void ShowFramePosition(int count, int position) override;
    void ShowPlaying(bool playing) override;
    // The controls that reading disables; "Читать" or "Стоп".
    void ShowIdle(bool idle) override;
    void SetInfo(const std::string& text);
    // The recording's file name in the status bar (empty: none).
    void ShowFileName(const std::string& name);
    // The samples and bookmarks as the marks hold them.
    void ShowMarks();
    // Info field "Нет данных" and samples emptied (the protocol column keeps the
    // frame 1 just drawn).
    void ShowCleared();
    // The recording shown comes from no reading run of this session: the run's
    // counts are reset and the bad-frames panel emptied.
    void ForgetReadingRun();
    // Frame 1 of the start-up goes into the store now when its timer still runs.
    void FinishStartUp();
    void StopInitialTimer() { Timer1.stop(); }
    void StartInitialTimer() { Timer1.start(); }
    // Timer2: the file named on the command line opens 200 ms from now.
    void ArmCommandLineOpen() { Timer2.start(); }
    // The close sequence has begun: further closes do nothing.
    bool closing() const { return closing_; }
    QAction* samples_option() const { return samples_option_; }

    // --- parts, for tests ---
    QLineEdit* info_field() const { return Edit1; }
    QTableWidget* name_column() const { return ListView1; }
    QTableWidget* value_column() const { return ListView2; }
    QTableWidget* protocol_column() const { return ListView6; }
    QTableWidget* sample_column(int i) const { return samples_[static_cast<std::size_t>(i)]; }
    QPushButton* sample_button(int i) const { return sample_buttons_[static_cast<std::size_t>(i)]; }
    QPushButton* bookmark(int i) const { return bookmarks_[static_cast<std::size_t>(i)]; }
    QScrollBar* frame_scroll_bar() const { return ScrollBar1; }
    QLabel* link_image() const { return Image1; }
    QLabel* status_text() const { return status_text_; }
    QLabel* bad_frames_text() const { return bad_frames_text_; }
    QPushButton* start_button() const { return Button1; }
    QPushButton* play_button() const { return Button6; }
    QComboBox* port_selector() const { return ComboBox1; }
    // A menu entry or menu by its text as shown or by its Russian text, which
    // finds it in every language.
    QAction* action(const QString& text) const;
    QMenu* menu(const QString& title) const;
    QTimer& indicator_timer() { return Timer7; }
    QTimer& command_line_timer() { return Timer2; }
    QTimer& line_timer() { return line_timer_; }

protected:
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Ends a reading run: port closed, controls idle, the info text shown; the
    // lists the run handed over and the window has not taken yet are dropped.
    void StopReading(const QString& info);
    // The reading run has begun with `info` in the info field.
    void StartLineWatch(const QString& info);
    void ApplyLayout();
    void PlaceBookmarks();
    void ShowLinkPicture();

    MainWindowPieces pieces_;
    MainWindowRequests requests_;

    // Set-up of the controls and the menu (main_window_controls.cpp), apart from what they do.
    void BuildControls(QWidget* client);
    // Adapters plugged in or pulled after start: the list follows the nodes of /dev.
    void WatchDevices();
    void BuildTopRow(QWidget* client);
    void BuildColumns(QWidget* client);
    void BuildInfoAndLink(QWidget* client);
    void BuildPositionAndBookmarks(QWidget* client);
    void BuildStatusBar(QWidget* client);
    void BuildMenu();
    void RunMenuCommand(int command);

    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QTableWidget* ListView1 = nullptr;
    QTableWidget* ListView2 = nullptr;
    // The value column's texts as the sheet has them (the column shows them in the
    // language set); a sample takes these, and the recording file keeps them.
    std::vector<std::string> shown_values_;
    QTableWidget* ListView6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QTableWidget*, 3> samples_{};
    std::array<QPushButton*, 3> sample_buttons_{};
    std::array<QPushButton*, 10> bookmarks_{};
    QLineEdit* Edit1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QLabel* status_text_ = nullptr;
    QLabel* bad_frames_text_ = nullptr;  // bad frames of the reading run
    QPlainTextEdit* Memo1 = nullptr;
    QAction* samples_option_ = nullptr;
    QAction* protocol_option_ = nullptr;
    std::array<QMenu*, 4> menus_{};  // Файл, Вид, Дополнительно, Справка

    QTimer Timer1;  // stores frame 1 after start
    QTimer Timer2;  // opens the file named on the command line
    QTimer Timer6;  // deferred start
    QTimer Timer7;  // link indicator back to "Off"
    QTimer line_timer_;  // looks at the reading line
    QFileSystemWatcher device_watch_;  // /dev: adapters plugged in or pulled
    QTimer device_settle_;  // lets the system give a new node its group first
    LineWatch line_watch_;
    QString reading_info_;  // the info text of the reading run, shown again when a silent line wakes
    FrameKeys* frame_keys_ = nullptr;
    bool closing_ = false;
};

}  // namespace kestrovin
