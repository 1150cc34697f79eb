// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "checks/cable_check_window.h"
#include "checks/timing_check_runner.h"
#include "files/settings_dialog.h"
#include "support/manual_line.h"
#include "support/started_program.h"

namespace kestrovin {

class ChecksWindowTest : public QObject {
    Q_OBJECT

private:
    // Records every dialog shown and supplies answers from the queued message_answers; message
    // dialogs consume one queued answer each.
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;
    // Shared with each ManualLineOpener, so the test can drive the line and read its open and
    // close counters.
    std::shared_ptr<testing::ManualLineControl> line_;

    TForm1& main() { return program_->main_window(); }
    TForm8& cable() { return program_->cable_check_window(); }
    // Uses back(), so callers must first make sure at least one dialog was shown.
    const testing::ScriptedDialogs::Shown& LastShown() { return dialogs_->shown.back(); }

    // Port 7 is a line the test drives.
    void UseManualPort(const QString& selector) {
        // From here on the program opens the test's line for port 7; any other port number fails
        // to open.
        program_->ReplacePortOpener(std::make_unique<testing::ManualLineOpener>(7, line_));
        main().port_selector()->setCurrentText(selector);
    }

    void OpenCableCheck() {
        // Menu actions are found by their visible text.
        main().action(QStringLiteral("Проверка кабеля на инверсию"))->trigger();
        QVERIFY(cable().isVisible());
    }

private slots:
    // Every test slot starts with fresh dialogs, a fresh line and a newly started program; cleanup
    // ends the program after each slot.
    void init() {
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        line_ = std::make_shared<testing::ManualLineControl>();
        QVERIFY(testing::StartProgram(program_, *dialogs_));
    }

    void cleanup() { testing::EndProgram(program_); }

    // --- timing check, on a clock the test moves ---

    void TimingCheckMessages() {
        // One case per rejected selector: the dialog kind expected and its exact text.
        struct Case {
            std::string selector;
            std::string kind;
            std::string text;
        };
        ManualClock clock;
        testing::ManualLineOpener opener(7, line_);
        std::string info;
        // The wait callback moves the clock one count per wait. The last callback stores whatever
        // the runner writes to the info field.
        TimingCheckRunner runner(*dialogs_, LocaleFormat{",", "H:mm:ss"}, clock, [&](std::int64_t) { clock.Advance(1); },
                                 [&](const std::string& text) { info = text; });
        // An empty selector asks for a port, a non-numeric suffix raises a conversion error, and
        // COM9 fails because the opener accepts only 7.
        for (const Case& c : std::vector<Case>{{"", "message", "Необходимо выбрать порт"},
                                               {"COMx", "error", "'x' is not a valid integer value"},
                                               {"COM9", "message", "Ошибка открытия COM9"}}) {
            // Only message dialogs take a queued answer; the error case queues none.
            if (c.kind == "message") dialogs_->message_answers.push_back(DialogResult::Ok);
            runner.N25Click(opener, c.selector);
            QCOMPARE(LastShown().kind, c.kind);
            QCOMPARE(LastShown().text, c.text);
            QVERIFY(!runner.running());
        }
        QVERIFY(info.empty());
    }

    void TimingCheckShowsItsResultAfterTimer3AndClosesThePort() {
        ManualClock clock;
        std::atomic<bool> release{false};
        testing::ManualLineOpener opener(7, line_);
        // The wait callback blocks until release is set, keeping the measurement running while the
        // test tries a second start. It then lands one count past each mark, so every sample reads
        // as 0,0000.
        TimingCheckRunner runner(*dialogs_, LocaleFormat{",", "H:mm:ss"}, clock,
                                 [&](std::int64_t mark) {
                                     while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     clock.Advance(mark + 1 - clock.Now());  // just past the mark
                                 },
                                 [](const std::string&) {});
        runner.N25Click(opener, "COM7");
        QVERIFY(runner.running());
        QVERIFY(dialogs_->shown.empty());
        // A second start while it measures fails to open and leaves the running check alone.
        dialogs_->message_answers.push_back(DialogResult::Ok);
        runner.N25Click(opener, "COM7");
        QCOMPARE(LastShown().text, std::string("Ошибка открытия COM7"));
        QVERIFY(runner.running());
        // The line was opened only by the first start; the refused second start never reached it.
        QCOMPARE(line_->opened.load(), 1);

        // Answer for the result dialog, queued before the measurement is released.
        dialogs_->message_answers.push_back(DialogResult::Ok);
        release = true;
        // qWaitFor runs the event loop, letting Timer3 fire and show the result. The two dialogs
        // are the earlier failure and the result.
        QVERIFY(QTest::qWaitFor([&] { return dialogs_->shown.size() == 2; }, 20000));
        QCOMPARE(LastShown().caption, std::string("Проверка производительности"));
        QCOMPARE(LastShown().icon, DialogIcon::Information);
        QCOMPARE(LastShown().text,
                 std::string("Средняя неточность отсчёта - 0,0000мс. Мах - 0,0000мс. При неточности 2 мс. и более возможны сбои"));
        QVERIFY(!runner.running());
        // Once the result is shown, the runner has closed the port.
        QCOMPARE(line_->open_now.load(), 0);
    }

