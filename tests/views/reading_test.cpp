// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a car through the main window: start and stop, the port rule, the
// simulator, and a port that disappears while reading. The simulator runs on a
// clock the test moves, so every frame arrives and is checked exactly however
// busy the machine is; only the deadline of a lost port is real time.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QVariant>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "capture/line.h"
#include "capture/port_opener.h"
#include "capture/reading_control.h"
#include "capture/simulator.h"
#include "capture/synthetic_drive.h"
#include "files/description_window.h"
#include "record/frame_store.h"
#include "shell/program.h"
#include "support/gated_clock.h"
#include "support/manual_line.h"
#include "support/started_program.h"
#include "views/main_window.h"

namespace kestrovin {

namespace {

// Where frame k (0-based) of the simulator is handed
// over: the lead-in and the first header arm the capture at cell 19, and each
// frame ends when the next header's 16 cells are over.
constexpr std::int64_t FrameHandedOverAt(int k) { return (19 + kFrameCells * (k + 1)) * kCellNs; }

// When the line failed, on the system clock.
std::atomic<std::int64_t> vanished_at{0};

// Port 7 carries the simulator and fails after `changes` changes.
class VanishingOpener final : public SerialPortOpener {
public:
    VanishingOpener(const WaitableClock& clock, int changes) : clock_(clock), changes_(changes) {}
    std::unique_ptr<SerialLine> Open(int port_number) override {
        if (port_number != 7) return nullptr;
        return std::make_unique<Line>(clock_, changes_);
    }

private:
    class Line final : public SerialLine {
    public:
        Line(const WaitableClock& clock, int changes) : inner_({}, clock), left_(changes) {}
        WaitResult WaitForDsrChange() override {
            if (left_-- > 0) return inner_.WaitForDsrChange();
            if (vanished_at.load() == 0) vanished_at = SystemCounter().Now();
            return WaitResult::Failed;
        }
        std::optional<bool> ReadDsr() override { return inner_.ReadDsr(); }
        void CancelWait() override { inner_.CancelWait(); }
        WaitMethod wait_method() const override { return WaitMethod::Simulated; }
        std::string Description() const override { return "vanishing"; }

    private:
        SimulatorLine inner_;
        int left_;
    };
    const WaitableClock& clock_;
    int changes_;
};

// Waits on the real clock only for things that do not depend on its pace.
constexpr int kPatienceMs = 60'000;

}  // namespace

class ReadingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;
    TForm1& main() { return program_->main_window(); }
    std::unique_ptr<testing::GatedClock> clock_;
    std::unique_ptr<ManualClock> manual_clock_;

    // The simulator on COM50 runs on the test's clock.
    void UseGatedSimulator(SimulatorOptions options = {}) {
        program_->ReplacePortOpener(std::make_unique<PortOpener>(*clock_, PortOverrides{}, std::move(options)),
                                    clock_.get());
    }

    void ExpectTheDrive(int frames) {
        QCOMPARE(program_->store().frame_count(), frames);
        for (int k = 1; k <= frames; ++k) QCOMPARE(BytesOf(program_->store().frame(k)), SyntheticDriveFrame(k - 1));
    }

    void Press(const QString& port) {
        main().port_selector()->setCurrentText(port);
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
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
        manual_clock_.reset();
    }

    void PortRule() {
        struct Case {
            const char* text;
            std::optional<int> number;
            const char* number_text;
        };
        for (const Case& c : {Case{"COM12", 12, "12"}, Case{"COM", std::nullopt, ""}, Case{"", std::nullopt, ""},
                              Case{"xCOM3", 3, "3"}, Case{"com3", std::nullopt, ""}, Case{"COM12a", std::nullopt, "12a"},
                              Case{"COM 5", 5, " 5"}, Case{"COM5 ", std::nullopt, "5 "}}) {
            const PortChoice choice = PortFromSelector(c.text);
            QCOMPARE(choice.number, c.number);
            QCOMPARE(choice.number_text, std::string(c.number_text));
        }
        QCOMPARE(NotAnIntegerMessage("x"), std::string("'x' is not a valid integer value"));
    }

    void PortListHoldsTheSimulator() {
        QComboBox* ports = main().port_selector();
        const int simulator = ports->findText(QStringLiteral("COM50"));
        QVERIFY(simulator >= 0);
        QVERIFY(ports->findText(QStringLiteral("COM49")) < 0);
        // The simulator's entry says it is no car; a serial port's says nothing.
        QVERIFY(ports->itemData(simulator, Qt::ToolTipRole).toString().contains(QStringLiteral("не автомобиль")));
        for (int i = 0; i < ports->count(); ++i)
            if (i != simulator) QVERIFY(ports->itemData(i, Qt::ToolTipRole).isNull());
        ports->setCurrentText(QStringLiteral("COM50"));
        QVERIFY(ports->toolTip().contains(QStringLiteral("не автомобиль")));
        ports->setCurrentText(QStringLiteral("COM7"));
        QCOMPARE(ports->toolTip(), QStringLiteral("Com port"));
    }

