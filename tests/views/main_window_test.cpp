// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "capture/frame_encoder.h"
#include "capture/line.h"
#include "files/record_file.h"
#include "platform/atomic_file.h"
#include "shell/program.h"
#include "ui/capture_events.h"
#include "support/manual_playback_timer.h"
#include "support/started_program.h"
#include "support/temp_path.h"
#include "views/big_display.h"
#include "views/dashboard.h"
#include "views/port_box.h"

namespace kestrovin {

namespace {

// Frames that differ only in the first byte and in the byte passed as coolant; Record numbers its
// frames through the first byte.
FrameBytes Bytes(std::uint8_t first, std::uint8_t coolant = 228) {
    return {first, 113, 96, 45, 4, coolant, 0, 60, 128, 0, 0, 146};
}

QString Cell(QTableWidget* list, int row) {
    return list->item(row, 0) != nullptr ? list->item(row, 0)->text() : QString();
}

// The system's port list as a fake: every opening is counted, and fails.
class ListingOpener final : public SerialPortOpener {
public:
    // Every open attempt is counted and fails, so a test can prove that listing the ports opened
    // none of them.
    std::unique_ptr<SerialLine> Open(int /*port_number*/) override {
        ++opens;
        return nullptr;
    }
    std::vector<PortEntry> ListPorts() const override { return ports; }
    // Port 33 is a real device without access and port 50 the simulator; tests edit this vector
    // between refreshes to make adapters appear and go.
    std::vector<PortEntry> ports{{33, "/dev/ttyUSB0", "FT232R USB UART", PortAccess::NoPermission},
                                 {50, kSimulatorDevice, "", PortAccess::MayOpen}};
    int opens = 0;
};

}  // namespace

// Each slot gets a program running on the manual playback clock; Restart lets a slot start it
// again, optionally with a settings file.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    // Playback runs on the test's clock; it outlives every program of the test.
    std::unique_ptr<testing::ManualPlaybackTimer> timer_;
    std::unique_ptr<Program> program_;

    TForm1& main() { return program_->main_window(); }

    // Only queues the event; nothing shows until the caller processes events, so several posts are
    // delivered in order by one processEvents.
    void Post(const FrameBytes& bytes) {
        QCoreApplication::postEvent(&main(), new EdgeListEvent(PackEdgeList(EncodeEdgeList(MakeFrame(bytes)))));
    }
    // Runs of 14 and 2 cells, which the reader counts as a framing error; the list still adds a
    // frame to the store.
    void PostBad() { QCoreApplication::postEvent(&main(), new EdgeListEvent(PackEdgeList(std::vector<EdgeRecord>{{0, 14}, {1, 2}}))); }
    // A list as the capture thread hands it over, timed on a microsecond counter
    // from `start_us`, each run exactly its cells long.
    void PostTimed(const std::vector<EdgeRecord>& runs, std::int64_t start_us, std::int64_t missed = 0) {
        // With a frequency of 1,000,000 the times are microseconds, and the list carries one time
        // more than it has runs.
        CapturedList list(PackEdgeList(runs));
        list.frequency = 1'000'000;
        list.missed_changes = missed;
        list.times.push_back(start_us);
        // Each next time adds run.cells × kCellNs / 1000; the change file below puts 3 cells at
        // 24,600 µs, so runs {0,3},{1,16} from 1,000,000 end at 1,024,600 and 1,155,800.
        for (const EdgeRecord& run : runs) list.times.push_back(list.times.back() + run.cells * (kCellNs / 1000));
        QCoreApplication::postEvent(&main(), new EdgeListEvent(std::move(list)));
    }

    // Ends any running program first, then starts a new one on the test's timer; the settings path
    // is passed through as given, empty by default.
    bool Restart(const std::string& settings_path = {}) {
        if (program_) testing::EndProgram(program_);
        ShellOptions shell;
        shell.playback_timer = timer_.get();
        return testing::StartProgram(program_, *dialogs_, settings_path, shell);
    }

    // The speed entries of the three play buttons' context menus and of "Вид".
    std::vector<QList<QAction*>> SpeedMenus() {
        QAction* submenu = main().action(QStringLiteral("Скорость воспроизведения"));
        // Menus come in the order main, big display, dashboard, View; a missing submenu gives an
        // empty list, which CheckedSpeed reports as "[]" instead of failing.
        return {main().play_button()->actions(), program_->big_display().play_button()->actions(),
                program_->dashboard().play_button()->actions(), submenu != nullptr ? submenu->menu()->actions() : QList<QAction*>{}};
    }
    static void Choose(const QList<QAction*>& menu, const QString& caption) {
        // Triggers the first entry with this caption; QFAIL marks the test failed when none
        // matches.
        for (QAction* entry : menu)
            if (entry->text() == caption) return entry->trigger();
        QFAIL(qPrintable(caption + QStringLiteral(" is not in the menu")));
    }
    // The checked entry of every speed menu, or a note of what is wrong.
    QString CheckedSpeed() {
        // A menu with exactly one checked entry gives its caption; none or several give the
        // checked captions in brackets. removeDuplicates then folds agreeing menus, so four menus
        // all on ×1 yield just "×1", and a disagreement shows as "×1 | ×2".
        QStringList checked;
        for (const QList<QAction*>& menu : SpeedMenus()) {
            QStringList in_menu;
            for (QAction* entry : menu)
                if (entry->isChecked()) in_menu << entry->text();
            checked << (in_menu.size() == 1 ? in_menu[0] : QStringLiteral("[%1]").arg(in_menu.join(QLatin1Char(','))));
        }
        checked.removeDuplicates();
        return checked.join(QStringLiteral(" | "));
    }