    void TimingCheckWithoutCounterSaysSoInTheInfoField() {
        ManualClock clock(std::nullopt);
        testing::ManualLineOpener opener(7, line_);
        std::string info;
        // A counterless clock ends the measurement without waiting, so the wait callback is never
        // needed.
        TimingCheckRunner runner(*dialogs_, LocaleFormat{",", "H:mm:ss"}, clock, [](std::int64_t) {},
                                 [&](const std::string& text) { info = text; });
        runner.N25Click(opener, "COM7");
        QVERIFY(QTest::qWaitFor([&] { return !runner.running(); }, 20000));
        QCOMPARE(info, std::string("Однако не хотит:)"));
        QTest::qWait(150);  // Timer3 would have fired by now
        QVERIFY(dialogs_->shown.empty());
    }

    void ChecksAreReachableOnlyWhileIdle() {
        UseManualPort(QStringLiteral("COM7"));
        // With the program busy, the whole menu is disabled and triggering its actions opens
        // nothing.
        program_->SetIdle(false);
        QVERIFY(!main().menu(QStringLiteral("Дополнительно"))->menuAction()->isEnabled());
        main().action(QStringLiteral("Проверка кабеля на инверсию"))->trigger();
        main().action(QStringLiteral("Проверка производительности"))->trigger();
        QVERIFY(!cable().isVisible());
        QVERIFY(!program_->timing_check().running());
        QCOMPARE(line_->opened.load(), 0);
        // Restores the idle state before cleanup.
        program_->SetIdle(true);
    }

    // --- cable check ---

    void CableCheckNeedsAPort() {
        // An empty selector means no port is chosen, so the cable check refuses to open.
        UseManualPort(QString());
        dialogs_->message_answers.push_back(DialogResult::Ok);
        main().action(QStringLiteral("Проверка кабеля на инверсию"))->trigger();
        QCOMPARE(LastShown().text, std::string("Необходимо выбрать порт"));
        QVERIFY(!cable().isVisible());
        // The main window stays up because the cable check window was never shown.
        QVERIFY(main().isVisible());
    }

