// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>

#include "capture/frame_decoder.h"
#include "capture/reading_control.h"
#include "params/conversions.h"
#include "platform/port_map.h"
#include "platform/translation.h"
#include "ui/capture_events.h"
#include "views/port_box.h"
#include "ui/list_escape.h"
#include "ui/table_columns.h"
#include "ui/text.h"
#include "ui/window_frame.h"
#include "views/bad_frames.h"
#include "views/frame_keys.h"
#include "views/main_layout.h"
#include "views/pictures.h"

namespace kestrovin {
namespace {

// The parts are placed at fixed y positions within this height; the status bar at 589 with height
// 19 ends exactly at 608.
constexpr int kClientHeight = 608;
constexpr const char* kSimulatorReading = KV_TEXT("MainWindow", "Симулятор, не машина: идёт считывание...");
constexpr const char* kSimulatorPortTip =
    KV_TEXT("MainWindow", "Встроенный симулятор двигателя: выдуманные данные, не автомобиль");
// The sample columns start below the row of sample buttons, which are moved to y 0.
constexpr int kListTop = 24;

// A sample's values as the window shows them; the sample itself keeps the texts of the sheet.
QStringList Texts(const std::vector<std::string>& entries) {
    QStringList texts;
    for (const std::string& entry : entries) texts << Q(ShownValueText(entry));
    return texts;
}

}  // namespace

TForm1::TForm1(MainWindowPieces pieces, MainWindowRequests requests)
    : pieces_(pieces), requests_(std::move(requests)) {
    // Controls and menu are built first because every connection and event filter below refers to
    // them.
    auto* client = new QWidget(this);
    setCentralWidget(client);
    SetUpWindowFrame(this, 1);
    BuildControls(client);
    BuildMenu();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    // The closed box names the simulator as well, whether chosen or typed.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        const PortChoice port = PortFromSelector(text.toStdString());
        // port.number is empty when the text holds no port number; then the simulator check is
        // skipped and the plain tip is shown.
        const bool simulator = port.number && requests_.port_is_simulator(*port.number);
        ComboBox1->setToolTip(Q(simulator ? Tr("MainWindow", kSimulatorPortTip) : Tr("MainWindow", "Com port")));
    });
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) { requests_.info_changed(S(text)); });
    // Sample and bookmark buttons go through eventFilter so the right button can be told apart;
    // clicked reports only the left one.
    for (QPushButton* button : sample_buttons_) button->installEventFilter(this);
    for (QPushButton* button : bookmarks_) button->installEventFilter(this);

    // A single-shot 30 ms append; FinishStartUp can stop it and append at once instead.
    Timer1.setSingleShot(true);
    Timer1.setInterval(30);
    connect(&Timer1, &QTimer::timeout, this, [this] { pieces_.recording.AppendFrame(); });
    Timer2.setSingleShot(true);
    Timer2.setInterval(200);
    connect(&Timer2, &QTimer::timeout, this, [this] {
        Timer2.stop();
        requests_.open_command_line();
    });
    // showEvent starts it, so deferred_start runs 250 ms after each show.
    Timer6.setSingleShot(true);
    Timer6.setInterval(250);
    connect(&Timer6, &QTimer::timeout, this, [this] { requests_.deferred_start(); });
    // A repeating one-second call of WatchLine; StopReading stops it.
    line_timer_.setInterval(1000);
    connect(&line_timer_, &QTimer::timeout, this, &TForm1::WatchLine);
    Timer7.setSingleShot(true);
    // Every decoded edge list and StopReading restart it, so the indicator is told it timed out
    // only after kLinkIndicatorTimeoutMs without either.
    Timer7.setInterval(kLinkIndicatorTimeoutMs);
    connect(&Timer7, &QTimer::timeout, this, [this] {
        pieces_.indicator.TimedOut();
        ShowLinkPicture();
    });

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TForm1::EscapePressed);
    KeepEscapeInOpenList(ComboBox1);
    // The port changes only when the list is open or typed into: a closed list
    // keeps its port under the arrow keys and the wheel.
    ComboBox1->installEventFilter(this);
    // Up and Down on a button would carry the focus into the port field, where
    // Left and Right then edit the text instead of stepping frames.
    for (QPushButton* button : {Button1, Button5, Button6}) button->installEventFilter(this);
    frame_keys_ = new FrameKeys(this, ScrollBar1);
    // The three lists and the three sample columns become wheel areas of the FrameKeys built on
    // ScrollBar1.
    for (QTableWidget* list : std::initializer_list<QTableWidget*>{ListView1, ListView2, ListView6})
        frame_keys_->AddWheelArea(list->viewport());
    for (QTableWidget* sample : samples_) frame_keys_->AddWheelArea(sample->viewport());

    ApplyLayout();
    layout()->activate();  // fixes the window size around the client area and the menu
}