    // A recording of `count` frames whose first byte is 1, 2, 3, ...
    void Record(int count) {
        // ClearRecording leaves no start frame behind, so Record(3) gives exactly three frames,
        // all delivered by the one processEvents below.
        program_->recording().ClearRecording();
        for (int i = 1; i <= count; ++i) Post(Bytes(static_cast<std::uint8_t>(i)));
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        // The timer is created before Restart because the program takes its pointer through
        // ShellOptions.
        timer_ = std::make_unique<testing::ManualPlaybackTimer>();
        QVERIFY(Restart());
    }

    void cleanup() {
        // The program ends before the timer it runs on is destroyed.
        if (program_) testing::EndProgram(program_);
        timer_.reset();
    }

    // A new program holds one frame, so row 26 reads 1 / 1, nothing is unsaved and the indicator
    // is off; the lists have 28 rows.
    void StartShowsTheZeroFrame() {
        QCOMPARE(main().name_column()->rowCount(), 28);
        QCOMPARE(Cell(main().name_column(), 0), QStringLiteral("Идентификатор:"));
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("1 / 1"));
        QCOMPARE(main().link_image()->property("state").toString(), QStringLiteral("Off"));
        QVERIFY(!program_->store().unsaved);
    }

    void PostedFramesFillTheTable() {
        // The scroll bar ends on the newest frame and row 1 follows the chosen frame: 0,375 for
        // frame 3, 0,125 after moving to frame 1.
        Record(3);
        QCOMPARE(program_->store().frame_count(), 3);
        QCOMPARE(Cell(main().value_column(), 6), QStringLiteral("80,0 град.С"));
        QCOMPARE(Cell(main().value_column(), 1), QStringLiteral("0,375 мс."));
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("3 / 3"));
        QCOMPARE(main().frame_scroll_bar()->maximum(), 3);
        QCOMPARE(main().frame_scroll_bar()->value(), 3);
        main().frame_scroll_bar()->setValue(1);
        QCOMPARE(Cell(main().value_column(), 1), QStringLiteral("0,125 мс."));
    }

    void IndicatorFollowsFramesAndGoesOffOnTime() {
        // A good frame turns the indicator On and a bad one Err; the bad list is still stored, as
        // frame 2.
        Post(Bytes(1));
        QCoreApplication::processEvents();
        QCOMPARE(main().link_image()->property("state").toString(), QStringLiteral("On"));
        PostBad();
        QCoreApplication::processEvents();
        QCOMPARE(main().link_image()->property("state").toString(), QStringLiteral("Err"));
        QCOMPARE(program_->store().frame_count(), 2);
        // The picture stays until the indicator's one-shot timer of 600 ms runs out;
        // how late a busy machine lets it run out is no business of this test.
        QVERIFY(main().indicator_timer().isActive());
        QVERIFY(main().indicator_timer().isSingleShot());
        QCOMPARE(main().indicator_timer().interval(), 600);
        QTRY_COMPARE_WITH_TIMEOUT(main().link_image()->property("state").toString(), QStringLiteral("Off"), 60000);
        // An over-long list changes nothing.
        QCoreApplication::postEvent(&main(), new EdgeListEvent(EdgeBlock(2979, 0)));
        // The over-long list is dropped before it reaches the indicator: the picture stays Off and
        // the one-shot timer does not start again.
        QCoreApplication::processEvents();
        QCOMPARE(main().link_image()->property("state").toString(), QStringLiteral("Off"));
        QVERIFY(!main().indicator_timer().isActive());
    }

    void BadFramesOfTheRunShowInTheStatusBar() {
        // Reset puts the run's counts at zero. Counted are one good list, two framing errors and
        // one list with a missed change, so 3 bad of 4; the over-long list enters neither number.
        program_->frame_reader().Reset();
        Post(Bytes(1));
        PostBad();
        PostBad();
        QCoreApplication::postEvent(&main(), new EdgeListEvent(EdgeBlock(2979, 0)));  // ignored: not counted
        PostTimed({{0, 14}, {1, 2}}, 0, 1);  // a change the driver counted and the thread never saw
        QCoreApplication::processEvents();
        // Where both reasons apply to one list, as with the missed change on framing-error runs,
        // the tooltip shows it under Missed only.
        QCOMPARE(main().bad_frames_text()->text(), QStringLiteral("Ошибок: 3 из 4"));
        // The whole text shows, clear of the window's right edge.
        QLabel* panel = main().bad_frames_text();
        QCoreApplication::processEvents();  // the bar lays out the new text
        // The label's contents in its parent's coordinates: the text must fit that width and end
        // at least four pixels from the parent's right edge.
        const QRect text = panel->contentsRect().translated(panel->pos());
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) <= text.width());
        QVERIFY(text.right() <= panel->parentWidget()->width() - 4);
        // The tooltip says why, one line per reason.
        QCOMPARE(main().bad_frames_text()->toolTip(),
                 QString::fromUtf8(BadReasonText(BadReason::Framing)) + QStringLiteral(": 2\n") +
                     QString::fromUtf8(BadReasonText(BadReason::Missed)) + QStringLiteral(": 1"));
        // A new recording and a loaded one come from no reading run: the panel goes blank.
        auto expect_blank = [&] {
            QVERIFY(main().bad_frames_text()->text().isEmpty());
            QVERIFY(main().bad_frames_text()->toolTip().isEmpty());
        };
        // New blanks the panel; a bad list afterwards gives "1 из 1", so New also restarted the
        // count before the file is opened.
        main().action(QStringLiteral("Новый"))->trigger();
        expect_blank();
        const std::string path = (testing::ProcessTempPath("bad-frames") += ".kvr").string();
        // The file is written straight from the store, with no dialog, and removed as soon as the
        // open action has read it.
        WriteFileAtomically(path, WriteRecordFile(program_->store(), {}, LocaleFormat{",", "H:mm:ss"}));
        PostBad();
        QCoreApplication::processEvents();
        QCOMPARE(main().bad_frames_text()->text(), QStringLiteral("Ошибок: 1 из 1"));
        // The scripted file answer makes the open dialog return this path.
        dialogs_->file_answers = {FileChoice{path, 0}};
        main().action(QStringLiteral("Открыть"))->trigger();
        std::filesystem::remove(path);
        QVERIFY(main().info_field()->text().startsWith(QStringLiteral("Данные из: ")));
        expect_blank();
    }

    void LongInfoTextsShowTheirBeginning() {
        // The hint is the tooltip while the text fits; a text wider than the field shows from its
        // start, with the whole text as tooltip.
        const QString hint = QStringLiteral("Отображается некоторая справочная информация");
        QLineEdit* info = main().info_field();
        QCOMPARE(info->toolTip(), hint);
        const std::string restored = "Восстановлена несохранённая запись, кадров: 23";
        const int width = info->fontMetrics().horizontalAdvance(QString::fromStdString(restored));
        QVERIFY(width > info->width());
        // Twice: the same text set again moves the cursor to its end as well.
        for (int i = 0; i < 2; ++i) {
            main().SetInfo(restored);
            QCOMPARE(info->cursorPosition(), 0);
            QCOMPARE(info->toolTip(), QString::fromStdString(restored));  // all of it
        }
        // Where the field is wide enough, the text fits and the tooltip is the hint again.
        main().action(QStringLiteral("Три отсчёта"))->trigger();
        // Three samples widen the field so the text fits and the tooltip returns to the hint;
        // hiding them narrows it and the full text comes back, so the tooltip is decided again on
        // every width change.
        QVERIFY(width < info->width() - 20);
        QCOMPARE(info->toolTip(), hint);
        main().action(QStringLiteral("Три отсчёта"))->trigger();
        QCOMPARE(info->toolTip(), QString::fromStdString(restored));
        // A short text brings the hint back.
        main().SetInfo("Нет данных");
        QCOMPARE(info->toolTip(), hint);
    }

    void ChangesOfTheRunGoIntoAChangeFile() {
        // The Bytes list carries no times and is left out: the file header counts two lists.
        PostTimed({{0, 3}, {1, 16}}, 1'000'000);
        Post(Bytes(1));  // a list without times has no changes to keep
        // From 1,155,800, 2 cells end at 1,172,200 and 17 more at 1,311,600; the list's 2 missed
        // changes appear as a third field on the 1.172200000 line.
        PostTimed({{0, 2}, {1, 17}}, 1'155'800, 2);
        QCoreApplication::processEvents();
        const std::filesystem::path folder = testing::ProcessTempPath("changes");
        std::filesystem::create_directories(folder);
        // A name without an extension gets ".edges".
        dialogs_->file_answers = {FileChoice{(folder / "line").string(), 0}};
        main().action(QStringLiteral("Сохранить фронты чтения…"))->trigger();
        const std::string path = (folder / "line.edges").string();
        std::string text;
        QVERIFY(ReadWholeFile(path, text));
        // Times are written in seconds with nine decimals; the header counts only the timed lists.
        QCOMPARE(text, std::string("# Kestrovin: фронты чтения, кадров: 2\n"
                                   "1.000000000 0\n"
                                   "1.024600000 1\n"
                                   "1.155800000 0\n"
                                   "1.172200000 1 2\n"
                                   "1.311600000 0\n"));
        QCOMPARE(main().info_field()->text(), QStringLiteral("Фронты чтения в: line.edges"));
        // The file is replaced only when the user agrees.
        PostTimed({{0, 2}, {1, 17}}, 1'311'600);
        // A third list gives something new to save; answering No to the replace question leaves
        // the earlier file byte for byte.
        QCoreApplication::processEvents();
        dialogs_->file_answers = {FileChoice{path, 0}};
        dialogs_->message_answers = {DialogResult::No};
        main().action(QStringLiteral("Сохранить фронты чтения…"))->trigger();
        QCOMPARE(dialogs_->shown.back().text, std::string("Файл line.edges уже существует. Заменить его?"));
        std::string kept;
        QVERIFY(ReadWholeFile(path, kept));
        std::filesystem::remove_all(folder);
        QCOMPARE(kept, text);
    }

    void ChangeFileThatCannotBeWrittenIsNamedInAnError() {
        // The folder does not exist, so writing fails with ENOENT; the error names the path and
        // the system's text for that error, and no file appears.
        PostTimed({{0, 3}, {1, 16}}, 1'000'000);
        QCoreApplication::processEvents();
        main().SetInfo("Идёт считывание...");
        const std::string path = (testing::ProcessTempPath("no-such-folder") / "line.edges").string();
        dialogs_->file_answers = {FileChoice{path, 0}};
        main().action(QStringLiteral("Сохранить фронты чтения…"))->trigger();
        QCOMPARE(dialogs_->shown.back().kind, std::string("error"));
        const std::string& message = dialogs_->shown.back().text;
        QVERIFY2(message.find(path) != std::string::npos, message.c_str());
        QVERIFY2(message.find(std::strerror(ENOENT)) != std::string::npos, message.c_str());
        QVERIFY(!std::filesystem::exists(path));
        // Nothing else changes: the info field and the kept changes stay.
        QCOMPARE(main().info_field()->text(), QStringLiteral("Идёт считывание..."));
        QCOMPARE(program_->run_changes().lists(), std::size_t{1});
    }

    void NothingToSaveBeforeReadingAndOnceANewRunStarts() {
        // Before any timed list the action asks for no name and reports in the info field that
        // there is nothing to save.
        QAction* save = main().action(QStringLiteral("Сохранить фронты чтения…"));
        save->trigger();
        QVERIFY(dialogs_->shown.empty());  // no name asked for
        QCOMPARE(main().info_field()->text(), QStringLiteral("Фронтов чтения нет: сохранять нечего"));
        PostTimed({{0, 3}, {1, 16}}, 1'000'000);
        QCoreApplication::processEvents();
        QCOMPARE(program_->run_changes().lists(), std::size_t{1});
        // "Читать" starts a new run, even where the port then does not open.
        dialogs_->message_answers = {DialogResult::Ok};
        // COM49 is not in the port list; the Ok answers the open error, and the kept changes are
        // already cleared by then.
        main().port_selector()->setCurrentText(QStringLiteral("COM49"));
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
        QCOMPARE(dialogs_->shown.back().text, std::string("Ошибка открытия COM49\nCOM49: такого порта нет"));
        QVERIFY(program_->run_changes().empty());
    }

    void ViewOptionsSetTheDocumentedWidths() {
        // The options are toggled one at a time, each case from the state the previous one left;
        // the scroll bar stays 22 pixels narrower than the info field and bookmark 9 stays inside
        // the client.
        struct Case {
            bool protocol, samples;
            int client, info;
        };
        QAction* protocol = main().action(QStringLiteral("Байты протокола"));
        QAction* samples = main().action(QStringLiteral("Три отсчёта"));
        for (const Case& c : {Case{true, false, 358, 357}, Case{true, true, 651, 651}, Case{false, true, 551, 551},
                              Case{false, false, 260, 259}}) {
            if (protocol->isChecked() != c.protocol) protocol->trigger();
            if (samples->isChecked() != c.samples) samples->trigger();
            QCOMPARE(main().centralWidget()->width(), c.client);
            QCOMPARE(main().info_field()->width(), c.info);
            QCOMPARE(main().frame_scroll_bar()->width(), c.info - 22);
            QCOMPARE(main().protocol_column()->isVisible(), c.protocol);
            QCOMPARE(main().sample_column(2)->isVisible(), c.samples);
            QCOMPARE(main().bookmark(9)->geometry().right() + 1 <= c.client, true);
        }
        // Both options end the loop off, so triggering each turns it on: sample columns start at x
        // 356 and 552, and the protocol column has 23 rows, row 6 reading 0 for the start frame.
        protocol->trigger();
        samples->trigger();
        QCOMPARE(main().sample_column(0)->x(), 356);
        QCOMPARE(main().sample_column(2)->x(), 552);
        QCOMPARE(main().protocol_column()->rowCount(), 23);
        QCOMPARE(Cell(main().protocol_column(), 6), QStringLiteral("0"));
    }

    void SamplesByMouseButton() {
        // A left press copies the current frame, frame 2, into sample column 1, and the copy keeps
        // its values when the current frame moves. A middle press changes nothing; a right press
        // empties the column.
        Record(2);
        QTest::mousePress(main().sample_button(1), Qt::LeftButton);
        QCOMPARE(main().sample_column(1)->rowCount(), 28);
        QCOMPARE(Cell(main().sample_column(1), 1), QStringLiteral("0,250 мс."));
        main().frame_scroll_bar()->setValue(1);
        QCOMPARE(Cell(main().sample_column(1), 1), QStringLiteral("0,250 мс."));  // the copy stays
        QTest::mousePress(main().sample_button(1), Qt::MiddleButton);
        QCOMPARE(main().sample_column(1)->rowCount(), 28);
        QTest::mousePress(main().sample_button(1), Qt::RightButton);
        QCOMPARE(main().sample_column(1)->rowCount(), 0);
    }

    void BookmarksByMouseButton() {
        // The first left press stores the current frame, 2, in bookmark 3; the next left press
        // jumps back to it from frame 5.
        Record(5);
        main().frame_scroll_bar()->setValue(2);
        QPushButton* bookmark = main().bookmark(3);
        QTest::mousePress(bookmark, Qt::LeftButton);
        QCOMPARE(bookmark->text(), QStringLiteral("2"));
        main().frame_scroll_bar()->setValue(5);
        QTest::mousePress(bookmark, Qt::LeftButton);
        QCOMPARE(main().frame_scroll_bar()->value(), 2);
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("2 / 5"));
        // A stored mark past the end jumps to the last frame; ShowMarks first puts the edited
        // marks on the buttons. A right press clears the bookmark to 0.
        program_->marks().bookmarks[3] = "150";  // beyond the recording: the last frame
        main().ShowMarks();
        QTest::mousePress(bookmark, Qt::LeftButton);
        QCOMPARE(main().frame_scroll_bar()->value(), 5);
        QTest::mousePress(bookmark, Qt::RightButton);
        QCOMPARE(bookmark->text(), QStringLiteral("0"));
    }

    void DeletingFrames() {
        // Deleting frame 2 of 3 makes the old frame 3 the second, so row 1 shows its 0,375 and the
        // store becomes unsaved. A second delete leaves one frame; the third is refused with a
        // message, answered Ok, and one frame stays.
        Record(3);
        main().frame_scroll_bar()->setValue(2);
        main().Button5Click();
        QCOMPARE(program_->store().frame_count(), 2);
        QCOMPARE(Cell(main().value_column(), 1), QStringLiteral("0,375 мс."));
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("2 / 2"));
        QVERIFY(program_->store().unsaved);
        main().Button5Click();
        dialogs_->message_answers = {DialogResult::Ok};
        main().Button5Click();
        QCOMPARE(dialogs_->shown.back().text, std::string("Что удалять то собрались? Ничего же не останется ;)"));
        QCOMPARE(program_->store().frame_count(), 1);
    }

    void NewWithAndWithoutUnsavedData() {
        QAction* new_recording = main().action(QStringLiteral("Новый"));
        // With nothing unsaved New asks nothing. Cancel keeps the three frames and the unsaved
        // flag; No goes ahead, leaving one frame, an empty sample column and "Нет данных". Exactly
        // two questions were shown, one for each trigger with unsaved data.
        new_recording->trigger();  // nothing unsaved: no question
        QVERIFY(dialogs_->shown.empty());

        Record(3);
        program_->store().unsaved = true;
        QTest::mousePress(main().sample_button(0), Qt::LeftButton);
        dialogs_->message_answers = {DialogResult::Cancel};
        new_recording->trigger();
        QCOMPARE(program_->store().frame_count(), 3);
        QVERIFY(program_->store().unsaved);

        dialogs_->message_answers = {DialogResult::No};
        new_recording->trigger();
        QCOMPARE(program_->store().frame_count(), 1);
        QVERIFY(!program_->store().unsaved);
        QCOMPARE(main().sample_column(0)->rowCount(), 0);
        QCOMPARE(main().info_field()->text(), QStringLiteral("Нет данных"));
        QCOMPARE(dialogs_->shown.size(), std::size_t{2});
    }

    void NewFillsTheProtocolColumnForFrameOne() {
        // After New, the protocol column shows the bytes of the new single frame instead of frame
        // 3, still in 23 rows.
        main().action(QStringLiteral("Байты протокола"))->trigger();
        Record(3);
        QCOMPARE(Cell(main().protocol_column(), 1), QStringLiteral("3"));
        main().action(QStringLiteral("Новый"))->trigger();
        QCOMPARE(program_->store().frame_count(), 1);
        QCOMPARE(main().protocol_column()->rowCount(), 23);
        QCOMPARE(Cell(main().protocol_column(), 1), QStringLiteral("0"));
    }

    void ReadingStateDisablesTheDocumentedControls() {
        // Reading disables the File menu, the samples option and play, but leaves the View menu
        // and the scroll bar usable; the start button reads Стоп until idle returns.
        program_->SetIdle(false);
        QVERIFY(!main().menu(QStringLiteral("Файл"))->menuAction()->isEnabled());
        QVERIFY(main().menu(QStringLiteral("Вид"))->menuAction()->isEnabled());
        QVERIFY(!main().action(QStringLiteral("Три отсчёта"))->isEnabled());
        QVERIFY(!main().play_button()->isEnabled());
        QVERIFY(main().frame_scroll_bar()->isEnabled());
        QCOMPARE(main().start_button()->text(), QStringLiteral("Стоп"));
        program_->SetIdle(true);
        QCOMPARE(main().start_button()->text(), QStringLiteral("Читать"));
    }

    void PlaybackStepsToTheLastFrame() {
        // On the last frame play ends at once with the finished message. From frame 1, steps go to
        // 2 and 3; the third finds no next frame, stops and turns the button back to >.
        Record(3);
        main().frame_scroll_bar()->setValue(3);
        QTest::mouseClick(main().play_button(), Qt::LeftButton);
        QCOMPARE(main().info_field()->text(), QStringLiteral("Воспроизведение закончено"));
        main().frame_scroll_bar()->setValue(1);
        QTest::mouseClick(main().play_button(), Qt::LeftButton);
        QCOMPARE(main().play_button()->text(), QStringLiteral("||"));
        for (int i = 0; i < 3; ++i) program_->playback().Step();
        QCOMPARE(program_->store().current_frame(), 3);
        QCOMPARE(main().play_button()->text(), QStringLiteral(">"));
        QCOMPARE(main().info_field()->text(), QStringLiteral("Воспроизведение закончено"));
    }

    // Every speed steps at its own interval of the test's clock, from the press
    // of ">" on: not a millisecond early, and ten steps in ten intervals.
    void EachSpeedStepsAtItsInterval() {
        // Each pass starts at frame 1: interval − 1 ms gives no step, one more ms gives frame 2,
        // nine more intervals give 11. At ×5, 199 ms stays on 1, 200 reaches 2 and 1800 more reach
        // 11. The speed is picked in the View submenu and the second click stops before the next
        // one.
        Record(40);
        const struct {
            const char* caption;
            int interval_ms;
        } speeds[] = {{"×10", 100}, {"в реальном времени", 1337}, {"×1", 1000}, {"×0,25", 4000}, {"×5", 200}};
        for (const auto& speed : speeds) {
            Choose(SpeedMenus().back(), QString::fromUtf8(speed.caption));
            main().frame_scroll_bar()->setValue(1);
            QTest::mouseClick(main().play_button(), Qt::LeftButton);
            timer_->Advance(speed.interval_ms - 1);
            QCOMPARE(program_->store().current_frame(), 1);
            timer_->Advance(1);
            QCOMPARE(program_->store().current_frame(), 2);
            timer_->Advance(9 * speed.interval_ms);
            QCOMPARE(program_->store().current_frame(), 11);
            QTest::mouseClick(main().play_button(), Qt::LeftButton);
        }
        // ×10: one second of the clock is ten frames.
        Choose(SpeedMenus().back(), QStringLiteral("×10"));
        // From frame 5, 1000 ms at 100 ms a step is ten steps, ending on 15.
        main().frame_scroll_bar()->setValue(5);
        QTest::mouseClick(main().play_button(), Qt::LeftButton);
        timer_->Advance(1000);
        QCOMPARE(program_->store().current_frame(), 15);
    }

    // One choice for every window: picked on one play button's context menu, it
    // is checked in all menus; while playing it changes the pace, not the state.
    void SpeedIsOneChoiceTakenAtOnceWhilePlaying() {
        // All four menus list the same seven captions in the same order.
        const std::vector<QList<QAction*>> menus = SpeedMenus();
        QCOMPARE(menus.size(), std::size_t{4});
        for (const QList<QAction*>& menu : menus) {
            QStringList captions;
            for (QAction* entry : menu) captions << entry->text();
            QCOMPARE(captions, (QStringList{QStringLiteral("×0,25"), QStringLiteral("×0,5"), QStringLiteral("×1"),
                                            QStringLiteral("×2"), QStringLiteral("×5"), QStringLiteral("×10"),
                                            QStringLiteral("в реальном времени")}));
        }
        for (QPushButton* button : {main().play_button(), program_->big_display().play_button(), program_->dashboard().play_button()})
            QCOMPARE(button->contextMenuPolicy(), Qt::ActionsContextMenu);  // a right click shows them
        QCOMPARE(CheckedSpeed(), QStringLiteral("×1"));

        // At ×1, 1000 ms is one step, 1 to 2; switched to ×2 while playing, the next 1000 ms give
        // two steps, to 4, and play goes on.
        Record(30);
        main().frame_scroll_bar()->setValue(1);
        QTest::mouseClick(main().play_button(), Qt::LeftButton);
        timer_->Advance(1000);
        QCOMPARE(program_->store().current_frame(), 2);
        Choose(menus[1], QStringLiteral("×2"));  // the big display's button
        QCOMPARE(CheckedSpeed(), QStringLiteral("×2"));
        QVERIFY(program_->playback().playing());
        QCOMPARE(main().play_button()->text(), QStringLiteral("||"));
        timer_->Advance(1000);
        QCOMPARE(program_->store().current_frame(), 4);
        Choose(menus[2], QStringLiteral("в реальном времени"));  // the dashboard's
        QCOMPARE(CheckedSpeed(), QStringLiteral("в реальном времени"));
        // Real time sets the running timer to 1337 ms without stopping it.
        QCOMPARE(program_->playback_timer().Interval(), 1337);
        QVERIFY(program_->playback_timer().Active());
        // Stopped, a choice only sets the pace of the next start.
        QTest::mouseClick(main().play_button(), Qt::LeftButton);
        // Stopped, ×5 leaves the timer inactive; starting from the dashboard then uses 200 ms.
        Choose(menus[0], QStringLiteral("×5"));
        QVERIFY(!program_->playback_timer().Active());
        QCOMPARE(CheckedSpeed(), QStringLiteral("×5"));
        QTest::mouseClick(program_->dashboard().play_button(), Qt::LeftButton);
        QCOMPARE(program_->playback_timer().Interval(), 200);
    }

    // The choice is in the settings file as soon as it is made, so a restart
    // (or a kill) keeps it; a value no menu gives plays at ×1.
    void SpeedSurvivesARestart() {
        const std::string path = testing::ProcessTempPath("speed.ini").string();
        // A file left from an earlier run is removed so the first start reads no saved speed; the
        // dashboard's choice is then checked again after the restart, and play from the big
        // display runs at 1337 ms.
        std::filesystem::remove(path);
        QVERIFY(Restart(path));
        Choose(SpeedMenus()[2], QStringLiteral("в реальном времени"));
        QVERIFY(Restart(path));
        QCOMPARE(CheckedSpeed(), QStringLiteral("в реальном времени"));
        Record(3);
        main().frame_scroll_bar()->setValue(1);
        QTest::mouseClick(program_->big_display().play_button(), Qt::LeftButton);
        QCOMPARE(program_->playback_timer().Interval(), 1337);

        testing::EndProgram(program_);
        // The file is rewritten while no program runs, and removed after the last one ends.
        WriteFileAtomically(path, "[Main]\nVersion=8000\n[Param]\nPlaybackSpeed=300\n");
        QVERIFY(Restart(path));
        QCOMPARE(CheckedSpeed(), QStringLiteral("×1"));
        testing::EndProgram(program_);
        std::filesystem::remove(path);
    }

    void BigDisplayGetsTheFrameWhileTheListsStay() {
        Record(2);
        // Showing the big display and hiding the main window directly, without the menu action, is
        // enough: frame 3 reaches the big display's counter while the main lists stay on 2 / 2.
        program_->big_display().show();
        main().hide();
        Post(Bytes(9));
        QCoreApplication::processEvents();
        QCOMPARE(program_->big_display().counter_label()->text(), QStringLiteral("3 / 3"));
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("2 / 2"));
    }

    void EscapeClosesOnlyAfterStartUp() {
        // The deferred start (250 ms after showing) may already have run on a
        // slow machine: wait for it, then put the flag back to before it.
        QTRY_VERIFY_WITH_TIMEOUT(program_->startup_complete(), 60000);
        // With the flag cleared Escape keeps the window; once it is set again, Escape hides it.
        program_->SetStartupComplete(false);
        QTest::keyClick(&main(), Qt::Key_Escape);
        QVERIFY(main().isVisible());
        program_->SetStartupComplete(true);
        QTest::keyClick(&main(), Qt::Key_Escape);
        QVERIFY(!main().isVisible());
    }

    void EscapeWithAListOrMenuOpenClosesOnlyThat() {
        QTRY_VERIFY_WITH_TIMEOUT(program_->startup_complete(), 60000);
        QComboBox* ports = main().port_selector();
        ports->showPopup();
        QVERIFY(ports->view()->isVisible());
        // EscapePressed with the port list open leaves the window shown.
        main().EscapePressed();
        QVERIFY(main().isVisible());
        // As typed: the open list takes the key and closes; the window stays.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!ports->view()->isVisible(), 60000);
        QVERIFY(main().isVisible());
        // As a window manager delivers it: to the open list's view, which gets
        // the shortcut check first and closes on it.
        ports->showPopup();
        QTest::keyClick(ports->view(), Qt::Key_Escape);
        QVERIFY(!ports->view()->isVisible());
        QVERIFY(main().isVisible());
        QVERIFY(!main().closing());

        QMenu* file = main().menu(QStringLiteral("Файл"));
        file->popup(main().mapToGlobal(QPoint(0, 0)));
        QVERIFY(file->isVisible());
        // The same holds with a menu open; only once nothing is open does EscapePressed hide the
        // window.
        main().EscapePressed();
        QVERIFY(main().isVisible());
        file->hide();

        main().EscapePressed();  // nothing open any more
        QVERIFY(!main().isVisible());
    }

    void KeysAndWheelStepThroughTheRecording() {
        // Focus sits on the start button and each key goes to whatever has focus. Right at 30
        // stays on 30, and PageDown from 20 stops at 30.
        Record(30);
        main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        QPushButton* start = main().start_button();
        start->setFocus();
        QComboBox* ports = main().port_selector();
        const QString port = ports->currentText();
        const struct {
            Qt::Key key;
            int frame;
        } steps[] = {{Qt::Key_Home, 1},      {Qt::Key_Right, 2}, {Qt::Key_PageDown, 12}, {Qt::Key_Left, 11},
                     {Qt::Key_End, 30},      {Qt::Key_Right, 30}, {Qt::Key_PageUp, 20},  {Qt::Key_PageDown, 30}};
        for (const auto& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key);
            QCOMPARE(program_->store().current_frame(), step.frame);
            QCOMPARE(main().frame_scroll_bar()->value(), step.frame);
            QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("%1 / 30").arg(step.frame));
        }
        // The keys never wander into the port list: the focus stays, the port too.
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(QApplication::focusWidget(), start);
        }
        QCOMPARE(ports->currentText(), port);

        // One wheel notch over the lists: one frame, towards the user onwards.
        const auto turn = [&](int delta) {
            // The wheel event goes to the value list's viewport at (5, 5), as the mouse would
            // deliver it.
            QWidget* area = main().value_column()->viewport();
            QWheelEvent wheel(QPointF(5, 5), area->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &wheel);
        };
        // +120, one notch, goes back a frame, 30 to 29; two −60 events add up to one notch
        // forward, back to 30.
        turn(120);
        QCOMPARE(program_->store().current_frame(), 29);
        turn(-60);
        turn(-60);  // two half notches of a touchpad
        QCOMPARE(program_->store().current_frame(), 30);

        // While reading the keys leave the newest frame alone.
        program_->SetIdle(false);
        // While reading, Home and a wheel notch both leave frame 30.
        QTest::keyClick(start, Qt::Key_Home);
        turn(120);
        QCOMPARE(program_->store().current_frame(), 30);
        program_->SetIdle(true);
    }

    // The list comes from the system, nothing is opened; the box keeps "COM33"
    // for reading and the settings while the open list says what COM33 is.
    void PortListNamesDevicesAndOpensNothing() {
        // The opener is moved into the program; the reference kept here lets the test edit its
        // port list afterwards.
        auto owned = std::make_unique<ListingOpener>();
        ListingOpener& opener = *owned;
        program_->ReplacePortOpener(std::move(owned));
        main().FillPortList();  // the start-up step
        QComboBox* ports = main().port_selector();
        QCOMPARE(ports->count(), 2);
        // The box names ports COM plus their number, in the system's order, and the first becomes
        // current; item data under kPortLineRole holds the line with device path, description and
        // access.
        QCOMPARE(ports->currentText(), QStringLiteral("COM33"));
        QCOMPARE(ports->itemText(1), QStringLiteral("COM50"));
        const QString line = QStringLiteral("COM33 — /dev/ttyUSB0, FT232R USB UART — нет доступа");
        QCOMPARE(ports->itemData(0, kPortLineRole).toString(), line);
        QVERIFY(ports->itemData(1, kPortLineRole).toString().startsWith(QStringLiteral("COM50 — ")));
        // The open list is drawn with the lines, and is wide enough for them.
        const int line_width = ports->view()->fontMetrics().horizontalAdvance(line);
        QVERIFY(ports->view()->sizeHintForColumn(0) >= line_width);
        QVERIFY(ports->view()->minimumWidth() >= line_width);
        // The closed box stays 72 pixels wide while its list is widened to the longest line.
        QCOMPARE(ports->geometry().width(), 72);

        // An adapter plugged in: opening the list reads it again, the chosen port stays.
        opener.ports.insert(opener.ports.begin(), PortEntry{41, "/dev/ttyACM0", "", PortAccess::MayOpen});
        // Showing the list reads the ports again, so COM41 comes first while COM33 stays chosen.
        ports->showPopup();
        ports->hidePopup();
        QCOMPARE(ports->count(), 3);
        QCOMPARE(ports->itemText(0), QStringLiteral("COM41"));
        QCOMPARE(ports->currentText(), QStringLiteral("COM33"));
        // A typed port survives a list without it.
        ports->setEditText(QStringLiteral("COM7"));
        // COM7 is typed, not listed; without port 50 the refresh leaves COM41 and COM33, and the
        // text stays COM7. No listing or refresh opened a port.
        opener.ports.pop_back();
        main().RefreshPortList();
        QCOMPARE(ports->count(), 2);
        QCOMPARE(ports->currentText(), QStringLiteral("COM7"));
        QCOMPARE(opener.opens, 0);
    }

    void ClosedPortListKeepsItsPort() {
        // The list the system gives (opening the list reads it again).
        auto listing = std::make_unique<ListingOpener>();
        listing->ports = {{1, "/dev/ttyS0", "", PortAccess::MayOpen},
                          {50, kSimulatorDevice, "", PortAccess::MayOpen},
                          {60, "/dev/ttyX", "", PortAccess::MayOpen}};
        program_->ReplacePortOpener(std::move(listing));
        main().FillPortList();
        QComboBox* ports = main().port_selector();
        ports->setCurrentIndex(ports->findText(QStringLiteral("COM50")));
        ports->setFocus();
        // While the list is closed, Up, Down, PageUp, PageDown and the wheel all leave COM50.
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
            QTest::keyClick(ports, key);
            QCOMPARE(ports->currentText(), QStringLiteral("COM50"));
        }
        QWheelEvent wheel(QPointF(5, 5), ports->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ports, &wheel);
        QCOMPARE(ports->currentText(), QStringLiteral("COM50"));
        // Typed into, the field keeps its cursor keys.
        ports->lineEdit()->setCursorPosition(5);
        QTest::keyClick(ports, Qt::Key_Left);
        QCOMPARE(ports->lineEdit()->cursorPosition(), 4);
        QTest::keyClick(ports, Qt::Key_Home);
        QCOMPARE(ports->lineEdit()->cursorPosition(), 0);
        // Opened, the list still chooses.
        ports->showPopup();
        // Opened, Down and Return move from COM50 to the next entry, COM60.
        QTest::keyClick(ports->view(), Qt::Key_Down);
        QTest::keyClick(ports->view(), Qt::Key_Return);
        QCOMPARE(ports->currentText(), QStringLiteral("COM60"));
    }
};

}  // namespace kestrovin

// QTEST_MAIN supplies main() with the QApplication and runs each private slot between init() and
// cleanup().
QTEST_MAIN(kestrovin::MainWindowTest)
#include "main_window_test.moc"