    // Checks the window's fixed properties without opening it.
    void CableCheckWindowLayout() {
        QCOMPARE(cable().windowTitle(), QStringLiteral("Проверка кабеля на инверсию"));
        QCOMPARE(cable().size(), QSize(400, 224));
        QCOMPARE(cable().level_digit()->text(), QStringLiteral("0"));
        QCOMPARE(cable().level_digit()->font().pixelSize(), 133);
        QVERIFY(cable().level_digit()->font().bold());
        QCOMPARE(cable().level_digit()->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(cable().button()->text(), QStringLiteral("Начать проверку"));
        QStringList lines;
        // Every label except the level digit, in findChildren order, forms the instruction text.
        for (QLabel* label : cable().findChildren<QLabel*>())
            if (label != cable().level_digit()) lines << label->text();
        QCOMPARE(lines, (QStringList{"На подключёном кабеле", "необходимо подавать +5 вольт", "на контакт, который будет",
                                     "подключен к Vf1.", "Если при подаче +5 вольт", "загорается 1 - то кабель без",
                                     "инверсии, если 0 - то с инверсией."}));
    }

    void DigitFollowsTheLineAndIgnoresTheInvertedSetting() {
        UseManualPort(QStringLiteral("COM7"));
        // Turns on the inverted-adapter setting. The digit must still show the raw line level.
        program_->settings_dialog().adapter_box()->click();
        QVERIFY(program_->inverted_adapter().load());
        OpenCableCheck();
        // Opening the cable check hides the main window.
        QVERIFY(!main().isVisible());
        cable().Button1Click();
        QCOMPARE(cable().button()->text(), QStringLiteral("Остановить проверку"));
        QVERIFY(cable().port_open());
        for (const bool on : {true, false, true}) {
            line_->Change(on);
            const QString digit = on ? QStringLiteral("1") : QStringLiteral("0");
            // The worker updates the digit asynchronously, so the test polls until it matches the
            // level just set.
            QVERIFY(QTest::qWaitFor([&] { return cable().level_digit()->text() == digit; }, 20000));
        }
        cable().Button1Click();
        QCOMPARE(cable().button()->text(), QStringLiteral("Начать проверку"));
        QVERIFY(!cable().port_open());
        // Stopping woke the waiting worker before the line was closed.
        QVERIFY(!line_->closed_under_waiter.load());
        QCOMPARE(cable().level_digit()->text(), QStringLiteral("1"));  // keeps what it showed last
    }

    // Port 9 fails to open, yet the button already reads stop. Only the next press returns it to
    // start.
    void FailedOpeningStaysCheckingUntilTheNextPress() {
        UseManualPort(QStringLiteral("COM9"));
        OpenCableCheck();
        dialogs_->message_answers.push_back(DialogResult::Ok);
        cable().Button1Click();
        QCOMPARE(LastShown().text, std::string("Ошибка открытия COM9"));
        QCOMPARE(cable().button()->text(), QStringLiteral("Остановить проверку"));
        cable().Button1Click();
        QCOMPARE(cable().button()->text(), QStringLiteral("Начать проверку"));
        cable().close();
    }

    void ClosingWhileCheckingClosesThePortThenBringsTheMainWindowBack() {
        UseManualPort(QStringLiteral("COM7"));
        OpenCableCheck();
        cable().Button1Click();
        QVERIFY(cable().port_open());
        QVERIFY(QTest::qWaitForWindowActive(&cable()));
        // Esc goes through the same close path as the close box, which must also close an open
        // port.
        QTest::keyClick(&cable(), Qt::Key_Escape);  // Esc closes like the close box
        QVERIFY(!cable().isVisible());
        QVERIFY(!cable().port_open());
        QCOMPARE(line_->open_now.load(), 0);
        QVERIFY(!line_->closed_under_waiter.load());
        QCOMPARE(cable().button()->text(), QStringLiteral("Начать проверку"));
        QVERIFY(!main().isVisible());  // the half-second wait has not passed yet
        // The main window reappears after a delay, which qWaitFor allows for by running the event
        // loop.
        QVERIFY(QTest::qWaitFor([&] { return main().isVisible(); }, 20000));
    }

    // In the half second before the main window comes back no window shows: the
    // application must not take that for its last window closed.
    void ClosingTheCheckLeavesTheProgramRunning() {
        // The store is marked unsaved only for this test and reset at its end.
        program_->store().unsaved = true;
        OpenCableCheck();
        QVERIFY(QTest::qWaitForWindowExposed(&cable()));
        // The close runs inside the event loop that exec starts below.
        QTimer::singleShot(0, &cable(), [this] { cable().close(); });
        // exec returns 7 only if the loop is still running when this timer fires, that is, if
        // closing the check did not end the application.
        QTimer::singleShot(2000, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);  // not ended on its own
        QVERIFY(main().isVisible());
        program_->store().unsaved = false;
    }

    void VanishingPortEndsTheCheckWithAClearText() {
        UseManualPort(QStringLiteral("COM7"));
        OpenCableCheck();
        cable().Button1Click();
        // Answer for the lost-port message.
        dialogs_->message_answers.push_back(DialogResult::Ok);
        line_->Change(true);
        line_->Vanish();
        // The worker ends itself after the vanish; stopped() reports that the window has gone back
        // to its idle state.
        QVERIFY(QTest::qWaitFor([&] { return cable().stopped(); }, 20000));
        QCOMPARE(cable().button()->text(), QStringLiteral("Начать проверку"));
        QVERIFY(!cable().port_open());
        QCOMPARE(LastShown().caption, std::string("Проверка кабеля на инверсию"));
        QVERIFY(QString::fromStdString(LastShown().text).startsWith(QStringLiteral("Порт потерян")));
        // A new check starts on the same window.
        cable().Button1Click();
        QVERIFY(cable().port_open());
        cable().close();
        QVERIFY(!cable().port_open());
    }
};

}  // namespace kestrovin

// Generates the test main, which runs every private slot between init and cleanup.
QTEST_MAIN(kestrovin::ChecksWindowTest)
#include "checks_window_test.moc"