// Events posted to the window are told apart by their registered types.
void TForm1::customEvent(QEvent* event) {
    if (event->type() == EdgeListEvent::kType) {
        // The list is moved out of the event, which Qt deletes once this call returns.
        DecodeEdgeList(std::move(static_cast<EdgeListEvent*>(event)->list()));
    } else if (event->type() == CaptureInfoEvent::kType) {
        // The reading thread hands over its text as written; it is translated here.
        Edit1->setText(Q(Tr("Reading", static_cast<CaptureInfoEvent*>(event)->text().toStdString().c_str())));
    } else if (event->type() == LineLostEvent::kType) {
        LineLost();
    }
}

void TForm1::FillPortList() {
    FillPortBox(*ComboBox1, requests_.list_ports(), Q(Tr("MainWindow", kSimulatorPortTip)));
    // The first port is chosen, or none when the list is empty.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // The run script preselects a port (the simulator) so that "Читать" shows a live drive.
    const QString preselected = qEnvironmentVariable("KESTROVIN_PORT");
    // An unset or empty KESTROVIN_PORT leaves the first port selected.
    if (!preselected.isEmpty()) ComboBox1->setCurrentText(preselected);
}

void TForm1::WatchDevices() {
    // A new node gets its group and mode from the system a moment after it appears.
    device_settle_.setSingleShot(true);
    device_settle_.setInterval(1000);
    connect(&device_settle_, &QTimer::timeout, this, [this] {
        // While the drop-down is open the refresh is skipped, and it comes only with a later
        // change in /dev.
        if (!ComboBox1->view()->isVisible()) RefreshPortList();
    });
    device_watch_.addPath(QStringLiteral("/dev"));
    connect(&device_watch_, &QFileSystemWatcher::directoryChanged, this, [this] { device_settle_.start(); });
}

// Keeps what the box showed across the refill: the entry with the same text is selected again,
// otherwise the index becomes -1 and the old text goes back as edit text.
void TForm1::RefreshPortList() {
    const QString text = ComboBox1->currentText();
    FillPortBox(*ComboBox1, requests_.list_ports(), Q(Tr("MainWindow", kSimulatorPortTip)));
    const int item = ComboBox1->findText(text);
    ComboBox1->setCurrentIndex(item);
    if (item < 0) ComboBox1->setEditText(text);
}

void TForm1::Button1Click() {
    // The caption holds the state: ShowIdle writes the read caption while idle, so any other
    // caption means reading runs and this click stops it.
    if (!Button1->text().contains(Q(Tr("MainWindow", "Читать")))) {
        StopReading(Q(Tr("MainWindow", "Чтение остановлено...")));
        return;
    }
    // ConfirmDiscard is asked before any reset; if the store is still unsaved afterwards, nothing
    // below runs.
    pieces_.recording.ConfirmDiscard();
    if (pieces_.store.unsaved) return;  // the user kept the data
    pieces_.recording.ClearRecording();  // frame numbering starts at 1 again
    requests_.before_reading();
    // The reader, the run changes and the bad-frames panel are reset before the port is opened, so
    // a failed open still leaves them empty.
    pieces_.frame_reader.Reset();
    pieces_.run_changes.Clear();
    ShowBadFrames();
    const PortChoice port = PortFromSelector(ComboBox1->currentText().toStdString());
    // A text that yields no port number shows an error and leaves the window idle.
    if (!port.number) {
        pieces_.dialogs.Error(NotAnIntegerMessage(port.number_text));
        return;
    }
    if (!requests_.open_port(*port.number)) {
        // The first line as always; below it why, and what to do about it.
        const std::string reason = requests_.port_error();
        Edit1->setText(Q(reason));
        pieces_.dialogs.Message("Kestrovin", OpenFailedMessage(port.number_text, reason), DialogIcon::None,
                                DialogButtons::Ok);
        return;
    }
    // The idle state is left only after a successful open.
    requests_.set_idle(false);
    // A slow USB adapter is named once per reading run; reading goes on. Made-up
    // data say so, so that a simulated drive is never taken for a car.
    const std::string hint = requests_.port_hint();
    if (!hint.empty()) {
        Edit1->setText(Q(hint));
    } else {
        Edit1->setText(Q(requests_.port_is_simulator(*port.number) ? Tr("MainWindow", kSimulatorReading)
                                                                   : Tr("MainWindow", "Идёт считывание...")));
    }
    StartLineWatch(Edit1->text());
}

