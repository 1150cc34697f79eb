// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading recordings through the main window and the description window.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "capture/frame_encoder.h"
#include "files/description_window.h"
#include "platform/atomic_file.h"
#include "shell/program.h"
#include "support/started_program.h"
#include "views/main_window.h"

namespace kestrovin {

// QtTest runs each private slot as a test, in declaration order, with init before and cleanup
// after each one. Every test therefore gets a fresh temporary folder, fresh scripted dialogs and a
// newly started program.
class FilesWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    // Declared after dialogs_, so when the test object is destroyed the program goes first, while
    // the dialogs it was given still exist.
    std::unique_ptr<Program> program_;
    std::unique_ptr<QTemporaryDir> folder_;

    TForm1& main() { return program_->main_window(); }
    TForm6& description() { return program_->description_window(); }
    // A name inside this test's temporary folder. An empty name gives the folder itself, which the
    // foreign-files test uses.
    std::string Path(const char* name) { return folder_->filePath(QString::fromUtf8(name)).toStdString(); }

    void Record(int count) {
        // Clears first, so the recording holds exactly count frames whatever an earlier step left
        // behind.
        program_->recording().ClearRecording();
        for (int i = 1; i <= count; ++i) {
            // The first byte is the frame's number, so checks such as frame(9).analogue[0] == 9
            // tell which frame they read.
            program_->current_frame() = MakeFrame({static_cast<std::uint8_t>(i), 0, 0, 0, 0, 228, 0, 0, 0, 0, 0, 0});
            program_->recording().AppendFrame();
        }
        program_->store().unsaved = true;
    }

    // Only the two free texts are filled. The other fields keep their defaults, which already
    // count as filled, so this alone makes the description complete.
    void CompleteDescription() {
        description().additional()->setPlainText(QStringLiteral("Проверка после ремонта"));
        description().reasons()->setPlainText(QStringLiteral("Плавают обороты"));
    }

