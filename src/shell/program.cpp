// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "capture/port_opener.h"
#include "checks/cable_check_window.h"
#include "checks/timing_check_runner.h"
#include "files/description_window.h"
#include "files/save_changes.h"
#include "files/settings_dialog.h"
#include "ui/window_table.h"
#include "graph/graph_window.h"
#include "platform/ini_file.h"
#include "platform/port_map.h"
#include "platform/translation.h"
#include "plugins/plugin_menu.h"
#include "report/report_command.h"
#include "shell/about_window.h"
#include "shell/help_window.h"
#include "shell/live_views.h"
#include "shell/window_places.h"
#include "ui/capture_events.h"
#include "ui/qt_playback_timer.h"
#include "ui/text.h"
#include "views/big_display.h"
#include "views/dashboard.h"
#include "views/main_window.h"
#include "views/pictures.h"

namespace kestrovin {

// Members are built in dependency order: the relay before the recording that attaches to it, the
// windows before LoadSettings moves them, and the capture sink before ReplacePortOpener builds a
// capture port that reports into it.
Program::Program(Dialogs& dialogs, LocaleFormat locale, std::string settings_path, ShellOptions shell)
    : dialogs_(dialogs), locale_(std::move(locale)), settings_path_(std::move(settings_path)), shell_(std::move(shell)) {
    // With no lock folder there is no InstanceLock, so holds_instance_marker() stays false for the
    // whole run.
    if (!shell_.lock_folder.empty()) instance_lock_ = std::make_unique<InstanceLock>("Kestrovin", shell_.lock_folder);
    // The requests read settings_ and playback_timer_ at each call, so a new speed or new units
    // take effect without rewiring. playback_timer_ is only set further down, so these requests
    // must not run before that.
    relay_ = std::make_unique<ViewRelay>(
        store_, RelayRequests{
                    .shown_frame = [this](int k) { return BuildShownFrame(store_, k, settings_.units, locale_); },
                    .set_info = [this](const std::string& text) { SetInfo(text); },
                    .start_playback_timer = [this] { playback_timer_->Start(PlaybackInterval(settings_.playback_speed)); },
                    .stop_playback_timer = [this] { playback_timer_->Stop(); },
                });
    recording_ = std::make_unique<Recording>(store_, current_frame_, dialogs_);
    recording_->Attach(*relay_, static_cast<RunControl&>(*this));
    relay_->SetRecording(*recording_);
    playback_ = std::make_unique<Playback>(*relay_);
    // A timer from ShellOptions is used but not owned. Without one, the program makes its own Qt
    // timer, and playback_timer_ points at whichever timer is in use.
    if (shell_.playback_timer == nullptr) own_playback_timer_ = std::make_unique<QtPlaybackTimer>();
    playback_timer_ = own_playback_timer_ ? own_playback_timer_.get() : shell_.playback_timer;
    // Each tick of the timer advances the playback by one step.
    playback_timer_->OnStep([this] { playback_->Step(); });
    files_ = std::make_unique<FileCommands>(store_, *recording_, *relay_, static_cast<RunControl&>(*this), marks_,
                                            dialogs_, locale_, static_cast<FileCommandsHost&>(*this));

    // While reading, every stored frame goes to this copy's own autosave; a deletion
    // is unsaved data too, even in a recording that came from a file; clearing drops it.
    if (!shell_.autosave_folder.empty())
        autosave_ = std::make_unique<AutosaveKeeper>(NewAutosavePath(shell_.autosave_folder));
    // An appended frame is autosaved only while not idle, that is, while reading. Frames appended
    // in any other state write nothing.
    recording_->on_appended = [this] {
        if (!idle_) AutosaveRecording();
    };
    // A deletion is autosaved whatever the idle flag says.
    recording_->on_deleted = [this] { AutosaveRecording(); };
    // Clearing deletes the autosave file, so a cleared recording leaves nothing to offer at the
    // next start.
    recording_->on_cleared = [this] {
        if (autosave_) autosave_->Remove();
    };

    // The wait and the timing check run on the same clock_ as the capture.
    timing_check_ = std::make_unique<TimingCheckRunner>(dialogs_, locale_, clock_, SleepingMarkWait(clock_),
                                                        [this](const std::string& text) { SetInfo(text); });

    // CreateWindows must come first: WireWindows and FirstPlaces both dereference the window
    // members it fills.
    CreateWindows();
    WireWindows();
    first_places_ = std::make_unique<FirstPlaces>(*main_window_);

    SimulatorOptions simulator;
    // An invalid value keeps the default simulator options. The message goes to stderr now and is
    // also kept for Start, which shows it as an error once the main window is up.
    if (const char* options = std::getenv("KESTROVIN_SIMULATOR")) {
        try {
            simulator = ParseSimulatorOptions(options);
        } catch (const std::invalid_argument& error) {
            simulator_error_ = error.what();
            std::cerr << "kestrovin: KESTROVIN_SIMULATOR: " << simulator_error_ << '\n';
        }
    }
    // This is the first read, so places_read_ is still false. Windows with no stored place are
    // handed to first_places_ to open beside the main window.
    LoadSettings(true);
    settings_dialog_->ShowSettingsInDialog();
    capture_sink_ = std::make_unique<QtCaptureSink>(*main_window_);
    // ReadPortOverrides gets SettingsFile(), which reopens the file from disk when a settings path
    // is set.
    ReplacePortOpener(std::make_unique<PortOpener>(clock_, ReadPortOverrides(SettingsFile()), std::move(simulator)));
    // After the settings are read: the port list needs the port names kept there.
    RunCreationSteps();
    // After the plug-ins, whose entries follow "Байты протокола" in "Вид".
    WirePlaybackSpeed();
}

// Each request is a lambda over this. opener_ and capture_ are read when the request is called, so
// after ReplacePortOpener the requests reach the new objects.
MainWindowRequests Program::MainWindowRequestsToProgram() {
    return {
        .list_ports = [this] { return opener_->ListPorts(); },
        .port_is_simulator = [this](int port) { return opener_->IsSimulator(port); },
        .open_port = [this](int port) { return capture_->OpenCapturePort(port); },
        .close_port = [this] { capture_->CloseCapturePort(); },
        .port_error = [this] { return opener_->LastError(); },
        .port_hint = [this] { return capture_->Hint(); },
        .before_reading =
            [this] {
                // Before reading starts, the about and description windows close and the
                // description's additional text is cleared.
                about_window_->close();
                description_window_->close();
                description_window_->ClearAdditional();
            },
        .is_idle = [this] { return idle_; },
        .set_idle = [this](bool idle) { SetIdle(idle); },
        .startup_complete = [this] { return startup_complete_; },
        .deferred_start = [this] { DeferredStart(); },
        .open_command_line = [this] { OpenCommandLineFile(); },
        .stop_for_closing =
            [this] {
                // idle_ is set directly instead of through SetIdle, so the views' controls are not
                // updated during closing.
                capture_->CloseCapturePort();
                idle_ = true;
                playback_->Stop();
            },
        .shut_down = [this] { ShutDown(); },
        .redraw = [this] { relay_->DrawFrame(store_.current_frame()); },
        .save = [this] { files_->Save(); },
        .load = [this](const std::string& path) { files_->Load(path); },
        .show_description = [this] { description_window_->ShowNonModal(false); },
        .show_window = [this](int number) { OpenWindow(number); },
        .timing_check = [this](const std::string& port_text) { timing_check_->N25Click(*opener_, port_text); },
        .cable_check = [this](const std::string& port_text) { cable_check_window_->N32Click(port_text); },
        .save_changes =
            [this] { SaveRunChanges(run_changes_, dialogs_, [this](const std::string& text) { SetInfo(text); }); },
        .info_changed = [this](const std::string& text) { relay_->ShowInfo(text); },
        .line_activity = [this] { return capture_->Activity(); },
    };
}

// Each maker stores its window in a member and returns it. Create(kWindows) calls the makers in
// the table's order, and window(number) later looks the window up in the set.
void Program::CreateWindows() {
    // One maker for every row of the window table; the set makes them in the table's order.
    window_set_.Add(1, [this] {
        main_window_ = std::make_unique<TForm1>(
            MainWindowPieces{*recording_, *playback_, store_, current_frame_, frame_reader_, run_changes_,
                             indicator_, marks_, dialogs_},
            MainWindowRequestsToProgram());
        return main_window_.get();
    });
    window_set_.Add(3, [this] {
        graph_window_ = std::make_unique<TForm3>(store_, settings_, dialogs_, locale_);
        return graph_window_.get();
    });
    window_set_.Add(4, [this] {
        help_window_ = std::make_unique<TForm4>();
        return help_window_.get();
    });
    window_set_.Add(5, [this] {
        about_window_ = std::make_unique<TForm5>();
        return about_window_.get();
    });
    window_set_.Add(6, [this] {
        description_window_ = std::make_unique<TForm6>();
        return description_window_.get();
    });
    window_set_.Add(7, [this] {
        big_display_ = std::make_unique<TForm7>(*recording_, *playback_);
        return big_display_.get();
    });
    window_set_.Add(8, [this] {
        // opener_ is still null when this window is made, since ReplacePortOpener runs later in
        // the constructor. The lambda fetches the current opener at each use.
        cable_check_window_ = std::make_unique<TForm8>(
            dialogs_, CableCheckRequests{
                          .port_opener = [this]() -> SerialPortOpener& { return *opener_; },
                          .hide_main_window = [this] { main_window_->hide(); },
                          .show_main_window = [this] { main_window_->show(); },
                      });
        return cable_check_window_.get();
    });
    window_set_.Add(9, [this] {
        settings_dialog_ = std::make_unique<TForm9>(settings_, dialogs_);
        return settings_dialog_.get();
    });
    window_set_.Add(10, [this] {
        dashboard_ = std::make_unique<TForm10>(settings_.units, *recording_, *playback_);
        return dashboard_.get();
    });
    // kWindows decides the order of creation, whatever the order of the Add calls above.
    window_set_.Create(kWindows);
}

void Program::WireWindows() {
    // This runs after every window exists; the views are registered with the relay before the
    // other wiring.
    window_set_.RegisterViews(*relay_);
    WireReport();
    WireCompare();
    WireLiveViews(*this);
    graph_window_->move_to_frame = [this](int k) { recording_->MoveToFrame(k); };
    graph_window_->delete_current_frame = [this] { recording_->DeleteCurrentFrame(); };
    graph_window_->save_settings = [this] { SaveSettings(); };

    // Each showing of the dialog rereads the settings file but leaves the description alone.
    settings_dialog_->on_show = [this] { LoadSettings(false); };
    // The capture thread reads this atomic, which follows the dialog's Adapter setting.
    settings_dialog_->on_changed = [this] { inverted_adapter_ = settings_.Adapter; };
    settings_dialog_->on_applied = [this] {
        if (main_window_->isVisible()) relay_->DrawFrame(store_.current_frame());
        if (graph_window_->isVisible()) {  // new units: redraw, then entries with the new names
            graph_window_->ScrollBar1Change();
            graph_window_->ComboADD();
        }
    };
    // Before start-up completes, closing the dialog does not write the settings file.
    settings_dialog_->on_closed = [this] {
        if (startup_complete_) SaveSettings();
    };
    // The window edits a copy of the program's description: each change comes
    // back, and counts as unsaved once the recording has a file.
    description_ = description_window_->Fields();
    // A change in the description window marks the recording unsaved only once it has a file.
    description_window_->on_changed = [this] {
        description_ = description_window_->Fields();
        if (HasFile()) store_.unsaved = true;
    };
    description_window_->on_closed = [this] {
        if (main_window_->isVisible()) main_window_->activateWindow();
    };
}

QWidget& Program::window(int number) const { return window_set_.window(number); }

// The old capture port is closed before its opener is replaced, since that port was built on the
// old opener.
void Program::ReplacePortOpener(std::unique_ptr<SerialPortOpener> opener, const PerformanceCounter* counter) {
    if (capture_) capture_->CloseCapturePort();
    opener_ = std::move(opener);
    // With no counter given, the line is timed on the program's own clock_.
    const PerformanceCounter& timing = counter != nullptr ? *counter : static_cast<const PerformanceCounter&>(clock_);
    // A list handed over while the store holds frames makes the recording
    // unsaved; this runs on the capture thread and touches only the atomics.
    capture_ = std::make_unique<CapturePort>(*opener_, timing, *capture_sink_, inverted_adapter_, [this] {
        // The store's first frame number is 1, so a value above 1 means at least one frame is
        // stored. For example, next_frame_number 1 means an empty store and nothing turns unsaved.
        if (store_.next_frame_number.load() > 1) store_.unsaved.store(true);
    });
}

// The check and the port are stopped here, before any member is destroyed.
Program::~Program() {
    cable_check_window_->StopCheck();
    capture_->CloseCapturePort();
}

// With no autosave folder this does nothing. The snapshot carries the frames together with
// samples, bookmarks and description, and a failure is reported once, when it is taken.
void Program::AutosaveRecording() {
    if (!autosave_) return;
    autosave_->Store(TakeSnapshot(store_, RecordingExtras{marks_.samples, marks_.bookmarks, DescriptionFields()}));
    if (const std::optional<std::string> failure = autosave_->TakeFailure()) SetInfo(*failure);
}

void Program::OfferRecovery() {
    // Only the first call does anything; later deferred starts return at once.
    if (recovery_offered_) return;
    recovery_offered_ = true;
    if (autosave_) {
        for (const std::string& path : AutosavesIn(shell_.autosave_folder)) {
            // This copy's own autosave is never offered.
            if (path == autosave_->path()) continue;
            // A copy that still runs holds its own: it is not asked about, read or touched.
            const std::unique_ptr<AutosaveClaim> claim = AutosaveClaim::Take(path);
            // No claim means another running copy holds this file, so it is left alone.
            if (!claim) continue;
            // A signal during a question stops the loop. recovery_settled_ then stays false, and
            // neither the command-line file nor handed files are opened.
            if (!OfferLostRun(path, *claim)) return;
        }
    }
    recovery_settled_ = true;
    // The command-line file waited for these questions, so it opens now, before the handed files.
    if (command_line_waits_) {
        command_line_waits_ = false;
        OpenCommandLineFile();
    }
    OpenHandedFiles();
}

bool Program::OfferLostRun(const std::string& path, AutosaveClaim& claim) {
    const FoundAutosave found = FindAutosave(path);
    // A damaged autosave is reported first. Every kind other than Offer then drops its claim and
    // the loop goes on.
    if (found.kind == FoundAutosave::Kind::Damaged) dialogs_.Error(found.text);
    if (found.kind != FoundAutosave::Kind::Offer) {
        claim.Drop();  // nothing of it is left at its name
        return true;
    }
    const DialogResult answer = dialogs_.Message("Kestrovin", found.text, DialogIcon::Question, DialogButtons::YesNo);
    if (stopping_) return false;  // ended by a signal during the question: nothing was answered
    if (answer != DialogResult::Yes) {
        // Answering No deletes the lost run's file.
        std::remove(path.c_str());  // dropped on purpose
        claim.Drop();
        return true;
    }
    // Another lost run taken in before, or anything else unsaved, goes only
    // through the question about unsaved data; kept, this one waits for the next start.
    if (store_.unsaved) recording_->ConfirmDiscard();
    if (store_.unsaved) return true;
    files_->Restore(found.snapshot);
    // The restored run has no file, so it is unsaved data with no file name.
    file_path_.clear();  // an unsaved recording of no file
    main_window_->ShowFileName(file_name());
    // The lost run's file goes only once this copy's own autosave holds it.
    AutosaveRecording();
    // If the write failed, the lost run's file stays where it is. autosave_ is non-null here
    // because OfferRecovery only calls this when it exists.
    if (autosave_->Written()) {
        std::remove(path.c_str());
        claim.Drop();
    }
    return true;
}

void Program::StopBySignal() {
    // stopping_ tells a question that is still open that its answer no longer counts.
    stopping_ = true;
    QCoreApplication::exit(0);  // quit() would close the windows, with their questions
}

IniFile& Program::SettingsFile() {
    // A file on disk is read afresh every time; settings in memory live for the whole run.
    if (!settings_file_ || !settings_path_.empty()) settings_file_ = OpenIniFile(settings_path_);
    return *settings_file_;
}

void Program::LoadSettings(bool with_description) {
    IniFile& ini = SettingsFile();
    // When with_description is false, ReadSettings gets a null pointer, so the description stays
    // as it is.
    Description description = description_;
    WindowPositions positions;
    ReadSettings(ini, settings_, with_description ? &description : nullptr, &positions);
    // In the constructor speed_menus_ is still empty at this point, so only the timer interval is
    // checked.
    ApplyPlaybackSpeed();
    if (with_description) SetDescription(description);
    // The settings are first read while the windows are being made: a window
    // without a kept place then waits to open beside the main window.
    const bool first_read = !places_read_;
    places_read_ = true;
    for (const WindowEntry& entry : kWindows) {
        if (!entry.placed) continue;
        QWidget& placed = window(entry.number);
        const std::string key = std::to_string(entry.number) + "X";
        // The main window is always moved. Another window moves only if the file has its key:
        // window 3 needs "FormPos"/"3X", since the default "?" marks a missing key.
        if (entry.main || ini.ReadString("FormPos", key, "?") != "?") {
            placed.move(positions[entry.number].x, positions[entry.number].y);
            first_places_->Placed(placed);
        } else if (first_read) {
            // The big display and the dashboard take each other's place on the screen.
            std::vector<QWidget*> partners;
            // The big display waits together with the dashboard, so the two share one opening
            // place.
            if (&placed == big_display_.get()) partners.push_back(dashboard_.get());
            first_places_->Await(placed, partners);
        }
    }
    // This runs after the loop, so any stored place of the dashboard is replaced. It follows the
    // big display: waiting with it, or moved onto its position.
    if (first_places_->Awaits(*big_display_)) {
        first_places_->Await(*dashboard_, {big_display_.get()});
    } else {
        dashboard_->move(big_display_->pos());
        first_places_->Placed(*dashboard_);
    }
    // The capture thread's copy of Adapter is refreshed from the settings just read.
    inverted_adapter_ = settings_.Adapter;
}

void Program::SaveSettings() {
    std::optional<OpenWindows> closing;
    // Before start-up completes, the graph and help windows' visibility is written as well. After
    // that, closing is nullopt.
    if (!startup_complete_) closing = OpenWindows{graph_window_->isVisible(), help_window_->isVisible()};
    WindowPositions positions;
    for (const WindowEntry& entry : kWindows)
        if (entry.placed) {
            // A window never opened is kept where it would have opened.
            const QPoint at = first_places_->PlaceOf(window(entry.number));
            positions[entry.number] = {at.x(), at.y()};
        }
    try {
        WriteSettings(SettingsFile(), settings_, description_, positions, closing);
    } catch (const std::exception& error) {
        dialogs_.Error(Fill(Tr("Program", "Настройки не записаны в %1: %2"), {settings_path_, error.what()}));
    }
}

bool Program::Start() {
    // When the file went to the running copy, nothing is shown and the caller ends this copy.
    if (HandFileToRunningCopy()) return false;
    main_window_->show();
    if (!simulator_error_.empty()) dialogs_.Error(simulator_error_);
    main_window_->StartInitialTimer();
    return true;
}

void Program::ShowWindow(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

void Program::OpenWindow(int number) {
    // The graph window needs its lists filled after showing, so it goes through OpenGraphWindow.
    if (number == 3)
        OpenGraphWindow();
    else
        ShowWindow(window(number));
}

void Program::OpenGraphWindow(bool activate) {
    if (activate)
        ShowWindow(*graph_window_);
    else
        ShowWithoutActivating(*graph_window_);
    // The lists are filled after showing, under the current units.
    graph_window_->ComboADD();
    graph_window_->RefreshSeriesLists();
}

void Program::ReopenGraphWindow() {
    QWidget* const active = QApplication::activeWindow();
    // The active window is noted before the reopen, so it can be raised above the graph window
    // again.
    WithoutActivating(*graph_window_, [this] { graph_window_->Reopen(); });
    // Shown again, it would stand over the window the user is working in.
    if (active != nullptr && active != graph_window_.get()) active->raise();
}

void Program::CloseSecondaryWindows() {
    std::vector<int> numbers;
    for (const WindowEntry& entry : kWindows)
        if (!entry.main) numbers.push_back(entry.number);
    // Sorting makes the closing order ascending by number, whatever the order of the table.
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers) window(number).close();
}

bool Program::RestoreWindows(bool activate) {
    if (settings_.Graphs) OpenGraphWindow(activate);
    if (settings_.Metodika) {
        if (activate)
            ShowWindow(*help_window_);
        else
            ShowWithoutActivating(*help_window_);
    }
    // The return value is true when either window was stored as open, even if it was already
    // showing.
    return settings_.Graphs || settings_.Metodika;
}

void Program::SetIdle(bool idle) {
    // The flag is set before the views are told, so they see the new state.
    idle_ = idle;
    relay_->ShowIdle(idle);
}

void Program::StopInitialTimer() { main_window_->StopInitialTimer(); }
void Program::SaveRecording() { files_->Save(); }

void Program::StoreFilled() {
    // The main window learns the store is full before the recording is saved.
    main_window_->StoreFilled();
    files_->Save();
}

void Program::MarkSaved(const std::string& path) {
    store_.unsaved = false;
    // The autosave goes once the recording is in its file.
    if (autosave_) autosave_->Remove();  // the recording is safe in its file
    file_path_ = path;
    main_window_->ShowFileName(file_name());
}

void Program::ViewsCleared() {
    main_window_->ShowCleared();
    for (auto& sample : marks_.samples) sample.clear();
    // With no file, the cleared description texts come back through on_changed without marking the
    // recording unsaved.
    file_path_.clear();  // first: emptying the texts of a recording without a file leaves it saved
    main_window_->ShowFileName(file_name());
    description_window_->ClearTexts();
    // Rebuilt for the empty recording on showing; "Читать" keeps the focus.
    if (graph_window_->isVisible()) ReopenGraphWindow();
}

Description Program::DescriptionFields() const { return description_; }
void Program::SetDescription(const Description& description) {
    // SetFields triggers on_changed, which updates description_ already. Reading the fields again
    // keeps the copy equal to what the window holds.
    description_window_->SetFields(description);  // each change comes back through on_changed
    description_ = description_window_->Fields();
}
bool Program::EditDescription() { return description_window_->EditModally(); }
void Program::ShowDescription() { description_window_->ShowNonModal(true); }
void Program::FinishStartUp() { main_window_->FinishStartUp(); }
void Program::SetInfo(const std::string& text) { main_window_->SetInfo(text); }
void Program::MarksChanged() { main_window_->ShowMarks(); }
void Program::ShowSamplesView() {
    // trigger() runs the option's own action, as a click would. It only fires when the option is
    // unchecked, so a checked option stays checked.
    if (!main_window_->samples_option()->isChecked()) main_window_->samples_option()->trigger();
}

void Program::ForgetReadingRun() { main_window_->ForgetReadingRun(); }

void Program::RebuildGraph() {
    // A hidden graph window is left as it is; it refreshes itself when it is opened.
    if (!graph_window_->isVisible()) return;
    ReopenGraphWindow();
    graph_window_->RefreshSeriesLists();
}

}  // namespace kestrovin