void TForm1::EscapePressed() {
    // The key that closes a drop-down list or menu closes only that.
    if (QApplication::activePopupWidget() != nullptr || ComboBox1->view()->isVisible()) return;
    // An open menu keeps the window open as well.
    for (QMenu* menu : menus_)
        if (menu->isVisible()) return;
    // Before start-up is complete, Escape does nothing.
    if (requests_.startup_complete()) close();
}

void TForm1::LineLost() {
    // A lost line while idle is ignored.
    if (!requests_.is_idle())
        StopReading(Q(Tr("MainWindow", "Порт потерян: чтение остановлено, записанные кадры сохранены")));
}

void TForm1::StopReading(const QString& info) {
    // The line watch stops and the port closes before queued edge lists are removed, so
    // DecodeEdgeList gets nothing from this run after the stop.
    line_timer_.stop();
    requests_.close_port();
    // The thread has ended: what it posted and is still queued belongs to no run.
    QCoreApplication::removePostedEvents(this, EdgeListEvent::kType);
    requests_.set_idle(true);
    Edit1->setText(info);
    pieces_.indicator.ReadingStopped();
    Timer7.start();  // the indicator turns "Off" 600 ms later
}

void TForm1::DecodeEdgeList(CapturedList list) {
    // An oversized block is dropped before anything else, even the diagnostic listing.
    if (list.block.size() > kMaxEdgeBlockBytes) return;  // ignored: neither indicator nor store change
    // The listing is built only while Memo1 is visible.
    if (Memo1->isVisible())
        for (const std::string& line : DiagnosticListing(list.block)) Memo1->appendPlainText(Q(line));
    const bool good = pieces_.frame_reader.Read(list, pieces_.current_frame) == DecodeOutcome::Good;
    ShowBadFrames();
    pieces_.indicator.FrameDecoded(good);
    // Each accepted list restarts the timeout, good or bad; a good one also appends a frame, and
    // every accepted list goes to run_changes.
    Timer7.start();
    ShowLinkPicture();
    if (good) pieces_.recording.AppendFrame();
    pieces_.run_changes.Append(std::move(list));
}

void TForm1::ShowBadFrames() {
    const FrameReader& reader = pieces_.frame_reader;
    bad_frames_text_->setText(Q(BadFramesText(reader.bad(), reader.frames())));
    bad_frames_text_->setToolTip(Q(BadFramesTip(reader.bad_reasons())));
}

void TForm1::SetLedDSR(int state) {
    pieces_.indicator.Show(state);
    ShowLinkPicture();
}

void TForm1::ShowLinkPicture() {
    // The three pictures are made on the first call and reused by all later ones.
    static const std::array<QPixmap, 3> pictures{LinkPicture(LedState::Off), LinkPicture(LedState::On),
                                                 LinkPicture(LedState::Err)};
    const LedState state = pieces_.indicator.state();
    // Any state other than Off or On shows the Err picture.
    Image1->setPixmap(pictures[state == LedState::Off ? 0 : state == LedState::On ? 1 : 2]);
    Image1->setProperty("state", state == LedState::Off ? "Off" : state == LedState::On ? "On" : "Err");
}