    // The answer is queued before triggering the action by its menu text, because the save asks
    // the file dialog while the action runs.
    void SaveAs(const std::string& path, int filter) {
        dialogs_->file_answers.push_back(FileChoice{path, filter});
        main().action(QStringLiteral("Сохранить как..."))->trigger();
    }

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        // QVERIFY returns from init when starting fails, and QtTest then skips the test.
        QVERIFY(testing::StartProgram(program_, *dialogs_));
    }
    void cleanup() { testing::EndProgram(program_); }

    void StartsWithTheDefaultCar() {
        QCOMPARE(description().car_model()->text(), QStringLiteral("Моя машина"));
        QCOMPARE(description().year()->currentText(), QStringLiteral("1997"));
        QVERIFY(description().additional()->toPlainText().isEmpty());
    }

    void DescriptionFieldsOfTheThreeGroupsStartOnOneLine() {
        description().ShowNonModal(false);
        // Waiting for the window to be exposed makes the layout settle before mapTo is read.
        QVERIFY(QTest::qWaitForWindowExposed(&description(), 60000));
        const int car = description().car_model()->mapTo(&description(), QPoint(0, 0)).x();
        QCOMPARE(description().engine_model()->mapTo(&description(), QPoint(0, 0)).x(), car);
        QCOMPARE(description().transmission_model()->mapTo(&description(), QPoint(0, 0)).x(), car);
        QCOMPARE(description().year()->mapTo(&description(), QPoint(0, 0)).x(), car);
        description().hide();
    }

    // focus is an index into the fields array built in EnterPressesOk: the OK button, a one-line
    // field or the year list.
    void EnterPressesOk_data() {
        QTest::addColumn<int>("focus");
        QTest::newRow("on OK, as after a load") << 0;
        QTest::newRow("in a one-line field") << 1;
        QTest::newRow("in a list") << 2;
    }

    void EnterPressesOk() {
        QFETCH(int, focus);
        // Row 0 passes true, as after a load.
        description().ShowNonModal(focus == 0);
        QVERIFY(QTest::qWaitForWindowActive(&description(), 60000));
        QWidget* const fields[] = {description().ok_button(), description().car_model(), description().year()};
        QWidget* field = fields[focus];
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // Return closes the window whichever of the three widgets has focus.
        QVERIFY(!description().isVisible());
    }

    void EnterInATextStartsALineAndInAFieldGoesOnWithTheSave() {
        Record(2);
        dialogs_->message_answers = {DialogResult::Ok};
        dialogs_->file_answers.push_back(FileChoice{Path("enter.kvr"), 0});
        // The save opens the description window modally and does not return until it closes. So
        // the typing is scheduled beforehand and runs inside that modal loop.
        QTimer::singleShot(50, this, [this] {
            CompleteDescription();
            description().reasons()->setFocus();
            description().reasons()->moveCursor(QTextCursor::End);
            // Return in the multi-line reasons box adds a line and leaves the window open, which
            // is why the text later ends in "\n".
            QTest::keyClick(description().reasons(), Qt::Key_Return);
            QVERIFY(description().isVisible());
            description().car_model()->setFocus();
            // Return in a one-line field accepts the window, and the save goes on to the file
            // dialog.
            QTest::keyClick(description().car_model(), Qt::Key_Return);
            // If Return did nothing, rejecting the window ends the modal loop, so the test fails
            // on the file check instead of hanging.
            if (description().isVisible()) description().reject();  // Enter did nothing: the save is abandoned
        });
        main().action(QStringLiteral("Сохранить как..."))->trigger();
        QVERIFY(QFileInfo::exists(QString::fromStdString(Path("enter.kvr"))));
        QCOMPARE(description().reasons()->toPlainText(), QStringLiteral("Плавают обороты\n"));
    }

    void IncompleteDescriptionAsksThenSaves() {
        Record(3);
        dialogs_->message_answers = {DialogResult::Ok};
        // "drive.csv" is typed with the record filter, so the file written must be drive.kvr.
        dialogs_->file_answers.push_back(FileChoice{Path("drive.csv"), 0});  // a typed .csv with the first filter
        QTimer::singleShot(50, this, [this] {
            CompleteDescription();
            // Filling the texts and clicking OK completes the description, so the save continues
            // past the prompt.
            QTest::mouseClick(description().ok_button(), Qt::LeftButton);
        });
        main().action(QStringLiteral("Сохранить как..."))->trigger();
        QCOMPARE(dialogs_->shown.front().text, std::string("Заполните коментарии к данным!"));
        QVERIFY(QFileInfo::exists(QString::fromStdString(Path("drive.kvr"))));
        QCOMPARE(main().info_field()->text(), QStringLiteral("Данные в: drive.kvr"));
        QCOMPARE(main().status_text()->text(), QStringLiteral("drive.kvr"));
        QVERIFY(!program_->store().unsaved);
    }

    void DescriptionLeftIncompleteOrClosedStopsTheSave() {
        Record(2);
        dialogs_->message_answers = {DialogResult::Ok, DialogResult::Ok};
        // OK with the texts still empty ends in the second message, and the save stops there.
        QTimer::singleShot(50, this, [this] { QTest::mouseClick(description().ok_button(), Qt::LeftButton); });
        main().action(QStringLiteral("Сохранить как..."))->trigger();
        QCOMPARE(dialogs_->shown.back().text, std::string("Коментарии не были заполнены!"));

        dialogs_->shown.clear();
        dialogs_->message_answers = {DialogResult::Ok};
        // Escape closes the window with nothing further shown. Since no file answer is queued, any
        // save dialog would also have been counted in shown.
        QTimer::singleShot(50, this, [this] { QTest::keyClick(&description(), Qt::Key_Escape); });
        main().action(QStringLiteral("Сохранить как..."))->trigger();
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});  // no second message, no save dialog
        QVERIFY(program_->store().unsaved);
    }

    void TableExportReplacesTheExtension() {
        Record(4);
        CompleteDescription();
        SaveAs(Path("drive.kvr"), 1);
        std::string bytes;
        QVERIFY(ReadWholeFile(Path("drive.csv"), bytes));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(Path("drive.kvr"))));
        QVERIFY(bytes.find("4 \xEA\xE0\xE4\xF0\xEE\xE2") != std::string::npos);  // "4 кадров" in Windows-1251
        // An export cannot be opened again: the recording is as unsaved as before.
        QVERIFY(program_->store().unsaved);
        QCOMPARE(main().info_field()->text(), QStringLiteral("Экспорт в таблицу: drive.csv"));
        QVERIFY(main().status_text()->text().isEmpty());
        // Because the export left the recording unsaved, New asks whether to save; Cancel must
        // keep all four frames.
        dialogs_->message_answers = {DialogResult::Cancel};
        main().action(QStringLiteral("Новый"))->trigger();
        QCOMPARE(dialogs_->shown.back().text, std::string("Данные не сохранены. Сохранить их в файл?"));
        QCOMPARE(program_->store().frame_count(), 4);
    }

    void LoadWithSamplesShowsThemWhateverTheOptionWas() {
        Record(3);
        CompleteDescription();
        // Pressing the first sample button puts the current frame's values into the first sample
        // column before the save.
        QTest::mousePress(main().sample_button(0), Qt::LeftButton);
        SaveAs(Path("trip.kvr"), 0);
        QAction* samples = main().action(QStringLiteral("Три отсчёта"));
        // The load is tried with the three-samples option off and on, and each time it must turn
        // the option on and show 25 rows.
        for (const bool on_before : {false, true}) {
            if (samples->isChecked() != on_before) samples->trigger();
            program_->files().Load(Path("trip.kvr"));
            QVERIFY(samples->isChecked());
            QVERIFY(main().sample_column(0)->isVisible());
            QCOMPARE(main().sample_column(0)->rowCount(), 25);
        }
    }

    void SavedRecordingLoadsBack() {
        Record(10);
        CompleteDescription();
        QTest::mousePress(main().sample_button(0), Qt::LeftButton);
        // Frame 7 is shown when bookmark 2 is pressed, so the bookmark's caption becomes "7".
        main().frame_scroll_bar()->setValue(7);
        QTest::mousePress(main().bookmark(2), Qt::LeftButton);
        SaveAs(Path("trip.kvr"), 0);
        QVERIFY(!program_->store().unsaved);

        main().action(QStringLiteral("Новый"))->trigger();
        // New leaves a single frame, but the bookmark captions stay as they were.
        QCOMPARE(program_->store().frame_count(), 1);
        QVERIFY(description().additional()->toPlainText().isEmpty());
        QCOMPARE(main().bookmark(2)->text(), QStringLiteral("7"));  // bookmarks survive clearing
        // The bookmark is reset so that only the load can bring back "7".
        main().bookmark(2)->setText(QStringLiteral("0"));

        dialogs_->file_answers.push_back(FileChoice{Path("trip.kvr"), 0});
        main().action(QStringLiteral("Открыть"))->trigger();
        QCOMPARE(program_->store().frame_count(), 10);
        QCOMPARE(program_->store().current_frame(), 5);
        QCOMPARE(program_->store().next_frame_number.load(), 11);
        QCOMPARE(program_->store().frame(9).analogue[0], std::uint8_t{9});
        QCOMPARE(main().bookmark(2)->text(), QStringLiteral("7"));
        QCOMPARE(main().sample_column(0)->rowCount(), 25);
        QVERIFY(main().action(QStringLiteral("Три отсчёта"))->isChecked());  // the first sample is shown
        QCOMPARE(description().additional()->toPlainText(), QStringLiteral("Проверка после ремонта"));
        // The additional text is not empty, so the load opens the description window.
        QVERIFY(description().isVisible());
        QCOMPARE(main().info_field()->text(), QStringLiteral("Данные из: trip.kvr"));
        QCOMPARE(main().status_text()->text(), QStringLiteral("trip.kvr"));
        QVERIFY(!program_->store().unsaved);

        // Typing in a recording that has a file makes it unsaved.
        description().car_model()->setText(QStringLiteral("Королла"));
        QVERIFY(program_->store().unsaved);
    }

    void TypingInAFreshRecordingStaysSaved() {
        // A fresh recording has no file, so editing its description leaves it counted as saved.
        description().car_model()->setText(QStringLiteral("Королла"));
        QVERIFY(!program_->store().unsaved);
    }

    void ForeignAndDamagedFilesKeepTheRecording() {
        Record(3);
        program_->store().unsaved = false;
        // The header has a trailing space, which ReadRecordFile treats as not ours.
        WriteFileAtomically(Path("other.kvr"), "File for Kestrovin 1.0.0.3 \r\n1\r\n");
        program_->files().Load(Path("other.kvr"));
        QCOMPARE(main().info_field()->text(), QStringLiteral("Файл не этой программы"));

        // 5000 is above the accepted frame count, so the file is damaged, and the error quotes
        // both the file name and the number.
        WriteFileAtomically(Path("broken.kvr"), "File for Kestrovin 1.0.0.3\r\n5000\r\n");
        program_->files().Load(Path("broken.kvr"));
        QCOMPARE(dialogs_->shown.back().kind, std::string("error"));
        QVERIFY(dialogs_->shown.back().text.find("broken.kvr") != std::string::npos);
        QVERIFY(dialogs_->shown.back().text.find("5000") != std::string::npos);
        QCOMPARE(program_->store().frame_count(), 3);
        QCOMPARE(program_->store().frame(3).analogue[0], std::uint8_t{3});

        program_->files().Load(Path("missing.kvr"));  // nothing, no message
        QCOMPARE(program_->store().frame_count(), 3);

        // A device or a folder is refused with a message, not read.
        const std::size_t shown = dialogs_->shown.size();
        // The expected count is cumulative, one more message after /dev/zero and one more after
        // the folder, so each refusal shows exactly one error.
        for (const std::string& path : {std::string("/dev/zero"), Path("")}) {
            program_->files().Load(path);
            QCOMPARE(dialogs_->shown.size(), shown + (path == "/dev/zero" ? 1u : 2u));
            QCOMPARE(dialogs_->shown.back().kind, std::string("error"));
            QVERIFY(dialogs_->shown.back().text.find("не загружен") != std::string::npos);
        }
        QCOMPARE(program_->store().frame_count(), 3);
    }

    void FileCutInItsDescriptionLoadsAndSaysSo() {
        FrameStore store;
        store.SetFrameCount(2);
        RecordingExtras extras;
        extras.description = DefaultDescription();
        extras.description.additional = "первая\nвторая";
        // The file is built with the writer itself, independent of the program's store.
        const std::string whole = WriteRecordFile(store, extras, LocaleFormat{});
        // Dropping the last 30 bytes cuts into the description, after all the frames.
        WriteFileAtomically(Path("cut.kvr"), whole.substr(0, whole.size() - 30));
        // The partial load shows a plain message rather than an error, and the OK answer queued
        // here closes it.
        dialogs_->message_answers.push_back(DialogResult::Ok);
        program_->files().Load(Path("cut.kvr"));
        QCOMPARE(program_->store().frame_count(), 2);
        QCOMPARE(dialogs_->shown.back().kind, std::string("message"));
        QVERIFY(dialogs_->shown.back().text.find("cut.kvr загружен не полностью: файл обрывается на строке") != std::string::npos);
        QVERIFY(dialogs_->shown.back().text.find("описание неполное") != std::string::npos);
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::FilesWindowTest)
#include "files_window_test.moc"
