// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog and the settings file through the program.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "files/settings_dialog.h"
#include "platform/atomic_file.h"
#include "shell/help_window.h"
#include "shell/program.h"
#include "support/started_program.h"
#include "views/main_window.h"

namespace kestrovin {

class SettingsDialogTest : public QObject {
    Q_OBJECT

private:
    // Declared before program_, and members are destroyed in reverse order, so the temporary
    // folder is removed only after program_ is gone.
    std::unique_ptr<QTemporaryDir> folder_;
    // Records each message the program shows (its text and owner) in shown and answers it from
    // message_answers, so a test sets the answers before the action that brings the message up.
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;

    // The settings file sits inside this test's own temporary folder, so every test starts from an
    // empty folder; the same path is read back to check what was saved.
    std::string IniPath() { return folder_->filePath(QStringLiteral("kestrovin.ini")).toStdString(); }
    TForm9& dialog() { return program_->settings_dialog(); }
    TForm1& main() { return program_->main_window(); }

    void StartProgram() {
        QVERIFY(testing::StartProgram(program_, *dialogs_, IniPath()));
        QTRY_VERIFY_WITH_TIMEOUT(program_->startup_complete(), 60000);  // the deferred start, 250 ms after showing
    }

    void OpenDialog() {
        program_->ShowWindow(dialog());
        // Waiting for exposure lets the dialog's show-time work finish before the checks,
        // including the restoring of stored window places that a later test relies on.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog(), 60000));
    }

private slots:
    // Qt Test calls init before each private slot and cleanup after it, so every test gets a newly
    // started program.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        StartProgram();
    }
    void cleanup() { testing::EndProgram(program_); }

    void ShowsTheRecordWithExclusiveBoxes() {
        OpenDialog();
        QCOMPARE(dialog().check_box_count(), 22);
        // With the default record, the first box of the preset and intake panels is checked, while
        // some boxes are greyed.
        QVERIFY(dialog().unit_box(UnitPanel::Preset, 1)->isChecked());
        QVERIFY(dialog().unit_box(UnitPanel::Intake, 1)->isChecked());
        QVERIFY(dialog().low_cpu_box()->isChecked());
        QVERIFY(!dialog().low_cpu_box()->isEnabled());
        QVERIFY(!dialog().dtr_box()->isEnabled());
        QVERIFY(!dialog().unit_box(UnitPanel::Intake, 2)->isEnabled());
        QCOMPARE(dialog().fuel_fields()[2]->text(), QStringLiteral("1"));
        QCOMPARE(dialog().ok_button()->text(), QStringLiteral("ОK"));
    }

    void PresetsSwitchUnitsAndGreyTheBoxes() {
        OpenDialog();
        // A preset click writes its units into the program settings at once, before OK: Vozduh
        // becomes 6, the intake panel follows, and the other intake boxes are greyed.
        dialog().unit_box(UnitPanel::Preset, 2)->click();  // 1G-GTE
        QCOMPARE(program_->settings().units.Vozduh, 6);
        QVERIFY(dialog().unit_box(UnitPanel::Intake, 6)->isChecked());
        QVERIFY(!dialog().unit_box(UnitPanel::Intake, 1)->isChecked());
        QVERIFY(!dialog().unit_box(UnitPanel::Intake, 1)->isEnabled());
        // Going back to box 0 keeps the units the preset set (Vozduh stays 6) and only makes the
        // boxes editable again.
        dialog().unit_box(UnitPanel::Preset, 0)->click();  // own settings
        QCOMPARE(program_->settings().units.Vozduh, 6);
        QVERIFY(dialog().unit_box(UnitPanel::Intake, 1)->isEnabled());
        dialog().unit_box(UnitPanel::IdleValve, 2)->click();
        dialog().unit_box(UnitPanel::IdleValve, 2)->click();  // the checked box stays checked
        QVERIFY(dialog().unit_box(UnitPanel::IdleValve, 2)->isChecked());
        QVERIFY(!dialog().unit_box(UnitPanel::IdleValve, 1)->isChecked());
        // The adapter box takes effect at once through an atomic flag on the program, not only
        // when OK is pressed.
        dialog().adapter_box()->click();
        QVERIFY(program_->inverted_adapter().load());

        // OK relabels rows of the main window's name column to match the chosen units and writes
        // the file, where KHH carries the idle valve choice and Standart the preset.
        QTest::mouseClick(dialog().ok_button(), Qt::LeftButton);
        QVERIFY(!dialog().isVisible());
        QCOMPARE(main().name_column()->item(3, 0)->text(), QStringLiteral("3.А  Клапан ХХ(шаг):"));
        QCOMPARE(main().name_column()->item(5, 0)->text(), QStringLiteral("5.А  VAF, В:"));
        std::string text;
        QVERIFY(ReadWholeFile(IniPath(), text));
        QVERIFY(text.find("KHH=2") != std::string::npos);
        QVERIFY(text.find("Standart=0") != std::string::npos);
    }