// Keeps the raw sheet values in shown_values_ so a sample stores those rather than the texts
// shown; the protocol column is filled only while its option is checked.
void TForm1::ShowFrame(const ShownFrame& frame) {
    QStringList names;
    QStringList values;
    shown_values_.clear();
    for (const SheetRow& row : frame.sheet) {
        names << Q(ShownParameterText(row.name));
        values << Q(ShownValueText(row.value));
        shown_values_.push_back(row.value);
    }
    FillColumn(ListView1, names);
    FillColumn(ListView2, values);
    if (protocol_option_->isChecked()) {
        QStringList rows;
        for (const std::string& row : ProtocolRows(frame)) rows << Q(row);
        FillColumn(ListView6, rows);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The port box filter acts only while its drop-down is closed.
    if (watched == ComboBox1 && !ComboBox1->view()->isVisible()) {
        if (event->type() == QEvent::Wheel) return true;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool step = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
            if (step && !(key->modifiers() & Qt::AltModifier)) return true;  // Alt+Down opens the list
        }
    }
    // This covers every filtered button, the sample and bookmark buttons included.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton*>(watched) != nullptr) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        for (int i = 0; i < 3; ++i)
            if (watched == sample_buttons_[static_cast<std::size_t>(i)]) {
                SampleButtonPressed(i, button);
                // A right press is consumed; any other press passes on, so a left press still
                // reaches the button.
                return button == Qt::RightButton;
            }
        // Ten bookmarks, two rows of five.
        for (int i = 0; i < 10; ++i)
            if (watched == bookmarks_[static_cast<std::size_t>(i)]) {
                BookmarkPressed(i, button);
                return button == Qt::RightButton;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::SampleButtonPressed(int column, Qt::MouseButton button) {
    std::vector<std::string>& sample = pieces_.marks.samples[static_cast<std::size_t>(column)];
    // The right button clears the sample; the left one replaces it with the sheet values of the
    // frame shown; other buttons change nothing.
    if (button == Qt::RightButton) {
        sample.clear();
    } else if (button == Qt::LeftButton) {
        sample.clear();
        sample = shown_values_;  // as the sheet has them, whatever the language shown
    } else {
        return;
    }
    FillColumn(samples_[static_cast<std::size_t>(column)], Texts(sample));
}

void TForm1::BookmarkPressed(int index, Qt::MouseButton button) {
    std::string& bookmark = pieces_.marks.bookmarks[static_cast<std::size_t>(index)];
    if (button == Qt::RightButton) {
        // A bookmark holding "0" is empty, so a later left press stores the current frame instead
        // of moving.
        bookmark.assign(1, '0');  // an empty bookmark
        ShowMarks();
        return;
    }
    if (button != Qt::LeftButton) return;
    bool is_number = false;
    // toInt fails on empty or non-numeric text.
    const int frame = Q(bookmark).toInt(&is_number);
    // A caption that is no number (a damaged recording file) counts as empty.
    if (!is_number || frame == 0) {
        bookmark = std::to_string(pieces_.store.current_frame());
        ShowMarks();
        return;
    }
    // A bookmark holding a frame number moves the recording to that frame.
    pieces_.recording.MoveToFrame(frame);
}

void TForm1::ShowMarks() {
    for (std::size_t i = 0; i < samples_.size(); ++i) FillColumn(samples_[i], Texts(pieces_.marks.samples[i]));
    for (std::size_t i = 0; i < bookmarks_.size(); ++i) bookmarks_[i]->setText(Q(pieces_.marks.bookmarks[i]));
}

void TForm1::ToggleViewOption(QAction*) {
    QCoreApplication::processEvents();
    // The layout is applied for the new options, then a redraw is requested.
    ApplyLayout();
    requests_.redraw();
}

void TForm1::ApplyLayout() {
    const MainLayout layout = ComputeMainLayout(protocol_option_->isChecked(), samples_option_->isChecked());
    // The client area gets a fixed size from the layout, and the window wraps around it.
    centralWidget()->setFixedSize(layout.client_width, kClientHeight);
    Edit1->setGeometry(0, 504, layout.info_width, 21);
    ScrollBar1->setGeometry(22, 530, layout.scroll_bar_width, 17);
    // The protocol list and its two labels follow the protocol option together.
    for (QWidget* part : std::initializer_list<QWidget*>{ListView6, Label1, Label2}) part->setVisible(layout.protocol_visible);
    for (int i = 0; i < 3; ++i) {
        QTableWidget* sample = samples_[static_cast<std::size_t>(i)];
        QPushButton* button = sample_buttons_[static_cast<std::size_t>(i)];
        sample->setVisible(layout.samples_visible);
        button->setVisible(layout.samples_visible);
        // Hidden columns and buttons are not moved and keep their last place.
        if (layout.samples_visible) {
            sample->move(layout.sample_lefts[static_cast<std::size_t>(i)], kListTop);
            button->move(layout.button_lefts[static_cast<std::size_t>(i)], 0);
        }
    }
    // A status bar found among the client's children spans the full client width at the bottom.
    if (QStatusBar* status = centralWidget()->findChild<QStatusBar*>()) status->setGeometry(0, 589, layout.client_width, 19);
    if (this->layout() != nullptr) this->layout()->activate();
    // PlaceBookmarks runs last and uses the client width just set.
    PlaceBookmarks();
}

void TForm1::PlaceBookmarks() {
    // BookmarkPlaces wants the window width, so the 5 pixels are added back to the client width.
    const auto places = BookmarkPlaces(centralWidget()->width() + 5);
    for (int n = 0; n < 5; ++n) {
        const ButtonPlace place = places[static_cast<std::size_t>(n)];
        bookmarks_[static_cast<std::size_t>(n)]->setGeometry(place.left, 550, place.width, 19);
        // Bookmarks n and n + 5 share a column, the first row at y 550 and the second at 570.
        bookmarks_[static_cast<std::size_t>(n + 5)]->setGeometry(place.left, 570, place.width, 19);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The bookmarks follow every resize.
    PlaceBookmarks();
}

void TForm1::Button5Click() { pieces_.recording.DeleteCurrentFrame(); }

void TForm1::ShowIdle(bool idle) {
    ComboBox1->setEnabled(idle);
    // Menus 0, 2 and 3 are disabled while reading; menu 1 stays usable.
    for (QMenu* menu : {menus_[0], menus_[2], menus_[3]}) menu->menuAction()->setEnabled(idle);
    samples_option_->setEnabled(idle);
    protocol_option_->setEnabled(idle);
    Button5->setEnabled(idle);
    Button6->setEnabled(idle);
    frame_keys_->SetIdle(idle);
    Button1->setText(Q(idle ? Tr("MainWindow", "Читать") : Tr("MainWindow", "Стоп")));
}

void TForm1::SetInfo(const std::string& text) { Edit1->setText(Q(text)); }

void TForm1::ShowFileName(const std::string& name) { status_text_->setText(Q(name)); }

void TForm1::ShowFramePosition(int count, int position) {
    // The blocker keeps valueChanged from firing, so ScrollBar1Change is not called for a position
    // the window set itself.
    const QSignalBlocker blocker(ScrollBar1);
    ScrollBar1->setMaximum(count);
    ScrollBar1->setValue(position);
}

void TForm1::ShowCleared() {
    Edit1->setText(Q(Tr("MainWindow", "Нет данных")));
    ForgetReadingRun();
    // Only the sample widgets are emptied; the samples in pieces_.marks are left as they are here.
    for (QTableWidget* sample : samples_) sample->setRowCount(0);
}

void TForm1::ForgetReadingRun() {
    // The bad-frames panel speaks of the reading run of the recording shown: none now.
    pieces_.frame_reader.Reset();
    bad_frames_text_->clear();
    bad_frames_text_->setToolTip(QString());
}

void TForm1::FinishStartUp() {
    // Does nothing once Timer1 has fired or while it is not running; otherwise the pending append
    // happens now, and only once.
    if (!Timer1.isActive()) return;
    Timer1.stop();
    pieces_.recording.AppendFrame();
}

void TForm1::ShowPlaying(bool playing) { Button6->setText(playing ? QStringLiteral("||") : QStringLiteral(">")); }

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    Button1->setFocus();
    // Timer6 starts again on every show.
    Timer6.start();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closing_) {  // already on the way out: the close button and "Выход" do nothing
        event->ignore();
        return;
    }
    // ConfirmDiscard is asked only with unsaved data; if the data are still unsaved after it, the
    // close is refused.
    if (pieces_.store.unsaved) {
        pieces_.recording.ConfirmDiscard();
        if (pieces_.store.unsaved) {
            event->ignore();
            return;
        }
    }
    // closing_ is set before the shutdown steps, so a close request handled during processEvents
    // is ignored.
    closing_ = true;
    requests_.stop_for_closing();
    Edit1->setText(Q(Tr("MainWindow", "Закрываемся...")));
    // Pending events run here, the repaint of the closing message among them, before shut_down.
    QCoreApplication::processEvents();
    requests_.shut_down();
    event->accept();
}

}  // namespace kestrovin
