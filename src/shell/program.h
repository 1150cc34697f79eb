// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program object: owns the program-wide state, the recording, the playback
// and the relay of views, and the nine windows, which it creates once, in the
// order of the window table, and wires: each window gets only the pieces it
// uses. The state changes through the methods here; windows never write it.
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_thread.h"
#include "capture/frame.h"
#include "capture/frame_grid.h"
#include "capture/link_indicator.h"
#include "capture/run_changes.h"
#include "files/autosave.h"
#include "files/file_commands.h"
#include "files/settings.h"
#include "params/unit_settings.h"
#include "platform/counter.h"
#include "platform/dialogs.h"
#include "platform/file_hand_over.h"
#include "platform/instance_lock.h"
#include "platform/locale_format.h"
#include "record/frame_store.h"
#include "record/playback.h"
#include "record/playback_timer.h"
#include "record/recording.h"
#include "shell/window_set.h"
#include "views/view_relay.h"

class QActionGroup;
class QSocketNotifier;

namespace kestrovin {

class FirstPlaces;
struct MainWindowRequests;
class PluginMenu;
class ReportCommand;
class TimingCheckRunner;
class TForm1;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;

// How the program meets the desktop. The defaults suit tests: no file
// association written, no marker for other copies.
struct ShellOptions {
    // The first command-line argument: a record file opened 200 ms after start.
    std::optional<std::string> first_argument;
    // Where the file association goes (normally DataHome()); empty: not written.
    std::string data_home;
    // Where the marker of a running copy lives (normally RuntimeFolder()); empty: none.
    std::string lock_folder;
    // The pause at the end of the close sequence, with the event loop running.
    int closing_wait_ms = 2000;
    // The folder where each running copy keeps the recording being read until it
    // is safe, and where lost runs' autosaves are found (normally
    // DefaultAutosaveFolder()); empty: no autosave, and nothing offered at start.
    std::string autosave_folder;
    // The playback timer (tests: one on a clock they move); it must outlive the
    // program. Null: a Qt timer of the program's own.
    PlaybackTimer* playback_timer = nullptr;
};

class Program final : private FileCommandsHost, private RunControl {
public:
    // `settings_path` empty: the settings live in memory only (tests).
    Program(Dialogs& dialogs, LocaleFormat locale, std::string settings_path = {}, ShellOptions shell = {});
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window. The first deferred start then offers the autosaves
    // left by lost runs, one at a time; a file named on the command line opens
    // after these questions. Where only one copy may run and another one runs,
    // a file named on the command line goes to that copy instead: then nothing
    // is shown and false is returned (this copy has nothing left to do).
    bool Start();
    // This copy handed its file to the running copy (Start returned false).
    bool handed_over() const { return handed_over_; }
    // SIGTERM, SIGINT, SIGHUP: the program ends without questions and without
    // the close sequence; the autosave of unsaved data stays for the next start.
    void StopBySignal();
    AutosaveKeeper* autosave() { return autosave_.get(); }
    // The start-up questions about lost runs' autosaves are behind us (or there were none).
    bool recovery_settled() const { return recovery_settled_; }

    TForm1& main_window() const { return *main_window_; }
    TForm3& graph_window() const { return *graph_window_; }
    TForm4& help_window() const { return *help_window_; }
    TForm5& about_window() const { return *about_window_; }
    TForm6& description_window() const { return *description_window_; }
    TForm7& big_display() const { return *big_display_; }
    TForm8& cable_check_window() const { return *cable_check_window_; }
    TForm10& dashboard() const { return *dashboard_; }
    TForm9& settings_dialog() const { return *settings_dialog_; }

    // The windows in the order of the window table (the order of creation).
    const std::vector<QWidget*>& windows() const { return window_set_.windows(); }
    // Window `number` of the window table.
    QWidget& window(int number) const;

    void ShowWindow(QWidget& window);
    // Window `number` of the window table as its menu entry opens it.
    void OpenWindow(int number);
    // Reads the settings file into the record (and the description fields) and
    // moves the windows to their stored places.
    void LoadSettings(bool with_description);
    // Writes the settings file; errors are shown, never thrown.
    void SaveSettings();
    const std::string& settings_path() const { return settings_path_; }
    // Closes every window but the main window, by ascending number.
    void CloseSecondaryWindows();