    void InvalidFuelNumbersKeepTheDialogOpen() {
        OpenDialog();
        dialog().fuel_fields()[1]->setText(QStringLiteral("0"));
        // The queued Ok answer dismisses the error message; the dialog then stays open.
        dialogs_->message_answers = {DialogResult::Ok};
        QTest::mouseClick(dialog().ok_button(), Qt::LeftButton);
        QVERIFY(dialog().isVisible());
        QCOMPARE(dialogs_->shown.back().text, std::string("Неверное количество форсунок"));

        dialog().fuel_fields()[1]->setText(QStringLiteral("6"));
        dialog().fuel_fields()[0]->setText(QStringLiteral("abc"));
        dialogs_->message_answers = {DialogResult::Ok};
        // Escape validates the fields just as OK does instead of discarding them, and the rejected
        // field is reset to the value it held before.
        QTest::keyClick(&dialog(), Qt::Key_Escape);
        QVERIFY(dialog().isVisible());
        QCOMPARE(dialogs_->shown.back().text, std::string("Неверная производительность форсунок"));
        QCOMPARE(dialog().fuel_fields()[0]->text(), QStringLiteral("55"));

        // A leading zero is accepted, so "0230" is stored as 230.
        dialog().fuel_fields()[0]->setText(QStringLiteral("0230"));
        QTest::mouseClick(dialog().ok_button(), Qt::LeftButton);
        QVERIFY(!dialog().isVisible());
        QCOMPARE(program_->settings().units.PrFors, 230);
        QCOMPARE(program_->settings().units.KolFors, 6);
    }

    void EnterClosesWithTheNumbersOrReturnsToTheWrongOne() {
        OpenDialog();
        QLineEdit* injectors = dialog().fuel_fields()[1];
        injectors->setFocus();
        injectors->setText(QStringLiteral("13"));
        dialogs_->message_answers = {DialogResult::Ok};
        // Return in a field with an invalid value shows exactly one message, then gives focus back
        // to that field with its whole text selected so it can be retyped.
        QTest::keyClick(injectors, Qt::Key_Return);
        QVERIFY(dialog().isVisible());
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QCOMPARE(dialogs_->shown.back().text, std::string("Неверное количество форсунок"));
        QCOMPARE(dialogs_->shown.back().owner, static_cast<QWidget*>(&dialog()));  // over the dialog, not the main window
        QVERIFY(injectors->hasFocus());
        QCOMPARE(injectors->selectedText(), QStringLiteral("13"));

        injectors->setText(QStringLiteral("6"));
        // Enter pressed on a checkbox also closes the dialog once the numbers are valid.
        QTest::keyClick(dialog().unit_box(UnitPanel::Preset, 2), Qt::Key_Enter);
        QVERIFY(!dialog().isVisible());
        QCOMPARE(program_->settings().units.KolFors, 6);
    }

    void ShowingTheDialogRestoresStoredPlaces() {
        main().move(40, 50);
        // The position 40,50 is stored here; opening the dialog moves the main window back to it
        // and discards the later move to 200,300.
        program_->SaveSettings();
        main().move(200, 300);
        OpenDialog();
        QCOMPARE(main().pos(), QPoint(40, 50));
    }

    void OpenWindowsComeBackAtTheNextStart() {
        // An open help window at closing time is stored as Metodika=1, and the closed graphs
        // window as Graphs=0; the next start reopens the help window.
        program_->ShowWindow(program_->help_window());
        QVERIFY(main().close());
        program_.reset();
        std::string text;
        QVERIFY(ReadWholeFile(IniPath(), text));
        QVERIFY(text.find("Metodika=1") != std::string::npos);
        QVERIFY(text.find("Graphs=0") != std::string::npos);
        StartProgram();
        QVERIFY(program_->help_window().isVisible());
    }

    void HandEditedFileShowsItsValues() {
        // The program is destroyed first so that it cannot overwrite the hand-written file. DZ=2
        // selects throttle box 2, which is editable because Standart=0. The COM5 entry under Ports
        // must still be there after the dialog saves.
        program_.reset();
        WriteFileAtomically(IniPath(), "[Main]\nVersion=8000\n[Param]\nLowCP=0\nStandart=0\nDZ=2\n[Ports]\nCOM5=/dev/null\n");
        StartProgram();
        OpenDialog();
        QVERIFY(!dialog().low_cpu_box()->isChecked());
        QVERIFY(dialog().unit_box(UnitPanel::Throttle, 2)->isChecked());
        QVERIFY(dialog().unit_box(UnitPanel::Throttle, 2)->isEnabled());
        QTest::mouseClick(dialog().ok_button(), Qt::LeftButton);
        std::string text;
        QVERIFY(ReadWholeFile(IniPath(), text));
        QVERIFY(text.find("LowCP=0") != std::string::npos);
        QVERIFY(text.find("COM5=/dev/null") != std::string::npos);
    }
};

}  // namespace kestrovin

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(kestrovin::SettingsDialogTest)
#include "settings_dialog_test.moc"
