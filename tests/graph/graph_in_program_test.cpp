// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window inside the program: opened from the menu, following the
// main window's current frame, playback, deletion, loading and reading. The
// reading runs the simulator on a clock the test moves.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "capture/frame_encoder.h"
#include "capture/line.h"
#include "capture/port_opener.h"
#include "files/description_window.h"
#include "files/record_file.h"
#include "files/settings_dialog.h"
#include "graph/graph_window.h"
#include "params/conversions.h"
#include "platform/atomic_file.h"
#include "support/gated_clock.h"
#include "support/started_program.h"

namespace kestrovin {

namespace {

// Where the simulator's frame k (0-based) is handed over: the
// lead-in and the first header arm the capture at cell 19, and each frame ends
// when the next header's 16 cells are over.
constexpr std::int64_t FrameHandedOverAt(int k) { return (19 + kFrameCells * (k + 1)) * kCellNs; }

// Waits on the real clock only for things that do not depend on its pace.
constexpr int kPatienceMs = 60'000;

}  // namespace

class GraphInProgramTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::GatedClock> clock_;
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;

    TForm1& main() { return program_->main_window(); }
    TForm3& graph() { return program_->graph_window(); }

    void Record(int count) {
        program_->recording().ClearRecording();
        for (int i = 1; i <= count; ++i) {
            program_->current_frame() = MakeFrame({static_cast<std::uint8_t>(i), 0, 0, static_cast<std::uint8_t>(i), 0,
                                                   228, 0, 0, 0, 0, 0, 0});
            program_->recording().AppendFrame();
        }
    }

    // The recording in memory as a record file at `path`, without the save command's questions.
    void WriteRecording(const std::string& path) {
        WriteFileAtomically(path, WriteRecordFile(program_->store(), {}, program_->locale()));
    }

    // What the recording and the main window are, all that a comparison must leave alone.
    struct Untouched {
        int frame_count, current_frame;
        bool unsaved;
        std::string file_name;
        QString info;
        bool operator==(const Untouched&) const = default;
    };
    Untouched Now() {
        return {program_->store().frame_count(), program_->store().current_frame(), program_->store().unsaved.load(),
                program_->file_name(), main().info_field()->text()};
    }

    void ChooseLength(int length) {
        graph().length_list()->setEditText(QString::number(length));
        graph().ComboBox4Change();
    }

private slots:
    void init() {
        clock_ = std::make_unique<testing::GatedClock>();
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        QVERIFY(testing::StartProgram(program_, *dialogs_));
    }
    void cleanup() {
        testing::EndProgram(program_);
        clock_.reset();
    }

    void AWrongLengthIsReportedOverTheGraph() {
        Record(20);
        main().action(QStringLiteral("Графики"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&graph(), kPatienceMs));
        graph().length_list()->lineEdit()->selectAll();
        QTest::keyClick(graph().length_list()->lineEdit(), Qt::Key_0);
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QCOMPARE(dialogs_->shown.back().kind, std::string("error"));
        QCOMPARE(dialogs_->shown.back().owner, static_cast<QWidget*>(&graph()));
        graph().hide();
    }

