// The graph window inside the program: opened from the menu, following the
// main window's current frame, playback, deletion and reading.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "capture/frame_encoder.h"
#include "capture/edge_list.h"
#include "files/description_window.h"
#include "shell/capture_events.h"
#include "graph/graph_window.h"
#include "support/started_program.h"

namespace kestrovin {

class GraphInProgramTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;

    TForm1& main() { return program_->main_window(); }
    TForm3& graph() { return program_->graph_window(); }

    void Record(int count) {
        program_->recording().ClearRecording();
        for (int i = 1; i <= count; ++i) {
            program_->current_frame = MakeFrame({static_cast<std::uint8_t>(i), 0, 0, static_cast<std::uint8_t>(i), 0,
                                                 228, 0, 0, 0, 0, 0, 0});
            program_->recording().AppendFrame();
        }
    }

    void ChooseLength(int length) {
        graph().length_list()->setEditText(QString::number(length));
        graph().ComboBox4Change();
    }

private slots:
    void init() {
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        QVERIFY(testing::StartProgram(program_, *dialogs_));
    }
    void cleanup() { testing::EndProgram(program_); }

    void OpensFromTheMenuAndFollowsTheMainWindow() {
        Record(300);
        program_->recording().MoveToFrame(120);
        main().action(QStringLiteral("Графики"))->trigger();
        QVERIFY(graph().isVisible());
        QCOMPARE(graph().windowTitle(), QStringLiteral("Графики  с 1 по 300 кадр"));
        QCOMPARE(graph().marker_frame_label()->text(), QStringLiteral("120"));
        QCOMPARE(program_->store.current_frame(), 120);
        QCOMPARE(graph().series_list(1)->currentIndex(), 3);
        ChooseLength(50);
        QCOMPARE(graph().window_start(), 95);
        // The marker moves the main window's frame; the main window's bar moves the marker.
        graph().Button2Click();
        QCOMPARE(program_->store.current_frame(), 121);
        program_->recording().MoveToFrame(200);
        QCOMPARE(program_->store.current_frame(), 200);
        QCOMPARE(graph().window_start(), 151);
        QCOMPARE(graph().marker_offset(), 49);
        // Playback: the marker to the right end, then the window one frame on.
        PlaybackHost& playback = main();
        program_->recording().MoveToFrame(140);
        QCOMPARE(graph().window_start(), 140);
        for (int step = 0; step < 4; ++step) playback.StepForward();
        QCOMPARE(graph().window_start(), 140);
        QCOMPARE(graph().marker_offset(), 4);
        QCOMPARE(program_->store.current_frame(), 144);
        program_->recording().MoveToFrame(189);
        playback.StepForward();
        QCOMPARE(graph().window_start(), 141);
        QCOMPARE(graph().marker_offset(), 49);
        QCOMPARE(program_->store.current_frame(), 190);
        // Deleting the current frame rebuilds the length list for 299 frames.
        graph().Button3Click();
        QCOMPARE(program_->store.frame_count(), 299);
        QCOMPARE(graph().length_list()->itemText(graph().length_list()->count() - 1), QStringLiteral("299"));
        QCOMPARE(graph().window_length(), 50);
    }

    void ALoadRebuildsTheOpenWindow() {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("drive.kvr")).toStdString();
        Record(80);
        program_->description_window().additional()->setPlainText(QStringLiteral("Проверка"));
        program_->description_window().reasons()->setPlainText(QStringLiteral("Обороты"));
        dialogs_->file_answers.push_back(FileChoice{path, 0});
        main().SaveRecording();
        Record(10);
        main().action(QStringLiteral("Графики"))->trigger();
        graph().series_list(2)->setCurrentIndex(kEmptySeriesEntry);
        graph().ComboBox1Change();
        main().LoadRecording(path);
        QVERIFY(graph().isVisible());
        QCOMPARE(graph().window_length(), 80);
        QCOMPARE(graph().windowTitle(), QStringLiteral("Графики  с 1 по 80 кадр"));
        QCOMPARE(graph().marker_frame_label()->text(), QStringLiteral("40"));  // the middle frame
        QCOMPARE(graph().series_list(2)->currentIndex(), kEmptySeriesEntry);
        QVERIFY(!graph().value_label(2)->isVisible());
    }

    void LiveFollowWhileReading() {
        // Reading without the real-time line: the frames of a drive enter where the
        // capture thread hands them over, as edge lists posted to the main window.
        main().action(QStringLiteral("Графики"))->trigger();
        program_->recording().ClearRecording();
        RecordingHost& host = main();
        host.EnableIdleControls(false);
        QVERIFY(!graph().delete_button()->isEnabled());
        QVERIFY(!graph().scroll_bar()->isEnabled());
        for (int i = 0; i < 30; ++i)
            QCoreApplication::postEvent(&main(), new EdgeListEvent(PackEdgeList(EncodeEdgeList(
                                                     MakeFrame({static_cast<std::uint8_t>(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})))));
        QTRY_COMPARE(program_->store.frame_count(), 30);
        QTRY_COMPARE(graph().marker_offset(), 29);
        QCOMPARE(graph().window_start(), 1);
        QCOMPARE(graph().length_list()->currentText(), QStringLiteral("30"));
        for (int i = 30; i < 120; ++i)
            QCoreApplication::postEvent(&main(), new EdgeListEvent(PackEdgeList(EncodeEdgeList(
                                                     MakeFrame({static_cast<std::uint8_t>(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})))));
        QTRY_COMPARE(program_->store.frame_count(), 120);
        QTRY_COMPARE(graph().window_start(), 71);
        QCOMPARE(graph().marker_offset(), 49);
        QCOMPARE(graph().length_list()->currentText(), QStringLiteral("50"));
        QCOMPARE(graph().marker_frame_label()->text(), QStringLiteral("120"));
        QCOMPARE(graph().windowTitle(), QStringLiteral("Графики  с 71 по 120 кадр"));
        host.EnableIdleControls(true);
        QVERIFY(graph().delete_button()->isEnabled());
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::GraphInProgramTest)
#include "graph_in_program_test.moc"