    void PortBoxTakesExactlyWhatIsTyped() {
        QComboBox* ports = main().port_selector();
        const int items = ports->count();
        for (const char* typed : {"COM5", "com5", "com50", "COM"}) {
            ports->lineEdit()->clear();
            QTest::keyClicks(ports->lineEdit(), QString::fromUtf8(typed));
            QCOMPARE(ports->currentText(), QString::fromUtf8(typed));
            QTest::keyClick(ports->lineEdit(), Qt::Key_Return);  // ends the editing
            QCOMPARE(ports->currentText(), QString::fromUtf8(typed));
            emit ports->lineEdit()->editingFinished();  // as when the focus leaves
            QCOMPARE(ports->currentText(), QString::fromUtf8(typed));
        }
        QCOMPARE(ports->count(), items);
        // The port rule sees the user's own text: small letters name no port, not the simulator.
        ports->lineEdit()->clear();
        QTest::keyClicks(ports->lineEdit(), QStringLiteral("com50"));
        QTest::keyClick(ports->lineEdit(), Qt::Key_Return);
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
        QCOMPARE(dialogs_->shown.back().text, std::string("'' is not a valid integer value"));
        QVERIFY(program_->idle());
        QVERIFY(!program_->capture().is_open());
    }

    void BadPortTextsAndClosedPortsLeaveTheProgramIdle() {
        Press(QStringLiteral("COM"));
        QCOMPARE(dialogs_->shown.back().kind, std::string("error"));
        QCOMPARE(dialogs_->shown.back().text, std::string("'' is not a valid integer value"));
        QVERIFY(program_->idle());
        dialogs_->message_answers = {DialogResult::Ok};
        Press(QStringLiteral("COM49"));
        QCOMPARE(dialogs_->shown.back().text, std::string("Ошибка открытия COM49\nCOM49: такого порта нет"));
        QVERIFY(program_->idle());
        QCOMPARE(main().start_button()->text(), QStringLiteral("Читать"));
        QVERIFY(main().info_field()->text().contains(QStringLiteral("COM49")));
    }

    void CancelKeepsTheRecordingAndTheIdleState() {
        program_->store().unsaved = true;
        dialogs_->message_answers = {DialogResult::Cancel};
        Press(QStringLiteral("COM50"));
        QVERIFY(program_->idle());
        QVERIFY(program_->store().unsaved);
        QVERIFY(!program_->capture().is_open());
        QCOMPARE(main().start_button()->text(), QStringLiteral("Читать"));
    }

    void SimulatorFramesArriveWholeAndInOrder() {
        UseGatedSimulator();
        Press(QStringLiteral("COM50"));
        QVERIFY(!program_->idle());
        QCOMPARE(main().start_button()->text(), QStringLiteral("Стоп"));
        QCOMPARE(main().info_field()->text(), QStringLiteral("Симулятор, не машина: идёт считывание..."));
        QVERIFY(!main().menu(QStringLiteral("Файл"))->menuAction()->isEnabled());
        // Time runs frame by frame: each step hands over exactly one more frame.
        constexpr int kFrames = 5;
        for (int k = 0; k < kFrames; ++k) {
            clock_->AllowUntil(FrameHandedOverAt(k) + kCellNs / 2);
            QTRY_COMPARE_WITH_TIMEOUT(program_->store().next_frame_number.load(), k + 2, kPatienceMs);
        }
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
        QVERIFY(program_->idle());
        QCOMPARE(main().info_field()->text(), QStringLiteral("Чтение остановлено..."));
        // Every frame good and in order: frame k is the drive's frame k - 1.
        ExpectTheDrive(kFrames);
        QVERIFY(program_->store().unsaved);
        QVERIFY(main().indicator_timer().isActive());
        QTRY_COMPARE_WITH_TIMEOUT(main().link_image()->property("state").toString(), QStringLiteral("Off"), kPatienceMs);
    }

    void SlowAdapterIsNamedOncePerReadingRun() {
        SimulatorOptions slow;
        slow.latency_ms = 16;
        UseGatedSimulator(slow);
        for (int run = 0; run < 2; ++run) {
            Press(QStringLiteral("COM50"));
            QVERIFY(!program_->idle());
            QVERIFY(main().info_field()->text().contains(QStringLiteral("16 мс")));
            QTest::mouseClick(main().start_button(), Qt::LeftButton);
            QVERIFY(program_->idle());
            program_->store().unsaved = false;
        }
    }