    void OpensFromTheMenuAndFollowsTheMainWindow() {
        Record(300);
        program_->recording().MoveToFrame(120);
        main().action(QStringLiteral("Графики"))->trigger();
        QVERIFY(graph().isVisible());
        QCOMPARE(graph().windowTitle(), QStringLiteral("Графики  с 1 по 300 кадр"));
        QCOMPARE(graph().marker_frame_label()->text(), QStringLiteral("120"));
        QCOMPARE(program_->store().current_frame(), 120);
        QCOMPARE(graph().series_list(1)->currentIndex(), 3);
        ChooseLength(50);
        QCOMPARE(graph().window_start(), 95);
        // The marker moves the main window's frame; the main window's bar moves the marker.
        graph().Button2Click();
        QCOMPARE(program_->store().current_frame(), 121);
        program_->recording().MoveToFrame(200);
        QCOMPARE(program_->store().current_frame(), 200);
        QCOMPARE(graph().window_start(), 151);
        QCOMPARE(graph().marker_offset(), 49);
        // Playback: the marker to the right end, then the window one frame on.
        PlaybackHost& playback = program_->relay();
        program_->recording().MoveToFrame(140);
        QCOMPARE(graph().window_start(), 140);
        for (int step = 0; step < 4; ++step) playback.StepForward();
        QCOMPARE(graph().window_start(), 140);
        QCOMPARE(graph().marker_offset(), 4);
        QCOMPARE(program_->store().current_frame(), 144);
        program_->recording().MoveToFrame(189);
        playback.StepForward();
        QCOMPARE(graph().window_start(), 141);
        QCOMPARE(graph().marker_offset(), 49);
        QCOMPARE(program_->store().current_frame(), 190);
        // Deleting the current frame rebuilds the length list for 299 frames.
        graph().Button3Click();
        QCOMPARE(program_->store().frame_count(), 299);
        QCOMPARE(graph().length_list()->itemText(graph().length_list()->count() - 1), QStringLiteral("299"));
        QCOMPARE(graph().window_length(), 50);
    }