    // --- state ---
    FrameStore& store() { return store_; }
    Frame& current_frame() { return current_frame_; }
    // Judges the edge times of the reading run and counts its bad frames.
    FrameReader& frame_reader() { return frame_reader_; }
    // The changes of the reading run's latest lists, as many as the store holds frames.
    RunChanges& run_changes() { return run_changes_; }
    Settings& settings() { return settings_; }
    // Samples and bookmarks; the main window shows them after ShowMarks().
    RecordingMarks& marks() { return marks_; }
    // The car's description, kept with the recording; the description window
    // edits a copy of it, whose every change comes back here.
    const Description& description() const { return description_; }
    void SetDescription(const Description& description) override;
    const std::atomic<bool>& inverted_adapter() const { return inverted_adapter_; }
    bool idle() const { return idle_; }
    // The flag and every view's controls that follow it.
    void SetIdle(bool idle) override;
    bool startup_complete() const { return startup_complete_; }
    // The plug-in scan or the file association failed at start: the creation
    // steps after it were skipped.
    bool creation_cut_short() const { return creation_cut_short_; }
    void SetStartupComplete(bool complete) { startup_complete_ = complete; }
    // True while this copy holds the marker that other copies look for.
    bool holds_instance_marker() const { return instance_lock_ && instance_lock_->held(); }
    // The recording's file ("" when it has none), shown in the status bar.
    std::string file_name() const { return ShortFileName(file_path_); }
    // The recording went to or came from `path`: nothing unsaved, the file named.
    void MarkSaved(const std::string& path) override;

    Recording& recording() { return *recording_; }
    Playback& playback() { return *playback_; }
    // Timer4: a step at the chosen speed while playing.
    const PlaybackTimer& playback_timer() const { return *playback_timer_; }
    // The speed chosen in any window's menu: every menu shows it, a running
    // playback takes it at once, and the settings file keeps it at once.
    void ChoosePlaybackSpeed(PlaybackSpeed speed);
    ViewRelay& relay() { return *relay_; }
    FileCommands& files() { return *files_; }
    CapturePort& capture() { return *capture_; }
    TimingCheckRunner& timing_check() { return *timing_check_; }
    // "Файл" → "Отчёт о поездке…".
    ReportCommand& report() { return *report_; }
    // "Сравнить с записью…" of the graph window: the record file at `path` (empty:
    // asked with the open dialog) drawn there beside the recording. The file is
    // only read; one that a load would refuse is refused with the load's words.
    void CompareWith(const std::string& path = {});
    // Reads through another opener from now on (tests: failing or scripted lines).
    // With `counter`, the capture thread times the line on it instead of the
    // system clock (tests: a clock the test moves); it must outlive the program.
    void ReplacePortOpener(std::unique_ptr<SerialPortOpener> opener, const PerformanceCounter* counter = nullptr);
    SerialPortOpener& port_opener() { return *opener_; }
    Dialogs& dialogs() { return dialogs_; }
    const LocaleFormat& locale() const { return locale_; }

private:
    void CreateWindows();
    // What the main window asks of the program.
    MainWindowRequests MainWindowRequestsToProgram();
    void WireWindows();
    // The drive report's entry in the file menu (drive_report_entry.cpp).
    void WireReport();
    // The graph window's comparison with a second record file (graph_compare_entry.cpp).
    void WireCompare();
    // The speed menus of the three play buttons and of "Вид" (playback_speed_entry.cpp).
    void WirePlaybackSpeed();
    // Every speed menu checks the speed of the settings; a running playback takes its interval.
    void ApplyPlaybackSpeed();
    std::vector<QActionGroup*> speed_menus_;  // owned by their windows
    // The windows open at the last exit come back, activated or not; true when one did.
    bool RestoreWindows(bool activate);

