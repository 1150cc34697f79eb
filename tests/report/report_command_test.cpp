// SPDX-License-Identifier: GPL-3.0-or-later
// "Файл" → "Отчёт о поездке…" in the running program: where it sits, what it
// writes, and that it leaves the recording and any earlier file alone.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "capture/edge_list.h"
#include "capture/frame_encoder.h"
#include "files/record_file.h"
#include "platform/atomic_file.h"
#include "report/report_command.h"
#include "support/started_program.h"
#include "ui/capture_events.h"

namespace kestrovin {

class ReportCommandTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<QTemporaryDir> folder_;

    TForm1& main() { return program_->main_window(); }
    std::string Path(const char* name) { return folder_->filePath(QString::fromUtf8(name)).toStdString(); }
    QAction* Entry() { return main().action(QString::fromUtf8(kReportMenuText)); }

    void Record(int count) {
        program_->recording().ClearRecording();
        for (int i = 1; i <= count; ++i) {
            program_->current_frame() =
                MakeFrame({40, 100, 90, 32, 60, 228, 0, 0, 128, 0, 1u << 5, 1u << 1 | 1u << 3 | 1u << 7});
            program_->recording().AppendFrame();
        }
        program_->store().unsaved = true;
    }

    std::string Contents(const std::string& path) {
        std::string bytes;
        return ReadWholeFile(path, bytes) ? bytes : std::string("<unreadable>");
    }

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        QVERIFY(testing::StartProgram(program_, *dialogs_));
    }
    void cleanup() { testing::EndProgram(program_); }

    void FollowsTheSaveInTheFileMenu() {
        const QList<QAction*> entries = main().menu(QStringLiteral("Файл"))->actions();
        QVERIFY(Entry() != nullptr);
        QCOMPARE(entries.indexOf(Entry()), entries.indexOf(main().action(QStringLiteral("Сохранить как..."))) + 1);
    }

    // The recording in memory, unsaved, goes into the kind of file chosen; the
    // recording stays unsaved and the name offered is the recording's own.
    void WritesTheChosenKindAndLeavesTheRecordingAlone_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("page by the filter") << "drive" << 0 << "drive.html" << QByteArray("<!DOCTYPE html>");
        QTest::newRow("PDF by the filter") << "drive" << 1 << "drive.pdf" << QByteArray("%PDF");
        QTest::newRow("the name's own kind wins") << "drive.PDF" << 0 << "drive.PDF" << QByteArray("%PDF");
    }
    void WritesTheChosenKindAndLeavesTheRecordingAlone() {
        QFETCH(QString, chosen);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        Record(40);
        dialogs_->file_answers.push_back(FileChoice{Path(chosen.toUtf8().constData()), filter});
        Entry()->trigger();
        const std::string path = Path(written.toUtf8().constData());
        QVERIFY(Contents(path).starts_with(start.toStdString()));
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});  // the save dialog, nothing else
        QCOMPARE(dialogs_->shown[0].text, std::string());  // no file yet: no name offered
        QVERIFY(program_->store().unsaved);
        QCOMPARE(program_->store().frame_count(), 40);
        QCOMPARE(main().info_field()->text(), QStringLiteral("Отчёт о поездке: ") + written);
    }

    // A recording with a file offers its name, in its folder, as a page.
    void OffersTheRecordingsOwnNameAsAPage() {
        Record(5);
        program_->MarkSaved(Path("drive.kvr"));
        dialogs_->file_answers.push_back(std::nullopt);  // the user cancels
        Entry()->trigger();
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QCOMPARE(dialogs_->shown[0].text, Path("drive.html"));
    }

    void AnEarlierFileStaysUnlessTheUserReplacesIt() {
        Record(5);
        const std::string path = Path("kept.html");
        WriteFileAtomically(path, "earlier");
        dialogs_->file_answers.push_back(FileChoice{path, 0});
        dialogs_->message_answers.push_back(DialogResult::No);
        Entry()->trigger();
        QCOMPARE(Contents(path), std::string("earlier"));
        dialogs_->file_answers.push_back(FileChoice{path, 0});
        dialogs_->message_answers.push_back(DialogResult::Yes);
        Entry()->trigger();
        QVERIFY(Contents(path).starts_with("<!DOCTYPE html>"));
    }

    void AFileThatCannotBeWrittenIsNamedInAnError() {
        Record(5);
        dialogs_->file_answers.push_back(FileChoice{Path("no-such-folder/drive.html"), 0});
        Entry()->trigger();
        QCOMPARE(dialogs_->shown.back().kind, std::string("error"));
        QVERIFY(dialogs_->shown.back().text.starts_with("Отчёт drive.html не записан: "));
    }

    // A recording the program has just read comes with its run's bad frames;
    // one loaded from a file does not, as the file does not keep them.
    void TellsTheRunsBadFramesOnlyForARecordingReadHere() {
        program_->recording().ClearRecording();
        const FrameBytes bytes{40, 100, 90, 32, 60, 228, 0, 0, 128, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            std::vector<EdgeRecord> records = EncodeEdgeList(MakeFrame(bytes));
            if (i == 2) records[3].cells += 2;  // a data bit two cells too long
            QCoreApplication::postEvent(&main(), new EdgeListEvent(PackEdgeList(records)));
        }
        QVERIFY(QTest::qWaitFor([&] { return program_->frame_reader().frames() == 4; }, 60000));
        QCOMPARE(program_->frame_reader().bad(), 1);
        dialogs_->file_answers.push_back(FileChoice{Path("read.html"), 0});
        Entry()->trigger();
        QVERIFY(Contents(Path("read.html")).find("Плохих кадров в сеансе чтения</td><td width=\"60%\">1 из 4<") !=
                std::string::npos);

        WriteFileAtomically(Path("read.kvr"), WriteRecordFile(program_->store(), RecordingExtras{}, LocaleFormat{}));
        program_->store().unsaved = false;
        program_->files().Load(Path("read.kvr"));
        QCOMPARE(program_->frame_reader().frames(), 0);
        QVERIFY(main().bad_frames_text()->text().isEmpty());  // the panel no longer speaks of the run
        dialogs_->file_answers.push_back(FileChoice{Path("loaded.html"), 0});
        Entry()->trigger();
        QVERIFY(Contents(Path("loaded.html")).find("неизвестно: файл записи их не хранит") != std::string::npos);
    }

    void DoesNothingWhileReading() {
        Record(5);
        program_->SetIdle(false);
        program_->report().Run();  // the menu is closed while reading; the command holds too
        program_->SetIdle(true);
        QVERIFY(dialogs_->shown.empty());
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::ReportCommandTest)
#include "report_command_test.moc"