    void VanishingAdapterEndsReadingAndKeepsTheFrames() {
        program_->ReplacePortOpener(std::make_unique<VanishingOpener>(*clock_, 200), clock_.get());  // three frames or so
        vanished_at = 0;
        Press(QStringLiteral("COM7"));
        QVERIFY(!program_->idle());
        QCOMPARE(main().info_field()->text(), QStringLiteral("Идёт считывание..."));  // a line, not the simulator
        // Time enough for far more than 200 changes: the line fails on its own.
        clock_->AllowUntil(FrameHandedOverAt(10));
        QTRY_VERIFY_WITH_TIMEOUT(vanished_at.load() != 0, kPatienceMs);
        // The thread ends at once; the window goes idle as soon as it hears of it.
        // Five seconds is far beyond any scheduling delay, and without the hand-over
        // the program would stay in reading for good.
        QTRY_VERIFY_WITH_TIMEOUT(program_->idle(), 5000);
        QVERIFY(SystemCounter().Now() - vanished_at.load() < 5'000'000'000);
        QVERIFY(main().info_field()->text().startsWith(QStringLiteral("Порт потерян")));
        QCOMPARE(main().start_button()->text(), QStringLiteral("Читать"));
        QVERIFY(!program_->capture().is_open());
        // The frames before the loss are all kept, every one as it was sent.
        QVERIFY(program_->store().frame_count() >= 2);
        ExpectTheDrive(program_->store().frame_count());
    }

    void SilentLineSaysWhatToCheckUntilItChanges() {
        // The line is timed on a clock the test moves; the watch looks when the test says.
        manual_clock_ = std::make_unique<ManualClock>();
        auto line = std::make_shared<testing::ManualLineControl>();
        program_->ReplacePortOpener(std::make_unique<testing::ManualLineOpener>(7, line), manual_clock_.get());
        Press(QStringLiteral("COM7"));
        QVERIFY(!program_->idle());
        QVERIFY(main().line_timer().isActive());
        const QString reading = QStringLiteral("Идёт считывание...");
        auto look_after_ms = [&](std::int64_t ms) {
            manual_clock_->Advance(ms * 1'000'000);
            main().WatchLine();
            return main().info_field()->text();
        };
        QCOMPARE(look_after_ms(4999), reading);
        const QString silent = look_after_ms(1);
        QVERIFY(silent.startsWith(QStringLiteral("Нет сигнала 5 с")));
        for (const char* what : {"кабель", "порт", "зажигание", "перемычку TE2–E1"})
            QVERIFY(silent.contains(QString::fromUtf8(what)));
        QCOMPARE(look_after_ms(60'000), silent);
        // The first change brings the reading text back; silence counts from the latest change.
        line->Change(true);
        QTRY_COMPARE_WITH_TIMEOUT(program_->capture().Activity().changes, std::uint64_t{1}, kPatienceMs);
        QCOMPARE(look_after_ms(0), reading);
        QCOMPARE(look_after_ms(4999), reading);
        QCOMPARE(look_after_ms(1), silent);
        // A text put there since (an autosave failure, say) is not taken back.
        line->Change(false);
        QTRY_COMPARE_WITH_TIMEOUT(program_->capture().Activity().changes, std::uint64_t{2}, kPatienceMs);
        main().SetInfo("Автосохранение не записано");
        QCOMPARE(look_after_ms(0), QStringLiteral("Автосохранение не записано"));
        QTest::mouseClick(main().start_button(), Qt::LeftButton);
        QVERIFY(!main().line_timer().isActive());
        QCOMPARE(look_after_ms(60'000), QStringLiteral("Чтение остановлено..."));
    }

    void FullStoreEndsTheRunAndItsCount() {
        // The simulator on a clock of its own hands lists over far faster than
        // the window takes them: many are still queued when the store is full.
        SimulatorOptions instant;
        instant.virtual_clock = true;
        program_->ReplacePortOpener(std::make_unique<PortOpener>(*clock_, PortOverrides{}, std::move(instant)));
        Press(QStringLiteral("COM50"));
        QVERIFY(!program_->idle());
        // Complete the description (reading emptied its additional text) so that the save asks for a file.
        program_->description_window().additional()->setPlainText(QStringLiteral("Проверка"));
        program_->description_window().reasons()->setPlainText(QStringLiteral("Заполнение памяти"));
        dialogs_->file_answers = {std::nullopt};  // the save that follows is cancelled
        QTRY_VERIFY_WITH_TIMEOUT(program_->idle(), kPatienceMs);
        QCOMPARE(program_->store().frame_count(), kStoreCapacity);
        QCOMPARE(dialogs_->shown.back().kind, std::string("save"));
        QVERIFY(!program_->capture().is_open());
        QCOMPARE(main().info_field()->text(), QStringLiteral("Память заполнена (2000 кадров): чтение остановлено"));
        QVERIFY(!main().line_timer().isActive());
        // Only the lists of the run count, up to the frame that filled the store.
        QCoreApplication::processEvents();
        QCOMPARE(main().bad_frames_text()->text(), QStringLiteral("Ошибок: 0 из 2000"));
        QCOMPARE(program_->store().frame_count(), kStoreCapacity);
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::ReadingTest)
#include "reading_test.moc"