    // Start-up and shut-down (start_up.cpp, close_sequence.cpp).
    // The main window's creation steps, from the idle flag to the link indicator.
    void RunCreationSteps();
    bool creation_cut_short_ = false;
    // The plug-in scan of the start; true when it ended with an error.
    bool ScanPlugins();
    // Writes the file association; false (the error shown) when it could not.
    bool Registrate();
    // Timer2: the settings again, then the record file named on the command line.
    void OpenCommandLineFile();
    // Timer6, at every showing of the main window: the windows of the last
    // exit, the check for another copy, the marker held, start-up complete.
    void DeferredStart();
    // The file of the command line to the running copy; true when it took it.
    bool HandFileToRunningCopy();
    // With the marker held: the files other copies hand over are taken.
    void ListenForHandedFiles();
    void TakeHandedFiles();
    // The files handed over, each opened as the command line's is (with the
    // question about unsaved data), once the start-up questions are behind.
    void OpenHandedFiles();
    std::unique_ptr<FileReceiver> file_receiver_;
    std::unique_ptr<QSocketNotifier> file_notifier_;  // declared after the receiver: it goes first
    std::vector<std::string> handed_files_;
    bool opening_handed_ = false;
    bool handed_over_ = false;
    bool hand_over_failed_ = false;  // the running copy did not take the file: this copy opens it
    // The close sequence after the main window has stopped reading and playback.
    void ShutDown();
    // After ClearRecording: file name, samples, info and description emptied.
    void ViewsCleared();
    IniFile& SettingsFile();
    // The recording with its marks and description into the autosave, a failure into the info field.
    void AutosaveRecording();
    // Once, from the first deferred start: restore or drop each lost run's autosave.
    void OfferRecovery();
    // One lost run's autosave, held by `claim`, offered; false when the program
    // was stopped by a signal during the question.
    bool OfferLostRun(const std::string& path, AutosaveClaim& claim);
    bool command_line_waits_ = false;  // the command-line open came before the recovery questions

    // FileCommandsHost
    Description DescriptionFields() const override;
    bool EditDescription() override;
    void ShowDescription() override;
    void FinishStartUp() override;
    void SetInfo(const std::string& text) override;
    bool HasFile() const override { return !file_path_.empty(); }
    void MarksChanged() override;
    void ShowSamplesView() override;
    void RebuildGraph() override;
    void ForgetReadingRun() override;

    // RunControl
    bool IsIdle() const override { return idle_; }
    void StopInitialTimer() override;
    void StoreFilled() override;
    void SaveRecording() override;
    void RecordingCleared() override { ViewsCleared(); }

    // "Графики": the graph window shows, then its lists are filled under the
    // current units and its series applied.
    void OpenGraphWindow(bool activate = true);
    // The open graph window rebuilt for the recording as it is now, without
    // the focus and under the window the user is working in.
    void ReopenGraphWindow();

    Dialogs& dialogs_;
    LocaleFormat locale_;
    std::string settings_path_;
    ShellOptions shell_;
    std::unique_ptr<InstanceLock> instance_lock_;  // released at the end of the close sequence
    std::unique_ptr<IniFile> settings_file_;

    FrameStore store_;
    Frame current_frame_;
    FrameReader frame_reader_;
    RunChanges run_changes_{kStoreCapacity};
    LinkIndicator indicator_;
    Settings settings_;
    RecordingMarks marks_;
    Description description_;
    std::atomic<bool> inverted_adapter_{false};
    bool idle_ = true;
    bool startup_complete_ = false;
    std::string file_path_;  // the recording's file as given to the save or the load; "" when it has none

    std::unique_ptr<ViewRelay> relay_;
    std::unique_ptr<Recording> recording_;
    std::unique_ptr<Playback> playback_;
    std::unique_ptr<PlaybackTimer> own_playback_timer_;
    PlaybackTimer* playback_timer_ = nullptr;  // Timer4: own_playback_timer_ or the one of ShellOptions
    std::unique_ptr<FileCommands> files_;

    WindowSet window_set_;  // made from the window table
    std::unique_ptr<TForm1> main_window_;
    std::unique_ptr<TForm3> graph_window_;
    std::unique_ptr<TForm4> help_window_;
    std::unique_ptr<TForm5> about_window_;
    std::unique_ptr<TForm6> description_window_;
    std::unique_ptr<TForm7> big_display_;
    std::unique_ptr<TForm8> cable_check_window_;
    std::unique_ptr<TForm10> dashboard_;
    std::unique_ptr<TForm9> settings_dialog_;
    std::unique_ptr<PluginMenu> plugins_;  // its entries belong to the main window
    std::unique_ptr<ReportCommand> report_;
    // The windows without a kept place, opened beside the main window.
    std::unique_ptr<FirstPlaces> first_places_;
    // Declared after the windows: the capture thread ends before they go.
    SystemCounter clock_;
    std::unique_ptr<SerialPortOpener> opener_;
    std::unique_ptr<CaptureSink> capture_sink_;
    std::unique_ptr<CapturePort> capture_;
    std::unique_ptr<TimingCheckRunner> timing_check_;
    std::string simulator_error_;
    // Last, so that it ends first: it writes what it was handed to the end.
    std::unique_ptr<AutosaveKeeper> autosave_;
    bool places_read_ = false;
    bool recovery_offered_ = false;
    bool recovery_settled_ = false;
    bool stopping_ = false;
};

}  // namespace kestrovin