    void OpenedFromTheMenuItKeepsTheFocusAndEscClosesOnlyIt() {
        QTRY_VERIFY_WITH_TIMEOUT(program_->startup_complete(), kPatienceMs);
        main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main(), kPatienceMs));
        main().action(QStringLiteral("Графики"))->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&graph(), kPatienceMs));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &graph());
        // Esc in an open series list closes the list only.
        QComboBox* series = graph().series_list(1);
        series->showPopup();
        QTest::keyClick(series->view(), Qt::Key_Escape);
        QVERIFY(!series->view()->isVisible());
        QVERIFY(graph().isVisible());
        // Esc where the user looks: the graph closes, the program goes on.
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &graph(), Qt::Key_Escape);
        QVERIFY(!graph().isVisible());
        QVERIFY(main().isVisible());
        QVERIFY(!main().closing());
    }

    void ALoadRebuildsTheOpenWindow() {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("drive.kvr")).toStdString();
        Record(80);
        program_->description_window().additional()->setPlainText(QStringLiteral("Проверка"));
        program_->description_window().reasons()->setPlainText(QStringLiteral("Обороты"));
        dialogs_->file_answers.push_back(FileChoice{path, 0});
        program_->files().Save();
        Record(10);
        main().action(QStringLiteral("Графики"))->trigger();
        graph().series_list(2)->setCurrentIndex(kEmptySeriesEntry);
        graph().ComboBox1Change();
        program_->files().Load(path);
        QVERIFY(graph().isVisible());
        QCOMPARE(graph().window_length(), 80);
        QCOMPARE(graph().windowTitle(), QStringLiteral("Графики  с 1 по 80 кадр"));
        QCOMPARE(graph().marker_frame_label()->text(), QStringLiteral("40"));  // the middle frame
        QCOMPARE(graph().series_list(2)->currentIndex(), kEmptySeriesEntry);
        QVERIFY(!graph().value_label(2)->isVisible());
    }

    void ComesBackAtStartFollowsTheSettingsDialogAndRebuildsWhenCleared() {
        // Open at the last exit, series 1 on the idle valve in percent.
        QTemporaryDir folder;
        const std::string ini = folder.filePath(QStringLiteral("kestrovin.ini")).toStdString();
        testing::EndProgram(program_);
        WriteFileAtomically(ini, "[Main]\nVersion=8000\n[Param]\nStandart=0\nKHH=1\nGrafik1=2\n[ActiveForms]\nGraphs=1\n");
        QVERIFY(testing::StartProgram(program_, *dialogs_, ini));
        QTRY_VERIFY_WITH_TIMEOUT(program_->startup_complete(), kPatienceMs);  // the deferred start
        QVERIFY(graph().isVisible());
        QCOMPARE(graph().series_list(1)->currentIndex(), 2);
        QCOMPARE(graph().window_length(), 1);  // the start-up frame alone: no curve, no scale
        Record(60);
        graph().close();  // showing again rebuilds it for the 60 frames
        main().action(QStringLiteral("Графики"))->trigger();
        QCOMPARE(graph().window_length(), 60);
        QCOMPARE(graph().scale_label(1, 0)->text(), QStringLiteral("100"));

        // Steps of the idle valve instead: redrawn on the new scale, the entry renamed, the choice kept.
        TForm9& dialog = program_->settings_dialog();
        program_->ShowWindow(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
        dialog.unit_box(UnitPanel::IdleValve, 2)->click();
        QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(graph().scale_label(1, 0)->text(), QStringLiteral("255"));
        QCOMPARE(graph().series_list(1)->itemText(2),
                 QString::fromStdString(ParameterName(3, program_->settings().units)));
        QVERIFY(graph().series_list(1)->itemText(2).contains(QStringLiteral("(шаг)")));
        QCOMPARE(graph().series_list(1)->currentIndex(), 2);

        // Clearing: closed and shown again for the one empty frame.
        program_->recording().ClearRecording();
        QVERIFY(graph().isVisible());
        QCOMPARE(graph().window_length(), 1);
        QCOMPARE(graph().windowTitle(), QStringLiteral("Графики  с 1 по 1 кадр"));
        QCOMPARE(graph().length_list()->currentText(), QStringLiteral("1"));
    }

    void AComparisonStaysThroughLoadAndClearAndEndsWithReading() {
        QTemporaryDir folder;
        const std::string first = folder.filePath(QStringLiteral("first.kvr")).toStdString();
        const std::string other = folder.filePath(QStringLiteral("other.kvr")).toStdString();
        Record(30);
        WriteRecording(other);
        Record(80);
        WriteRecording(first);
        Record(60);
        program_->recording().MoveToFrame(20);
        main().action(QStringLiteral("Графики"))->trigger();
        const Untouched before = Now();
        // The window's button asks the program, which asks for the file over the graph window.
        dialogs_->file_answers.push_back(FileChoice{other, 0});
        graph().compare_button()->click();
        QCOMPARE(dialogs_->shown.back().kind, std::string("open"));
        QCOMPARE(dialogs_->shown.back().owner, static_cast<QWidget*>(&graph()));
        QVERIFY(graph().comparing());
        QVERIFY(graph().windowTitle().endsWith(QStringLiteral("сравнение с other.kvr, сдвиг 0")));
        QVERIFY(Now() == before);
        QCOMPARE(program_->store().frame_count(), 60);
        // A loaded recording and a cleared one are compared with it as well.
        graph().shift_box()->setValue(5);
        program_->files().Load(first);
        QVERIFY(graph().comparing());
        QCOMPARE(graph().shift_box()->maximum(), 80);
        QVERIFY(graph().windowTitle().startsWith(QStringLiteral("Графики  с 1 по 80 кадр  —  сравнение с other.kvr")));
        program_->recording().ClearRecording();
        QVERIFY(graph().comparing());
        QVERIFY(graph().compare_button()->isEnabled());
        // Reading a new recording ends it.
        program_->ReplacePortOpener(std::make_unique<PortOpener>(*clock_, PortOverrides{}, SimulatorOptions{}),
                                    clock_.get());
        main().port_selector()->setCurrentText(QStringLiteral("COM50"));
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
        QVERIFY(!program_->idle());
        QVERIFY(!graph().comparing());
        QVERIFY(!graph().compare_button()->isEnabled());
        QVERIFY(!graph().compare_entry()->isEnabled());
        QVERIFY(!graph().windowTitle().contains(QStringLiteral("сравнение")));
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
        QVERIFY(program_->idle());
    }

    void AFileTheLoadRefusesIsRefusedWithItsWords() {
        QTemporaryDir folder;
        const auto path = [&](const char* name) { return folder.filePath(QString::fromUtf8(name)).toStdString(); };
        Record(40);
        WriteRecording(path("good.kvr"));
        std::string bytes;
        QVERIFY(ReadWholeFile(path("good.kvr"), bytes));
        WriteFileAtomically(path("damaged.kvr"), bytes.substr(0, 300));
        WriteFileAtomically(path("foreign.kvr"), "File for something else\r\n1\r\n");
        WriteFileAtomically(path("empty.kvr"), "");
        Record(60);
        program_->store().unsaved = true;
        program_->recording().MoveToFrame(25);
        main().action(QStringLiteral("Графики"))->trigger();
        program_->CompareWith(path("good.kvr"));
        graph().shift_box()->setValue(3);
        const QImage compared = graph().plot();
        for (const char* name : {"damaged.kvr", "foreign.kvr", "empty.kvr"}) {
            const Untouched before = Now();
            dialogs_->shown.clear();
            program_->CompareWith(path(name));
            QCOMPARE(dialogs_->shown.size(), std::size_t{1});
            QCOMPARE(dialogs_->shown[0].owner, static_cast<QWidget*>(&graph()));
            const std::string refusal = dialogs_->shown[0].text;
            QVERIFY(Now() == before);
            QVERIFY(graph().comparing());
            QCOMPARE(graph().compare_shift(), 3);
            QVERIFY(graph().windowTitle().endsWith(QStringLiteral("сравнение с good.kvr, сдвиг 3")));
            QCOMPARE(graph().plot(), compared);
            // The load says the same of it: in its error box, or for a foreign file in the info field.
            program_->files().Load(path(name));
            const std::string said = dialogs_->shown.size() > 1 ? dialogs_->shown[1].text
                                                                : main().info_field()->text().toStdString();
            QCOMPARE(QString::fromStdString(refusal), QString::fromStdString(said));
        }
        // A file that is not there: named, and nothing changes.
        dialogs_->shown.clear();
        const Untouched before = Now();
        program_->CompareWith(path("missing.kvr"));
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QVERIFY(dialogs_->shown[0].text.find("missing.kvr") != std::string::npos);
        QVERIFY(Now() == before);
        QVERIFY(graph().windowTitle().endsWith(QStringLiteral("сравнение с good.kvr, сдвиг 3")));
    }

    void LiveFollowWhileReading() {
        main().action(QStringLiteral("Графики"))->trigger();
        program_->ReplacePortOpener(std::make_unique<PortOpener>(*clock_, PortOverrides{}, SimulatorOptions{}),
                                    clock_.get());
        main().port_selector()->setCurrentText(QStringLiteral("COM50"));
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
        QVERIFY(!program_->idle());
        QVERIFY(!graph().delete_button()->isEnabled());
        QVERIFY(!graph().scroll_bar()->isEnabled());
        // Time runs up to the 30th frame of the drive: all frames so far, marker on the newest.
        clock_->AllowUntil(FrameHandedOverAt(29) + kCellNs / 2);
        QTRY_COMPARE_WITH_TIMEOUT(program_->store().frame_count(), 30, kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(graph().marker_offset(), 29, kPatienceMs);
        QCOMPARE(graph().window_start(), 1);
        QCOMPARE(graph().length_list()->currentText(), QStringLiteral("30"));
        // On to the 120th: the newest 50.
        clock_->AllowUntil(FrameHandedOverAt(119) + kCellNs / 2);
        QTRY_COMPARE_WITH_TIMEOUT(program_->store().frame_count(), 120, kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(graph().window_start(), 71, kPatienceMs);
        QCOMPARE(graph().marker_offset(), 49);
        QCOMPARE(graph().length_list()->currentText(), QStringLiteral("50"));
        QCOMPARE(graph().marker_frame_label()->text(), QStringLiteral("120"));
        QCOMPARE(graph().windowTitle(), QStringLiteral("Графики  с 71 по 120 кадр"));
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
        QVERIFY(program_->idle());
        QVERIFY(graph().delete_button()->isEnabled());
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::GraphInProgramTest)
#include "graph_in_program_test.moc"
